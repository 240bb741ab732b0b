#include "world_pause.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "game.h"
#include "tembrix/core/engine.h"

namespace {

// One tick's steps while the world is paused, its changes (light, creatures that
// moved) shown at once.
void OneTick(World& world) {
    world.RunTicks(1);
    world.StepHeld();
}

} // namespace

bool WorldPause::Frame(Game& game, bool held, bool waitPressed, bool travelling) {
    World& world = game.world;
    const int32_t timeBefore = world.timeOfDay;
    if ((!paused || travelling) && !held) {
        world.Step(Engine::Instance().deltaMs);
        return world.timeOfDay != timeBefore;
    }
    world.StepHeld();
    if (paused && waitPressed) {
        OneTick(world);
        return true;
    }
    return false;
}

void WorldPause::TookTime(Game& game) {
    if (paused) OneTick(game.world);
}

void WorldPause::PauseFor(Game& game, const std::string& why) {
    if (paused) return;
    paused = true;
    reason = why;
    game.actionLog.Append("Paused: " + why + ".");
}

void WorldPause::DrawNote() const {
    if (!paused) return;
    // Drawn in the map window itself, so the windows that open over the map hide it.
    // A reason too wide for a small map goes on a line of its own under "Paused".
    const float width = ImGui::GetWindowWidth();
    const float padX = 10.0f, padY = 4.0f;
    std::string note = NoteText();
    if (!reason.empty() && ImGui::CalcTextSize(note.c_str()).x + 2.0f * padX > width)
        note = "Paused\n" + reason;
    const char* text = note.c_str();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 size = ImGui::CalcTextSize(text);
    const ImVec2 at = ImGui::GetWindowPos();
    // Under the title bar, in the middle, where it covers the least of the view.
    const float x = std::floor(at.x + std::max(padX, (width - size.x) * 0.5f));
    const float y = std::floor(at.y + ImGui::GetFrameHeight() + padY + 2.0f);
    draw->AddRectFilled(ImVec2(x - padX, y - padY), ImVec2(x + size.x + padX, y + size.y + padY),
                        IM_COL32(0, 0, 0, 210), 3.0f);
    draw->AddText(ImVec2(x, y), IM_COL32(255, 230, 90, 255), text);
}
