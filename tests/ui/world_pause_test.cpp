// Pausing the world during play: the pause key stops the clock and the creatures, the
// wait key runs exactly one tick, the player still acts, and the settings window holds
// the world while it is open.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "entities/entity.h"
#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"

namespace {

struct WorldPauseKeys : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Engine& engine = Engine::Instance();

    void SetUp() override {
        engine.keyStateSource = KeyState;
        engine.keyLatched = false;
        HeldKeys().clear();
        app.game.world.timeOfDay = 1000;
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        HeldKeys().clear();
    }

    // One frame with `key` down, then one with it released, each `ms` long.
    void Tap(int key, double ms = 16.0) {
        engine.deltaMs = ms;
        HoldKeys({key});
        app.Update();
        HoldKeys({});
        app.Update();
    }
    // Frames with no key down for `ms` of play.
    void Run(double ms, double frameMs = 50.0) {
        HeldKeys().clear();
        engine.deltaMs = frameMs;
        for (double t = 0.0; t < ms; t += frameMs) app.Update();
    }
};

TEST_F(WorldPauseKeys, PauseStopsTheClockAndWaitRunsExactlyOneTick) {
    World& world = app.game.world;
    Run(1000.0);
    const int running = world.timeOfDay;
    EXPECT_GE(running, 1001) << "the world runs before it is paused";

    Tap(GLFW_KEY_SPACE);
    ASSERT_TRUE(app.worldPause.paused);
    const int paused = world.timeOfDay;
    Run(5000.0);
    EXPECT_EQ(world.timeOfDay, paused) << "five seconds pass without a tick";

    // Each press of the wait key is one tick, however long it is held.
    const struct {
        double frameMs;
        int frames;
    } waits[] = {{16.0, 1}, {600.0, 1}, {50.0, 20}};
    int expected = paused;
    for (const auto& w : waits) {
        SCOPED_TRACE(testing::Message() << w.frames << " frames of " << w.frameMs << " ms");
        engine.deltaMs = w.frameMs;
        HeldKeys() = {GLFW_KEY_PERIOD};
        for (int i = 0; i < w.frames; ++i) app.Update();
        HeldKeys().clear();
        app.Update();
        ++expected;
        EXPECT_EQ(world.timeOfDay, expected);
    }

    // The player still acts while paused, and that takes no time.
    const int column = app.game.player.y_pos;
    Tap(GLFW_KEY_D);
    EXPECT_EQ(app.game.player.y_pos, column + 1);
    EXPECT_EQ(world.timeOfDay, expected);

    // Pressed again, the world goes on; the wait key then does nothing of its own.
    Tap(GLFW_KEY_SPACE);
    EXPECT_FALSE(app.worldPause.paused);
    Run(1000.0);
    EXPECT_GE(world.timeOfDay, expected + 1);
}

TEST_F(WorldPauseKeys, CreaturesStandStillWhilePaused) {
    // A hostile zombie next to the player strikes at every tick while the world runs.
    Faction* undead = app.game.factions.Add("Zombie");
    auto* zombie = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 15,
                              17, undead, [] { return 0; });
    app.game.world.CurrentChunk()->AddEntity(zombie);
    app.game.world.ReseatEntities();
    Tap(GLFW_KEY_SPACE);
    const float health = app.game.player.health;
    Run(5000.0);
    EXPECT_EQ(app.game.player.health, health);
    EXPECT_EQ(std::make_pair(zombie->x, zombie->y), std::make_pair(15, 17));
    // Unpaused, it walks up to the player and strikes.
    Tap(GLFW_KEY_SPACE);
    Run(5000.0);
    EXPECT_LT(app.game.player.health, health);
}

TEST_F(WorldPauseKeys, TheSettingsWindowHoldsTheWorldWhileItIsOpen) {
    World& world = app.game.world;
    Tap(GLFW_KEY_ESCAPE);
    ASSERT_TRUE(app.uiState.settingsShown);
    const int time = world.timeOfDay;
    Run(3000.0);
    EXPECT_EQ(world.timeOfDay, time);
    EXPECT_FALSE(app.worldPause.paused) << "no pause note for the settings window";
    // The wait key is for a paused world only.
    Tap(GLFW_KEY_PERIOD);
    EXPECT_EQ(world.timeOfDay, time);
    Tap(GLFW_KEY_ESCAPE);
    Run(1000.0);
    EXPECT_GT(world.timeOfDay, time);
}

} // namespace
