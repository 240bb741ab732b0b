// Character creation: the background story that decides the starting inventory, and
// "Start", which enters the new game.

#include <imgui.h>

#include <algorithm>

#include "menu_layout.h"
#include "quarrow.h"
#include "random.h"
#include "sound.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"

namespace {

// The background whose starting items are drawn at random.
constexpr int kRandomItemsBackground = 6;
constexpr const char* kDivider = "~=~=~=~=~=~=~=~=~=~=~=~=~=~=~=~=~=~";

} // namespace

void MenuScreen::DrawCharacterCreation() {
    const ImGuiIO& io = ImGui::GetIO();
    const menu_layout::Layout layout =
        menu_layout::Compute(io.DisplaySize, menu_layout::LogoRect(io.DisplaySize, sceneViewport,
                                                                   io.DisplayFramebufferScale));
    windowPlacer.Place("Create your Character", layout.characterPos, layout.characterSize);
    // Opaque, so the logo behind does not show through the text.
    ImGui::SetNextWindowBgAlpha(1.0f);
    ImGui::Begin("Create your Character", nullptr, ImGuiWindowFlags_NoCollapse);
    ImGui::TextWrapped("Choose a background story for your character. This will determine "
                       "your starting inventory.");
    ImGui::TextUnformatted("-----------------------------------------------");
    // The stories on the left, the chosen one with its items on the right, so the
    // whole choice fits in view.
    if (ImGui::BeginTable("##backgrounds", 2, ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("stories", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("chosen", ImGuiTableColumnFlags_WidthStretch, 2.0f);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        for (size_t i = 0; i < backgrounds.size(); ++i) {
            const std::string label = backgrounds[i].name + "##background" + std::to_string(i);
            if (ui::Selectable(label.c_str(), chosenBackground == static_cast<int>(i))) {
                PlaySound("crunchy_click");
                ChooseBackground(static_cast<int>(i));
            }
        }
        ImGui::TableSetColumnIndex(1);
        if (chosenBackground >= 0 && chosenBackground < static_cast<int>(backgrounds.size())) {
            const Background& background = backgrounds[static_cast<size_t>(chosenBackground)];
            ImGui::TextUnformatted(kDivider);
            ImGui::TextWrapped("%s", background.description.c_str());
            ImGui::TextUnformatted("--Starting Inventory--");
            ImGui::TextWrapped("%s", StartingItemsPreview(background).c_str());
            ImGui::TextUnformatted(kDivider);
            game.inventory.colour = {1.0f, 1.0f, 1.0f};
            if (ui::Button("Start", ImVec2(ImGui::GetContentRegionAvail().x, 0.0f))) {
                PlaySound("crunchy_click");
                // The new world and its first save are two steps behind the note, so
                // neither frame holds both.
                loading.Begin({[this] {
                                   frameMeter.Step("Start");
                                   BeginPlay();
                               },
                               [this] {
                                   frameMeter.Step("first save");
                                   if (gameState != GameState::Playing) return;
                                   // Written while play begins, like every other save.
                                   if (loading.showFrames)
                                       app.autosaver.SaveInBackground(game);
                                   else
                                       app.SaveGame();
                               }});
            }
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

void MenuScreen::ChooseBackground(int index) {
    if (index < 0 || index >= static_cast<int>(backgrounds.size())) return;
    chosenBackground = index;
    game.inventory.colour = {1.0f, 1.0f, 1.0f};
}

std::string MenuScreen::StartingItemsPreview(const Background& background) {
    if (background.name == "Amnesiac") return "?x ???";
    std::string preview;
    const size_t pairs = std::min(background.items.size(), background.itemAmounts.size());
    for (size_t j = 0; j < pairs; ++j) {
        const auto found = game.itemRegistry.items.find(background.items[j]);
        // An id without a definition shows as itself.
        const std::string& shown =
            found != game.itemRegistry.items.end() ? found->second.name : background.items[j];
        preview += std::to_string(background.itemAmounts[j]) + "x " + shown + "\n";
    }
    return preview;
}

void MenuScreen::StartCharacter() {
    // The save exists from the first moment of play, so it can be loaded even if the
    // game ends before the player saves.
    if (BeginPlay()) app.SaveGame();
}

bool MenuScreen::BeginPlay() {
    if (chosenBackground < 0 || chosenBackground >= static_cast<int>(backgrounds.size()))
        return false;
    if (!MakeNewWorld()) {
        characterCreationOpen = false;
        return false;
    }
    const Background& background = backgrounds[static_cast<size_t>(chosenBackground)];
    game.player.background = background.name;
    GiveStartingItems(background);

    PlayTrack("dat/sounds/music/ambient12.wav", "ambient_day");
    Engine::Instance().SetTrackVolume(game.settings.musicSound, "ambient_day");

    newGameMenuOpen = false;
    loadGameMenuOpen = false;
    characterCreationOpen = false;
    gameState = GameState::Playing;
    app.play.UpdateVisibleArea();
    return true;
}

void MenuScreen::GiveStartingItems(const Background& background) {
    ItemRegistry& registry = game.itemRegistry;
    const bool random = chosenBackground == kRandomItemsBackground;
    if (random) {
        // Two to four items drawn by the game from every item there is, in the order
        // of their ids, so the same world seed gives the same items.
        std::vector<const Item*> pool;
        for (const auto& entry : registry.items)
            if (!entry.second.id.empty()) pool.push_back(&entry.second);
        std::sort(pool.begin(), pool.end(),
                  [](const Item* a, const Item* b) { return a->id < b->id; });
        if (!pool.empty()) {
            const int wanted = 2 + PositiveMod(StdRandom(), 3);
            for (int added = 0; added < wanted; ++added)
                game.inventory.AddItem(
                    *pool[static_cast<size_t>(PositiveMod(StdRandom(), static_cast<int>(pool.size())))],
                    1);
        }
    } else {
        // Only pairs of an item and its amount count; a list longer than the other is
        // reported when the backgrounds are read.
        const size_t pairs = std::min(background.items.size(), background.itemAmounts.size());
        for (size_t j = 0; j < pairs; ++j)
            game.inventory.AddItemById(background.items[j], background.itemAmounts[j], registry);
    }
    game.inventory.Compact();
}
