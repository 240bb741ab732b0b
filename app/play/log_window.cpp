#include "log_window.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>

namespace {

// The colour of each tone's lines, by LogTone; an alpha of 0 leaves the line in the
// interface's text colour.
constexpr Rgba kToneColours[] = {
    {0.0f, 0.0f, 0.0f, 0.0f},   // Ordinary
    {1.0f, 0.75f, 0.3f, 1.0f},  // Warning: amber
    {1.0f, 0.45f, 0.3f, 1.0f},  // Danger: red
    {0.55f, 0.9f, 0.55f, 1.0f}, // Good: green
};
static_assert(std::size(kToneColours) == static_cast<size_t>(LogTone::Count));

} // namespace

std::optional<Rgba> LogWindow::ToneColour(LogTone tone) {
    const size_t row = static_cast<size_t>(tone);
    if (row >= std::size(kToneColours) || kToneColours[row][3] == 0.0f) return std::nullopt;
    return kToneColours[row];
}

void LogWindow::Draw(const ActionLog& log, WindowPlacer& placer, const PanelRect& place) {
    placer.Place("Action Log", place);
    ImGui::Begin("Action Log");
    // Keep the newest line in sight unless the player scrolled up to read.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    for (const ActionLog::Entry& entry : log.Collapsed()) {
        const std::string shown = entry.Shown();
        const std::optional<Rgba> colour = ToneColour(entry.tone);
        if (colour)
            ImGui::PushStyleColor(ImGuiCol_Text,
                                  ImVec4((*colour)[0], (*colour)[1], (*colour)[2], (*colour)[3]));
        ImGui::TextWrapped("%s", shown.c_str());
        if (colour) ImGui::PopStyleColor();
    }
    if (pagesToScroll != 0) {
        // A page is the window's height less a line, so a line stays in sight.
        const float page =
            std::max(ImGui::GetWindowHeight() - ImGui::GetTextLineHeightWithSpacing() * 2.0f,
                     ImGui::GetTextLineHeightWithSpacing());
        const float target =
            std::clamp(ImGui::GetScrollY() + page * static_cast<float>(pagesToScroll), 0.0f,
                       ImGui::GetScrollMaxY());
        ImGui::SetScrollY(target);
        scrolledBack = ImGui::GetScrollMaxY() - target;
        pagesToScroll = 0;
    } else if (atBottom) {
        ImGui::SetScrollHereY(1.0f);
        scrolledBack = 0.0f;
    } else {
        scrolledBack = ImGui::GetScrollMaxY() - ImGui::GetScrollY();
    }
    ImGui::End();
}
