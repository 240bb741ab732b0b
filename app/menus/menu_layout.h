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
    float menuWidth = 216.0f;       // its outer width
    ImVec2 newGamePos;              // "New Game Menu": top left, beside "Menu"
    ImVec2 loadGamePos;             // "Load Game Menu": top left, beside "Menu"
    float columnWidth = 240.0f;     // outer width of the two save menus
    ImVec2 characterPos;            // "Create your Character": top left, beside "Menu"
    ImVec2 characterSize;
};

// The "Menu" window sits under the logo. The two save menus and character creation,
// of which one is open at a time, open in one place right beside it: on its right
// (on its left when only that side has room), top aligned with it and moved up as far
// as a taller window needs; character creation, the tallest, may cover part of the
// logo while the player chooses.
Layout Compute(const ImVec2& display, const Rect& logo);

// The developer tools of the menu screen: "Map Gen Screen" and "Debug Menu" one under
// the other in a side strip and a viewer in the other, or all three in the narrower
// strip when only one side beside the logo has room; each clear of the logo, the
// "Menu" window and the save menus beside it, above which a tool reaching there ends.
struct ToolPlaces {
    PanelRect mapGen, debugMenu, viewer;
};
ToolPlaces ComputeTools(const ImVec2& display, const Rect& logo);
// Room the two save menus take from their top, for placing what goes under them.
float NewGameMenuHeight();
float LoadGameMenuHeight();

} // namespace menu_layout
