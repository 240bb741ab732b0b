#pragma once
// Structure grids read from the structure files, and the square shapes the
// rule-built structures use.

#include <cstdint>
#include <string>
#include <vector>

#include "map/chunk.h"

class TileRegistry;
struct Tile;

// One structure section: `height` rows of `width` characters, row after row. A
// character is a tile id, "+" a stone floor with a person on it, "~" an untouched cell.
struct StructureGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::string tiles;
};

// Reads the named section of a structure file (relative to the data folder). A bad
// width or height gives an empty grid, and a "tiles" text shorter than width x height
// leaves the missing cells untouched; both are reported in the engine log.
StructureGrid ReadStructure(const std::string& file, const std::string& name);

// Cells of the filled square of size s around a centre, x outer, y inner.
std::vector<LocalPos> FilledSquare(LocalPos centre, int32_t size);
// Cells of the square's outline: the top and bottom rows' pairs column by column,
// then the side pairs.
std::vector<LocalPos> SquareOutline(LocalPos centre, int32_t size);

// The cell in front of the new-game shelter's door, in the start chunk.
constexpr LocalPos kShelterDoorstep{15, 18};
// True when the cell is walkable and stays so: nothing it grows into over time is a
// wall (a sapling grows back into a tree).
bool StaysOpen(const Tile& cell, const TileRegistry& registry);
// True when a walk over cells that stay open (StaysOpen) leads from `from` to the
// chunk's edge: the shelter's way out, which no growth may close.
bool LeadsToEdge(const Chunk& chunk, LocalPos from, const TileRegistry& registry);
