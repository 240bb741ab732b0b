/*
 * Pins down how the world finds, makes, keeps and drops its chunks. Tests either lay grass chunks
 * by hand, to check lookups against known cells, or start the world and step over chunk edges, to
 * check the 3 by 3 block that stays loaded around the current chunk. Chunks that leave the block
 * are written to the temporary save and read back on return, so several tests plant a mark, move
 * away and look for it again. Only ground changes are expected to survive that trip; changes
 * upstairs are expected to be lost. The last tests cover marked cells and chunk file names.
 */
#include <filesystem>
#include <limits>
#include <set>

#include "map/chunk_file.h"
#include "map/underground.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

using WorldModelTest = WorldTest;

// Drops the chunks and keeps their coordinates as a set, so a table can be compared with an
// expected block whatever order it is walked in.
std::set<ChunkCoord> Keys(const ChunkTable& table) {
    std::set<ChunkCoord> keys;
    for (const auto& entry : table) keys.insert(entry.first);
    return keys;
}

// The nine coordinates of the loaded block; for {500, 500} they run from 499 to 501 on both axes,
// the centre included.
std::set<ChunkCoord> BlockAround(ChunkCoord c) {
    std::set<ChunkCoord> keys;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) keys.insert({c.first + dx, c.second + dy});
    return keys;
}

TEST_F(WorldModelTest, GetTileStepsOneChunkPerAxisThenClamps) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
    struct Case {
        LocalPos local;
        ChunkCoord chunk;
        LocalPos cell;
    };
    // A local position moves at most one chunk along each axis, and what is still outside is
    // clamped. For {65, 5} one step leads to chunk 501 and leaves 35, clamped to 29; for {5, -31}
    // one step back leaves -1, clamped to 0.
    const Case cases[] = {
        {{15, 15}, {500, 500}, {15, 15}}, {{30, 5}, {501, 500}, {0, 5}},
        {{-1, -1}, {499, 499}, {29, 29}}, {{65, 5}, {501, 500}, {29, 5}},
        {{5, -31}, {500, 499}, {5, 0}},   {{29, 30}, {500, 501}, {29, 0}},
    };
    for (const Case& c : cases) {
        Tile* tile = world.GetTile(c.local, {500, 500});
        ASSERT_NE(tile, nullptr) << c.local.first << "," << c.local.second;
        // Addresses are compared, not contents: the caller must get the tile held in the table,
        // since changes made through a copy would be lost.
        EXPECT_EQ(tile, &world.groundChunks.at(c.chunk)->At(c.cell))
            << c.local.first << "," << c.local.second;
    }
    // Two chunks away is not in memory.
    EXPECT_EQ(world.GetTile({30, 0}, {501, 500}), nullptr);
}

// Coordinates at the ends of the 32-bit range: a step past them finds no chunk
// instead of wrapping round to the other end, and global cells are exact.
TEST_F(WorldModelTest, CoordinateSumsAtTheEndsOfTheRangeDoNotWrap) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
    PutGrassChunk({kBottom, kBottom});
    EXPECT_EQ(world.GetTile({30, 0}, {kTop, kTop}), nullptr);
    EXPECT_EQ(world.GetTile({0, 30}, {kTop, kTop}), nullptr);
    EXPECT_NE(world.GetTile({0, 0}, {kBottom, kBottom}), nullptr);
    EXPECT_EQ(world.GetTile({-1, 0}, {kBottom, kBottom}), nullptr);

    // The top product plus 29 is 64424509439, far beyond 32 bits, so the expected values are
    // widened before they are multiplied.
    EXPECT_EQ(GlobalCell(kTop, 29), int64_t{kTop} * 30 + 29);
    EXPECT_EQ(GlobalCell(kBottom, 0), int64_t{kBottom} * 30);
    world.SetSeeds(1, 2, 3);
    // Far past where chunk x 30 fits in 32 bits, a cell's biome is that of its cell.
    const int32_t far = 80000000;
    // 80000000 x 30 is 2400000000, above the 2147483647 a signed 32-bit number can hold. The
    // stride of 7 samples x = 0, 7, 14, 21 and 28.
    for (int32_t x = 0; x < 30; x += 7)
        EXPECT_EQ(world.BiomeAt({x, 4}, {far, -far}),
                  world.BiomeAtCell(int64_t{far} * 30 + x, int64_t{-far} * 30 + 4));
    // The limit itself still belongs to the world and holds for negative coordinates too; one past
    // it does not.
    EXPECT_TRUE(IsWorldChunk({kMaxChunkCoordinate, -kMaxChunkCoordinate}));
    EXPECT_FALSE(IsWorldChunk({kMaxChunkCoordinate + 1, 0}));
}

