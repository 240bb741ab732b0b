#pragma once
// Structure grids read from the structure files, and the square shapes the
// rule-built structures use.

#include <cstdint>
#include <string>
#include <vector>

#include "map/chunk.h"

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
