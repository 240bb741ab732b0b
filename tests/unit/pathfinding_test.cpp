// Lines of sight over the world's tiles and A* paths inside one chunk.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "entities/pathfinding.h"
#include "world_fixture.h"

namespace {

class PathfindingTest : public WorldTest {
  protected:
    std::shared_ptr<Chunk> chunk;

    void SetUp() override {
        WorldTest::SetUp();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
        chunk = world.groundChunks.at({500, 500});
    }

    void Wall(int x, int y, ChunkCoord at = {500, 500}) {
        world.groundChunks.at(at)->tiles[x][y].walkable = false;
    }

    // Every step of the path moves to a walkable neighbour (8 directions) and a
    // diagonal step never squeezes between two walls.
    void ExpectWalkable(const Path& path) {
        for (size_t i = 0; i < path.size(); ++i) {
            const LocalPos p = path[i];
            EXPECT_TRUE(chunk->tiles[p.first][p.second].walkable) << i;
            if (i == 0) continue;
            const int dx = p.first - path[i - 1].first, dy = p.second - path[i - 1].second;
            EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << i;
            if (dx && dy) {
                EXPECT_TRUE(chunk->tiles[path[i - 1].first + dx][path[i - 1].second].walkable);
                EXPECT_TRUE(chunk->tiles[path[i - 1].first][path[i - 1].second + dy].walkable);
            }
        }
    }

    // The path's cost: 10 a straight step, 14 a diagonal one.
    static int Cost(const Path& path) {
        int cost = 0;
        for (size_t i = 1; i < path.size(); ++i)
            cost += (path[i].first != path[i - 1].first && path[i].second != path[i - 1].second)
                        ? 14
                        : 10;
        return cost;
    }
};

TEST_F(PathfindingTest, SightLinesAreClearOrBlocked) {
    struct Case {
        const char* what;
        LocalPos from, to;
        int steps;
        std::vector<LocalPos> walls;
        Path expected;
    };
    const std::vector<Case> cases = {
        {"diagonal", {0, 0}, {3, 3}, 20, {}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"to itself", {4, 4}, {4, 4}, 20, {}, {{4, 4}}},
        {"a wall on the way", {5, 0}, {5, 6}, 20, {{5, 3}}, {kBlockedMarker}},
        {"a wall beyond the limit", {5, 0}, {5, 6}, 2, {{5, 3}}, {{5, 0}, {5, 1}, {5, 2}}},
        {"standing in a wall", {6, 6}, {8, 8}, 20, {{6, 6}}, {kBlockedMarker}},
        {"a wall at the end", {0, 0}, {0, 2}, 20, {{0, 2}}, {kBlockedMarker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const LocalPos& w : c.walls) Wall(w.first, w.second);
        EXPECT_EQ(SightLine(world, {500, 500}, c.from, c.to, c.steps), c.expected);
        for (const LocalPos& w : c.walls) chunk->tiles[w.first][w.second].walkable = true;
    }
}

TEST_F(PathfindingTest, ALongSightLineStopsAtItsLimit) {
    const Path line = SightLine(world, {500, 500}, {0, 0}, {0, 25}, 20);
    ASSERT_EQ(line.size(), 21u);
    EXPECT_EQ(line.back(), (LocalPos{0, 20}));
    EXPECT_FALSE(IsBlocked(line));
}

TEST_F(PathfindingTest, SightLinesLookIntoTheNeighbourAroundTheirOwnChunk) {
    // From (500, 501), looking left into (500, 500): a wall there blocks the line; the
    // same line drawn from (501, 501) passes through (501, 500), where no wall stands.
    Wall(5, 28, {500, 500});
    EXPECT_TRUE(IsBlocked(SightLine(world, {500, 501}, {5, 3}, {5, -5}, 20)));
    EXPECT_FALSE(IsBlocked(SightLine(world, {501, 501}, {5, 3}, {5, -5}, 20)));
}

TEST_F(PathfindingTest, FindPathTakesTheShortestWayAroundWalls) {
    // A wall across the chunk with one gap at the far end.
    for (int y = 0; y < 29; ++y) Wall(10, y);
    const Path path = FindPath(*chunk, {5, 5}, {15, 5});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (LocalPos{5, 5}));
    EXPECT_EQ(path.back(), (LocalPos{15, 5}));
    ExpectWalkable(path);
    // The only way is the gap at (10, 29), entered and left straight (its sides are
    // wall): 4 diagonals and 20 straight steps to (9, 29) and the same back from
    // (11, 29), plus the two steps through the gap.
    EXPECT_EQ(std::count(path.begin(), path.end(), LocalPos{10, 29}), 1);
    EXPECT_EQ(Cost(path), 2 * (4 * 14 + 20 * 10) + 2 * 10);
}

TEST_F(PathfindingTest, FindPathEdgeCases) {
    EXPECT_EQ(FindPath(*chunk, {3, 3}, {3, 3}), (Path{{3, 3}}));

    // A goal in a wall, or walled in, cannot be reached.
    Wall(20, 20);
    EXPECT_TRUE(FindPath(*chunk, {3, 3}, {20, 20}).empty());
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) Wall(25 + dx, 25 + dy);
    EXPECT_TRUE(FindPath(*chunk, {3, 3}, {25, 25}).empty());

    // Two walls touching at a corner: no diagonal squeeze between them.
    Wall(5, 6);
    Wall(6, 5);
    const Path around = FindPath(*chunk, {5, 5}, {6, 6});
    ASSERT_GT(around.size(), 2u) << "goes round one of the walls";
    EXPECT_EQ(around.back(), (LocalPos{6, 6}));
    ExpectWalkable(around);

    // Positions outside the chunk give no path.
    EXPECT_TRUE(FindPath(*chunk, {-1, 3}, {3, 3}).empty());
    EXPECT_TRUE(FindPath(*chunk, {3, 3}, {3, 30}).empty());
}

} // namespace