TEST_F(WorldModelTest, LevelsChooseTheirTable) {
    PutGrassChunk({500, 500});
    // Laying the grass chunk also filled the levels above and below. With the lower table emptied,
    // a lookup that used the wrong table for that level would find a chunk where none is expected.
    world.undergroundChunks.clear();
    for (int level : {Level::Ground, Level::Upstairs, Level::Underground, 7}) {
        world.level = level;
        const bool present = level != Level::Underground;
        EXPECT_EQ(world.GetTile({3, 3}) != nullptr, present) << level;
        EXPECT_EQ(world.CurrentChunk() != nullptr, present) << level;
    }
    world.level = Level::Upstairs;
    EXPECT_EQ(world.GetTile({3, 3})->id, TileId::Air);
    // A level number with no table of its own falls back to the ground.
    world.level = 7;
    EXPECT_EQ(world.CurrentChunk(), world.groundChunks.at({500, 500}));
}

// The result tells where the chunk came from: false when it had to be generated, true when it was
// already in memory or could be read from its file.
TEST_F(WorldModelTest, EnsureChunkGeneratesReadsOrKeeps) {
    world.SetSeeds(11, 12, 13);
    EXPECT_FALSE(world.EnsureChunk({500, 500})); // no file: generated
    ASSERT_TRUE(world.groundChunks.count({500, 500}));
    EXPECT_EQ(world.upstairsChunks.at({500, 500})->At({29, 29}).id, TileId::Air);
    // Below lies the cave the seed makes: open floor exactly where it is open.
    const Underground::OpenGrid open = Underground::OpenCells(world.CaveSeed(), {500, 500});
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            EXPECT_EQ(world.undergroundChunks.at({500, 500})->At({x, y}).id == TileId::CaveFloor,
                      open[x][y])
                << x << "," << y;

    // Present: nothing changes, even when its file is gone.
    const auto chunk = world.groundChunks.at({500, 500});
    // A mark to recognise this chunk by: finding 4321 again after the unload shows that the chunk
    // was read back and not generated afresh.
    chunk->At({1, 1}).growthTicks = 4321;
    EXPECT_TRUE(world.EnsureChunk({500, 500}));
    EXPECT_EQ(world.groundChunks.at({500, 500}), chunk);

    // From its file once it has been unloaded.
    world.UnloadChunks({{500, 500}});
    EXPECT_FALSE(world.groundChunks.count({500, 500}));
    EXPECT_FALSE(world.upstairsChunks.count({500, 500}));
    EXPECT_TRUE(world.EnsureChunk({500, 500}));
    EXPECT_EQ(world.groundChunks.at({500, 500})->At({1, 1}).growthTicks, 4321);
}

TEST_F(WorldModelTest, StartLoadsTheBlockAndMapsBiomesAround) {
    world.Start(3, 4, 5);
    EXPECT_EQ(Keys(world.groundChunks), BlockAround({500, 500}));
    EXPECT_EQ(Keys(world.upstairsChunks), BlockAround({500, 500}));
    EXPECT_EQ(Keys(world.undergroundChunks), BlockAround({500, 500}));
    // The map holds one biome per chunk, taken at the chunk's cell {0, 0}, with the start chunk at
    // index 15: [15][15] is chunk {500, 500} and [29][3] is chunk {514, 488}.
    for (auto [i, j] : {std::pair{0, 0}, {15, 15}, {29, 3}, {7, 29}})
        EXPECT_EQ(world.overworldMap[i][j], world.BiomeAt({0, 0}, {485 + i, 485 + j}));
}

// One step over an edge: the player's position just outside the chunk, the chunk entered, and the
// position the player should have inside it.
struct StepCase {
    const char* name;
    LocalPos player;
    ChunkCoord next;
    LocalPos landed;
};

class WorldStepTest : public WorldTest, public ::testing::WithParamInterface<StepCase> {};

