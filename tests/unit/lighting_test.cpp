// Light and shadow over a hand-made grass chunk: point lights from fires, glowing
// tiles and glowing items, walls that are lit but block, the held light and the
// flashlight, when the frame step lights the chunk, sun shadows through the day, and
// the straight lines they are drawn along.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "map/lines.h"
#include "map/world.h"
#include "tembrix/core/engine.h"
#include "world_fixture.h"

namespace {

constexpr ChunkCoord kHome{500, 500};

class LightTest : public WorldTest {
  protected:
    std::shared_ptr<Chunk> chunk;

    void SetUp() override {
        WorldTest::SetUp();
        chunk = PutGrassChunk(kHome);
        world.currentChunk = kHome;
        world.SetSeeds(1, 2, 3);
        world.lookDraw = [] { return 0; }; // no flicker
        AddGlowingItem("GLOWING_MUSHROOM", 2);
        AddGlowingItem("DEAD_TORCH", 0);
    }

    void TearDown() override { Engine::Instance().lerpStack.clear(); }

    void AddGlowingItem(const std::string& id, int radius) {
        AddItem(id, false);
        ItemAttribute glow;
        glow.name = "emmissive";
        glow.amount = radius;
        game.itemRegistry.items[id].attributes["emmissive"] = glow;
    }

    Tile& At(int x, int y) { return chunk->At({x, y}); }

    // Every cell unlit, as after a light pass over a chunk without lights.
    void Darken() { world.ComputeLight(*chunk); }

    std::set<LocalPos> LitCells() {
        std::set<LocalPos> lit;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y)
                if (At(x, y).lit) lit.insert({x, y});
        return lit;
    }
};

