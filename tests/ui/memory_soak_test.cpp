// Memory over a long walk: the game's frames run the way the engine runs them (the
// app's Update and its whole UI, no test hooks between frames) while the player
// crosses chunk edges with the direction keys, and the resident memory after 500
// crossings must stay within 10 MB of that after 50.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

// This process's resident memory in KiB ("VmRSS" of /proc/self/status), or -1.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// What a player carries after a while: enough entries that the inventory list draws a
// row of widgets every frame, light enough to walk with.
const char* const kCarried[] = {"TOMATO",           "MEAT",         "COOKED_MEAT",
                                "ROASTED_MUSHROOM", "CANNED_BEANS", "EMPTY_CAN",
                                "BANDAGE",          "OLD_CLOTH",    "HERBAL_POULTICE"};

struct MemorySoak : ::testing::Test {
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    Engine& engine = Engine::Instance();

    void SetUp() override {
        GameGenerator().Seed(7);
        engine.keyStateSource = KeyState;
        engine.keyPresses = KeyPresses{};
        engine.keyLatched = false;
        HoldKeys({});
        game.settings.keyRepeat = false;
        game.player.immortalityMode = ImmortalityMode::God;
        for (const char* id : kCarried) game.inventory.AddItemById(id, 1, game.itemRegistry);
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        HoldKeys({});
    }

    // Frames of about 60 a second: the key held for one, released for the rest.
    void PressAndRun(int key, int frames) {
        HoldKeys({key});
        driver.EngineFrame(app, 16.0);
        HoldKeys({});
        for (int i = 1; i < frames; ++i) driver.EngineFrame(app, 16.0);
    }

    // Puts the player on the chunk's edge towards `right` (as if walked there) with
    // open ground on both sides of the edge, presses the key and reports whether the
    // player crossed into the next chunk.
    bool Cross(bool right, int frames) {
        World& world = game.world;
        const int32_t edge = right ? kChunkSize - 1 : 0;
        const int32_t beyond = right ? kChunkSize : -1;
        game.player.y_pos = edge;
        const Tile grass = game.tileRegistry.Make("TILE_GRASS");
        for (int32_t column : {edge, beyond}) {
            Tile* cell = world.GetTile({game.player.x_pos, column});
            if (!cell) return false;
            if (cell->entity) return false; // a creature in the way: it is struck, not passed
            const LocalPos at = cell->localPos;
            const int16_t biome = cell->biome;
            cell->Become(grass);
            cell->localPos = at;
            cell->biome = biome;
        }
        const ChunkCoord before = world.currentChunk;
        PressAndRun(right ? GLFW_KEY_D : GLFW_KEY_A, frames);
        return world.currentChunk != before;
    }
};

TEST_F(MemorySoak, ResidentMemoryLevelsOffOverFiveHundredChunkCrossings) {
    ASSERT_FALSE(game.inventory.OverEncumbered()) << "the player can walk";
    // Two crossings on, one back: every third crossing reaches land never seen before
    // (three new chunks made), the others read back chunks written on the way.
    const bool pattern[] = {true, true, false};
    // Half a second of frames per crossing, far fewer than a player walking
    // 30 tiles takes: whatever grows per frame still shows.
    constexpr int kFramesPerCrossing = 32;
    long after50 = -1, after500 = -1;
    int crossings = 0, refused = 0, netRight = 0;
    const auto started = std::chrono::steady_clock::now();
    while (crossings < 500) {
        const bool right = pattern[crossings % 3];
        if (Cross(right, kFramesPerCrossing)) {
            netRight += right ? 1 : -1;
            ++crossings;
            if (crossings == 50) after50 = ResidentKiB();
        } else {
            ASSERT_LT(++refused, 50) << "the walk keeps being stopped";
            game.player.x_pos = (game.player.x_pos + 7) % kChunkSize; // try another row
        }
        ASSERT_FALSE(app.play.isDead);
    }
    after500 = ResidentKiB();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_GT(after50, 0);
    EXPECT_LT(after500 - after50, 10 * 1024) << "resident memory after 50 crossings " << after50
                                             << " KiB, after 500 " << after500 << " KiB";
    std::printf("resident memory after 50 crossings %ld KiB, after 500 %ld KiB (%.1f s, %d "
                "refused steps)\n",
                after50, after500, seconds, refused);
    // The walk went where the keys sent it.
    EXPECT_EQ(game.world.currentChunk, ChunkCoord(500, 500 + netRight));
}

// The widget records the tests click by are one frame's widgets, however many frames
// the game has drawn: the running game never empties them itself.
TEST_F(MemorySoak, WidgetRecordsHoldOnlyTheLatestFrame) {
    driver.EngineFrame(app, 16.0);
    const size_t oneFrame = ui::Recorded().size();
    ASSERT_GE(oneFrame, std::size(kCarried)) << "the inventory list records its rows";
    for (int i = 0; i < 200; ++i) driver.EngineFrame(app, 16.0);
    EXPECT_EQ(ui::Recorded().size(), oneFrame);
}

} // namespace
