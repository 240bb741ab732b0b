// The caves below the ground: every way down opens onto a cave of a fair size with
// its way back up, the cave is one seamless plane across chunk edges whatever order
// the chunks are made in, darkness below is only broken by lights, which reach over
// chunk edges, and the creatures met near a landing are few enough for a first visit.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "map/underground.h"
#include "map/world.h"
#include "player/player.h"
#include "world_fixture.h"

namespace {

class CaveTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world.draw = [] { return 0; };
        world.lookDraw = [] { return 0; }; // no flicker
    }

    // Cells reachable on foot from `from` inside the chunk.
    static int32_t Reachable(const Chunk& chunk, LocalPos from) {
        std::set<LocalPos> seen{from};
        std::deque<LocalPos> queue{from};
        while (!queue.empty()) {
            const LocalPos at = queue.front();
            queue.pop_front();
            for (const LocalPos step :
                 {LocalPos{1, 0}, LocalPos{-1, 0}, LocalPos{0, 1}, LocalPos{0, -1}}) {
                const LocalPos next{at.first + step.first, at.second + step.second};
                if (!InsideChunk(next.first, next.second) || seen.count(next)) continue;
                if (!chunk.At(next).walkable) continue;
                seen.insert(next);
                queue.push_back(next);
            }
        }
        return static_cast<int32_t>(seen.size());
    }
};

TEST_F(CaveTest, EveryWayDownOpensOntoACaveWithItsWayBackUp) {
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> seeds = {
        {1, 2, 3}, {99, 5, 7}, {123456, 1, 2}, {2147483000, 17, 4}};
    // Corners, edges, the middle and two in one chunk.
    const std::vector<std::vector<LocalPos>> entrances = {{{0, 0}},   {{0, 29}},         {{29, 0}},
                                                          {{29, 29}}, {{15, 15}},        {{2, 27}},
                                                          {{14, 0}},  {{5, 5}, {24, 20}}};
    for (const auto& [land, temperature, moisture] : seeds) {
        world.SetSeeds(land, temperature, moisture);
        for (size_t i = 0; i < entrances.size(); ++i) {
            SCOPED_TRACE(std::to_string(land) + " entrances " + std::to_string(i));
            const ChunkCoord at{500 + static_cast<int32_t>(i), 500};
            auto ground = PutGrassChunk(at);
            for (const LocalPos& way : entrances[i])
                ground->At(way).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
            world.AddLevelChunks(at); // the chunk below is made now
            const Chunk& below = *world.undergroundChunks.at(at);
            for (const LocalPos& way : entrances[i]) {
                EXPECT_EQ(below.At(way).id, TileId::CaveExit);
                EXPECT_GE(Reachable(below, way), Underground::kLandingCells);
            }
        }
    }
}

// A ground chunk read back from its file (or built by a structure, or exported by the
// editor) is a ground chunk like any other: its ways down get their exits below.
TEST_F(CaveTest, AWayDownReadFromAChunkFileGetsItsExit) {
    world.SetSeeds(4, 5, 6);
    auto ground = PutGrassChunk({500, 500});
    ground->At({3, 28}).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
    ASSERT_TRUE(ground->Save("test"));
    world.groundChunks.clear();
    world.undergroundChunks.clear();
    world.upstairsChunks.clear();
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const Chunk& below = *world.undergroundChunks.at({500, 500});
    EXPECT_EQ(below.At({3, 28}).id, TileId::CaveExit);
    EXPECT_GE(Reachable(below, {3, 28}), Underground::kLandingCells);
}

