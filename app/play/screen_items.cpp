// The item windows of the game screen: the inventory list, the current item with its
// actions, the equipment, crafting, and the item sections of the selected tile (drop,
// collect, containers and corpses, and the tile changes made with the held item).

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "inventory/building.h"
#include "quarrow.h"
#include "screen_layout.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"
#include "world_view.h"

namespace {

constexpr float kItemGlyphSize = 32.0f;

// The two bars of a liquid-holding or drying item take the colour of its liquid.
void LiquidBar(float fraction, const std::string& liquidLabel) {
    // Grey is the fallback for a label that matches none of the three liquids below.
    ImVec4 fill(0.6f, 0.6f, 0.6f, 1.0f), back(0.2f, 0.2f, 0.2f, 1.0f);
    if (liquidLabel == "Water") {
        fill = ImVec4(0.0f, 0.5f, 1.0f, 1.0f);
        back = ImVec4(0.0f, 0.0f, 0.45f, 1.0f);
    } else if (liquidLabel == "Blood") {
        fill = ImVec4(0.75f, 0.0f, 0.0f, 1.0f);
        back = ImVec4(0.25f, 0.0f, 0.0f, 1.0f);
    } else if (liquidLabel == "Fire") {
        const Rgba f = FireColor();
        fill = ImVec4(f[0], f[1], f[2], f[3]);
        back = ImVec4(0.35f, 0.25f, 0.0f, 1.0f);
    }
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, fill);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, back);
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f));
    // Takes off both colours pushed above; a different count would leak a colour into later
    // widgets or unbalance the style stack.
    ImGui::PopStyleColor(2);
}

void DurabilityBar(const Item& item) {
    // A maximum of exactly -1 marks an item without durability, which gets neither heading nor
    // bar. A maximum of 0 still gets a bar, shown empty, and 30 of 120 fills a quarter of it.
    if (item.maxDurability == -1.0f) return;
    ImGui::TextUnformatted("-- Durability --");
    const float fraction = item.maxDurability > 0.0f ? item.durability / item.maxDurability : 0.0f;
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f));
}

// The item's glyph from the glyph font at 32 pixels, or "!" when it has none.
void ItemGlyphLarge(Game& game, const std::string& id) {
    const auto found = game.itemRegistry.glyphs.find(id);
    const std::string text = found == game.itemRegistry.glyphs.end()
                                 ? std::string("!")
                                 : game.glyphCatalogue.Get(found->second);
    const auto colour = game.itemRegistry.colors.find(id);
    const Rgb c = colour == game.itemRegistry.colors.end() ? Rgb{1.0f, 1.0f, 1.0f} : colour->second;
    ImFont* font = Engine::Instance().GetFont("main");
    // Falls back to the font in use when the engine has none under that name, so AddText gets a
    // font.
    if (!font) font = ImGui::GetFont();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddText(
        font, kItemGlyphSize, ImVec2(std::floor(at.x), std::floor(at.y)),
        ImGui::ColorConvertFloat4ToU32(ImVec4(c[0], c[1], c[2], 1.0f)), text.data(),
        text.data() + text.size());
    // Text put straight into the draw list takes no room in the layout. The dummy reserves the
    // square, so the next widget lands below the glyph and not on top of it.
    ImGui::Dummy(ImVec2(kItemGlyphSize, kItemGlyphSize));
}

// Why "Till Tile" is missing with a hoe in hand.
constexpr const char* kOnlyGrassTills = "Only grass can be tilled.";

} // namespace

// --- what the buttons do ---------------------------------------------------------------------

void PlayScreen::SelectInventoryEntry(int index) {
    // The same index reads both items and labels, so the two lists must run in parallel.
    if (index < 0 || index >= static_cast<int>(game.inventory.items.size())) return;
    selectedItemIndex = index;
    selectedItemLabel = game.inventory.labels[static_cast<size_t>(index)];
}

// Tells whether an inventory entry is picked, and drops a selection whose entry is gone. The label
// carries the "picked" state, since index 0 is a valid entry and cannot mean "none". Actions call
// this before they index the items, and many call it again afterwards because they may have used
// the entry up.
bool PlayScreen::CheckItemSelection() {
    if (selectedItemLabel.empty()) return false;
    if (game.inventory.EntryAt(selectedItemIndex)) return true;
    // The entry was used up, dropped or put away: nothing is picked any more.
    selectedItemLabel.clear();
    selectedItemIndex = 0;
    useMenuOpen = false;
    return false;
}

