// The game screen run as whole headless frames: its default arrangement, the item
// windows, crafting, the selected tile's actions and the death screen, clicked the
// way a player clicks them.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <set>
#include <vector>

#include "player/warmth.h"
#include "playing_game.h"
#include "screen_layout.h"
#include "ui_driver.h"

namespace {

struct GameScreen : ::testing::Test {
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };

    void Frame() { driver.Frame(draw); }
    void Click(const std::string& label) {
        ASSERT_TRUE(driver.Click(label, draw)) << "no widget \"" << label << "\"";
    }
    bool Shown(const char* window) const {
        ImGuiWindow* w = ImGui::FindWindowByName(window);
        return w && w->Active;
    }
};

// The top-level windows drawn in the last frame, with their rectangles.
std::vector<std::pair<std::string, ImRect>> DrawnWindows() {
    std::vector<std::pair<std::string, ImRect>> drawn;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_ChildWindow))
            drawn.push_back({w->Name, w->Rect()});
    return drawn;
}

// Every drawn window lies inside the display and no two overlap, except the windows
// that open over the map on purpose.
void ExpectCleanLayout(const std::set<std::string>& overMap = {}) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const auto drawn = DrawnWindows();
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto& [name, rect] = drawn[i];
        EXPECT_TRUE(ImRect(0, 0, display.x, display.y).Contains(rect))
            << name << " " << rect.Min.x << "," << rect.Min.y << " " << rect.Max.x << ","
            << rect.Max.y;
        for (size_t k = i + 1; k < drawn.size(); ++k) {
            const std::string& other = drawn[k].first;
            const bool allowed =
                (overMap.count(name) && other == "Map") || (overMap.count(other) && name == "Map");
            if (!allowed) {
                EXPECT_FALSE(rect.Overlaps(drawn[k].second)) << name << " / " << other;
            }
        }
    }
}

// The window sizes a player meets: a small window, the default on a 1080p screen, a
// maximised one, and a few between.
const ImVec2 kDisplays[] = {ImVec2(800, 500), ImVec2(1024, 600), ImVec2(1344, 723),
                            ImVec2(1600, 900), ImVec2(1900, 1060)};

bool Inside(const PanelRect& r, ImVec2 display) {
    return r.pos.x >= 0.0f && r.pos.y >= 0.0f && r.pos.x + r.size.x <= display.x &&
           r.pos.y + r.size.y <= display.y;
}

TEST(GameScreenLayoutRules, EveryOpenWindowFitsTheDisplayAndCoversNoOther) {
    // The map needs 31 x 31 cells at the default view distance and 16 px glyphs.
    const ImVec2 mapNeeds(31 * 20 + 16, 31 * 16.5f + 16 + 22);
    for (const ImVec2 display : kDisplays) {
        // Every combination of the windows that open and close during play.
        for (int mask = 0; mask < 128; ++mask) {
            OpenPanels open;
            open.help = mask & 1;
            open.selectedBlock = mask & 2;
            open.debug = mask & 4;
            open.crafting = mask & 8;
            open.overworld = mask & 16;
            open.console = mask & 32;
            open.look = mask & 64;
            const GameScreenLayout layout = ComputeGameScreenLayout(display, mapNeeds, open);
            SCOPED_TRACE(testing::Message() << display.x << "x" << display.y << " open " << mask);
            std::vector<std::pair<const char*, PanelRect>> shown = {
                {"map", layout.map},
                {"log", layout.log},
                {"stats", layout.stats},
                {"inventory", layout.inventory},
                {"equipment", layout.equipment},
                {"current item", layout.currentItem}};
            if (open.help && !open.look) shown.push_back({"help", layout.help});
            if (open.look) shown.push_back({"look", layout.look});
            if (open.selectedBlock) shown.push_back({"selected block", layout.selectedBlock});
            if (open.debug) shown.push_back({"debug", layout.debug});
            for (size_t i = 0; i < shown.size(); ++i) {
                const PanelRect& r = shown[i].second;
                EXPECT_TRUE(Inside(r, display)) << shown[i].first;
                // Room for the title bar and a few lines at least.
                EXPECT_GE(r.size.y, 80.0f) << shown[i].first;
                EXPECT_GE(r.size.x, 190.0f) << shown[i].first;
                for (size_t k = i + 1; k < shown.size(); ++k)
                    EXPECT_FALSE(RectsOverlap(r, shown[k].second))
                        << shown[i].first << " and " << shown[k].first;
            }
            // Crafting and the overworld map open over the map only, never over
            // each other or the console.
            const PanelRect& map = layout.map;
            for (const PanelRect* over : {&layout.crafting, &layout.overworld}) {
                EXPECT_GE(over->pos.x, map.pos.x);
                EXPECT_GE(over->pos.y, map.pos.y);
                EXPECT_LE(over->pos.x + over->size.x, map.pos.x + map.size.x);
                EXPECT_LE(over->pos.y + over->size.y, map.pos.y + map.size.y);
            }
            if (open.crafting && open.overworld) {
                EXPECT_FALSE(RectsOverlap(layout.crafting, layout.overworld));
            }
            // The console stays readable over them.
            if (open.console) {
                EXPECT_FALSE(RectsOverlap(layout.console, layout.crafting));
                EXPECT_FALSE(RectsOverlap(layout.console, layout.overworld));
                EXPECT_GE(layout.crafting.size.y, 160.0f);
            }
            if (display.y >= 723) {
                EXPECT_GE(layout.map.size.x, mapNeeds.x);
                EXPECT_GE(layout.map.size.y, mapNeeds.y);
            }
        }
    }
}