TEST_F(LightTest, AFireLightsByStraightLineDistanceAndResetsStaleLight) {
    At(10, 10).liquid = LiquidKind::Fire;
    At(25, 25).light = 0.1f; // left over from an earlier pass
    At(25, 25).lit = true;
    world.ComputeLight(*chunk);
    struct Case {
        int x, y;
        float light;
        bool lit;
    };
    const Case cases[] = {
        {10, 10, 0.0f, true},
        {11, 10, 0.2f, true},
        {10, 9, 0.2f, true},
        {10, 12, 0.4f, true},
        {11, 11, std::sqrt(2.0f) / 5.0f, true},
        {10, 14, 0.8f, true},
        {12, 12, std::sqrt(8.0f) / 5.0f, true},
        {10, 15, 1.0f, false},
        {25, 25, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(At(c.x, c.y).light, c.light, 1e-5f);
        EXPECT_EQ(At(c.x, c.y).lit, c.lit);
    }
}

TEST_F(LightTest, APointLightReachesAsFarAsItsBudgetAndFlickerDimsIt) {
    Darken();
    world.AddPointLight(*chunk, {5, 5}, 1, false);
    EXPECT_EQ(LitCells(), (std::set<LocalPos>{{5, 5}}));
    world.AddPointLight(*chunk, {20, 20}, 0, false);
    world.AddPointLight(*chunk, {20, 20}, -3, false);
    EXPECT_EQ(LitCells().size(), 1u);

    // Radius 2: the four neighbours at one step, no diagonals.
    world.AddPointLight(*chunk, {15, 15}, 2, false);
    EXPECT_EQ(LitCells(),
              (std::set<LocalPos>{{5, 5}, {15, 15}, {14, 15}, {16, 15}, {15, 14}, {15, 16}}));

    // Flicker adds d(6) / 100 at every visit.
    world.lookDraw = [] { return 5; };
    world.AddPointLight(*chunk, {25, 5}, 5, true);
    EXPECT_NEAR(At(25, 5).light, 0.05f, 1e-6f);
    EXPECT_NEAR(At(26, 5).light, 0.25f, 1e-6f);
    // A light whose own cell is already brighter does not spread at all.
    world.AddPointLight(*chunk, {5, 5}, 4, true);
    EXPECT_NEAR(At(5, 5).light, 0.0f, 1e-6f);
    EXPECT_FALSE(At(5, 6).lit);
}

// A flickering light is lit anew every frame: however many frames are drawn, the
// game's own draws stay where they are.
TEST_F(LightTest, AFlickerNeverDrawsFromTheGame) {
    world.draw = StdRandom;
    world.lookDraw = CosmeticRandom;
    GameGenerator().Seed(3);
    const uint64_t before = GameGenerator().State();
    for (int frame = 0; frame < 10; ++frame) world.AddPointLight(*chunk, {15, 15}, 5, true);
    EXPECT_TRUE(At(16, 15).lit);
    EXPECT_EQ(GameGenerator().State(), before);
}

TEST_F(LightTest, WallsAndTallTilesAreLitButLightOnlyGoesAroundThem) {
    struct Case {
        const char* blocker;
        bool behindLit;
    };
    const Case cases[] = {{"none", true}, {"wall", false}, {"tall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        chunk = PutGrassChunk(kHome);
        Darken();
        if (std::string(c.blocker) == "wall") At(10, 11).walkable = false;
        if (std::string(c.blocker) == "tall") At(10, 11).double_size = true;
        world.AddPointLight(*chunk, {10, 10}, 3, false);
        EXPECT_TRUE(At(10, 11).lit);
        EXPECT_NEAR(At(10, 11).light, 1.0f / 3.0f, 1e-6f);
        EXPECT_EQ(At(10, 12).lit, c.behindLit); // two steps, the way round is three
    }
}

TEST_F(LightTest, GlowingTilesAndGlowingItemsAreLightSources) {
    At(5, 5).glow = 3;
    At(20, 20).hasItem = true; // radius 2
    At(20, 20).itemName = "GLOWING_MUSHROOM";
    At(25, 5).hasItem = true; // radius 0: no light
    At(25, 5).itemName = "DEAD_TORCH";
    At(25, 15).hasItem = true; // not an item at all
    At(25, 15).itemName = "NO_SUCH_ITEM";
    world.ComputeLight(*chunk);
    EXPECT_TRUE(At(5, 7).lit);
    EXPECT_FALSE(At(5, 8).lit);
    EXPECT_NEAR(At(20, 21).light, 0.5f, 1e-6f);
    EXPECT_FALSE(At(20, 22).lit);
    EXPECT_FALSE(At(25, 5).lit);
    EXPECT_FALSE(At(25, 15).lit);
    EXPECT_EQ(game.itemRegistry.items.count("NO_SUCH_ITEM"), 0u); // the pass only reads
}

TEST_F(LightTest, TheFlashlightLightsAWedgeInTheFacingDirection) {
    Darken();
    world.AddFlashlight(*chunk, {15, 15}, 2, 10); // left
    struct Case {
        int x, y;
        float light;
    };
    const Case cases[] = {
        {15, 15, 0.0f}, {15, 10, 0.25f}, {13, 12, 0.13f}, {10, 10, 0.5f},
        {15, 5, 1.0f},  {15, 16, 1.0f},  {12, 14, 1.0f},  {8, 7, 1.0f}, // beyond reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(At(c.x, c.y).light, c.light, 1e-5f);
    }
    EXPECT_TRUE(LitCells().empty()); // the beam does not mark cells lit

    Darken();
    world.AddFlashlight(*chunk, {15, 15}, 4, 10); // no such facing
    world.AddFlashlight(*chunk, {15, 15}, 0, 0);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) ASSERT_EQ(At(x, y).light, 1.0f);
}

TEST_F(LightTest, TheFrameLightsTheChunkAtNightAndOffTheGroundWithHeldLightAndFlashlight) {
    Item torch = game.itemRegistry.Make("GLOWING_MUSHROOM");
    torch.equipType = EquipType::Weapon;
    game.inventory.equipment[EquipType::Weapon] = torch;
    game.player.x_pos = 10;
    game.player.y_pos = 10;
    game.player.flashlightOn = true;
    game.player.facing = 1; // down
    At(25, 25).liquid = LiquidKind::Fire;

    struct Case {
        int time, level;
        bool lights;
    };
    const Case cases[] = {{1950, Level::Ground, false},
                          {100, Level::Ground, true},
                          {2850, Level::Ground, true},
                          {1950, Level::Upstairs, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " level " + std::to_string(c.level));
        world.level = c.level;
        world.timeOfDay = c.time;
        std::shared_ptr<Chunk> here = world.CurrentChunk();
        for (auto& row : here->tiles)
            for (Tile& tile : row) tile.light = 0.7f; // stale
        here->At({25, 25}).liquid = LiquidKind::Fire;
        world.clock.lightCalculationTime = -1.0f; // the light pass records its time
        world.Step(0.0);
        if (!c.lights) {
            EXPECT_FLOAT_EQ(here->At({10, 10}).light, 0.7f);
            continue;
        }
        EXPECT_FLOAT_EQ(here->At({25, 25}).light, 0.0f);  // the fire
        EXPECT_FLOAT_EQ(here->At({10, 10}).light, 0.0f);  // held light
        EXPECT_FLOAT_EQ(here->At({10, 11}).light, 0.5f);  // held light, radius 2
        EXPECT_FLOAT_EQ(here->At({15, 10}).light, 0.25f); // flashlight, 5 down
        EXPECT_FLOAT_EQ(here->At({5, 10}).light, 1.0f);   // behind the player
        EXPECT_GE(world.clock.lightCalculationTime, 0.0f);
    }
}

TEST_F(LightTest, SunShadowsSwingThroughTheDayAndShrinkToTheCasterAtNight) {
    struct Case {
        int time;
        LocalPos caster;
        std::set<LocalPos> shadowed;
    };
    const Case cases[] = {
        {901, {10, 10}, {{10, 8}, {10, 9}, {10, 10}}},
        {2850, {10, 10}, {{10, 12}, {10, 11}, {10, 10}}},
        {1876, {10, 10}, {{12, 10}, {11, 10}, {10, 10}}}, // noon: below
        {1117, {10, 10}, {{10, 8}, {10, 9}, {10, 10}}},
        {1118, {10, 10}, {{11, 8}, {10, 9}, {10, 10}}}, // (1, -2)
        {100, {10, 10}, {{10, 10}}},
        {901, {10, 0}, {{10, 0}}}, // the rest falls outside the chunk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        chunk = PutGrassChunk(kHome);
        chunk->shadowed.insert({0, 0}); // from the last tick
        At(c.caster.first, c.caster.second).castsShadow = true;
        world.timeOfDay = c.time;
        world.UpdateChunkTiles(kHome, game.player);
        EXPECT_EQ(chunk->shadowed, c.shadowed);
    }
}

TEST_F(LightTest, TheTickResetsLightThatNoLightPassReached) {
    At(1, 1).light = 0.2f;
    At(1, 1).lit = true; // lit during this tick: keeps its value once
    At(2, 2).light = 0.2f;
    world.UpdateChunkTiles(kHome, game.player);
    EXPECT_FLOAT_EQ(At(1, 1).light, 0.2f);
    EXPECT_FALSE(At(1, 1).lit);
    EXPECT_FLOAT_EQ(At(2, 2).light, 1.0f);
    world.UpdateChunkTiles(kHome, game.player);
    EXPECT_FLOAT_EQ(At(1, 1).light, 1.0f);
}

TEST(StraightLine, WalksBresenhamCellsUpToTheStepLimit) {
    struct Case {
        LocalPos from, to;
        int limit;
        std::vector<LocalPos> cells;
    };
    const Case cases[] = {
        {{0, 0}, {3, 3}, 10, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {5, 2}, 10, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{10, 8}, {10, 10}, 3, {{10, 8}, {10, 9}, {10, 10}}},
        {{4, 4}, {1, 3}, 10, {{4, 4}, {3, 4}, {2, 3}, {1, 3}}},
        {{7, 7}, {7, 7}, 5, {{7, 7}}},
        {{0, 0}, {0, 9}, 2, {{0, 0}, {0, 1}, {0, 2}}},
        {{0, 0}, {3, 3}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.first) + "," + std::to_string(c.to.second));
        EXPECT_EQ(StraightLine(c.from, c.to, c.limit), c.cells);
    }
    const auto bolt = StraightLine({0, 3}, {29, 29}, 20); // a long bolt stops at 21 cells
    ASSERT_EQ(bolt.size(), 21u);
    EXPECT_EQ(bolt.back(), (LocalPos{20, 21}));
}

} // namespace