void PlayScreen::ConsumeSelectedItem() {
    if (CheckItemSelection()) {
        ConsumeSelected(game.inventory, selectedItemIndex, game.player, game.actionLog, game.sounds,
                        game.itemRegistry);
        worldPause.TookTime(game);
    }
    useMenuOpen = false;
    // Consuming may have removed the last of the item, so the selection is tested again before
    // anything else reads the index.
    CheckItemSelection();
}

void PlayScreen::UseSelectedItemOnSelf() {
    if (CheckItemSelection()) {
        UseSelectedOnSelf(game.inventory, selectedItemIndex, game.player, game.actionLog,
                          game.sounds);
        worldPause.TookTime(game);
    }
    useMenuOpen = false;
    CheckItemSelection();
}

void PlayScreen::EquipSelectedItem() {
    if (!CheckItemSelection()) return;
    // A copy, because Equip may change the list this entry sits in, and the log line below still
    // needs its slot and name.
    const Item chosen = game.inventory.items[static_cast<size_t>(selectedItemIndex)];
    game.inventory.Equip(selectedItemIndex);
    // The line is written only if the slot holds an item after the call.
    if (game.inventory.Equipped(chosen.equipType)) game.actionLog.Append(EquipLine(chosen, true));
    selectedItemIndex = 0;
    worldPause.TookTime(game);
    CheckItemSelection();
}

void PlayScreen::UnequipSlot(int slot) {
    const Item* worn = game.inventory.Equipped(slot);
    if (!worn) return;
    // The text is made before Unequip, as worn points at the inventory's own item and may no
    // longer describe it afterwards.
    const std::string line = EquipLine(*worn, false);
    game.inventory.Unequip(slot);
    game.actionLog.Append(line);
    worldPause.TookTime(game);
}

void PlayScreen::DropSelectedItem() {
    Tile* tile = selection.tile;
    if (!tile) return;
    // Dropping changes the chunk as well as the tile, and the selection holds just the tile, so
    // the owner is looked up here.
    Chunk* chunk = ChunkOwning(*tile);
    if (!CheckItemSelection() || !chunk) {
        game.actionLog.Append("There is already an item on that space.");
        return;
    }
    DropSelected(game.inventory, selectedItemIndex, *tile, *chunk, game.actionLog);
    worldPause.TookTime(game);
    CheckItemSelection();
}

void PlayScreen::CollectSelectedTile() {
    if (!selection.tile) return;
    // A wall comes down only with a tool in hand.
    if (IsWall(*selection.tile, game.tileRegistry)) {
        // The wall path tests the tool and counts the time itself, so this method returns without
        // doing either and the selection stays.
        TakeDownWallAtSelection();
        return;
    }
    CollectSelected(game.inventory, *selection.tile, game.actionLog, game.sounds, game.itemRegistry,
                    game.tileRegistry);
    // Cleared after the call, because CollectSelected still works on the selected tile.
    selection.Clear();
    worldPause.TookTime(game);
}

Tile* PlayScreen::DrinkSource() {
    // The selected tile comes before the one under the player. Null means neither can be drunk
    // from, and the "Drink" button of the tile is then not offered.
    if (selection.tile && CanDrinkFrom(*selection.tile)) return selection.tile;
    Tile* under = game.world.GetTile({game.player.x_pos, game.player.y_pos});
    if (under && CanDrinkFrom(*under)) return under;
    return nullptr;
}

void PlayScreen::DrinkAtSelection() {
    if (Tile* water = DrinkSource()) {
        DrinkFromTile(game.inventory, *water, game.player, game.actionLog, game.sounds,
                      game.itemRegistry);
        worldPause.TookTime(game);
    }
}

TileOccupant PlayScreen::OccupantOfTile(const Tile& tile) {
    // Compares addresses, not contents: two tiles can look alike, but only the world's own object
    // is the one the player stands on. The tile must therefore be passed by reference, as a copy
    // would not match.
    const bool playerHere = &tile == game.world.GetTile({game.player.x_pos, game.player.y_pos});
    return OccupantOf(tile, ChunkOwning(tile), playerHere);
}

// Places a wall or, with wall false, the other kind of build from one material. It does not call
// TookTime: the button in DrawAdditionalOptions notes the click and counts the time once at the
// end. A new caller has to count the time itself.
void PlayScreen::PlaceStoneAtSelection(bool wall, const std::string& material) {
    if (!selection.tile) return;
    PlaceStone(game.inventory, *selection.tile, OccupantOfTile(*selection.tile), game.tileRegistry,
               wall, game.actionLog, material);
    CheckItemSelection();
}