TEST_F(GameScreen, OpensInTheDefaultArrangementAndDrawsTheWholeView) {
    Frame();
    Frame();
    for (const char* name : {"Map", "Action Log", "Stats", "Inventory", "Equipment", "Help Menu"})
        EXPECT_TRUE(Shown(name)) << name;
    for (const char* name :
         {"Current Item", "Selected Block", "Crafting", "Debug Window", "Overworld Map", "Dead"})
        EXPECT_FALSE(Shown(name)) << name;

    ImGuiWindow* map = ImGui::FindWindowByName("Map");
    const auto [needW, needH] = app.play.MapWindowSize();
    EXPECT_GE(map->Size.x, needW);
    EXPECT_GE(map->Size.y, needH);
    // One glyph per cell that the vignette leaves visible: every cell of the 31 x 31
    // view within Manhattan distance 29 of the centre, each at least one quad.
    int visible = 0;
    for (int r = -15; r <= 15; ++r)
        for (int c = -15; c <= 15; ++c) visible += std::abs(r) + std::abs(c) < 30 ? 1 : 0;
    EXPECT_GE(map->DrawList->VtxBuffer.Size, visible * 4);

    for (const char* a : {"Map", "Action Log", "Stats", "Inventory", "Equipment", "Help Menu"})
        for (const char* b :
             {"Map", "Action Log", "Stats", "Inventory", "Equipment", "Help Menu"}) {
            if (std::string(a) >= b) continue;
            ImGuiWindow* wa = ImGui::FindWindowByName(a);
            ImGuiWindow* wb = ImGui::FindWindowByName(b);
            EXPECT_FALSE(RectsOverlap({wa->Pos, wa->Size}, {wb->Pos, wb->Size})) << a << " / " << b;
        }
}

TEST_F(GameScreen, LayoutFollowsTheWindowSizeAndMakesRoomForOpenedWindows) {
    game.inventory.AddItemById("ROCK", 2, game.itemRegistry);
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 sizes[] = {ImVec2(1344, 723), ImVec2(800, 500), ImVec2(1900, 1060),
                            ImVec2(1344, 723), ImVec2(800, 500)};
    for (const ImVec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        io.DisplaySize = size;
        Frame();
        Frame();
        // This also finds the window moved at the end of the last round put back.
        ExpectCleanLayout();

        // Picking an item, selecting a tile and opening the debug window each find
        // room without covering anything.
        Click("Rock x 2");
        app.play.selection.tile = &play.TileAt(15, 16);
        app.uiState.debugShown = true;
        Frame();
        Frame();
        for (const char* name : {"Current Item", "Selected Block", "Debug Window", "Help Menu"})
            EXPECT_TRUE(Shown(name)) << name;
        ExpectCleanLayout();
        EXPECT_TRUE(driver.Has("Use", "Current Item"));

        // Crafting and the overworld map open over the map, side by side.
        app.uiState.craftingShown = true;
        app.uiState.mapShown = true;
        Frame();
        Frame();
        ExpectCleanLayout({"Crafting", "Overworld Map"});

        app.uiState.craftingShown = false;
        app.uiState.mapShown = false;
        app.uiState.debugShown = false;
        app.play.selection.Clear();
        app.play.selectedItemLabel.clear();
        Frame();
        // A window the player moved stays where it was put until the size changes.
        ImGui::SetWindowPos("Stats", ImVec2(size.x * 0.5f, size.y * 0.5f));
        Frame();
        EXPECT_EQ(ImGui::FindWindowByName("Stats")->Pos.x, size.x * 0.5f);
    }
}

