#include "autosaver.h"

#include <algorithm>
#include <cstdlib>
#include <imgui.h>
#include <string>

#include "game.h"
#include "tembrix/core/log.h"
#include "ui_widgets.h"

namespace {

// The note stays for two seconds, then fades out over one.
constexpr double kNoteShownMs = 2000.0;
constexpr double kNoteFadeMs = 1000.0;

} // namespace

double Autosaver::TestIntervalMs() {
    const char* text = std::getenv("VELLOWMERE_AUTOSAVE_SECONDS");
    if (!text || !*text) return 0.0;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds >= 0.1 && seconds <= 600.0)) {
        LOG(std::string("VELLOWMERE_AUTOSAVE_SECONDS is not a number of seconds from 0.1 to "
                        "600: '") +
                text + "'; the setting counts.",
            kLogRed);
        return 0.0;
    }
    LOG(std::string("Autosaving every ") + text + " s (VELLOWMERE_AUTOSAVE_SECONDS).", kLogGreen);
    return seconds * 1000.0;
}

void Autosaver::StartSave(Game& game, Kind kind) {
    SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, game.world);
    savedHandOver = game.world.lastHandOver;
    running = kind;
    game.saveWriter.Start(std::move(snapshot));
}

void Autosaver::Finished(Game& game, const SaveResult& result) {
    if (result) {
        failure.clear();
        failureError = 0;
        if (running == Kind::Autosave) noteAgeMs = 0.0;
        if (running == Kind::Asked) ReportSave(game.actionLog, true);
    } else {
        ShowFailure(result.error);
        noteAgeMs = -1.0;
        LOG(std::string(running == Kind::Asked ? "The game" : "An autosave") +
                " could not be saved: " + failure,
            kLogRed);
        if (running == Kind::Asked) ReportSave(game.actionLog, false);
    }
    running = Kind::Quiet;
}

bool Autosaver::Frame(Game& game, double deltaMs) {
    if (noteAgeMs >= 0.0) noteAgeMs += deltaMs;
    clock.Advance(deltaMs);
    if (const auto done = SettleBackgroundSave(game.world, game.saveWriter))
        Finished(game, done->result);
    // The player's own save goes first once the writer is free; it holds everything.
    if (savePending) {
        if (game.saveWriter.Busy()) return false;
        savePending = false;
        StartSave(game, Kind::Asked);
        clock.Restart();
        return true;
    }
    // Chunks that left the block since the last save began are only in memory: they
    // go into a save as soon as the writer is free (never waited for).
    if (!game.world.leftStamps.empty() && game.world.lastHandOver > savedHandOver) {
        if (game.saveWriter.Busy()) return false;
        StartSave(game, Kind::Quiet);
        clock.Restart();
        return false;
    }
    const bool due = clock.Due(game.settings.autosaveMinutes) ||
                     (testIntervalMs > 0.0 && clock.PlayedMs() >= testIntervalMs);
    if (!due) return false;
    clock.Restart();
    // A write still running (a slow disk) is not queued behind: the next one comes
    // at the next interval with a newer state.
    if (game.saveWriter.Busy()) return false;
    StartSave(game, Kind::Autosave);
    return true;
}

void Autosaver::Reset() {
    clock.Restart();
    noteAgeMs = -1.0;
    failure.clear();
    failureError = 0;
    running = Kind::Quiet;
    savePending = false;
    savedHandOver = 0;
}

void Autosaver::DrawNote() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float margin = 12.0f;
    if (!failure.empty()) {
        // Stays until dismissed: the player must learn that the game is not saved.
        ImGui::SetNextWindowPos(ImVec2(display.x - margin, display.y - margin), ImGuiCond_Always,
                                ImVec2(1.0f, 1.0f));
        // Opaque: it sits over the panels in the corner, whose text must not show through.
        ImGui::SetNextWindowBgAlpha(1.0f);
        ImGui::Begin("##save failure note", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                         ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.45f, 1.0f), "%s", failure.c_str());
        if (ui::Button("Dismiss", ImVec2(ImGui::GetContentRegionAvail().x, 0.0f))) failure.clear();
        ImGui::End();
        return;
    }
    if (noteAgeMs < 0.0) return;
    if (noteAgeMs > kNoteShownMs + kNoteFadeMs) {
        noteAgeMs = -1.0;
        return;
    }
    const float alpha = noteAgeMs <= kNoteShownMs
                            ? 1.0f
                            : static_cast<float>(1.0 - (noteAgeMs - kNoteShownMs) / kNoteFadeMs);
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, display.y - margin), ImGuiCond_Always,
                            ImVec2(1.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.6f * alpha);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(alpha, 0.0f));
    ImGui::Begin("##autosave note", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("Autosaved");
    ImGui::End();
    ImGui::PopStyleVar();
}

double Autosaver::MsToNoteChange() const {
    if (noteAgeMs < 0.0) return -1.0;
    return noteAgeMs < kNoteShownMs ? kNoteShownMs - noteAgeMs : 0.0;
}

void Autosaver::DrawSetting(int& minutes) {
    // On the line of the radio buttons beside it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Autosave");
    for (int choice : AutosaveClock::kChoices) {
        ImGui::SameLine();
        const std::string label =
            choice == 0 ? std::string("Off") : std::to_string(choice) + " min";
        if (ui::RadioButton(label.c_str(), minutes == choice)) minutes = choice;
    }
}
