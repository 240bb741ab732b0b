#pragma once
// Straight lines between cells, used for shadows, lightning, warmth and sight.

#include <cstdint>
#include <vector>

#include "map/chunk.h"

// The Bresenham line from `start` towards `end`, start included: at most
// min(limit, major) + 1 cells, where major is the larger of |dx| and |dy| (y when they
// are equal). Empty for a negative limit. No tile is looked at.
std::vector<LocalPos> StraightLine(LocalPos start, LocalPos end, int32_t limit);