// A 5 x 5 block made chunk by chunk is the plane computed in one piece, so the cells
// on both sides of every shared edge agree; and the World makes the same caves,
// cell for cell, whatever order it makes the chunks in.
TEST_F(CaveTest, TheCaveIsOnePlaneAcrossEdgesInAnyOrderOfVisits) {
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> seeds = {
        {1, 2, 3}, {77, 77, 77}, {2000000000, 3, 9}};
    std::vector<ChunkCoord> rowMajor;
    for (int32_t x = 498; x <= 502; ++x)
        for (int32_t y = 498; y <= 502; ++y) rowMajor.push_back({x, y});
    std::vector<ChunkCoord> reversed(rowMajor.rbegin(), rowMajor.rend());
    std::vector<ChunkCoord> scrambled;
    for (size_t i = 0; i < rowMajor.size(); ++i) scrambled.push_back(rowMajor[(i * 7 + 3) % 25]);
    const std::vector<std::vector<ChunkCoord>> orders = {rowMajor, reversed, scrambled};

    for (const auto& [land, temperature, moisture] : seeds) {
        SCOPED_TRACE(land);
        World plain;
        plain.SetSeeds(land, temperature, moisture);
        const uint64_t seed = plain.CaveSeed();
        const auto whole =
            Underground::OpenCellsOver(seed, GlobalCell(498, 0), GlobalCell(498, 0), 150, 150);
        int64_t open = 0;
        for (const ChunkCoord& c : rowMajor) {
            const Underground::OpenGrid cells = Underground::OpenCells(seed, c);
            for (int32_t x = 0; x < kChunkSize; ++x)
                for (int32_t y = 0; y < kChunkSize; ++y) {
                    ASSERT_EQ(cells[x][y],
                              whole[(c.first - 498) * 30 + x][(c.second - 498) * 30 + y])
                        << c.first << "," << c.second << " cell " << x << "," << y;
                    open += cells[x][y];
                }
        }
        // A real cave: neither solid rock nor an open hall.
        const double share = static_cast<double>(open) / (150.0 * 150.0);
        std::printf("seed %d: %.0f%% of the block is open cave\n", land, share * 100.0);
        EXPECT_GT(share, 0.2);
        EXPECT_LT(share, 0.75);

        using Snapshot = std::vector<std::tuple<int32_t, std::string, int32_t>>;
        std::vector<Snapshot> made;
        for (const std::vector<ChunkCoord>& order : orders) {
            World visit;
            visit.game = &game;
            visit.saveName = "test";
            visit.SetSeeds(land, temperature, moisture);
            for (const ChunkCoord& c : order) visit.EnsureChunk(c);
            Snapshot cells;
            for (const ChunkCoord& c : rowMajor)
                for (const auto& row : visit.undergroundChunks.at(c)->tiles)
                    for (const Tile& tile : row)
                        cells.emplace_back(tile.id, tile.itemName, tile.liquid);
            made.push_back(cells);
        }
        EXPECT_EQ(made[1], made[0]) << "reversed order";
        EXPECT_EQ(made[2], made[0]) << "scrambled order";
    }
}

