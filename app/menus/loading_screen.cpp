#include "loading_screen.h"

#include <cstdlib>
#include <imgui.h>

#include "tembrix/core/engine.h"

double LoadingScreen::HoldMs() {
    const char* text = std::getenv("VELLOWMERE_LOADING_HOLD_MS");
    if (!text || !*text) return 0.0;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 1 || ms > 5000) return 0.0;
    return static_cast<double>(ms);
}

void LoadingScreen::Begin(std::deque<Step> queued, const char* shown) {
    note = shown;
    if (!showFrames) {
        for (Step& step : queued) step();
        return;
    }
    for (Step& step : queued) steps.push_back(std::move(step));
    framesShown = 0;
    begun = std::chrono::steady_clock::now();
}

void LoadingScreen::RunNextStep() {
    if (steps.empty() || framesShown < 1) return;
    if (holdMs > 0.0 &&
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun)
                .count() < holdMs)
        return;
    Step step = std::move(steps.front());
    steps.pop_front();
    step();
}

void LoadingScreen::Draw() {
    if (steps.empty()) return;
    ++framesShown;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A plain dark cover in front of everything, which also keeps clicks from the
    // menus behind it while the work is queued.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(display);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##loading", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFocus();
    // The text font has the code page 437 characters only, which hold no ellipsis:
    // three dots stand for it.
    const char* text = note;
    ImFont* font = Engine::Instance().GetFont("ui");
    if (font) ImGui::PushFont(font);
    const ImVec2 size = ImGui::CalcTextSize(text);
    ImGui::SetCursorPos(ImVec2((display.x - size.x) * 0.5f, (display.y - size.y) * 0.5f));
    ImGui::TextUnformatted(text);
    if (font) ImGui::PopFont();
    ImGui::End();
}
