// Lines of sight and A* paths on the chunk grid.

#include "entities/pathfinding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <queue>

#include "items/tile.h"
#include "map/world.h"

namespace {

// Whole-number costs in the ratio 1 to 1.4, close to the true diagonal length of about 1.414.
constexpr int32_t kStraightCost = 10;
constexpr int32_t kDiagonalCost = 14;

// Cost on an open grid: the shorter offset is covered diagonally, the rest straight. Offsets 5 and
// 2 give 10 * 5 + 4 * 2 = 58, the same as two diagonals (28) and three straights (30). It never
// exceeds the real cost, which A* needs to find the shortest path.
int32_t Heuristic(LocalPos p, LocalPos goal) {
    const int32_t ax = std::abs(p.first - goal.first);
    const int32_t ay = std::abs(p.second - goal.second);
    return kStraightCost * std::max(ax, ay) + 4 * std::min(ax, ay);
}

} // namespace

Path SightLine(World& world, ChunkCoord chunk, LocalPos start, LocalPos end, int32_t steps) {
    // Callers get the whole line or the marker, never the part before the obstacle.
    Path line = StraightLine(start, end, steps);
    for (const LocalPos& p : line) {
        const Tile* tile = world.GetTile(p, chunk);
        if (!tile || !tile->walkable) return Path{kBlockedMarker};
    }
    return line;
}

Path FindPath(const Chunk& chunk, LocalPos start, LocalPos goal) {
    // Walkability of the start is not tested, so a creature on a blocked cell can still leave it.
    // A blocked goal is never queued, and the search runs dry unless it is also the start.
    if (!InsideChunk(start.first, start.second) || !InsideChunk(goal.first, goal.second)) return {};
    constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max();
    // Cells are numbered x * 30 + y; -1 marks "no parent".
    std::array<int32_t, kChunkSize * kChunkSize> cost;
    // Cell numbers reach 899 at most, so 16 bits are enough.
    std::array<int16_t, kChunkSize * kChunkSize> parent;
    cost.fill(kUnreached);
    parent.fill(-1);
    const auto index = [](int32_t x, int32_t y) { return x * kChunkSize + y; };
    const auto walkable = [&](int32_t x, int32_t y) {
        return InsideChunk(x, y) && chunk.tiles[x][y].walkable;
    };

    using Entry = std::pair<int32_t, int32_t>; // (f, cell)
    std::vector<Entry> storage;
    storage.reserve(256);
    // std::greater puts the smallest f on top; equal f values are ordered by the lower cell
    // number, which keeps results repeatable.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open(std::greater<Entry>(),
                                                                             std::move(storage));
    const int32_t startCell = index(start.first, start.second);
    const int32_t goalCell = index(goal.first, goal.second);
    cost[startCell] = 0;
    open.push({Heuristic(start, goal), startCell});

    static constexpr std::array<std::pair<int32_t, int32_t>, 8> kSteps{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        const int32_t x = cell / kChunkSize, y = cell % kChunkSize;
        // An entry left behind by a cheaper way to the same cell has nothing to add.
        if (f > cost[cell] + Heuristic({x, y}, goal)) continue;
        // Tested when taken out, not when queued, because a cheaper way to the goal may still be
        // waiting.
        if (cell == goalCell) {
            Path path;
            // Parents lead back from the goal. The start is added separately, so start == goal
            // gives a path of one cell.
            for (int32_t at = goalCell; at != startCell; at = parent[at])
                path.push_back({at / kChunkSize, at % kChunkSize});
            path.push_back(start);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const auto& [dx, dy] : kSteps) {
            const int32_t nx = x + dx, ny = y + dy;
            if (!walkable(nx, ny)) continue;
            const bool diagonal = dx != 0 && dy != 0;
            // No squeezing between two walls that touch at a corner.
            if (diagonal && (!walkable(x + dx, y) || !walkable(x, y + dy))) continue;
            const int32_t next = index(nx, ny);
            const int32_t tentative = cost[cell] + (diagonal ? kDiagonalCost : kStraightCost);
            // Strictly less: among equally cheap ways the first one found stays.
            if (tentative < cost[next]) {
                cost[next] = tentative;
                parent[next] = static_cast<int16_t>(cell);
                open.push({tentative + Heuristic({nx, ny}, goal), next});
            }
        }
    }
    return {};
}
