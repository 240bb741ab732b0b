#pragma once
// Where the game screen's windows open the first time: the map large on the left with
// the action log under it, and the panels in columns on the right. Computed from the
// display size and the size the map needs to show the whole view, so nothing opens on
// top of anything else that is shown by default.

#include <imgui.h>

struct PanelRect {
    ImVec2 pos;
    ImVec2 size;
};

struct GameScreenLayout {
    PanelRect map, log;
    // Shown from the start.
    PanelRect stats, inventory, equipment, help;
    // Shown on demand: the current item beside the inventory; the selected tile in its
    // own slot when there is room for a third column, else over the help text; crafting
    // and the overworld map over the map (the world stands still or is not looked at
    // while they are open); the debug window over the last panel column.
    PanelRect currentItem, selectedBlock, crafting, overworld, debug;
    // Developer windows: the console over the upper part of the map, ending above the
    // player's row (the world stands still while it is open); a viewer left open on
    // the menu over the help text.
    PanelRect console, viewer;
    int columns = 2; // panel columns right of the map
};

// Pixels between windows and around the screen's edge.
constexpr float kLayoutGap = 4.0f;

// `mapNeeds` is the outer size of a "Map" window that shows every cell of the view.
GameScreenLayout ComputeGameScreenLayout(ImVec2 display, ImVec2 mapNeeds);

// True when the two rectangles share any area.
bool RectsOverlap(const PanelRect& a, const PanelRect& b);

// The layout of the game screen's current frame.
const GameScreenLayout& FrameLayout();
// Gives the next window its place in the layout, the first time it is ever drawn.
void PlaceWindow(const PanelRect& rect);

// Where the structure editor's windows open: the tile palette on the left, the
// canvas in the middle, the world-generation settings on the right with room for a
// viewer under them.
struct EditorPlaces {
    PanelRect tileSelector, buildingTool, settings, viewer;
};
EditorPlaces ComputeEditorLayout(ImVec2 display);