void PlayScreen::TakeDownWallAtSelection() {
    if (!selection.tile) return;
    // Time passes only when the call reports that the wall came down, so a refusal costs the
    // player nothing.
    if (TakeDownWall(game.inventory, *selection.tile, game.tileRegistry, game.itemRegistry,
                     game.actionLog))
        worldPause.TookTime(game);
    CheckItemSelection();
}

void PlayScreen::PlaceDoorAtSelection() {
    if (!selection.tile) return;
    if (PlaceDoor(game.inventory, *selection.tile, OccupantOfTile(*selection.tile),
                  game.tileRegistry, game.actionLog))
        worldPause.TookTime(game);
    CheckItemSelection();
}

void PlayScreen::ToggleDoorAtSelection() {
    if (!selection.tile) return;
    if (ToggleDoor(*selection.tile, OccupantOfTile(*selection.tile), game.tileRegistry,
                   game.actionLog))
        worldPause.TookTime(game);
}

// As with placing stone, the time is counted by the button in DrawAdditionalOptions and not here.
void PlayScreen::TillSelection() {
    if (!selection.tile) return;
    TillTile(game.inventory, *selection.tile, OccupantOfTile(*selection.tile), game.tileRegistry,
             game.actionLog);
}

void PlayScreen::CraftSelectedRecipe() {
    if (selectedRecipe.empty()) return;
    const bool crafted = game.crafting.CraftItem(selectedRecipe, game.inventory, game.itemRegistry,
                                                 game.sounds, selectedItemIndex);
    if (crafted) {
        // The recipe's name is also the id of the item it makes. If the registry has no such item,
        // the craft still takes time but writes no line.
        if (const auto made = game.itemRegistry.items.find(selectedRecipe);
            made != game.itemRegistry.items.end())
            game.actionLog.Append("You craft the " + made->second.DisplayName() + ".");
        worldPause.TookTime(game);
    }
    // A refusal says what is missing, so the player knows what to gather.
    const std::vector<std::string> missing =
        crafted
            ? std::vector<std::string>()
            : game.crafting.MissingComponents(selectedRecipe, game.inventory, game.itemRegistry);
    // After a successful craft the list is empty, so the refusal below is skipped.
    if (!missing.empty()) {
        std::string line = "You can't craft " +
                           Crafting::RecipeName(selectedRecipe, game.itemRegistry) + ". Missing: ";
        // The comma goes before each name but the first, so two missing parts read "Missing: a, b"
        // and the full stop is added after the loop.
        for (size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
        game.actionLog.Append(line + ".");
    }
    CheckItemSelection();
}

void PlayScreen::ToggleSelectedRecipeSaved() {
    if (selectedRecipe.empty()) return;
    game.sounds.Named("ui_select");
    if (game.crafting.IsRecipeSaved(selectedRecipe))
        game.crafting.UnsaveRecipe(selectedRecipe);
    else
        game.crafting.SaveRecipe(selectedRecipe);
}

void PlayScreen::OpenCrafting() {
    // Each visit starts from what can be made now, not from the last search.
    recipeSearch[0] = '\0';
    uiState.craftingShown = true;
}

// Closes the window with a sound. The cross in the title bar does not come through here:
// DrawCrafting clears the flag directly for it, without the sound.
void PlayScreen::CloseCrafting() {
    game.sounds.Named("fail");
    uiState.craftingShown = false;
}

// Finds the chunk by address: a tile belongs to the chunk whose first and last tile enclose it,
// both ends included. This needs the tiles of a chunk to lie in one unbroken array, and the
// argument to be the world's own tile, since a copy lies in no chunk. Only the current level is
// searched, so a tile of another level gives null. The cost grows with the number of chunks in
// that level's table.
Chunk* PlayScreen::ChunkOwning(const Tile& tile) {
    for (const auto& [coordinate, chunk] : game.world.LevelTable(game.world.level)) {
        const Tile* first = &chunk->tiles[0][0];
        const Tile* last = &chunk->tiles[kChunkSize - 1][kChunkSize - 1];
        if (&tile >= first && &tile <= last) return chunk.get();
    }
    return nullptr;
}

// --- windows -----------------------------------------------------------------------------------

void PlayScreen::DrawInventory() {
    Inventory& inventory = game.inventory;
    windowPlacer.Place("Inventory", FrameLayout().inventory);
    ImGui::Begin("Inventory");
    // The list fills the window above the weight lines.
    const float below =
        ImGui::GetFrameHeightWithSpacing() + ImGui::GetTextLineHeightWithSpacing() * 2.0f;
    // Leaves room for the weight bar and its two lines of text, yet keeps at least three rows when
    // the window is small; the lines below may then need scrolling.
    const float listHeight = std::max(ImGui::GetContentRegionAvail().y - below,
                                      ImGui::GetTextLineHeightWithSpacing() * 3.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.15f, 0.15f, 0.15f, 1.0f));
    // The click is remembered and applied after the list, so the highlight does not change between
    // two rows of the same frame. -1 means no row was clicked.
    int clicked = -1;
    if (ImGui::BeginListBox("##Inventory", ImVec2(-FLT_MIN, listHeight))) {
        // Only the rows in sight are drawn: a long inventory costs no more a frame.
        const size_t entries = std::min(inventory.items.size(), inventory.labels.size());
        ImGuiListClipper rows;
        // The count is the shorter of the two lists, because a row reads both items and labels at
        // its index.
        rows.Begin(static_cast<int>(entries));
        while (rows.Step()) {
            for (int i = rows.DisplayStart; i < rows.DisplayEnd; ++i) {
                const size_t at = static_cast<size_t>(i);
                const Item& item = inventory.items[at];
                const bool covered = item.coveredIn != LiquidKind::Nothing;
                if (covered) {
                    const Rgba c = LiquidColor(item.coveredIn);
                    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c[0], c[1], c[2], c[3]));
                }
                // ImGui shows the text before "##" and uses the whole string as the id.
                // "Stick##inventory3" and "Stick##inventory4" both read "Stick" but react to
                // clicks separately.
                const std::string label = inventory.labels[at] + "##inventory" + std::to_string(i);
                // The index alone is not enough: it rests at 0 when nothing is picked, which would
                // highlight the first row.
                const bool picked = !selectedItemLabel.empty() && selectedItemIndex == i;
                if (ui::Selectable(label.c_str(), picked)) clicked = i;
                if (covered) ImGui::PopStyleColor();
            }
        }
        // EndListBox is called only when BeginListBox returned true, unlike ImGui::End, which must
        // follow Begin in either case.
        ImGui::EndListBox();
    }
    ImGui::PopStyleColor();
    if (clicked >= 0) SelectInventoryEntry(clicked);
    ImGui::TextUnformatted("Total Weight : ");
    // A limit of 0 or less shows a full bar and avoids the division; otherwise 30 carried of 120
    // fills a quarter.
    const float fraction =
        inventory.weightLimit > 0.0f ? inventory.carriedWeight / inventory.weightLimit : 1.0f;
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f));
    const std::string weight =
        ui::Decimal(inventory.carriedWeight) + " / " + ui::Decimal(inventory.weightLimit);
    ImGui::TextUnformatted(weight.c_str());
    ui::RecordLastItem(weight.c_str());
    ImGui::End();
}

