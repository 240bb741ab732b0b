// The console window: its keys (Enter, Up) and its drawing.

#include "console_window.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "game.h"
#include "tembrix/core/log.h"
#include "ui_widgets.h"

namespace {

// Keeps the grave accent (the key that closes the console) out of the input line and
// notes it, notes the Up arrow, and puts text set from outside into the line while the UI is
// editing it.
int InputCallback(ImGuiInputTextCallbackData* data) {
    auto* window = static_cast<ConsoleWindow*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        if (data->EventChar != '`') return 0;
        window->NoteGrave();
        return 1;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        if (data->EventKey == ImGuiKey_UpArrow) window->NoteUp();
        return 0;
    }
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, window->input);
    return 0;
}

} // namespace

void ConsoleWindow::SetInput(const std::string& text) {
    const size_t length = std::min(text.size(), sizeof input - 1);
    std::memcpy(input, text.data(), length);
    input[length] = '\0';
    reloadInput = true;
}

bool ConsoleWindow::TakeEnter() {
    const bool seen = enterSeen;
    enterSeen = false;
    return seen;
}

bool ConsoleWindow::TakeUp() {
    const bool seen = upSeen;
    upSeen = false;
    return seen;
}

void ConsoleWindow::NoteUp() {
    upSeen = true;
}

bool ConsoleWindow::TakeGrave() {
    const bool seen = graveSeen;
    graveSeen = false;
    return seen;
}

void ConsoleWindow::NoteGrave() {
    graveSeen = true;
}

void ConsoleWindow::Submit(Game& game) {
    const std::string line = input;
    LOG(line, kLogGreen);
    RunConsoleCommand(line, lines, game);
    SetInput("");
    historyCursor = -1;
    // Enter ends the edit in the UI; the next command is typed straight away.
    focusInput = true;
}

void ConsoleWindow::RecallNext() {
    if (lines.history.empty()) return;
    historyCursor += 1;
    if (historyCursor < 0 || historyCursor >= static_cast<int>(lines.history.size()))
        historyCursor = 0;
    SetInput(lines.history[static_cast<size_t>(historyCursor)]);
}

void ConsoleWindow::Opened() {
    focusInput = true;
}

void ConsoleWindow::Draw(WindowPlacer& placer, const PanelRect& place) {
    placer.Place("Console", place);
    if (focusInput) ImGui::SetNextWindowFocus();
    ImGui::Begin("Console");
    if (focusInput) {
        ImGui::SetKeyboardFocusHere();
        focusInput = false;
    }
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackCharFilter |
                                ImGuiInputTextFlags_CallbackHistory |
                                ImGuiInputTextFlags_EnterReturnsTrue;
    // Only while the text is being edited does the UI hold its own copy to replace.
    if (reloadInput) flags |= ImGuiInputTextFlags_CallbackAlways;
    ImGui::PushItemWidth(-ImGui::CalcTextSize("console").x - ImGui::GetStyle().ItemInnerSpacing.x);
    if (ImGui::InputTextWithHint("console", "enter commands", input, sizeof input, flags,
                                 InputCallback, this))
        enterSeen = true;
    ImGui::PopItemWidth();
    ui::RecordLastItem("console");
    reloadInput = false;
    for (const std::string& line : lines.output) ImGui::TextWrapped("%s", line.c_str());
    ImGui::End();
}
