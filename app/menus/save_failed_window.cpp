/*
 * Keeps asking what to do about a failed save until a button is pressed. Open stores the
 * destination and the reason; Draw shows them and returns None in a frame without a press. A
 * choice only closes the window: acting on it is left to the caller, who can still read the
 * destination through Where.
 */
#include "save_failed_window.h"

#include <cctype>
#include <imgui.h>

#include "save/save_commit.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"

void SaveFailedWindow::Open(Leaving where, int error) {
    open = true;
    leaving = where;
    reason = SaveFailureReason(error) + ". Your last save is kept.";
    // The sentence added above means reason is never empty, so its first character exists. The
    // cast to unsigned char is needed because toupper is undefined for negative char values.
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
}

SaveFailedWindow::Choice SaveFailedWindow::Draw() {
    if (!open) return Choice::None;
    ImFont* font = Engine::Instance().GetFont("ui");
    if (font) ImGui::PushFont(font);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(1.0f);
    ImGui::Begin("Save Failed", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoMove);
    if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus();
    ImGui::TextUnformatted("Could not save your game.");
    ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.45f, 1.0f), "%s", reason.c_str());
    ImGui::TextUnformatted(leaving == Leaving::Program
                               ? "Quitting now loses what you played since your last save."
                               : "Leaving now loses what you played since your last save.");
    // Two buttons and the gap between them fill the row: 408 wide with a spacing of 8 gives 200
    // each.
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
    Choice choice = Choice::None;
    if (ui::Button("Quit without saving", ImVec2(half, 0.0f))) choice = Choice::QuitWithoutSaving;
    ImGui::SameLine();
    if (ui::Button("Try again", ImVec2(half, 0.0f))) choice = Choice::TryAgain;
    ImGui::End();
    if (font) ImGui::PopFont();
    if (choice != Choice::None) open = false;
    return choice;
}