void PlayScreen::DrawCurrentItem() {
    // With nothing picked the window is not opened at all, and past this line the index is good
    // for reading the items.
    if (!CheckItemSelection()) return;
    windowPlacer.Place("Current Item", FrameLayout().currentItem);
    ImGui::Begin("Current Item");
    // Copied: the buttons below may change the inventory.
    const Item item = game.inventory.items[static_cast<size_t>(selectedItemIndex)];
    ImGui::TextUnformatted(item.DisplayName().c_str());
    // The actions come first, right under the name: they stay in sight without
    // scrolling and do not move when a bar or a line below comes or goes (a covering
    // that starts to dry, a vessel being emptied).
    // Food and drink take one click; "Use" keeps the other ways of applying them.
    if (IsFood(item)) {
        if (ui::Button("Eat")) ConsumeSelectedItem();
        ImGui::SameLine();
    } else if (IsDrink(item) && (!item.holdsLiquid || item.liquidAmount > 0.0f)) {
        // A vessel offers this only while there is liquid in it; a drink that is not a vessel has
        // no such test. Food is tested first, so an item that counts as both gets "Eat".
        if (ui::Button("Drink")) ConsumeSelectedItem();
        ImGui::SameLine();
    }
    if (ui::Button("Use")) useMenuOpen = !useMenuOpen;
    if (item.equipType != EquipType::None) {
        ImGui::SameLine();
        if (ui::Button("Equip")) EquipSelectedItem();
    }
    // Read after the buttons above on purpose: consuming clears the flag, so the menu is already
    // gone in the frame of the click.
    if (useMenuOpen) {
        ImGui::TextUnformatted("On what?");
        if (ui::Button("Consume")) ConsumeSelectedItem();
        ImGui::SameLine();
        if (ui::Button("Body (Self)")) UseSelectedItemOnSelf();
    }
    ImGui::Separator();
    ItemGlyphLarge(game, item.id);
    DurabilityBar(item);
    // The description goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    ImGui::TextWrapped("%s", item.description.c_str());
    if (!item.stackable) ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "[DOES NOT STACK]");
    const std::string liquid = item.LiquidLabel();
    if (item.holdsLiquid) {
        ImGui::TextUnformatted("Liquid:");
        // The amount runs on a scale of 100: 25 gives a bar a quarter full.
        LiquidBar(item.liquidAmount / 100.0f, liquid);
        ImGui::TextUnformatted("Liquid Type:");
        ImGui::SameLine();
        ImGui::TextUnformatted(liquid.c_str());
    }
    if (item.ticksUntilDry > 0) {
        ImGui::TextUnformatted("Time until dry:");
        // This is the share of time left, so the bar empties as the item dries: 30 ticks left of
        // 120 gives 0.25. Without a starting time it shows empty instead of dividing by zero.
        const float fraction =
            item.initialTickTime > 0
                ? static_cast<float>(item.ticksUntilDry) / static_cast<float>(item.initialTickTime)
                : 0.0f;
        LiquidBar(fraction, liquid);
    }
    if (item.stackable) ImGui::Text("[ Holding x %d ]", item.amount);
    const std::string weight = "Weight : " + ui::Decimal(item.weight);
    ImGui::TextUnformatted(weight.c_str());
    ui::RecordLastItem(weight.c_str());
    if (uiState.debugShown) {
        const ImVec4 grey(0.7f, 0.7f, 0.7f, 1.0f);
        ImGui::TextColored(grey, "==DEBUG INFO==");
        ImGui::TextColored(grey, "Id: %s", item.id.c_str());
        ImGui::TextColored(grey, "Amount: %d", item.amount);
        ImGui::TextColored(grey, "Consumable: %d", item.consumable ? 1 : 0);
        ImGui::TextColored(grey, "Consume Text: %s", item.consumeTxt.c_str());
        ImGui::TextColored(grey, "Use Text: %s", item.useTxt.c_str());
    }
    ImGui::End();
}

