#pragma once
// The "Overworld Map" window: the biomes of 30 x 30 chunks around the player's chunk,
// one glyph per chunk in the biome's colour; the chunks the player has stood in are
// drawn bright on a lighter ground, the others dimmed; the player's own chunk shows
// the player's glyph. A line over the map names the level the player is on; a legend
// names the glyphs.

#include <cstdint>

#include "screen_layout.h"
#include "window_placer.h"

class Game;
class World;

class OverworldWindow {
  public:
    // Row and column of the player's chunk in the World's overworld map.
    static constexpr int kCentre = 15;

    // What one cell of the map shows.
    struct CellLook {
        const char* glyph; // glyph name
        bool player = false;
        bool visited = false; // drawn bright on a lighter ground
    };
    static CellLook CellAt(const World& world, int row, int column);
    // The line over the map naming the level the player is on.
    static const char* LevelLine(int32_t level);
    void Draw(Game& game, WindowPlacer& placer, const PanelRect& place) const;
};
