#pragma once
// Where the menu windows open. Everything is computed from the size of the
// application window and from where the logo of the menu scene appears, so that the
// logo stays readable and no two windows open on top of each other. Players may
// move the windows; the UI remembers where they left them.

#include <imgui.h>

#include "screen_layout.h"

namespace menu_layout {

struct Rect {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

// The logo sprite spans x -0.5..0.5 and y -0.25..0.75 in OpenGL coordinates. Its
// rectangle in window pixels (origin top left) for the OpenGL viewport (x, y, width,
// height; origin bottom left, in framebuffer pixels) the scene is drawn with. A
// viewport of zero size stands for the whole window.
Rect LogoRect(const ImVec2& display, const int viewport[4], const ImVec2& framebufferScale);

struct Layout {
    float margin = 8.0f;
    ImVec2 menuPos;                 // "Menu": top centre
    float menuButtonWidth = 200.0f; // width of its buttons
    ImVec2 newGamePos;              // "New Game Menu": top left
    ImVec2 loadGamePos;             // "Load Game Menu": top left
    float columnWidth = 240.0f;     // outer width of the two save menus
    ImVec2 characterPos;            // "Create your Character": top left
    ImVec2 characterSize;
};

// The "Menu" window sits under the logo; the two save menus beside it, on both sides
// when both have room, otherwise side by side (or one under the other) on the wider
// side; character creation over the logo, widened into a side too narrow for a menu.
Layout Compute(const ImVec2& display, const Rect& logo);

// The developer tools of the menu screen: "Map Gen Screen" and "Debug Menu" one under
// the other in a side strip, and a viewer in a strip of its own, each clear of the
// logo, the "Menu" window and the two save menus. Without save menus on a side that
// side holds all three; otherwise they go under the save menus.
struct ToolPlaces {
    PanelRect mapGen, debugMenu, viewer;
};
ToolPlaces ComputeTools(const ImVec2& display, const Rect& logo);
// Room the two save menus take from their top, for placing what goes under them.
float NewGameMenuHeight();
float LoadGameMenuHeight();

} // namespace menu_layout
