/*
 * Turns the UI's internal window list into one line of text per frame, and logs that line once it
 * has held still and differs from the last one logged.
 */
#include "layout_record.h"

#include <cmath>
#include <imgui_internal.h>

#include "tembrix/core/log.h"

namespace {
std::string Whole(float value) {
    return std::to_string(static_cast<int>(std::lround(value)));
}
} // namespace

std::string LayoutRecord::Describe() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return "";
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    std::string text = "Layout " + Whole(display.x) + "x" + Whole(display.y) + ":";
    bool first = true;
    for (const ImGuiWindow* window : context->Windows) {
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow))
            continue;
        // The UI's own fallback window is not one of ours.
        if (std::string(window->Name) == "Debug##Default") continue;
        text += std::string(first ? " " : "; ") + window->Name + " [" + Whole(window->Pos.x) + "," +
                Whole(window->Pos.y) + " " + Whole(window->Size.x) + "x" + Whole(window->Size.y) +
                "]";
        first = false;
    }
    return text;
}

void LayoutRecord::EndOfFrame() {
    const std::string now = Describe();
    if (now != last) {
        last = now;
        sameFor = 0;
        return;
    }
    // A change resets the count to 0, so the fifth repeat triggers the write. Testing for equality
    // makes this happen once per settled arrangement, and returning to the one last written logs
    // nothing.
    if (++sameFor == kSettleFrames && now != written) {
        written = now;
        LOG(now, kLogGrey);
    }
}
