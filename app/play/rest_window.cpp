/*
 * Lets the player pick a rest and then runs it in slices, one per frame, so the screen keeps
 * drawing while world time passes. Choose hands the choice to the shared Rest object, Frame
 * advances it and Draw shows either the choices or the progress. They all turn on rest.Active():
 * while it is true, Toggle stops the rest and Draw ignores the open flag.
 */
#include "rest_window.h"

#include <imgui.h>

#include <algorithm>

#include "danger_watch.h"
#include "game.h"
#include "tembrix/core/stopwatch.h"
#include "ui_widgets.h"
#include "world_pause.h"

namespace {

// Ticks run between two looks at the frame's stopwatch.
constexpr int kTicksPerLook = 4;
// The waits offered under "Sleep", in the window's order.
constexpr RestUntil kWaits[] = {RestUntil::Dawn, RestUntil::Dusk, RestUntil::Healed, RestUntil::Hour};

} // namespace

void RestWindow::Toggle(Game& game) {
    if (rest.Active())
        rest.Stop(game);
    else
        open = !open;
}

bool RestWindow::Choose(Game& game, const DangerWatch& watch, RestUntil until) {
    // Begin answers with the reason for a refusal, and an empty string means the rest has started.
    const std::string refused = rest.Begin(game, until, watch.SeesDanger());
    if (!refused.empty()) {
        game.actionLog.Append(refused, LogTone::Warning);
        return false;
    }
    open = false;
    return true;
}

void RestWindow::Frame(Game& game, DangerWatch& watch, WorldPause& pause, bool stop) {
    if (stop) {
        rest.Stop(game);
        return;
    }
    std::string danger;
    // The answer is also kept outside the loop, because the pause below needs its text after the
    // ticks have run.
    const auto look = [&] {
        danger = watch.Look(game);
        return danger;
    };
    // Time is checked between batches of four ticks, so a frame can overrun its 30 ms by one
    // batch.
    const tembrix::Stopwatch frame;
    while (rest.Active() && frame.Ms() < kFrameBudgetMs) rest.Run(game, kTicksPerLook, look);
    if (!danger.empty() && game.settings.pauseOnDanger) pause.PauseFor(game, danger);
}

void RestWindow::Draw(Game& game, const DangerWatch& watch, const PanelRect& map) {
    if (!rest.Active() && !open) return;
    // The pivot of 0.5 centres the window on the point: a map at x 100 and 600 wide gives 400.
    ImGui::SetNextWindowPos(ImVec2(map.pos.x + map.size.x * 0.5f, map.pos.y + map.size.y * 0.3f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Rest", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoMove);
    // Over a narrow map the window still shows whole on the screen.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const float right = ImGui::GetIO().DisplaySize.x - size.x;
    // A window wider than the screen makes right negative; the outer max then keeps the left edge
    // at 0.
    if (at.x < 0.0f || at.x > right)
        ImGui::SetWindowPos(ImVec2(std::max(0.0f, std::min(at.x, right)), at.y));
    if (rest.Active()) {
        const std::string note = rest.Note(game);
        ImGui::TextUnformatted(note.c_str());
        ui::RecordLastItem(note.c_str());
        const float done = rest.TicksPlanned() > 0
                               ? static_cast<float>(rest.TicksRun()) / static_cast<float>(rest.TicksPlanned())
                               : 0.0f;
        ImGui::ProgressBar(done, ImVec2(260.0f, 0.0f), "");
        if (ui::Button("Stop")) rest.Stop(game);
    } else {
        ImGui::TextUnformatted(StandsOnBed(game) ? "You stand on a bed: you would sleep in it."
                                     : "No bed here: you would sleep on the ground (less rest).");
        if (ui::Button(RestButtonLabel(RestUntil::Sleep))) Choose(game, watch, RestUntil::Sleep);
        ImGui::Separator();
        ImGui::TextUnformatted("Wait");
        for (const RestUntil wait : kWaits) {
            if (wait != kWaits[0]) ImGui::SameLine();
            if (ui::Button(RestButtonLabel(wait))) Choose(game, watch, wait);
        }
        ImGui::Separator();
        if (ui::Button("Cancel")) open = false;
    }
    ImGui::End();
}
