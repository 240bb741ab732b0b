#pragma once
// Grid routines creatures find their way with, on local positions (x = row,
// y = column) of the 30 x 30 tile grid:
// - SightLine: the straight line of map/lines.h, cut to the blocked marker at the first cell that
// cannot
//   be walked (sight of the player and of other creatures, short walks);
// - FindPath: the shortest 8-connected path inside one chunk (A*), for hunters.
// A path runs from the start (its first element) towards the goal.

#include <cstdint>
#include <utility>
#include <vector>

#include "map/chunk.h"
#include "map/lines.h"

class World;

using Path = std::vector<LocalPos>;

// The single position a blocked SightLine returns.
constexpr LocalPos kBlockedMarker{-99, -99};

// True for the result of a SightLine that met a cell that cannot be walked.
inline bool IsBlocked(const Path& path) {
    return path.size() == 1 && path.front() == kBlockedMarker;
}

// The cells of StraightLine, each looked up relative to `chunk` on the world's current level
// (positions outside 0..29 fall into the neighbouring chunks). The first cell, the
// start included, that is not walkable or not in memory turns the whole result into
// the blocked marker.
Path SightLine(World& world, ChunkCoord chunk, LocalPos start, LocalPos end, int32_t steps);

// The shortest 8-connected path from `start` to `goal` over the walkable cells of the
// chunk (10 a straight step, 14 a diagonal one; a diagonal step needs both cells it
// passes between to be walkable). Empty when the goal cannot be reached or either end
// lies outside 0..29.
Path FindPath(const Chunk& chunk, LocalPos start, LocalPos goal);
