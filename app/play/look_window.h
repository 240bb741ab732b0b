#pragma once
// Looking at the map: the look key puts a cursor on the player's cell that the
// direction keys move within the visible area, and a small "Look" window names what
// is under it: the tile, its liquid and the item lying there by their display names,
// a creature's name, health and whether it is hostile, and whether the cell is lit.
// Escape or the look key leaves. The world waits while looking.

#include <string>
#include <vector>

#include "screen_layout.h"
#include "window_placer.h"

class Game;
struct Tile;

class LookWindow {
  public:
    bool active = false;
    // The cell under the cursor, in the coordinates of the current chunk (rows or
    // columns outside 0..29 lie in the neighbouring chunks, as in the world view).
    int row = 0, column = 0;

    // One line of the description; `warning` lines (a hostile creature) stand out.
    struct Line {
        std::string text;
        bool warning = false;
    };

    // Puts the cursor on the player's cell.
    void Begin(int playerRow, int playerColumn);
    void End() { active = false; }
    // Moves the cursor one cell in a direction (1 up, 2 down, 3 left, 4 right),
    // staying inside the view rows [rowStart, rowEnd) and columns [colStart, colEnd).
    void Move(int direction, int rowStart, int rowEnd, int colStart, int colEnd);
    // What the look window says about a cell; `tile` null: a chunk not in memory.
    static std::vector<Line> Describe(const Game& game, const Tile* tile);
    // The window at its place in the game screen's layout, describing the cell under
    // the cursor.
    void Draw(Game& game, WindowPlacer& placer, const PanelRect& place) const;
    // The frame around the cursor's cell, drawn in the map window's draw list at the
    // cell's top-left corner.
    static void DrawCursor(float x, float y, float cellWidth, float cellHeight);
};

// The name a player reads for a tile name ("TILE_STONE_FLOOR" -> "Stone floor").
std::string TileDisplayName(const std::string& tileName);