void PlayScreen::DrawEquipment() {
    Inventory& inventory = game.inventory;
    windowPlacer.Place("Equipment", FrameLayout().equipment);
    ImGui::Begin("Equipment");
    bool any = false;
    // The loop counts through the slots, so Hat to Back must stay consecutive values. The weapon
    // is drawn on its own below because it also shows its damage.
    for (int slot = EquipType::Hat; slot <= EquipType::Back; ++slot) {
        const Item* worn = inventory.Equipped(slot);
        if (!worn) continue;
        any = true;
        const std::string slotName = EquipSlotName(slot);
        ImGui::Text("%s : %s", slotName.c_str(), worn->DisplayName().c_str());
        DurabilityBar(*worn);
        // The button comes last for its slot: unequipping may change what worn points at, and
        // nothing reads it after this. The slot's name in the label also gives each button an id
        // of its own.
        if (ui::Button(("Unequip " + slotName).c_str())) UnequipSlot(slot);
    }
    if (const Item* weapon = inventory.Equipped(EquipType::Weapon)) {
        any = true;
        ImGui::Text("Weapon : %s", weapon->DisplayName().c_str());
        ImGui::Text("Damage : %d", weapon->equipModifier);
        DurabilityBar(*weapon);
        if (ui::Button("Unequip Weapon")) UnequipSlot(EquipType::Weapon);
    }
    if (!any) ImGui::TextDisabled("Nothing equipped.");
    ImGui::End();
}

