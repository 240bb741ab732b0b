// The menu windows' default places around the logo.

#include "menu_layout.h"

#include <algorithm>
#include <cmath>

namespace menu_layout {

namespace {
// Room kept for the "Menu" window under the logo: title bar and two tall buttons.
float MenuHeight() {
    return ImGui::GetFrameHeight() * 5.0f;
}
} // namespace

Rect LogoRect(const ImVec2& display, const int viewport[4], const ImVec2& framebufferScale) {
    float vx = 0.0f, vy = 0.0f, vw = display.x, vh = display.y;
    if (viewport[2] > 0 && viewport[3] > 0) {
        const float sx = framebufferScale.x > 0.0f ? framebufferScale.x : 1.0f;
        const float sy = framebufferScale.y > 0.0f ? framebufferScale.y : 1.0f;
        vx = static_cast<float>(viewport[0]) / sx;
        vy = static_cast<float>(viewport[1]) / sy;
        vw = static_cast<float>(viewport[2]) / sx;
        vh = static_cast<float>(viewport[3]) / sy;
    }
    // OpenGL x in -1..1 maps to vx..vx+vw; y in -1..1 to vy..vy+vh counted upwards.
    Rect logo;
    logo.minX = vx + vw * 0.25f;
    logo.maxX = vx + vw * 0.75f;
    logo.minY = display.y - (vy + vh * 0.875f);
    logo.maxY = display.y - (vy + vh * 0.375f);
    return logo;
}

Layout Compute(const ImVec2& display, const Rect& logoIn) {
    Layout layout;
    const float m = std::max(8.0f, display.y * 0.02f);
    layout.margin = m;

    // The logo as far as it lies inside the window.
    Rect logo = logoIn;
    logo.minX = std::clamp(logo.minX, 0.0f, display.x);
    logo.maxX = std::clamp(logo.maxX, logo.minX, display.x);
    logo.minY = std::clamp(logo.minY, 0.0f, display.y);
    logo.maxY = std::clamp(logo.maxY, logo.minY, display.y);

    // "Menu" under the logo, kept inside the window.
    layout.menuButtonWidth = std::clamp(display.x * 0.2f, 200.0f, 420.0f);
    const float menuWidth = layout.menuButtonWidth + ImGui::GetStyle().WindowPadding.x * 2.0f;
    const float menuX =
        std::clamp((logo.minX + logo.maxX) * 0.5f, menuWidth * 0.5f + m,
                   std::max(menuWidth * 0.5f + m, display.x - menuWidth * 0.5f - m));
    const float menuY = std::max(m, std::min(logo.maxY + m, display.y - MenuHeight() - m));
    layout.menuPos = ImVec2(menuX, menuY);

    // The save menus beside the logo; in a small window their columns narrow so that
    // they still fit beside it.
    const float column = std::clamp(display.x * 0.25f - 2.0f * m, 170.0f, 360.0f);
    layout.columnWidth = column;
    const float leftRoom = logo.minX - 2.0f * m;
    const float rightRoom = display.x - logo.maxX - 2.0f * m;
    const float top = std::max(m, logo.minY);
    const bool bothSides = leftRoom >= column && rightRoom >= column;
    const bool onRight = rightRoom >= leftRoom;
    if (bothSides) {
        layout.newGamePos = ImVec2(logo.minX - m - column, top);
        layout.loadGamePos = ImVec2(logo.maxX + m, top);
    } else {
        const float room = onRight ? rightRoom : leftRoom;
        // Never past the window's right edge, even where that means covering the logo.
        const float start = std::min(onRight ? logo.maxX + m : m, display.x - m - column);
        if (room >= 2.0f * column + m) {
            layout.newGamePos = ImVec2(start, top);
            layout.loadGamePos = ImVec2(start + column + m, top);
        } else {
            // One column: "New Game Menu" is short, "Load Game Menu" goes under it.
            layout.newGamePos = ImVec2(start, m);
            layout.loadGamePos = ImVec2(start, m + ImGui::GetFrameHeightWithSpacing() * 5.0f);
        }
    }

    // Character creation over the logo, taking in the side that holds no save menu.
    float left = logo.minX + m;
    float right = logo.maxX - m;
    if (!bothSides) {
        if (onRight)
            left = m;
        else
            right = display.x - m;
    }
    layout.characterPos = ImVec2(left, m);
    layout.characterSize =
        ImVec2(std::max(200.0f, right - left), std::max(160.0f, layout.menuPos.y - 2.0f * m));
    return layout;
}

float NewGameMenuHeight() {
    // Title, the seed field with its hint (two lines where a narrow column wraps it),
    // the name field and the button.
    return ImGui::GetFrameHeightWithSpacing() * 4.0f +
           ImGui::GetTextLineHeightWithSpacing() * 2.0f + ImGui::GetStyle().WindowPadding.y * 2.0f;
}

float LoadGameMenuHeight() {
    // Title, the list of eight lines, the name and two buttons; the delete warning,
    // shown on demand, may reach over what lies below.
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::GetFrameHeightWithSpacing() * 4.0f +
           ImGui::GetTextLineHeightWithSpacing() * 8.0f + style.FramePadding.y * 2.0f +
           style.WindowPadding.y * 2.0f;
}

ToolPlaces ComputeTools(const ImVec2& display, const Rect& logoIn) {
    const Layout layout = Compute(display, logoIn);
    const float m = layout.margin;
    Rect logo = logoIn;
    logo.minX = std::clamp(logo.minX, 0.0f, display.x);
    logo.maxX = std::clamp(logo.maxX, logo.minX, display.x);
    const float column = layout.columnWidth;
    const float leftRoom = logo.minX - 2.0f * m;
    const float rightRoom = display.x - logo.maxX - 2.0f * m;
    const bool bothSides = leftRoom >= column && rightRoom >= column;
    const float debugH =
        ImGui::GetFrameHeightWithSpacing() * 4.0f + ImGui::GetStyle().WindowPadding.y * 2.0f;
    const auto rect = [](float x, float y, float w, float h) {
        return PanelRect{ImVec2(x, y), ImVec2(std::max(w, 1.0f), std::max(h, 1.0f))};
    };

    ToolPlaces places;
    if (bothSides) {
        // Under "New Game Menu" on the left, under "Load Game Menu" on the right.
        const float leftTop = layout.newGamePos.y + NewGameMenuHeight() + m;
        const float bottom = display.y - m;
        const float mapGenH = std::max(60.0f, bottom - leftTop - debugH - m);
        places.mapGen = rect(m, leftTop, leftRoom, mapGenH);
        places.debugMenu = rect(m, leftTop + mapGenH + m, leftRoom, debugH);
        const float rightTop = layout.loadGamePos.y + LoadGameMenuHeight() + m;
        places.viewer = rect(logo.maxX + m, rightTop, rightRoom, bottom - rightTop);
        return places;
    }
    // All three in the side the save menus leave free, from top to bottom.
    const bool menusOnRight = rightRoom >= leftRoom;
    const float x = menusOnRight ? m : logo.maxX + m;
    const float width = menusOnRight ? leftRoom : rightRoom;
    const float usable = display.y - 2.0f * m - debugH - 2.0f * m;
    const float mapGenH = std::floor(usable * 0.5f);
    places.mapGen = rect(x, m, width, mapGenH);
    places.debugMenu = rect(x, m + mapGenH + m, width, debugH);
    const float viewerTop = places.debugMenu.pos.y + debugH + m;
    places.viewer = rect(x, viewerTop, width, display.y - m - viewerTop);
    return places;
}

} // namespace menu_layout