TEST_F(GameScreen, EveryScaleKeepsTheLayoutCleanAndGrowsTextAndGlyphsTogether) {
    ImGuiIO& io = ImGui::GetIO();
    const auto [mapW100, mapH100] = app.play.MapWindowSize();
    for (const int percent : UiScale::kChoices) {
        game.settings.scalePercent = percent;
        const float factor = static_cast<float>(percent) / 100.0f;
        for (const ImVec2 size : {ImVec2(1024, 600), ImVec2(1920, 1080)}) {
            SCOPED_TRACE(testing::Message() << percent << " % at " << size.x << "x" << size.y);
            io.DisplaySize = size;
            app.play.selection.tile = &play.TileAt(15, 16);
            app.uiState.debugShown = true;
            const auto draw = [this] { app.ImguiRender(); };
            for (int i = 0; i < 3; ++i) driver.Frame(draw);
            EXPECT_FLOAT_EQ(io.FontGlobalScale, factor);
            EXPECT_FLOAT_EQ(app.GlyphSize(), game.settings.uiFontSize * factor);
            ExpectCleanLayout();
            app.uiState.mapShown = true;
            for (int i = 0; i < 3; ++i) driver.Frame(draw);
            ExpectCleanLayout({"Overworld Map"});
            app.uiState.mapShown = false;
            // The settings and the controls open over the game screen, inside the display.
            app.uiState.settingsShown = true;
            for (const bool controls : {false, true}) {
                app.controlsWindow.open = controls;
                for (int i = 0; i < 3; ++i) driver.Frame(draw);
                ImGuiWindow* w = ImGui::FindWindowByName(controls ? "Controls" : "Settings");
                ASSERT_TRUE(w && w->Active);
                EXPECT_TRUE(ImRect(0, 0, size.x, size.y).Contains(w->Rect()))
                    << w->Name << " " << w->Pos.x << "," << w->Pos.y << " " << w->Size.x << "x"
                    << w->Size.y;
            }
            app.uiState.settingsShown = false;
            app.controlsWindow.Close();
        }
        // The map window asks for room in step with the glyphs.
        EXPECT_GE(app.play.MapWindowSize().first, mapW100 * factor * 0.95f);
        EXPECT_GE(app.play.MapWindowSize().second, mapH100 * factor * 0.9f);
    }
    game.settings.scalePercent = 100;
    for (int i = 0; i < 2; ++i) driver.Frame([this] { app.ImguiRender(); });
    EXPECT_FLOAT_EQ(io.FontGlobalScale, 1.0f);
    EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.x, 8.0f) << "back to the normal spacing";
}

TEST_F(GameScreen, APlaceRememberedFromAnEarlierRunIsKeptOnlyWhileItFits) {
    // What the UI wrote at the end of an earlier run: "Stats" moved by the player to a
    // place inside this window, "Inventory" left where a larger window had room.
    ImGui::LoadIniSettingsFromMemory("[Window][Stats]\nPos=20,400\nSize=300,200\n"
                                     "[Window][Inventory]\nPos=1500,900\nSize=300,200\n");
    Frame();
    Frame();
    const ImRect stats = ImGui::FindWindowByName("Stats")->Rect();
    EXPECT_EQ(stats.Min.x, 20.0f);
    EXPECT_EQ(stats.Min.y, 400.0f);
    EXPECT_EQ(stats.GetWidth(), 300.0f);
    const ImRect inventory = ImGui::FindWindowByName("Inventory")->Rect();
    const PanelRect& planned = FrameLayout().inventory;
    EXPECT_EQ(inventory.Min.x, planned.pos.x);
    EXPECT_EQ(inventory.Min.y, planned.pos.y);
    EXPECT_EQ(inventory.GetWidth(), planned.size.x);
    EXPECT_EQ(inventory.GetHeight(), planned.size.y);
}

