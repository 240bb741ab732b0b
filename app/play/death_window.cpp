/*
 * Captures the facts of a death once, in Died, and shows them from the members on later draws.
 * Draw reads nothing from the game, so Died has to run first.
 */
#include "death_window.h"

#include <imgui.h>

#include <algorithm>

#include "game.h"
#include "map/world_seed.h"
#include "memorial.h"
#include "ui_widgets.h"

void DeathWindow::Died(Game& game) {
    const World& world = game.world;
    cause = DeathCause(game.player);
    days = world.clock.daysPassed;
    kills = 0;
    for (const auto& [name, count] : game.people.kills) kills += count;

    Memorial memorial;
    memorial.name = world.saveName;
    memorial.background = game.player.background;
    memorial.worldSeed = WorldSeedCode({world.landSeed, world.temperatureSeed, world.moistureSeed});
    memorial.daysSurvived = days;
    memorial.timeOfDay = world.timeOfDay;
    memorial.cause = cause;
    memorial.kills = kills;
    const auto& lines = game.actionLog.lines;
    // Moves the start forward so that the newest kLogLines lines remain. The sizes are compared
    // first because the subtraction is unsigned and would wrap round for a shorter log.
    const size_t first = lines.size() > Memorials::kLogLines ? lines.size() - Memorials::kLogLines : 0;
    memorial.lastLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    memorialPath = memorial.Write();
}

bool DeathWindow::Draw(const PanelRect& map) const {
    // Above the middle of the map, so the player's last cell stays in sight.
    ImGui::SetNextWindowPos(ImVec2(map.pos.x + map.size.x * 0.5f, map.pos.y + map.size.y * 0.3f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Asked for on every draw, so the window returns to the front after another one was clicked.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.22f, 0.02f, 0.02f, 0.95f));
    ImGui::Begin("Dead", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoMove);
    ImGui::Dummy(ImVec2(220.0f, 0.0f));
    ImGui::TextColored(ImVec4(1.0f, 0.3f, 0.3f, 1.0f), "You Died!");
    ImGui::TextUnformatted(cause.c_str());
    ImGui::Text("Days survived: %d", days);
    ImGui::Text("Creatures killed: %d", kills);
    if (!memorialPath.empty()) ImGui::TextDisabled("Memorial: %s", memorialPath.c_str());
    ImGui::Spacing();
    // The result is kept rather than returned at once, because End and PopStyleColor must still
    // run to balance Begin and PushStyleColor.
    const bool leave = ui::Button("Return to Menu");
    ImGui::End();
    ImGui::PopStyleColor();
    return leave;
}