void PlayScreen::DrawCrafting() {
    Crafting& crafting = game.crafting;
    const ItemRegistry& registry = game.itemRegistry;
    windowPlacer.Place("Crafting", FrameLayout().crafting);
    // Starts true each frame; ImGui sets it to false when the cross in the title bar is clicked,
    // and the last line of this method then hides the window.
    bool open = true;
    ImGui::Begin("Crafting", &open);
    const float listHeight = ImGui::GetTextLineHeightWithSpacing() * 5.5f;
    // Draws one selectable line for the suggestions, the search results and the saved recipes
    // alike. The label is for show and for the widget's id, while the result is what gets stored,
    // so a recipe that stands in two lists is highlighted in both.
    const auto recipeLine = [&](const std::string& label, const std::string& result, int index) {
        if (ui::Selectable(label.c_str(), selectedRecipe == result)) {
            selectedRecipe = result;
            selectedRecipeIndex = index;
        }
    };
    // What can be made comes first: it is what the window is opened for.
    if (ui::CollapsingHeader("Search for Recipes", ImGuiTreeNodeFlags_DefaultOpen)) {
        // Twice 5.5 lines makes the box 11 lines tall. The search field sits inside it and scrolls
        // with the results.
        if (ImGui::BeginListBox("Recipes", ImVec2(-FLT_MIN, listHeight * 2.0f))) {
            // sizeof gives the capacity because recipeSearch is an array; were it turned into a
            // pointer, this would pass the pointer's size.
            ui::InputText("Material", recipeSearch, sizeof recipeSearch);
            if (recipeSearch[0] == '\0') {
                DrawRecipeSuggestions(recipeLine);
            } else {
                const std::vector<std::string> found =
                    crafting.SearchRecipesByName(recipeSearch, registry);
                for (size_t i = 0; i < found.size(); ++i)
                    recipeLine(Crafting::RecipeName(found[i], registry) + "##found" +
                                   std::to_string(i),
                               found[i], static_cast<int>(i));
                if (found.empty()) ImGui::TextDisabled("No recipe found.");
            }
            ImGui::EndListBox();
        }
    }
    if (ui::CollapsingHeader("Saved Recipes", ImGuiTreeNodeFlags_DefaultOpen)) {
        const std::vector<std::string> saved = Crafting::ByName(
            std::vector<std::string>(crafting.savedRecipes.begin(), crafting.savedRecipes.end()),
            registry);
        // As tall as its lines, up to five: an empty list leaves the room to the others.
        const float savedLines = std::clamp(static_cast<float>(saved.size()), 1.0f, 5.0f) + 0.5f;
        if (ImGui::BeginListBox(
                "Saved", ImVec2(-FLT_MIN, ImGui::GetTextLineHeightWithSpacing() * savedLines))) {
            for (size_t i = 0; i < saved.size(); ++i)
                recipeLine(Crafting::RecipeName(saved[i], registry) + "##saved" + saved[i],
                           saved[i], static_cast<int>(i));
            ImGui::EndListBox();
        }
    }
    if (!selectedRecipe.empty()) {
        ImGui::NewLine();
        ItemGlyphLarge(game, selectedRecipe);
        ImGui::TextUnformatted(" - Required Components - ");
        for (const std::string& line : crafting.RecipeComponents(selectedRecipe, registry))
            ImGui::TextUnformatted(line.c_str());
        if (ui::Button("Craft Item")) CraftSelectedRecipe();
        // The label is built after the craft button and from the current state, so it names what a
        // click would do now. It is also the button's id, which therefore changes once the recipe
        // is saved or unsaved.
        const std::string saveLabel =
            (crafting.IsRecipeSaved(selectedRecipe) ? "Unsave " : "Save ") +
            Crafting::RecipeName(selectedRecipe, registry) + " Recipe";
        if (ui::Button(saveLabel.c_str())) ToggleSelectedRecipeSaved();
    }
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.5f, 0.0f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.8f, 0.0f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1.0f, 0.7f, 0.7f, 1.0f));
    // The click is kept until the colours are popped and the window has ended, and only then acted
    // on.
    const bool close = ui::Button("Close Crafting Window");
    ImGui::PopStyleColor(3);
    ImGui::End();
    if (close) CloseCrafting();
    if (!open) uiState.craftingShown = false;
}

void PlayScreen::DrawRecipeSuggestions(
    const std::function<void(const std::string&, const std::string&, int)>& recipeLine) {
    const std::vector<RecipeSuggestion> suggestions =
        game.crafting.Suggestions(game.inventory, game.itemRegistry);
    // The first suggestion that still needs something splits the list in two. This relies on
    // Suggestions putting the recipes that need nothing first. If none is short, the iterator is
    // end() and the second heading does not appear.
    const auto firstShort =
        std::find_if(suggestions.begin(), suggestions.end(),
                     [](const RecipeSuggestion& s) { return !s.needs.empty(); });
    if (suggestions.empty()) ImGui::TextDisabled("Nothing to make with what you carry.");
    // With three suggestions needing 0, 0 and 1 things, "You can make:" stands before the first
    // and "With one thing more:" before the third. If the very first is already short, only the
    // second heading is shown.
    for (size_t i = 0; i < suggestions.size(); ++i) {
        const RecipeSuggestion& suggestion = suggestions[i];
        if (i == 0 && firstShort != suggestions.begin()) ImGui::TextDisabled("You can make:");
        if (suggestions.begin() + static_cast<long>(i) == firstShort)
            ImGui::TextDisabled("With one thing more:");
        recipeLine(Crafting::SuggestionLabel(suggestion, game.itemRegistry) + "##suggested" +
                       std::to_string(i),
                   suggestion.result, static_cast<int>(i));
    }
}