TEST_F(GameScreen, InventoryConsumeUseAndEquip) {
    game.inventory.AddItemById("CANNED_BEANS", 2, game.itemRegistry);
    game.inventory.AddItemById("STONE_KNIFE", 1, game.itemRegistry);
    game.player.hunger = 50.0f;
    Frame();
    EXPECT_FALSE(Shown("Current Item"));

    // Eating a can of beans: hunger rises, one can is left and an empty tin appears.
    Click("Canned Beans x 2");
    EXPECT_TRUE(Shown("Current Item"));
    EXPECT_FALSE(driver.Has("Consume"));
    Click("Use");
    Click("Consume");
    EXPECT_FLOAT_EQ(game.player.hunger, 80.0f);
    EXPECT_EQ(play.Count("CANNED_BEANS"), 1);
    EXPECT_EQ(play.Count("EMPTY_CAN"), 1);
    EXPECT_EQ(game.actionLog.Last(),
              "You eat the Canned Beans. Cold beans straight from the can. You keep the tin.");
    Frame();
    EXPECT_FALSE(driver.Has("Consume")); // the use menu closes after use

    // A knife is not food; used on oneself it wounds.
    Click("Stone Knife");
    Click("Use");
    Click("Consume");
    EXPECT_EQ(game.actionLog.Last(), "You can't consume Stone Knife.");
    EXPECT_EQ(play.Count("STONE_KNIFE"), 1);
    Click("Use");
    Click("Body (Self)");
    EXPECT_LT(game.player.health, 100.0f);
    EXPECT_EQ(game.actionLog.Last(), "You cut yourself. Why?");

    // Equipping moves it to the weapon slot; the equipment panel gives it back.
    Click("Stone Knife");
    Click("Equip");
    ASSERT_TRUE(game.inventory.SlotHoldsItem(EquipType::Weapon, "STONE_KNIFE"));
    EXPECT_EQ(play.Count("STONE_KNIFE"), 0);
    Frame();
    Click("Unequip Weapon");
    EXPECT_FALSE(game.inventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_EQ(play.Count("STONE_KNIFE"), 1);
}

// Every action on items says what it did, naming the item, in one line each.
TEST_F(GameScreen, EveryItemActionSaysWhatItDid) {
    const auto name = [&](const char* id) { return game.itemRegistry.Make(id).DisplayName(); };
    const auto pick = [&](const char* id) {
        app.play.SelectInventoryEntry(game.inventory.FindItem(id).second);
    };
    Tile& ground = play.TileAt(15, 16);
    app.play.selection.tile = &ground;
    game.inventory.AddItemById("TOMATO", 1, game.itemRegistry);
    game.inventory.AddItemById("STONE_KNIFE", 1, game.itemRegistry);
    game.inventory.AddItemById("STRAW_HAT", 1, game.itemRegistry);
    game.inventory.AddItemById("ROCK", 1, game.itemRegistry);
    game.inventory.AddItemById("PLANT_FIBER", 3, game.itemRegistry);
    const struct {
        const char* what;
        std::function<void()> act;
        std::string said;
    } cases[] = {
        {"eat",
         [&] {
             pick("TOMATO");
             app.play.ConsumeSelectedItem();
         },
         "You eat the " + name("TOMATO") + ". " + game.itemRegistry.Make("TOMATO").consumeTxt},
        {"hold",
         [&] {
             pick("STONE_KNIFE");
             app.play.EquipSelectedItem();
         },
         "You take the " + name("STONE_KNIFE") + " in hand."},
        {"put away", [&] { app.play.UnequipSlot(EquipType::Weapon); },
         "You put the " + name("STONE_KNIFE") + " away."},
        {"wear",
         [&] {
             pick("STRAW_HAT");
             app.play.EquipSelectedItem();
         },
         "You put on the " + name("STRAW_HAT") + "."},
        {"take off", [&] { app.play.UnequipSlot(EquipType::Hat); },
         "You take off the " + name("STRAW_HAT") + "."},
        {"drop",
         [&] {
             pick("ROCK");
             app.play.DropSelectedItem();
         },
         "You drop the " + name("ROCK") + "."},
        {"pick up", [&] { app.play.CollectSelectedTile(); }, "You pick up the " + name("ROCK") + "."},
        {"craft",
         [&] {
             app.play.selectedRecipe = "CORDAGE";
             app.play.CraftSelectedRecipe();
         },
         "You craft the " + name("CORDAGE") + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.play.selection.tile = &ground;
        const size_t before = game.actionLog.lines.size();
        c.act();
        EXPECT_EQ(game.actionLog.lines.size(), before + 1) << "one line an action";
        EXPECT_EQ(game.actionLog.Last(), c.said);
        Frame();
    }
}

// Food has "Eat" and a drink "Drink" at the top of "Current Item": one click, no menu.
TEST_F(GameScreen, FoodAndDrinkTakeOneClick) {
    const struct {
        const char* id;
        const char* button; // offered, or null for neither
        bool emptyVessel;
    } cases[] = {
        {"TOMATO", "Eat", false},
        {"WATER_BOTTLE", "Drink", false},
        {"WATER_BOTTLE", nullptr, true},
        {"STONE_KNIFE", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        game.inventory.Clear();
        game.inventory.AddItemById(c.id, 1, game.itemRegistry);
        Item& item = game.inventory.items[0];
        if (item.holdsLiquid) {
            item.heldLiquid = c.emptyVessel ? LiquidKind::Nothing : LiquidKind::Water;
            item.liquidAmount = c.emptyVessel ? 0.0f : 100.0f;
        }
        game.inventory.RebuildLabels();
        app.play.SelectInventoryEntry(0);
        game.player.hunger = game.player.thirst = 50.0f;
        Frame();
        EXPECT_FALSE(driver.Has("Consume")) << "no menu opened";
        EXPECT_EQ(driver.Has("Eat", "Current Item"), c.button && std::string(c.button) == "Eat");
        EXPECT_EQ(driver.Has("Drink", "Current Item"),
                  c.button && std::string(c.button) == "Drink");
        if (!c.button) continue;
        ASSERT_TRUE(driver.Click(c.button, draw, "Current Item"));
        EXPECT_GT(game.player.hunger + game.player.thirst, 100.0f) << "one click ate or drank";
    }
}

// The actions of "Current Item" sit at its top: in sight without scrolling, and still
// under the cursor when the item's state adds a line (a covering that starts drying).
TEST_F(GameScreen, CurrentItemActionsStayAtTheTop) {
    game.inventory.AddItemById("STONE_KNIFE", 1, game.itemRegistry);
    game.inventory.AddItemById("WATER_BOTTLE", 1, game.itemRegistry);
    Frame();
    const auto inSight = [&](const char* label) {
        const ImGuiWindow* window = ImGui::FindWindowByName("Current Item");
        const auto widget = driver.Find(label, "Current Item");
        return window && widget && window->ScrollMax.y >= 0.0f &&
               window->InnerRect.Contains(ImRect(widget->min, widget->max));
    };
    Click("Stone Knife");
    Frame();
    const auto before = driver.Find("Equip", "Current Item");
    ASSERT_TRUE(before);
    EXPECT_TRUE(inSight("Equip"));
    Item& knife = game.inventory.items[static_cast<size_t>(app.play.selectedItemIndex)];
    knife.coveredIn = LiquidKind::Mud;
    knife.ticksUntilDry = knife.initialTickTime = 40;
    game.inventory.RebuildLabels();
    Frame();
    const auto after = driver.Find("Equip", "Current Item");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->min.y, before->min.y) << "Equip stays where the cursor is";
    Click("Equip");
    EXPECT_TRUE(game.inventory.SlotHoldsItem(EquipType::Weapon, "STONE_KNIFE"));

    // A vessel's "Consume" shows right under "Use".
    Frame();
    Click("Water Bottle");
    Click("Use");
    EXPECT_TRUE(inSight("Consume"));
}

// A long inventory draws only the rows in sight; its last entry is scrolled to and
// clicked like any other. The labels follow what a tick does to the carried items (a
// covering that dries), not only what the player does to them.
TEST_F(GameScreen, ALongInventoryDrawsTheRowsInSightAndItsLabelsFollowTheTicks) {
    game.inventory.AddItemById("STONE_KNIFE", 10000, game.itemRegistry);
    Frame();
    const auto rowsDrawn = [] {
        int rows = 0;
        for (const ui::WidgetRecord& r : ui::Recorded())
            rows += r.label.find("##inventory") != std::string::npos;
        return rows;
    };
    EXPECT_GT(rowsDrawn(), 3);
    EXPECT_LT(rowsDrawn(), 60);
    const auto first = driver.Find("Stone Knife##inventory0");
    ASSERT_TRUE(first);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2((first->min.x + first->max.x) * 0.5f, first->max.y);
    Frame();
    io.MouseWheel = -100000.0f;
    Frame();
    io.MouseWheel = 0.0f;
    Frame();
    Click("Stone Knife##inventory9999");
    EXPECT_EQ(app.play.selectedItemIndex, 9999);

    Item& knife = game.inventory.items[0];
    knife.coveredIn = LiquidKind::Blood;
    knife.ticksUntilDry = 1;
    // A wet body wets what it carries: the player stays dry, out of the rain.
    game.world.weather = Weather::Clear;
    game.world.weatherCountdown = 1000;
    game.world.effectGrid = {};
    game.player.coveredIn = LiquidKind::Nothing;
    const struct {
        const char* what;
        const char* label;
    } ticks[] = {{"still wet", "Bloody Stone Knife"}, {"dried", "Stone Knife"}};
    for (const auto& tick : ticks) {
        game.world.Step(game.world.clock.tickLength);
        EXPECT_EQ(game.inventory.labels[0], tick.label) << tick.what;
    }
}

TEST_F(GameScreen, EatingTheLastUnitClearsTheCurrentItem) {
    game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    Frame();
    Click("Canned Beans");
    Click("Use");
    Click("Consume");
    EXPECT_EQ(play.Count("CANNED_BEANS"), 0);
    Frame();
    // The can is gone: the panel does not show another entry in its place.
    EXPECT_TRUE(app.play.selectedItemLabel.empty());
    EXPECT_FALSE(Shown("Current Item"));
}

TEST_F(GameScreen, CraftingOpensOnWhatCanBeMadeThenSearchesCraftsAndSaves) {
    game.inventory.AddItemById("PLANT_FIBER", 4, game.itemRegistry);
    const std::string cordage = game.itemRegistry.Get("CORDAGE").name;
    std::snprintf(app.play.recipeSearch, sizeof app.play.recipeSearch, "%s", "left from last time");
    app.play.OpenCrafting();
    Frame();
    Frame(); // a list shows its lines from its second frame on
    ASSERT_TRUE(Shown("Crafting"));
    // The search starts empty, and what the fibre makes is listed at once.
    EXPECT_STREQ(app.play.recipeSearch, "");
    EXPECT_TRUE(driver.Shows("You can make:", "Crafting"));
    EXPECT_TRUE(driver.Has(cordage));
    Click("Material");
    driver.Type("plant fibre", draw); // the item's name as the player reads it
    Frame();
    EXPECT_FALSE(driver.Shows("You can make:", "Crafting"));
    Click(cordage);
    EXPECT_EQ(app.play.selectedRecipe, "CORDAGE");
    ASSERT_TRUE(driver.Has("Craft Item"));
    Click("Craft Item");
    EXPECT_EQ(play.Count("CORDAGE"), 1);
    EXPECT_EQ(play.Count("PLANT_FIBER"), 1);
    // Not enough fibre for a second one: nothing changes and it fails audibly.
    play.sounds.clear();
    Click("Craft Item");
    EXPECT_EQ(play.Count("CORDAGE"), 1);
    EXPECT_EQ(play.Count("PLANT_FIBER"), 1);
    ASSERT_FALSE(play.sounds.empty());
    EXPECT_EQ(play.sounds.back(), game.sounds.registry.at("fail"));
    EXPECT_EQ(game.actionLog.Last(), "You can't craft " + game.itemRegistry.Get("CORDAGE").name +
                                         ". Missing: 2 x " +
                                         game.itemRegistry.Get("PLANT_FIBER").name + ".");

    Click("Save " + cordage + " Recipe");
    EXPECT_TRUE(game.crafting.IsRecipeSaved("CORDAGE"));
    Frame();
    EXPECT_TRUE(driver.Has(cordage + "##savedCORDAGE"));
    Click("Unsave " + cordage + " Recipe");
    EXPECT_FALSE(game.crafting.IsRecipeSaved("CORDAGE"));

    Click("Close Crafting Window");
    EXPECT_FALSE(app.uiState.craftingShown);
    Frame();
    EXPECT_FALSE(Shown("Crafting"));
}

TEST_F(GameScreen, SelectedBlockDropCollectAndContainers) {
    game.inventory.AddItemById("ROCK", 2, game.itemRegistry);
    game.inventory.AddItemById("CHEST", 1, game.itemRegistry);
    Tile& ground = play.TileAt(15, 16);
    app.play.selection.tile = &ground;
    Frame();
    ASSERT_TRUE(Shown("Selected Block"));

    // Nothing picked in the inventory: nothing to drop.
    Click("Drop Selected Item");
    EXPECT_EQ(game.actionLog.Last(), "There is already an item on that space.");
    EXPECT_FALSE(ground.hasItem);

    Click("Rock x 2");
    Click("Drop Selected Item");
    EXPECT_TRUE(ground.hasItem);
    EXPECT_EQ(ground.itemName, "ROCK");
    EXPECT_EQ(play.Count("ROCK"), 1);
    EXPECT_EQ(game.actionLog.Last(), "You drop the Rock.");
    Frame(); // the tile's item line moved the buttons down
    Click("Drop Selected Item");
    EXPECT_EQ(game.actionLog.Last(), "There is already an item on that space.");
    EXPECT_EQ(play.Count("ROCK"), 1);

    Click("Collect");
    EXPECT_EQ(game.actionLog.Last(), "You pick up the Rock.");
    EXPECT_FALSE(ground.hasItem);
    EXPECT_EQ(play.Count("ROCK"), 2);
    EXPECT_EQ(app.play.selection.tile, nullptr);
    Frame();
    EXPECT_FALSE(Shown("Selected Block"));

    // A dropped chest is a container: things go in and come out again, and it
    // cannot be picked up while it holds anything.
    app.play.selection.tile = &ground;
    Frame();
    Click("Chest");
    Click("Drop Selected Item");
    ASSERT_NE(ground.items, nullptr);
    Click("Rock x 2");
    Click("Put selected item in Container");
    ASSERT_EQ(ground.items->items.size(), 1u);
    EXPECT_EQ(play.Count("ROCK"), 1);
    Click("Collect");
    EXPECT_EQ(game.actionLog.Last(), "This container still contains items.");
    EXPECT_EQ(app.play.selection.tile, nullptr);
    app.play.selection.tile = &ground;
    Frame();
    Click("Take Item");
    EXPECT_TRUE(ground.items->items.empty());
    EXPECT_EQ(play.Count("ROCK"), 2);

    // Rocks build: a wall where the player points.
    Tile& other = play.TileAt(14, 15);
    app.play.selection.tile = &other;
    Frame();
    Click("Additional Options");
    Click("Place Wall ( 1 x Rock )");
    EXPECT_EQ(other.sprite, game.tileRegistry.Make("TILE_STONE").sprite);
    EXPECT_FALSE(other.walkable);
    EXPECT_EQ(play.Count("ROCK"), 1);
}

// Building buries nothing: "Place Wall" and "Place Floor" are offered only where
// nothing stands, and anywhere else the options say why; asked for anyway, they are
// refused with that line in the log and the tile keeps what stood on it.
TEST_F(GameScreen, WallsAndFloorsAreLaidOnlyWhereNothingStands) {
    Chunk& chunk = *game.world.CurrentChunk();
    const auto creature = [&chunk](int x, int y, float health) {
        auto* e = new Entity(health, "Chicken", EntityKind::Chicken, Behaviour::Wander, false, 5, 1,
                             x, y, nullptr, [] { return 0; });
        chunk.AddEntity(e);
        return e;
    };
    const struct {
        const char* what;
        int x, y;
        std::function<void(Tile&)> put;
        const char* refusal; // nullptr: laid
    } cases[] = {
        {"bare grass", 10, 5, [](Tile&) {}, nullptr},
        {"the player", 15, 15, [](Tile&) {}, "You can't build where you stand."},
        {"a living creature", 10, 7, [&](Tile& t) { t.entity = creature(10, 7, 10.0f); },
         "There is a creature on that space."},
        {"a corpse", 10, 9, [&](Tile&) { creature(10, 9, 0.0f); },
         "There is a creature on that space."},
        {"a creature its tile does not point to", 10, 11,
         [&](Tile& t) {
             creature(10, 11, 10.0f);
             t.entity = nullptr;
         },
         "There is a creature on that space."},
        {"a chest holding eleven items", 10, 13,
         [&](Tile& t) {
             t.hasItem = true;
             t.itemName = "CHEST";
             t.items = chunk.NewContainer();
             t.items->items.assign(11, game.itemRegistry.Make("STICK"));
         },
         "There is a container on that space."},
        {"a loose item", 10, 15,
         [](Tile& t) {
             t.hasItem = true;
             t.itemName = "STICK";
         },
         "There is already an item on that space."},
    };
    app.play.selection.tile = &play.TileAt(0, 0);
    Frame();
    Click("Additional Options"); // it stays open from tile to tile
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.inventory.AddItemById("ROCK", 1, game.itemRegistry);
        Tile& tile = play.TileAt(c.x, c.y);
        c.put(tile);
        const Tile before = tile;
        app.play.selection.tile = &tile;
        Frame();
        EXPECT_EQ(driver.Has("Place Wall ( 1 x Rock )"), !c.refusal);
        EXPECT_EQ(driver.Has("Place Floor ( 1 x Rock )"), !c.refusal);
        if (!c.refusal) {
            Click("Place Wall ( 1 x Rock )");
            EXPECT_FALSE(tile.walkable);
            EXPECT_EQ(play.Count("ROCK"), 0);
            continue;
        }
        EXPECT_TRUE(driver.Has(c.refusal));
        for (const bool wall : {true, false}) {
            app.play.PlaceStoneAtSelection(wall);
            EXPECT_EQ(game.actionLog.Last(), c.refusal);
            EXPECT_EQ(tile.id, before.id);
            EXPECT_EQ(tile.entity, before.entity);
            EXPECT_EQ(tile.items, before.items);
            EXPECT_EQ(tile.hasItem, before.hasItem);
            EXPECT_EQ(play.Count("ROCK"), 1);
        }
        if (tile.items) {
            EXPECT_EQ(tile.items->items.size(), 11u);
        }
        game.inventory.RemoveItem("ROCK", 1);
    }
}

// Tools with a purpose, clicked as a player clicks them: the held tool offers what it
// does to the selected tile or corpse, and doing it gives what its button says.
TEST_F(GameScreen, HeldToolsOfferWhatTheyDo) {
    Chunk& chunk = *game.world.CurrentChunk();
    const struct {
        const char* what;
        const char* tool;
        const char* tile; // the selected tile becomes this
        const char* button;
        std::vector<std::pair<const char*, int>> gets;
        const char* after; // the tile it is then, "" = unchanged
    } cases[] = {
        {"an axe chops a tree",
         "STONE_AXE",
         "TILE_TREE_BASE",
         "Chop ( 2 x Stick, 1 x Log )",
         {{"STICK", 2}, {"LOG", 1}},
         "TILE_SAPLING"},
        {"a knife cuts tall grass",
         "STONE_KNIFE",
         "TILE_TALLGRASS",
         "Cut ( 2 x Plant Fibre )",
         {{"PLANT_FIBER", 2}},
         "TILE_GRASS"},
        {"a hoe tills tall grass", "HOE", "TILE_TALLGRASS", "Till Tile", {}, "TILE_PLANTED_SOIL"},
        {"a hoe says why it cannot till sand",
         "HOE",
         "TILE_SAND",
         "Only grass can be tilled.",
         {},
         ""},
        {"a knife butchers a corpse",
         "STONE_KNIFE",
         "TILE_GRASS",
         "Butcher",
         {{"MEAT", 2}, {"LEATHER", 2}},
         ""},
    };
    app.play.selection.tile = &play.TileAt(0, 0);
    Frame();
    Click("Additional Options"); // it stays open from tile to tile
    int y = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.inventory = Inventory();
        game.inventory.AddItemById(c.tool, 1, game.itemRegistry);
        game.inventory.Equip(0);
        Tile& tile = play.TileAt(10, y);
        y += 2;
        tile.Become(game.tileRegistry.Make(c.tile));
        if (std::string(c.button) == "Butcher") {
            auto* cow = new Entity(0.0f, "Cow", EntityKind::Bull, Behaviour::Wander, false, 5, 1,
                                   10, tile.localPos.second, nullptr, [] { return 0; });
            cow->items = {game.itemRegistry.Make("LEATHER"), game.itemRegistry.Make("MEAT")};
            chunk.AddEntity(cow);
            tile.entity = cow;
        }
        app.play.selection.tile = &tile;
        Frame();
        ASSERT_TRUE(driver.Has(c.button));
        if (*c.after == 0 && c.gets.empty()) continue; // a line, not a button
        Click(c.button);
        for (const auto& [id, count] : c.gets) EXPECT_EQ(play.Count(id), count) << id;
        if (*c.after) EXPECT_EQ(tile.id, game.tileRegistry.tiles.at(c.after).id);
    }
    // A log builds a wooden wall, offered beside the rock's stone one.
    game.inventory = Inventory();
    game.inventory.AddItemById("ROCK", 1, game.itemRegistry);
    game.inventory.AddItemById("LOG", 1, game.itemRegistry);
    Tile& ground = play.TileAt(20, 5);
    app.play.selection.tile = &ground;
    Frame();
    EXPECT_TRUE(driver.Has("Place Wall ( 1 x Rock )"));
    EXPECT_TRUE(driver.Has("Place Floor ( 1 x Rock )"));
    Click("Place Wall ( 1 x Log )");
    EXPECT_EQ(ground.id, game.tileRegistry.tiles.at("TILE_WOOD_WALL").id);
    EXPECT_EQ(play.Count("LOG"), 0);
    EXPECT_EQ(play.Count("ROCK"), 1);
}

