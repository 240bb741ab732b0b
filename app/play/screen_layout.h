#pragma once
// Where the game screen's windows go: the map large on the left with the action log
// under it, and the panels in columns on the right. Computed from the display size, the
// size the map needs to show the whole view and which of the on-demand windows are
// open, so that no window covers another that is shown.

#include <imgui.h>

struct PanelRect {
    ImVec2 pos;
    ImVec2 size;
};

// The windows that open and close during play and need room of their own.
struct OpenPanels {
    bool help = true;
    bool selectedBlock = false;
    bool debug = false;
    bool crafting = false;
    bool overworld = false;
    bool console = false;
    bool look = false; // the look cursor is on the map (the help is not shown meanwhile)
};

struct GameScreenLayout {
    PanelRect map, log;
    // Shown from the start (equipment and help can be hidden; their room stays).
    PanelRect stats, inventory, equipment, help;
    // The current item has a slot of its own beside or under the inventory, so the
    // inventory does not move when an entry is picked. The help text shares its slot
    // with the selected tile and the debug window: whichever of them are open divide
    // it; while looking, the look window is shown in the help text's place. Crafting and the overworld map open over the map (the world
    // stands still or is not looked at while they are open), side by side when both
    // are open, and under the console while it is open.
    PanelRect currentItem, selectedBlock, crafting, overworld, debug, look;
    // Developer windows: the console over the upper part of the map, ending above the
    // player's row (the world stands still while it is open); a viewer left open on
    // the menu over the help text.
    PanelRect console, viewer;
    int columns = 2; // panel columns right of the map
};

// Pixels between windows and around the screen's edge.
constexpr float kLayoutGap = 4.0f;

// `mapNeeds` is the outer size of a "Map" window that shows every cell of the view.
// `scale` is the interface scale (1 at 100 %): panel columns and shares grow with it.
GameScreenLayout ComputeGameScreenLayout(ImVec2 display, ImVec2 mapNeeds,
                                         const OpenPanels& open = OpenPanels(), float scale = 1.0f);

// True when the two rectangles share any area.
bool RectsOverlap(const PanelRect& a, const PanelRect& b);

// The layout of the game screen's current frame.
const GameScreenLayout& FrameLayout();

// Where the structure editor's windows open: the tile palette on the left, the
// canvas in the middle, the world-generation settings on the right with room for a
// viewer under them.
struct EditorPlaces {
    PanelRect tileSelector, buildingTool, settings, viewer;
};
EditorPlaces ComputeEditorLayout(ImVec2 display);
