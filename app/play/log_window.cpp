#include "log_window.h"

#include <imgui.h>

#include <algorithm>

#include "action_log.h"

void LogWindow::Draw(const ActionLog& log, WindowPlacer& placer, const PanelRect& place) {
    placer.Place("Action Log", place);
    ImGui::Begin("Action Log");
    // Keep the newest line in sight unless the player scrolled up to read.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    const ImVec4 warning(1.0f, 0.45f, 0.3f, 1.0f);
    for (const ActionLog::Entry& entry : log.Collapsed()) {
        const std::string shown = entry.Shown();
        if (entry.warning) ImGui::PushStyleColor(ImGuiCol_Text, warning);
        ImGui::TextWrapped("%s", shown.c_str());
        if (entry.warning) ImGui::PopStyleColor();
    }
    if (pagesToScroll != 0) {
        // A page is the window's height less a line, so a line stays in sight.
        const float page = std::max(ImGui::GetWindowHeight() - ImGui::GetTextLineHeightWithSpacing() * 2.0f,
                                    ImGui::GetTextLineHeightWithSpacing());
        const float target = std::clamp(ImGui::GetScrollY() + page * static_cast<float>(pagesToScroll),
                                        0.0f, ImGui::GetScrollMaxY());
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