// Lists stored items and lets the player take them. A null container means a plain list of items:
// the rows then show the items' own names and there is no button for putting things in. With a
// container, its labels are used, and items should be that container's own list, as the rows pair
// the two by index.
void PlayScreen::DrawItemList(const char* header, std::vector<Item>& items, ItemContainer* container) {
    if (!ui::CollapsingHeader(header, ImGuiTreeNodeFlags_DefaultOpen)) return;
    // The index may come from a longer list or from before an item was taken. Index 4 in a list of
    // three becomes 2, and an empty list gives 0, which is why taking still checks for items.
    if (selectedContainerIndex >= static_cast<int>(items.size()))
        selectedContainerIndex = std::max(0, static_cast<int>(items.size()) - 1);
    const std::vector<std::string> labels =
        container ? container->Labels() : std::vector<std::string>();
    const float listHeight = ImGui::GetTextLineHeightWithSpacing() * 4.5f;
    if (ImGui::BeginListBox("Items", ImVec2(-FLT_MIN, listHeight))) {
        for (size_t i = 0; i < items.size(); ++i) {
            // Falls back to the item's name where there is no label, either for want of a
            // container or because the labels run short.
            const std::string shown = i < labels.size() ? labels[i] : items[i].DisplayName();
            const std::string label = shown + "##stored" + std::to_string(i);
            if (ui::Selectable(label.c_str(), selectedContainerIndex == static_cast<int>(i)))
                selectedContainerIndex = static_cast<int>(i);
        }
        ImGui::EndListBox();
    }
    if (container && ui::Button("Put selected item in Container")) {
        if (CheckItemSelection()) {
            // The name is copied first, because a successful put may take the entry out of the
            // inventory.
            const std::string name =
                game.inventory.items[static_cast<size_t>(selectedItemIndex)].DisplayName();
            if (PutSelectedInContainer(game.inventory, selectedItemIndex, *container))
                game.actionLog.Append("You put the " + name + " in the container.");
        }
        CheckItemSelection();
    }
    if (!items.empty()) {
        if (container) ImGui::SameLine();
        // The size is tested again at the click, since putting an item in just above may have
        // changed the list after the index was clamped.
        if (ui::Button("Take Item") && selectedContainerIndex < static_cast<int>(items.size())) {
            const std::string name =
                items[static_cast<size_t>(selectedContainerIndex)].DisplayName();
            if (TakeFromContainer(game.inventory, items, selectedContainerIndex))
                game.actionLog.Append("You take the " + name + ".");
        }
    }
}

void PlayScreen::DrawTileItemActions(Tile& tile) {
    if (ui::Button("Drop Selected Item")) DropSelectedItem();
    if (tile.collectible || tile.hasItem || tile.liquid != LiquidKind::Nothing) {
        ImGui::SameLine();
        if (ui::Button("Collect")) {
            CollectSelectedTile();
            // Collecting may have cleared the selection and changed the tile, so the remaining
            // buttons are left out for this frame.
            return;
        }
    }
    // The source may be the tile under the player, so the button can appear although the selected
    // tile holds nothing to drink.
    if (DrinkSource()) {
        ImGui::SameLine();
        if (ui::Button("Drink")) DrinkAtSelection();
    }
    DrawAdditionalOptions(tile);
}