// Drinking needs no manual: next to water, or standing in it, "Selected Block" offers
// "Drink", which drinks as a water bottle would; what is in hand stays there.
TEST_F(GameScreen, DrinkFromWaterWithBareHands) {
    const struct {
        const char* what;
        bool selectedWater, standingInWater, permanent, holdKnife;
        bool offered;
    } cases[] = {
        {"a lake beside the player", true, false, true, false, true},
        {"a puddle beside the player", true, false, false, false, true},
        {"standing in a lake, a dry tile chosen", false, true, true, false, true},
        {"a lake, a knife in hand", true, false, true, true, true},
        {"dry ground all round", false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tile& beside = play.TileAt(15, 16);
        Tile& under = play.TileAt(15, 15);
        for (Tile* t : {&beside, &under}) t->SetLiquid(LiquidKind::Nothing, false);
        Tile& water = c.selectedWater ? beside : under;
        if (c.selectedWater || c.standingInWater) water.SetLiquid(LiquidKind::Water, c.permanent);
        game.inventory.Clear();
        if (c.holdKnife) {
            game.inventory.AddItemById("STONE_KNIFE", 1, game.itemRegistry);
            game.inventory.Equip(0);
        }
        game.player.thirst = 50.0f;
        app.play.selection.tile = &beside;
        Frame();
        ASSERT_TRUE(Shown("Selected Block"));
        EXPECT_EQ(driver.Has("Drink", "Selected Block"), c.offered);
        if (!c.offered) continue;
        play.sounds.clear();
        Click("Drink");
        EXPECT_FLOAT_EQ(game.player.thirst, 75.0f);
        EXPECT_EQ(game.actionLog.Last(), "You drink the water.");
        ASSERT_FALSE(play.sounds.empty());
        EXPECT_EQ(play.sounds.back(), game.sounds.registry.at("drink"));
        EXPECT_EQ(water.liquid, c.permanent ? LiquidKind::Water : LiquidKind::Nothing)
            << "a puddle is drunk up, a lake is not";
        EXPECT_EQ(game.inventory.IsSlotFilled(EquipType::Weapon), c.holdKnife);
    }
}

// The stats show the day and the time of day.
TEST_F(GameScreen, StatsShowTheDayAndTheTime) {
    game.world.clock.daysPassed = 1;
    game.world.timeOfDay = 2850;
    Frame();
    EXPECT_TRUE(driver.Has("Day 2, 19:00", "Stats"));
}

// Weights and other decimals read as numbers: at most two decimals, no trailing zeros.
TEST_F(GameScreen, DecimalsShowAtMostTwoDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3.1, "3.1"}, {10.0, "10"},  {6.150001, "6.15"}, {2.999, "3"},
                 {0.3, "0.3"}, {-0.001, "0"}, {1234.5, "1234.5"}};
    for (const auto& c : cases) EXPECT_EQ(ui::Decimal(c.value), c.text) << c.value;

    game.inventory.AddItemById("WATER_BOTTLE", 1, game.itemRegistry);
    game.inventory.carriedWeight = 6.150001f;
    Frame();
    EXPECT_TRUE(driver.Has("6.15 / 10", "Inventory"));
    Click("Water Bottle");
    Frame();
    EXPECT_TRUE(driver.Has("Weight : 0.3", "Current Item"));
}