// Crossing an edge loads the new column or row, writes the one left behind on
// worker threads and drops it from every level.
TEST_P(WorldStepTest, SteppingOverAnEdgeShiftsTheBlock) {
    const StepCase& c = GetParam();
    world.Start(3, 4, 5);
    LocalPos player = c.player;
    // Takes the position by reference and rewrites it for the new chunk: 30 becomes 0 and -1
    // becomes 29, while the other axis stays as it was.
    world.StepIntoNextChunk(player);
    EXPECT_EQ(world.currentChunk, c.next);
    EXPECT_EQ(player, c.landed);
    EXPECT_EQ(Keys(world.groundChunks), BlockAround(c.next));
    EXPECT_EQ(Keys(world.upstairsChunks), BlockAround(c.next));
    EXPECT_EQ(Keys(world.undergroundChunks), BlockAround(c.next));
    for (const ChunkCoord& old : BlockAround({500, 500})) {
        // Chunks in both blocks are still loaded and need no file yet. Three of the nine are left
        // behind, and their files must exist as soon as the step returns, although workers write
        // them.
        if (BlockAround(c.next).count(old)) continue;
        EXPECT_TRUE(fs::exists(ChunkFilePath("test", old))) << old.first << "," << old.second;
    }
    EXPECT_EQ(world.overworldMap[15][15], world.BiomeAt({0, 0}, c.next));
}