// Offers what can be done to the tile with the held tool and carried materials, or the reason it
// can't. Some buttons act on the tile passed in and others, such as tilling and placing, go
// through the selection, so the tile must be the selected one.
void PlayScreen::DrawAdditionalOptions(Tile& tile) {
    if (!ui::CollapsingHeader("Additional Options")) return;
    Inventory& inventory = game.inventory;
    const Item* held = inventory.Equipped(EquipType::Weapon);
    bool offered = false;
    // Working the tile (any of these buttons) takes time.
    bool worked = false;
    // Draws a button and remembers any click in worked, so the end of the method counts the time
    // once. The door and wall buttons use ui::Button directly, because their methods count the
    // time themselves and only on success.
    const auto pressed = [&worked](const std::string& label) {
        const bool clicked = ui::Button(label.c_str());
        worked = worked || clicked;
        return clicked;
    };
    if (held && held->GetAttribute("canBurnThings")) {
        offered = true;
        if (pressed("Burn Tile")) BurnTile(inventory, tile, game.sounds, game.itemRegistry);
    }
    // Fetched again, because burning was handed the inventory and may have changed what is held;
    // the old pointer might not be good any more.
    held = inventory.Equipped(EquipType::Weapon);
    if (held && held->GetAttribute("canMarkTiles")) {
        offered = true;
        if (pressed("Mark Tile")) MarkTile(inventory, tile, game.sounds);
    }
    // Rebuilding the tile is offered only where it buries nothing; otherwise the
    // options say why they are missing.
    // A wall or a door in the tile itself is taken away first (building.h).
    TileRegistry& tiles = game.tileRegistry;
    const TileOccupant occupant = OccupantOfTile(tile);
    const std::string builtOver = BuildOverRefusal(tile, tiles);
    // Both the tile itself and whatever occupies it must allow building. The answer is worked out
    // once and shared by the material buttons and the door button.
    const bool mayBuild = builtOver.empty() && MayBuildOver(occupant);
    std::string told;
    // Shows a reason once when several options in a row are refused for it: tilling, working and
    // building on an occupied tile would otherwise repeat the same line. Only the last reason is
    // remembered, so a different one in between lets the first appear again.
    const auto refused = [&](const std::string& why) {
        if (told == why) return;
        told = why;
        ImGui::TextDisabled("%s", why.c_str());
        ui::RecordLastItem(why.c_str());
    };
    // The tile's own reason comes before the occupant's when both stand in the way.
    const std::string buildRefused = builtOver.empty() ? BuildRefusal(occupant) : builtOver;
    held = inventory.Equipped(EquipType::Weapon);
    if (held && held->GetAttribute("canTillTiles")) {
        offered = true;
        // The kind of ground is tested before the occupant, so a tile that can't be tilled says so
        // even when something also stands on it.
        if (!CanTill(tile, game.tileRegistry)) {
            ImGui::TextDisabled("%s", kOnlyGrassTills);
            ui::RecordLastItem(kOnlyGrassTills);
        } else if (!MayTillUnder(occupant)) {
            refused(BuildRefusal(occupant));
        } else if (pressed("Till Tile")) {
            TillSelection();
        }
    }
    // What the held tool gets from the tile ("Chop ( 2 x Stick, 1 x Log )").
    for (const std::string& use : TileWorkUses(inventory, tile, game.tileRegistry)) {
        offered = true;
        if (!MayTillUnder(occupant)) {
            refused(BuildRefusal(occupant));
        } else if (pressed(TileWorkLabel(use, tile, game.tileRegistry, game.itemRegistry))) {
            WorkTile(inventory, tile, occupant, use, game.itemRegistry, game.tileRegistry,
                     game.actionLog);
            // The list of uses was made for the tile and tool as they were before the work, so the
            // rest of it is not offered this frame.
            break;
        }
    }
    // One button per carried material, naming its cost. The labels are made first:
    // placing may use up the last unit of a material.
    std::vector<std::pair<bool, std::string>> builds; // wall?, material id
    for (const bool wall : {true, false})
        for (const Item* material : BuildingMaterials(inventory, wall))
            builds.emplace_back(wall, material->id);
    if (!builds.empty()) {
        offered = true;
        if (!mayBuild) {
            refused(buildRefused);
        } else {
            for (const auto& [wall, id] : builds) {
                if (pressed(BuildLabel(wall, game.itemRegistry.Get(id)))) {
                    PlaceStoneAtSelection(wall, id);
                    // One build for one click: the tile and the stock have just changed, and the
                    // remaining buttons were chosen for the old state.
                    break;
                }
            }
        }
    }
    // Doors open and close; walls come down with a tool (building.h).
    if (IsDoor(tile, tiles)) {
        offered = true;
        // The door's state is read when the label is made, and the click simply toggles it, so one
        // method serves both labels.
        if (ui::Button(IsClosedDoor(tile, tiles) ? "Open Door" : "Close Door"))
            ToggleDoorAtSelection();
    } else if (IsWall(tile, tiles)) {
        offered = true;
        if (!HoldsWallTool(inventory)) {
            const std::string needs = WallToolRefusal(game.itemRegistry);
            ImGui::TextDisabled("%s", needs.c_str());
            ui::RecordLastItem(needs.c_str());
        } else if (ui::Button("Take Down Wall")) {
            TakeDownWallAtSelection();
        }
    }
    // Stands apart from the door and wall branches above, so a carried door is mentioned on any
    // tile, with either its button or the reason it can't be placed.
    if (const Item* door = CarriedDoor(inventory)) {
        offered = true;
        if (!mayBuild)
            refused(buildRefused);
        else if (ui::Button(PlaceDoorLabel(*door).c_str()))
            PlaceDoorAtSelection();
    }
    if (!offered) ImGui::TextDisabled("Hold a tool or carry rocks for more.");
    // Comes after all the buttons, so time passes once the tile has been changed.
    if (worked) worldPause.TookTime(game);
    // Burning, marking or building may have used up the picked entry, so the selection is tested
    // before the next window reads it.
    CheckItemSelection();
}