// Below, only lights light the view: a held light, the flashlight, glowing things,
// and lights near an edge light the cells across it both ways.
TEST_F(CaveTest, DarkWithoutALightLitWithOneAndAcrossAnEdge) {
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            PutGrassChunk({500 + dx, 500 + dy});
            for (auto& row : world.undergroundChunks.at({500 + dx, 500 + dy})->tiles)
                for (Tile& tile : row) {
                    tile.Become(game.tileRegistry.tiles["TILE_CAVE_FLOOR"]);
                    tile.hasItem = false;
                }
        }
    world.level = Level::Underground;
    world.currentChunk = {500, 500};
    AddItem("LANTERN", false);
    ItemAttribute glow;
    glow.name = "emmissive";
    glow.amount = 5;
    game.itemRegistry.items["LANTERN"].attributes["emmissive"] = glow;
    glow.amount = 4;
    AddItem("TORCH", false);
    game.itemRegistry.items["TORCH"].attributes["emmissive"] = glow;
    const Item& lantern = game.itemRegistry.items["LANTERN"];

    struct Case {
        const char* what;
        LocalPos player;
        bool holdsLantern;
        bool flashlight;       // facing right
        ChunkCoord torchChunk; // a torch lies here ...
        LocalPos torch;        // ... at this cell (-1: no torch)
        ChunkCoord probeChunk; // the cell looked at
        LocalPos probe;
        float light; // its light (1 = dark)
    };
    const ChunkCoord home{500, 500};
    const ChunkCoord right{500, 501};
    const std::vector<Case> cases = {
        {"dark without a light", {15, 15}, false, false, home, {-1, -1}, home, {15, 15}, 1.0f},
        {"the held light", {15, 15}, true, false, home, {-1, -1}, home, {15, 17}, 0.4f},
        {"the flashlight", {15, 15}, false, true, home, {-1, -1}, home, {15, 20}, 0.25f},
        {"a torch by the edge lights the neighbour",
         {2, 2},
         false,
         false,
         home,
         {15, 29},
         right,
         {15, 0},
         0.25f},
        {"a torch in the neighbour lights this chunk",
         {2, 2},
         false,
         false,
         right,
         {15, 0},
         home,
         {15, 29},
         0.25f},
        {"the held light over the edge",
         {15, 29},
         true,
         false,
         home,
         {-1, -1},
         right,
         {15, 1},
         0.4f},
        {"the flashlight over the edge",
         {15, 25},
         false,
         true,
         home,
         {-1, -1},
         right,
         {15, 0},
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* torch = nullptr;
        if (c.torch.first >= 0) {
            torch = &world.undergroundChunks.at(c.torchChunk)->At(c.torch);
            torch->itemName = "TORCH";
            torch->hasItem = true;
        }
        Player player;
        player.x_pos = c.player.first;
        player.y_pos = c.player.second;
        player.flashlightOn = c.flashlight;
        player.facing = 3;
        world.LightCurrentChunk(player, c.holdsLantern ? &lantern : nullptr);
        EXPECT_NEAR(world.undergroundChunks.at(c.probeChunk)->At(c.probe).light, c.light, 1e-5f);
        if (torch) torch->hasItem = false;
    }
}

// Balance: how many creatures wait near a landing on a first visit, and how hard the
// hostile ones hit, over many worlds. A new player (100 health, a light) meets at
// most a few weak crawlers, none on the landing; the Finders leave a player alone
// unless struck.
TEST_F(CaveTest, AFirstVisitMeetsFewCreatures) {
    constexpr int kWorlds = 400;
    int hostile = 0, calm = 0, worst = 0, hostileDamage = 0;
    for (int w = 0; w < kWorlds; ++w) {
        world.draw = [state = static_cast<unsigned>(w * 2654435761u)]() mutable {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>(state >> 1);
        };
        world.SetSeeds(w + 1, w + 2, w + 3);
        auto ground = PutGrassChunk({500, 500});
        ground->At({15, 15}).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
        int here = 0;
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (dx != 0 || dy != 0) PutGrassChunk({500 + dx, 500 + dy});
                world.AddLevelChunks({500 + dx, 500 + dy});
            }
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (const Entity* e : world.undergroundChunks.at({500 + dx, 500 + dy})->entities) {
                    if (e->hostile) {
                        ++hostile;
                        ++here;
                        hostileDamage += e->damage;
                    } else {
                        ++calm;
                    }
                }
        worst = std::max(worst, here);
        // Nobody waits on the landing itself.
        const auto patch = Underground::LandingPatch({15, 15});
        const std::set<LocalPos> landing(patch.begin(), patch.end());
        for (const Entity* e : world.undergroundChunks.at({500, 500})->entities)
            EXPECT_EQ(landing.count({e->x, e->y}), 0u) << e->name << " on the landing";
    }
    const double perVisit = static_cast<double>(hostile) / kWorlds;
    std::printf("first visit (3 x 3 chunks below): %.2f hostile and %.2f calm creatures on "
                "average, at most %d hostile; a hostile blow takes %.1f of 100 health\n",
                perVisit, static_cast<double>(calm) / kWorlds, worst,
                hostile ? static_cast<double>(hostileDamage) / hostile : 0.0);
    EXPECT_LE(perVisit, 3.0);
    EXPECT_LE(worst, 9);
    for (const CreatureKind& kind : CreatureKinds())
        if (kind.spawn.level == Level::Underground && kind.hostile)
            EXPECT_LE(kind.damage * 6, 100) << kind.name << ": six blows must not kill";
}

} // namespace
