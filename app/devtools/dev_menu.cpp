// The menu screen's developer tools: the "Map Gen Screen" preview of the terrain
// noise and the "Debug Menu" that opens the viewers and the structure editor.

#include <imgui.h>

#include <cstdlib>

#include "dev_tools.h"
#include "game.h"
#include "random.h"
#include "ui_state.h"
#include "ui_widgets.h"

namespace {

// A seed typed into "Seed" may be any int; the second field's seed is twice it,
// which must wrap instead of overflowing.
int32_t Doubled(int seed) {
    // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined:
    // 1500000000 doubles to 3000000000 and comes back as -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(seed) * 2u);
}

} // namespace

void DevTools::Init() {
    previewLandNoise.SetNoiseType(NoiseType::ValueCubic);
    previewMoistureNoise.SetNoiseType(NoiseType::ValueCubic);
    previewLandNoise.SetFrequency(0.6f);
    previewMoistureNoise.SetFrequency(0.9f);
    // The remainder is at most 2147483646, so adding 1 still fits an int. The seeds drawn here are
    // not copied into previewSeed, so the "Seed" field does not show them.
    previewLandNoise.SetSeed(CosmeticRandom() % 2147483647 + 1);
    previewMoistureNoise.SetSeed(CosmeticRandom() % 2147483647 + 1);
}

void DevTools::DrawMapGenPreview(const PanelRect& place) {
    placer.Place("Map Gen Screen", place);
    ImGui::Begin("Map Gen Screen", nullptr, ImGuiWindowFlags_HorizontalScrollbar);
    if (ui::InputInt("Seed", &previewSeed, 1, 100)) {
        previewLandNoise.SetSeed(previewSeed);
        previewMoistureNoise.SetSeed(Doubled(previewSeed));
    }
    const ImVec4 desert(0.67f, 0.75f, 0.0f, 1.0f), water(0.65f, 0.1f, 0.0f, 1.0f),
        hills(0.0f, 0.4f, 0.0f, 1.0f), grass(0.2f, 0.85f, 0.0f, 1.0f);
    for (int i = 0; i < kChunkSize; ++i) {
        for (int j = 0; j < kChunkSize; ++j) {
            // Both noises are read at the same point, i down the rows and j along them, so each
            // character combines two values of one place.
            const float l = previewLandNoise.GetNoise(i * 0.1, j * 0.1);
            const float m = previewMoistureNoise.GetNoise(i * 0.1, j * 0.1);
            // The order of the tests settles overlaps: m = -0.3 gives "_ " even where l = -0.5
            // would give "~ ". With m = 0.1, l = 0.2 gives "^ " and l = 0.3 gives ", ".
            if (m <= -0.25f)
                ImGui::TextColored(desert, "_ ");
            else if (l <= -0.25f)
                ImGui::TextColored(water, "~ ");
            else if (m >= 0.0f && l <= 0.25f)
                ImGui::TextColored(hills, "^ ");
            else
                ImGui::TextColored(grass, ", ");
            // This also follows the last cell of a row, so the blank text after the inner loop is
            // what ends the line.
            ImGui::SameLine(0.0f, 0.0f);
        }
        ImGui::TextUnformatted(" ");
    }
    ImGui::End();
}

void DevTools::DrawDebugMenu(const PanelRect& place, Game& game, UiState& ui, int& gameState,
                             const SoundRegistry& sounds) {
    placer.Place("Debug Menu", place);
    ImGui::Begin("Debug Menu", nullptr, ImGuiWindowFlags_NoCollapse);
    const ImVec2 wide(-1.0f, 0.0f);
    if (ui::Button("Open Custom Structure Editor", wide)) OpenEditor(game, gameState);
    if (ui::Button(ui.glyphViewerShown ? "Close Glyph Viewer" : "Open Glyph Viewer", wide)) {
        PlayRegisteredSound(sounds, "crunchy_click");
        // The caption was chosen before this flip, so the new one appears in the next frame.
        ui.glyphViewerShown = !ui.glyphViewerShown;
        if (ui.glyphViewerShown) ui.itemViewerShown = false; // one viewer at a time
    }
    if (ui::Button(ui.itemViewerShown ? "Close Item Viewer" : "Open Item Viewer", wide)) {
        PlayRegisteredSound(sounds, "crunchy_click");
        ui.itemViewerShown = !ui.itemViewerShown;
        if (ui.itemViewerShown) ui.glyphViewerShown = false;
    }
    ImGui::End();
}

void DevTools::OpenEditor(Game& game, int& gameState) {
    // The reference changes the caller's state; the world then restarts from the seeds it already
    // holds, as the editor's "Generate" button does.
    gameState = GameState::Editor;
    World& world = game.world;
    world.Start(world.landSeed, world.temperatureSeed, -1);
}
