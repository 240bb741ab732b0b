/*
 * Generates chunks with fixed seeds and fixed draws, then checks what the world put into their
 * cells. Two inputs are kept apart: the seeds and the two minimums decide the biomes, while
 * chunkDraw decides details such as cave entrances and rocks. A test therefore sets the seeds
 * first, then narrows the minimums or replaces chunkDraw, and calls Generate last. BiomeAt gives
 * the biome for a position directly, which lets generated tiles be compared with it.
 */
#include <cstdlib>
#include <random>

#include "world_fixture.h"

namespace {

using TerrainTest = WorldTest;

// A chunk generated on its own (no structure, no table entry).
std::shared_ptr<Chunk> Generate(World& world, ChunkCoord at) {
    auto chunk = std::make_shared<Chunk>(at);
    world.generateChunk(*chunk);
    return chunk;
}

// A timer of -1 marks water that stays; water with another timer does not count here.
bool IsStandingWater(const Tile& t) {
    return t.liquid == LiquidKind::Water && t.liquidTimer == -1;
}

// A seed of -1 asks for a random one, which is the draw plus one: 2147483646 becomes 2147483647,
// the largest 32-bit int, and 0 becomes 1. The 77 is kept as given.
TEST_F(TerrainTest, RandomSeedsAreDrawnForMinusOne) {
    world.draw = ScriptedDraw({2147483646, 0}, 0);
    world.SetSeeds(-1, 77, -1);
    EXPECT_EQ(world.landSeed, 2147483647);
    EXPECT_EQ(world.temperatureSeed, 77);
    EXPECT_EQ(world.moistureSeed, 1);
    EXPECT_EQ(world.landNoise.seed, 2147483647);
    EXPECT_EQ(world.moistureNoise.seed, 1);
}

// The seeds fix the biomes and the swamp water; the random source only the details.
TEST_F(TerrainTest, SameSeedsSameBiomesAndSwampWater) {
    World other;
    other.game = &game;
    world.SetSeeds(101, 202, 303);
    other.SetSeeds(101, 202, 303);
    std::mt19937 a(1), b(2);
    // The engine yields 32 unsigned bits; dropping one leaves 0 to 2147483647, so the cast to int
    // cannot turn negative.
    world.chunkDraw = [&a] { return static_cast<int>(a() >> 1); };
    other.chunkDraw = [&b] { return static_cast<int>(b() >> 1); };
    for (ChunkCoord at : {ChunkCoord{500, 500}, {480, 530}, {-3, 12}}) {
        const auto first = Generate(world, at);
        const auto second = Generate(other, at);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) {
                const Tile& s = first->tiles[x][y];
                const Tile& t = second->tiles[x][y];
                // Entrances depend on chunkDraw, so one may stand in a single world of the two;
                // such a cell is left out of the comparison.
                if (s.id == TileId::CaveEntrance || t.id == TileId::CaveEntrance) continue;
                ASSERT_EQ(s.biome, t.biome) << x << "," << y;
                EXPECT_EQ(s.biome, world.BiomeAt({x, y}, at));
                if (s.biome == Biome::Swamp) {
                    EXPECT_EQ(IsStandingWater(s), IsStandingWater(t));
                }
            }
    }
}

TEST_F(TerrainTest, ThresholdsDecideTheBiomeClasses) {
    world.SetSeeds(5, 6, 7);
    struct Case {
        float temperatureMinimum, moistureMinimum;
        std::set<int> allowed;
    };
    // Temperature minimum 0.0 gives the pair desert and swamp, 1.1 the pair of grasslands. Within
    // a pair, moisture minimum 1.1 forces the dry biome and -0.1 the wet one, while 0.5 allows
    // both.
    const Case cases[] = {
        {0.0f, 0.5f, {Biome::Desert, Biome::Swamp}},
        {1.1f, 0.5f, {Biome::Grassland, Biome::DryGrassland}},
        {0.0f, 1.1f, {Biome::Desert}},
        {1.1f, -0.1f, {Biome::Grassland}},
    };
    for (const Case& c : cases) {
        world.temperatureMinimum = c.temperatureMinimum;
        world.moistureMinimum = c.moistureMinimum;
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(c.allowed.count(world.BiomeAt({i % 30, i}, {490 + i, 510 - i})));
    }
}

// With every draw at 25 each desert cell would become a cave entrance.
TEST_F(TerrainTest, DesertHasOneCaveEntranceAtMost) {
    world.SetSeeds(5, 6, 7);
    world.temperatureMinimum = 0.0f;
    world.moistureMinimum = 1.1f;
    world.chunkDraw = [] { return 25; };
    const auto chunk = Generate(world, {500, 500});
    int caves = 0;
    for (const auto& row : chunk->tiles)
        for (const Tile& t : row)
            if (t.id == TileId::CaveEntrance) {
                ++caves;
                EXPECT_EQ(t.growthTime, 1);
                EXPECT_FALSE(t.hasItem);
            }
    EXPECT_EQ(caves, 1);
    // Cell 0,0 takes the one entrance. Its neighbour gets the same draw of 25 but becomes a
    // cactus, so it is the limit that stops a second entrance.
    EXPECT_EQ(chunk->At({0, 0}).id, TileId::CaveEntrance);
    EXPECT_EQ(chunk->At({0, 1}).id, TileId::Cactus);
}

// A draw of 123 puts a rock wherever one may lie.
TEST_F(TerrainTest, RocksNeverLieOnWater) {
    world.SetSeeds(8, 9, 10);
    world.temperatureMinimum = 0.0f;
    world.moistureMinimum = -0.1f; // all swamp
    world.chunkDraw = [] { return 123; };
    int water = 0, rocks = 0;
    for (ChunkCoord at : {ChunkCoord{500, 500}, {501, 500}, {502, 503}}) {
        const auto chunk = Generate(world, at);
        for (const auto& row : chunk->tiles)
            for (const Tile& t : row) {
                if (t.liquid == LiquidKind::Water) {
                    ++water;
                    EXPECT_NE(t.itemName, "ROCK");
                } else {
                    ++rocks;
                    EXPECT_EQ(t.itemName, "ROCK");
                }
            }
    }
    // Without both counts above zero, one branch of the loop could have gone unchecked.
    EXPECT_GT(water, 0);
    EXPECT_GT(rocks, 0);
}

// Every cell is placed, knows its position and biome, and got a growth time.
TEST_F(TerrainTest, GeneratedCellsAreComplete) {
    world.SetSeeds(21, 22, 23);
    GameGenerator().Seed(4);
    std::set<int> ids;
    for (ChunkCoord at : {ChunkCoord{500, 500}, {520, 470}, {460, 515}, {100, 900}}) {
        const auto chunk = Generate(world, at);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) {
                const Tile& t = chunk->tiles[x][y];
                EXPECT_EQ(t.localPos, (LocalPos{x, y}));
                EXPECT_NE(t.id, -1);
                ids.insert(t.id);
                if (t.id == TileId::CaveEntrance) continue;
                // Biome numbers 1 and 2 must not come out of this generation.
                EXPECT_TRUE(t.biome == 0 || (t.biome >= 3 && t.biome <= 5));
                EXPECT_GE(t.growthTime, 1);
                EXPECT_LE(t.growthTime, 10000);
                if (t.id == TileId::Tree) {
                    EXPECT_TRUE(t.double_size);
                }
                if (t.id == TileId::Mud) {
                    EXPECT_EQ(t.liquid, LiquidKind::Mud);
                    EXPECT_EQ(t.liquidTimer, -1);
                }
            }
    }
    EXPECT_GE(ids.size(), 3u); // more than one kind of ground
}

} // namespace