INSTANTIATE_TEST_SUITE_P(Directions, WorldStepTest,
                         ::testing::Values(StepCase{"Down", {30, 12}, {501, 500}, {0, 12}},
                                           StepCase{"Up", {-1, 12}, {499, 500}, {29, 12}},
                                           StepCase{"Right", {7, 30}, {500, 501}, {7, 0}},
                                           StepCase{"Left", {7, -1}, {500, 499}, {7, 29}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldModelTest, AtticIsAirAgainAfterTheChunkLeftMemory) {
    world.Start(3, 4, 5);
    // Changes upstairs are not kept once the chunk leaves memory. The level is air again on
    // return, so this stone must be gone.
    world.upstairsChunks.at({501, 500})->At({14, 15}).Become(game.tileRegistry.tiles["TILE_STONE"]);
    LocalPos player{-1, 3};
    world.StepIntoNextChunk(player); // to 499: 501 leaves
    player = {30, 3};
    world.StepIntoNextChunk(player); // back to 500: 501 returns from its file
    EXPECT_EQ(world.upstairsChunks.at({501, 500})->At({14, 15}).id, TileId::Air);
}

// Walking away and back: the chunk comes back from its file with what was changed,
// and the chunks built meanwhile (reusing dropped ones) carry nothing over.
TEST_F(WorldModelTest, ChangesSurviveLeavingAndComingBack) {
    world.Start(3, 4, 5);
    Tile& chest = world.groundChunks.at({500, 500})->At({4, 5});
    chest.Become(game.tileRegistry.tiles["TILE_STONE"]);
    // The container comes from the chunk that holds the tile, which keeps its own list of them;
    // the count further down relies on that.
    chest.items = world.groundChunks.at({500, 500})->NewContainer();
    chest.items->Put(game.itemRegistry.Make("MEAT"), 3);
    world.groundChunks.at({500, 500})->shadowed.insert({1, 1});
    world.upstairsChunks.at({500, 500})->At({2, 2}).itemName = "KNIFE";

    LocalPos player{30, 3};
    for (int i = 0; i < 3; ++i) {
        // Each step lands the player at 0, so the position is put back over the edge before the
        // next one. Chunk 500 is still in the block around 501 and leaves it on the second step.
        player.first = 30;
        world.StepIntoNextChunk(player); // to 503: 500 and its levels are dropped
    }
    for (const auto& table : {world.groundChunks, world.upstairsChunks, world.undergroundChunks})
        for (const auto& [coord, chunk] : table) {
            EXPECT_TRUE(chunk->shadowed.empty());
            int containers = 0;
            for (const auto& row : chunk->tiles)
                for (const Tile& t : row) {
                    containers += t.items != nullptr;
                    EXPECT_NE(t.itemName, "KNIFE");
                }
            // A container left over in a reused chunk would belong to no tile and make the list
            // longer than the count.
            EXPECT_EQ(containers, static_cast<int>(chunk->containers.size()));
        }
    for (int i = 0; i < 3; ++i) {
        player.first = -1;
        world.StepIntoNextChunk(player);
    }
    ASSERT_EQ(world.currentChunk, (ChunkCoord{500, 500}));
    const Tile& back = world.groundChunks.at({500, 500})->At({4, 5});
    EXPECT_EQ(back.id, TileId::Stone);
    ASSERT_NE(back.items, nullptr);
    EXPECT_EQ(back.items->items.at(0).amount, 3);
    // "NULL" is the item name of a cell that holds no item.
    EXPECT_EQ(world.upstairsChunks.at({500, 500})->At({2, 2}).itemName, "NULL");
}

TEST_F(WorldModelTest, UnloadingTheWorldWritesGroundChunksAndKeepsOtherLevels) {
    world.Start(3, 4, 5);
    world.weather = 2;
    // Files are expected under "test", the name held before the call. The name is reset along with
    // the weather, so it has to be set again before the world can be started on the same save.
    world.UnloadAll();
    for (const ChunkCoord& c : BlockAround({500, 500}))
        EXPECT_TRUE(fs::exists(ChunkFilePath("test", c)));
    EXPECT_TRUE(world.groundChunks.empty());
    EXPECT_EQ(world.upstairsChunks.size(), 9u);
    EXPECT_EQ(world.undergroundChunks.size(), 9u);
    EXPECT_EQ(world.weather, 0);
    EXPECT_EQ(world.saveName, "");
}

// Many chunks in one batch: each worker writes its own file completely.
TEST_F(WorldModelTest, UnloadBatchWritesEveryChunkOnWorkers) {
    std::vector<ChunkCoord> batch;
    for (int i = 0; i < 12; ++i) {
        batch.push_back({300 + i, 700});
        // Each chunk gets its own value in its own cell, so a file with another chunk's contents,
        // or one cut short, would show.
        PutGrassChunk(batch.back())->At({i, i}).growthTicks = 1000 + i;
    }
    world.UnloadChunks(batch);
    EXPECT_TRUE(world.groundChunks.empty());
    for (int i = 0; i < 12; ++i) {
        const ChunkFileContents file = ReadChunkFile(ChunkFilePath("test", batch[i]));
        ASSERT_TRUE(file.opened);
        EXPECT_EQ(file.damage, "");
        // Records run through y first, then x, so cell {x, y} is record x * 30 + y: for i = 2 that
        // is record 62, with 1002 ticks.
        EXPECT_EQ(file.records[i * 30 + i].growthTicks, 1000 + i);
    }
    for (const auto& entry : fs::directory_iterator("dat/saves/test/map"))
        EXPECT_EQ(entry.path().extension(), ".chunk") << entry.path(); // no temporaries left
}

TEST_F(WorldModelTest, MarkCellsRemembersAndDrawsTheCode) {
    world.MarkCells({{1, 2}, {3, 4}}, Effect::AimLine);
    world.MarkCells({{5, 6}}, Effect::LightningBolt);
    EXPECT_EQ(world.markedCells, (std::vector<LocalPos>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(world.effectGrid[3][4], Effect::AimLine);
    EXPECT_EQ(world.effectGrid[5][6], Effect::LightningBolt);
    // The grid is indexed x first: marking {3, 4} must leave [4][3] untouched.
    EXPECT_EQ(world.effectGrid[4][3], 0);
}

// Two coordinates from 100 to 999 are joined as six digits, which can be split in one way only. If
// either lies outside, an underscore parts them: without it {12, 3} and {1, 23} would both be
// "123" and share a file.
TEST(ChunkFileNameTest, NamesAreUniqueAndKeepTheClassicFormInside100To999) {
    const std::pair<ChunkCoord, const char*> cases[] = {
        {{500, 500}, "500500"}, {{100, 999}, "100999"}, {{12, 3}, "12_3"},
        {{1, 23}, "1_23"},      {{-1, 500}, "-1_500"},  {{1000, 500}, "1000_500"},
        {{99, 100}, "99_100"},  {{500, -7}, "500_-7"},
    };
    for (const auto& [coord, stem] : cases) EXPECT_EQ(ChunkFileStem(coord), stem);
    EXPECT_EQ(ChunkFilePath("slot", {500, 501}), "dat/saves/slot/map/500501.chunk");
    EXPECT_EQ(ChunkCreatureFilePath("slot", {5, 1}), "dat/saves/slot/entities/5_1.eid");
}

} // namespace
