#include "window_placer.h"

#include <algorithm>
#include <cmath>
#include <imgui_internal.h>

namespace {

bool Same(const ImVec2& a, const ImVec2& b) {
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

// True when the place the UI remembers for a window from an earlier run lies wholly
// inside the display.
bool RememberedPlaceFits(const char* name) {
    const ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(name));
    if (!settings) return false;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float x = settings->Pos.x, y = settings->Pos.y;
    return x >= 0.0f && y >= 0.0f && settings->Size.x > 0 && settings->Size.y > 0 &&
           x + settings->Size.x <= display.x && y + settings->Size.y <= display.y;
}

} // namespace

bool WindowPlacer::NeedsPlacing(const char* name, const Target& target) {
    const auto found = given.find(name);
    // A window the UI does not know yet (first shown in this run, or in a new UI
    // context) is placed unless it has a remembered place that fits.
    if (!ImGui::FindWindowByName(name)) {
        given[name] = target;
        return !RememberedPlaceFits(name);
    }
    if (found == given.end()) {
        given[name] = target;
        return true;
    }
    Target& last = found->second;
    if (Same(last.pos, target.pos) && Same(last.size, target.size) &&
        Same(last.pivot, target.pivot) && Same(last.display, target.display))
        return false;
    last = target;
    return true;
}

void WindowPlacer::Place(const char* name, const ImVec2& pos, const ImVec2& size) {
    const Target target{pos, size, ImVec2(0.0f, 0.0f), ImGui::GetIO().DisplaySize};
    if (!NeedsPlacing(name, target)) return;
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
}

void WindowPlacer::PlaceAt(const char* name, const ImVec2& pos, const ImVec2& pivot) {
    const Target target{pos, ImVec2(0.0f, 0.0f), pivot, ImGui::GetIO().DisplaySize};
    if (!NeedsPlacing(name, target)) return;
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always, pivot);
}

void WindowPlacer::KeepInsideDisplay() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const ImVec2 inside(std::clamp(pos.x, 0.0f, std::max(0.0f, display.x - size.x)),
                        std::clamp(pos.y, 0.0f, std::max(0.0f, display.y - size.y)));
    if (inside.x != pos.x || inside.y != pos.y) ImGui::SetWindowPos(inside);
}
