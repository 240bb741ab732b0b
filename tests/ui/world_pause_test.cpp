// Pausing the world during play: the pause key stops the clock and the creatures, the
// wait key runs exactly one tick, every action that takes time runs one tick too (and
// looking, windows and refused steps none), the settings window holds the world while
// it is open, and a game played turn by turn starts paused.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <functional>

#include "entities/entity.h"
#include "inventory/inventory.h"
#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"

namespace {

struct WorldPauseKeys : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Engine& engine = Engine::Instance();

    void SetUp() override {
        ReadHeldKeys();
        app.game.world.timeOfDay = 1000;
    }
    void TearDown() override { StopReadingHeldKeys(); }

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
    ASSERT_TRUE(app.play.worldPause.paused);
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

    // The player still acts while paused, and a step lets one tick pass.
    const int column = app.game.player.y_pos;
    Tap(GLFW_KEY_D);
    EXPECT_EQ(app.game.player.y_pos, column + 1);
    ++expected;
    EXPECT_EQ(world.timeOfDay, expected);

    // Pressed again, the world goes on; the wait key then does nothing of its own.
    Tap(GLFW_KEY_SPACE);
    EXPECT_FALSE(app.play.worldPause.paused);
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
    // Unpaused, it walks up to the player and strikes (within a minute of game time,
    // whatever the game's draws make it do first).
    Tap(GLFW_KEY_SPACE);
    for (int tick = 0; tick < 120 && app.game.player.health >= health; ++tick) Run(500.0);
    EXPECT_LT(app.game.player.health, health);
}

TEST_F(WorldPauseKeys, TheSettingsWindowHoldsTheWorldWhileItIsOpen) {
    World& world = app.game.world;
    Tap(GLFW_KEY_ESCAPE);
    ASSERT_TRUE(app.uiState.settingsShown);
    const int time = world.timeOfDay;
    Run(3000.0);
    EXPECT_EQ(world.timeOfDay, time);
    EXPECT_FALSE(app.play.worldPause.paused) << "no pause note for the settings window";
    // The wait key is for a paused world only.
    Tap(GLFW_KEY_PERIOD);
    EXPECT_EQ(world.timeOfDay, time);
    Tap(GLFW_KEY_ESCAPE);
    Run(1000.0);
    EXPECT_GT(world.timeOfDay, time);
}

// While paused, each action that takes time is one tick, the others none.
TEST_F(WorldPauseKeys, EveryActionThatTakesTimeLetsOneTickPass) {
    Game& game = app.game;
    World& world = game.world;
    play.TileAt(16, 14).Become(game.tileRegistry.Make("TILE_WOOD_WALL"));
    play.TileAt(16, 14).localPos = {16, 14};
    ASSERT_FALSE(play.TileAt(16, 14).walkable); // left of the cell the first step reaches
    Tap(GLFW_KEY_SPACE);
    ASSERT_TRUE(app.play.worldPause.paused);

    const auto select = [&](const char* id) {
        const auto [found, index] = game.inventory.FindItem(id);
        ASSERT_TRUE(found) << id;
        app.play.SelectInventoryEntry(index);
    };
    const struct Case {
        const char* what;
        std::function<void()> act;
        int ticks;
    } cases[] = {
        {"a step", [&] { Tap(GLFW_KEY_S); }, 1},
        {"a step into a wall", [&] { Tap(GLFW_KEY_A); }, 0},
        {"choosing a tile to interact with", [&] { Tap(GLFW_KEY_E); Tap(GLFW_KEY_D); }, 0},
        {"looking", [&] { Tap(GLFW_KEY_L); Tap(GLFW_KEY_D); Tap(GLFW_KEY_L); }, 0},
        {"opening and closing a window", [&] { Tap(GLFW_KEY_H); Tap(GLFW_KEY_H); }, 0},
        {"eating", [&] {
             game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
             select("CANNED_BEANS");
             app.play.ConsumeSelectedItem();
         }, 1},
        {"drinking", [&] {
             play.TileAt(game.player.x_pos, game.player.y_pos).SetLiquid(LiquidKind::Water, true);
             app.play.DrinkAtSelection();
         }, 1},
        {"crafting", [&] {
             game.inventory.AddItemById("STICK", 3, game.itemRegistry);
             app.play.selectedRecipe = "CLUB";
             app.play.CraftSelectedRecipe();
         }, 1},
        {"crafting without the materials", [&] {
             app.play.selectedRecipe = "SPEAR";
             app.play.CraftSelectedRecipe();
         }, 0},
        {"equipping", [&] {
             select("CLUB");
             app.play.EquipSelectedItem();
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = world.timeOfDay;
        c.act();
        Run(2000.0);
        EXPECT_EQ(world.timeOfDay, before + c.ticks);
        EXPECT_TRUE(app.play.worldPause.paused);
    }
}

// The fight that was free: while paused, each blow on a zombie beside the player is a
// tick in which the zombie strikes back.
TEST_F(WorldPauseKeys, BlowsWhilePausedAreAnsweredTickByTick) {
    Game& game = app.game;
    Faction* undead = game.factions.Add("Zombie");
    auto* zombie = new Entity(1000, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 15,
                              16, undead, [] { return 0; });
    game.world.CurrentChunk()->AddEntity(zombie);
    game.world.ReseatEntities();
    game.inventory.AddItemById("SPEAR", 1, game.itemRegistry);
    game.inventory.Equip(game.inventory.FindItem("SPEAR").second);
    Tap(GLFW_KEY_SPACE);
    const int time = game.world.timeOfDay;
    const float health = game.player.health;
    for (int blow = 0; blow < 4; ++blow) Tap(GLFW_KEY_D);
    EXPECT_LT(zombie->health, 1000.0f) << "the blows landed";
    EXPECT_EQ(game.world.timeOfDay, time + 4) << "one tick a blow";
    EXPECT_LT(game.player.health, health) << "the zombie struck back";
}

// "Start each game paused": a game begins paused, turn by turn; otherwise running.
TEST_F(WorldPauseKeys, AGameStartsPausedWhenPlayedTurnByTurn) {
    for (const bool startPaused : {false, true}) {
        SCOPED_TRACE(startPaused);
        app.game.settings.startPaused = startPaused;
        app.StartGame(1, 2, 3);
        EXPECT_EQ(app.play.worldPause.paused, startPaused);
        EXPECT_EQ(app.play.worldPause.NoteText(), "Paused");
    }
}

} // namespace