TEST_F(GameScreen, DeathScreenReturnsToTheMenu) {
    game.inventory.AddItemById("ROCK", 3, game.itemRegistry);
    game.player.health = 0.0f;
    app.play.isDead = true;
    Frame();
    Frame(); // the death window sizes itself to its contents on its first frame
    ASSERT_TRUE(Shown("Dead"));
    // Panels are still drawn under the death window until the player leaves.
    EXPECT_TRUE(Shown("Stats"));

    Click("Return to Menu");
    EXPECT_EQ(app.gameState, GameState::Menu);
    EXPECT_FALSE(app.play.isDead);
    EXPECT_TRUE(game.inventory.items.empty());
    EXPECT_FLOAT_EQ(game.player.health, 100.0f);
    EXPECT_TRUE(game.world.groundChunks.empty());
    EXPECT_TRUE(PathExists("dat/saves/test/map/" + ChunkFileStem({500, 500}) + ".chunk"));
}

// The Stats window names what the body is up against: the air at the player's cell
// and what the worn clothes give, and says when a roof shelters the player.
TEST_F(GameScreen, TheStatsWindowShowsTheAirAndWhatTheClothesGive) {
    game.world.timeOfDay = 100; // deep night
    const int32_t biome = game.world.BiomeAt({15, 15}, game.world.currentChunk);
    const std::string air = "Air : " +
                            std::to_string(std::lround(
                                AirTemperature(biome, 100, Level::Ground, Weather::Clear, false))) +
                            " \u00b0F";
    const std::string clothes =
        "\nClothes : +" + std::to_string(game.itemRegistry.Get("SCARF").warmth) + " \u00b0F";
    game.inventory.equipment[EquipType::Neck] = game.itemRegistry.Make("SCARF");
    Frame();
    EXPECT_TRUE(driver.Has(air + clothes)) << air + clothes;
    play.TileAt(15, 15).hasRoof = true;
    Frame();
    EXPECT_TRUE(driver.Has(air + " (sheltered)" + clothes));
}

} // namespace
