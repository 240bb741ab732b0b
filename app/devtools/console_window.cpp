// The console window: its keys (Enter, Up) and its drawing.

#include "console_window.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "game.h"
#include "tembrix/core/log.h"
#include "ui_widgets.h"

namespace {

// Keeps the grave accent (the key that closes the console) out of the input line and
// notes it, recalls the history with the arrows, and puts text set from outside into
// the line while the UI is editing it.
int InputCallback(ImGuiInputTextCallbackData* data) {
    auto* window = static_cast<ConsoleWindow*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        if (data->EventChar != '`') return 0;
        window->NoteGrave();
        return 1;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        // The recalled line replaces the text at once, so characters typed after the
        // arrow follow it.
        const bool recalled = data->EventKey == ImGuiKey_UpArrow     ? window->RecallOlder()
                              : data->EventKey == ImGuiKey_DownArrow ? window->RecallNewer()
                                                                     : false;
        if (!recalled) return 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && window->TakingEnter()) {
        // Enter this frame: the line, with every character typed before Enter, is
        // handed over and the input starts empty.
        window->Entered(std::string(data->Buf, static_cast<size_t>(data->BufTextLen)));
        data->DeleteChars(0, data->BufTextLen);
        return 0;
    }
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, window->input);
    return 0;
}

// True when `key` (a key of the UI's key map) went down this frame; it is then hidden
// from the widgets drawn after this call, as if it had been down for a moment already.
bool TakeKeyPress(ImGuiKey key) {
    ImGuiIO& io = ImGui::GetIO();
    const int index = io.KeyMap[key];
    if (index < 0 || index >= IM_ARRAYSIZE(io.KeysDownDuration)) return false;
    if (io.KeysDownDuration[index] != 0.0f) return false;
    io.KeysDownDuration[index] = FLT_MIN;
    return true;
}

} // namespace

void ConsoleWindow::SetInput(const std::string& text) {
    const size_t length = std::min(text.size(), sizeof input - 1);
    std::memcpy(input, text.data(), length);
    input[length] = '\0';
    reloadInput = true;
}

bool ConsoleWindow::TakeEnter() {
    return !entered.empty();
}

void ConsoleWindow::Entered(const std::string& line) {
    entered.push_back(line);
    input[0] = '\0';
    historyCursor = -1;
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
    std::vector<std::string> toRun;
    toRun.swap(entered);
    if (toRun.empty()) {
        // Enter while the input line did not have the keyboard: the typed line runs.
        toRun.push_back(input);
        SetInput("");
    }
    for (const std::string& line : toRun) {
        LOG(line, kLogGreen);
        RunConsoleCommand(line, lines, game);
    }
    historyCursor = -1;
}

bool ConsoleWindow::RecallOlder() {
    const int count = static_cast<int>(lines.history.size());
    if (count == 0) return false;
    if (historyCursor < 0 || historyCursor >= count)
        historyCursor = count - 1;
    else if (historyCursor > 0)
        historyCursor -= 1;
    SetInput(lines.history[static_cast<size_t>(historyCursor)]);
    return true;
}

bool ConsoleWindow::RecallNewer() {
    const int count = static_cast<int>(lines.history.size());
    if (historyCursor < 0) return false;
    if (historyCursor + 1 < count) {
        historyCursor += 1;
        SetInput(lines.history[static_cast<size_t>(historyCursor)]);
    } else {
        historyCursor = -1;
        SetInput("");
    }
    return true;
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
    // Enter on the line being edited is taken here, before the line sees it: the line
    // would end the edit, and the characters typed before it has the keyboard back
    // would be lost. The line's callback hands the text over once this frame's
    // characters are in it.
    takingEnter = ImGui::GetActiveID() == ImGui::GetID("console") &&
                  (TakeKeyPress(ImGuiKey_Enter) | TakeKeyPress(ImGuiKey_KeyPadEnter));
    // Only while the text is being edited does the UI hold its own copy to replace.
    if (reloadInput || takingEnter) flags |= ImGuiInputTextFlags_CallbackAlways;
    ImGui::PushItemWidth(-ImGui::CalcTextSize("console").x - ImGui::GetStyle().ItemInnerSpacing.x);
    if (ImGui::InputTextWithHint("console", "enter commands", input, sizeof input, flags,
                                 InputCallback, this)) {
        // Enter reached the line while it was not being edited: the line is handed
        // over, and the line takes the keyboard back for the next command.
        Entered(input);
        ImGui::SetKeyboardFocusHere(-1);
    }
    takingEnter = false;
    reloadInput = false;
    ImGui::PopItemWidth();
    ui::RecordLastItem("console");
    // The output scrolls in a region of its own under the input line, which therefore
    // never scrolls out of sight.
    ImGui::BeginChild("##console output");
    for (const std::string& line : lines.output) ImGui::TextWrapped("%s", line.c_str());
    ImGui::EndChild();
    ImGui::End();
}
