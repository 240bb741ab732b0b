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
    layout.menuWidth = menuWidth;

    // The two save menus and character creation open one at a time in one place
    // beside "Menu": on its right, or on its left when the right has no room, top
    // aligned with it and moved up as far as a taller window needs.
    const float column = std::clamp(display.x * 0.25f - 2.0f * m, 170.0f, 360.0f);
    layout.columnWidth = column;
    const float menuLeft = menuX - menuWidth * 0.5f;
    const float menuRight = menuX + menuWidth * 0.5f;
    const float rightRoom = display.x - m - (menuRight + m);
    const float leftRoom = menuLeft - m - m;
    // All on the same side, narrowed to the room there when a window is wider.
    const bool onRight = rightRoom >= column || rightRoom >= leftRoom;
    const float room = std::max(1.0f, onRight ? rightRoom : leftRoom);
    const auto beside = [&](float width, float height) {
        width = std::min(width, room);
        const float x = onRight ? menuRight + m : menuLeft - m - width;
        const float y = std::max(m, std::min(menuY, display.y - m - height));
        return PanelRect{ImVec2(x, y), ImVec2(width, height)};
    };
    layout.newGamePos = beside(column, NewGameMenuHeight()).pos;
    layout.loadGamePos = beside(column, LoadGameMenuHeight()).pos;
    // Character creation lists the stories beside the chosen one: wider and taller.
    const float characterWidth = std::clamp(display.x * 0.4f, column, display.x - 2.0f * m);
    const float characterHeight =
        std::clamp(display.y * 0.62f, std::min(360.0f, display.y - 2.0f * m), display.y - 2.0f * m);
    const PanelRect character = beside(characterWidth, characterHeight);
    layout.characterPos = character.pos;
    layout.characterSize = character.size;
    return layout;
}

float NewGameMenuHeight() {
    // Title, the seed field with its hint (two lines where a narrow column wraps it),
    // the name field and the button.
    return ImGui::GetFrameHeightWithSpacing() * 4.0f +
           ImGui::GetTextLineHeightWithSpacing() * 2.0f + ImGui::GetStyle().WindowPadding.y * 2.0f;
}

float LoadGameMenuHeight() {
    // Title, the list of eight lines, the name and two buttons, and room for the delete
    // warning (three lines) with its button, shown on demand.
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::GetFrameHeightWithSpacing() * 5.0f +
           ImGui::GetTextLineHeightWithSpacing() * 11.0f + style.FramePadding.y * 2.0f +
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
        // The map preview and the debug menu on the left, the viewer on the right.
        const float bottom = display.y - m;
        const float mapGenH = std::max(60.0f, bottom - m - debugH - m);
        places.mapGen = rect(m, m, leftRoom, mapGenH);
        places.debugMenu = rect(m, m + mapGenH + m, leftRoom, debugH);
        places.viewer = rect(logo.maxX + m, m, rightRoom, bottom - m);
    } else {
        // All three in the narrower side strip, from top to bottom.
        const bool wideOnRight = rightRoom >= leftRoom;
        const float x = wideOnRight ? m : logo.maxX + m;
        const float width = wideOnRight ? leftRoom : rightRoom;
        const float usable = display.y - 2.0f * m - debugH - 2.0f * m;
        const float mapGenH = std::floor(usable * 0.5f);
        places.mapGen = rect(x, m, width, mapGenH);
        places.debugMenu = rect(x, m + mapGenH + m, width, debugH);
        const float viewerTop = places.debugMenu.pos.y + debugH + m;
        places.viewer = rect(x, viewerTop, width, display.y - m - viewerTop);
    }
    // A tool that reaches into the place of a save menu ends above it, or starts below
    // it when there is no room above. (Character creation, shown only while a new game
    // is being set up, may cover a tool, as it may cover the logo.)
    const PanelRect beside[] = {
        {layout.newGamePos, ImVec2(layout.columnWidth, NewGameMenuHeight())},
        {layout.loadGamePos, ImVec2(layout.columnWidth, LoadGameMenuHeight())}};
    for (PanelRect* tool : {&places.mapGen, &places.debugMenu, &places.viewer}) {
        for (const PanelRect& taken : beside) {
            if (!RectsOverlap(*tool, taken)) continue;
            const float above = taken.pos.y - m - tool->pos.y;
            const float belowTop = taken.pos.y + taken.size.y + m;
            if (above >= 60.0f) {
                tool->size.y = above;
            } else if (display.y - m - belowTop >= 60.0f) {
                tool->size.y = display.y - m - belowTop;
                tool->pos.y = belowTop;
            }
        }
    }
    return places;
}

} // namespace menu_layout
