// Sleeping and waiting during play: each goal passes the time it should with the
// body's needs falling and health returning faster asleep (more in a bed); danger and
// harm wake the player with the reason; a rest is refused while it cannot be had; and
// the rest key and window run eight hours of sleep in a few seconds of real time.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "entities/entity.h"
#include "held_keys.h"
#include "player/player.h"
#include "player/rest.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

struct Resting : ::testing::Test {
    PlayingGame play{5}; // five cells to each side: room out of view
    Quarrow& app = *play.app;
    Game& game = app.game;
    Rest rest;

    void SetUp() override {
        ReadHeldKeys();
        app.play.UpdateVisibleArea();
        app.play.dangerWatch.Look(game);
    }
    void TearDown() override { StopReadingHeldKeys(); }

    // No creatures, nothing seen yet, and a fresh body in the middle of the chunk.
    void Clean() {
        game.world.CurrentChunk()->entities.clear();
        game.world.ReseatEntities();
        app.play.dangerWatch.Reset();
        FreshPlayer();
    }
    // A fresh body in the middle of the chunk.
    void FreshPlayer() {
        game.player.Reset();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
    }
    Entity& Zombie(int x, int y) {
        Faction* undead = game.factions.Add("Zombie");
        auto* zombie = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Wander, true, 7, 8,
                                  x, y, undead, [] { return 0; });
        game.world.CurrentChunk()->AddEntity(zombie);
        game.world.ReseatEntities();
        return *zombie;
    }
    // Runs the rest to its end in batches of `batch` ticks, asking the danger watch
    // after each tick; `atTick` runs once when that many ticks have passed.
    int RunToEnd(int batch = 7, int atTick = -1, const std::function<void()>& happen = nullptr) {
        int ticks = 0;
        const auto look = [&] {
            if (ticks + 1 == atTick && happen) happen();
            ++ticks;
            return app.play.dangerWatch.Look(game);
        };
        for (int guard = 0; rest.Active() && guard < 10000; ++guard) rest.Run(game, batch, look);
        return ticks;
    }
};

TEST_F(Resting, EachGoalPassesItsTimeAndSleepHealsFasterInABed) {
    const struct Case {
        const char* what;
        RestUntil until;
        bool bed;
        int startTime;
        float startHealth;
        int ticks;
        int endTime;
        float endHealth;
        const char* line;
    } cases[] = {
        // By day sleep lasts eight hours: the body's own 12 x 2 health, and sleep's
        // 2 every 60 ticks on the ground, every 30 in a bed (up to full).
        {"sleep by day on the ground", RestUntil::Sleep, false, 1000, 10, 1200, 2200, 74, "You wake up rested."},
        {"sleep by day in a bed", RestUntil::Sleep, true, 1000, 10, 1200, 2200, 100, "You wake up rested."},
        {"sleep at night lasts to dawn", RestUntil::Sleep, false, 3000, 100, 1501, 900, 100, "You wake up rested."},
        {"wait until dusk heals only as the body does", RestUntil::Dusk, false, 1650, 10, 1200, 2850, 34,
         "You stop waiting: dusk falls."},
        {"wait until dawn", RestUntil::Dawn, false, 2000, 100, 2501, 900, 100, "You stop waiting: dawn breaks."},
        {"wait an hour over midnight", RestUntil::Hour, false, 3550, 100, 150, 99, 100,
         "You stop waiting: an hour has passed."},
        {"wait until healed", RestUntil::Healed, false, 1000, 90, 500, 1500, 100,
         "You stop waiting: your wounds have healed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& player = game.player;
        FreshPlayer();
        player.health = c.startHealth;
        play.TileAt(15, 15).Become(game.tileRegistry.Make(c.bed ? "TILE_BED" : "TILE_GRASS"));
        game.world.timeOfDay = c.startTime;
        app.play.dangerWatch.Look(game); // the health the rest begins with is not a blow
        ASSERT_EQ(rest.Begin(game, c.until, false), "");
        EXPECT_EQ(rest.Kind(), c.until != RestUntil::Sleep ? RestKind::Waiting
                               : c.bed                     ? RestKind::SleepingInBed
                                                           : RestKind::SleepingOnGround);
        EXPECT_EQ(RunToEnd(), c.ticks);
        EXPECT_FALSE(rest.Active());
        EXPECT_EQ(player.resting, RestKind::Awake);
        EXPECT_EQ(game.world.timeOfDay, c.endTime);
        EXPECT_FLOAT_EQ(player.health, c.endHealth);
        // Thirst falls a point every 50 ticks (faster when warm), hunger every 100,
        // asleep as awake.
        EXPECT_LE(player.thirst, 100.0f - static_cast<float>(c.ticks / 50));
        EXPECT_FLOAT_EQ(player.hunger, 100.0f - static_cast<float>(c.ticks / 100));
        EXPECT_EQ(rest.Outcome(), c.line);
        EXPECT_EQ(game.actionLog.Last(), c.line);
    }
}

// The effect grid's bolts fade between two ticks of play (in real time, which a rest
// does not wait for): the bolts of a night of rest would otherwise all show at once
// when it ends, over the map and what stands on it.
TEST_F(Resting, TheBoltsOfTheTicksRestedHaveFadedWhenTheRestEnds) {
    Clean();
    game.world.timeOfDay = 3000;
    // A clear night that stays clear: no bolt but the one marked here.
    game.world.weather = Weather::Clear;
    game.world.weatherCountdown = 1 << 30;
    const std::vector<LocalPos> bolt = {{3, 3}, {4, 3}, {5, 4}};
    game.world.MarkCells(bolt, Effect::LightningBolt);
    ASSERT_EQ(game.world.effectGrid[4][3], Effect::LightningBolt);
    ASSERT_EQ(rest.Begin(game, RestUntil::Hour, false), "");
    RunToEnd();
    for (const LocalPos& cell : bolt)
        EXPECT_LT(game.world.effectGrid[cell.first][cell.second], Effect::LightningBolt);
    EXPECT_TRUE(game.world.markedCells.empty());
}

TEST_F(Resting, DangerAndHarmWakeThePlayerWithTheReason) {
    const struct Case {
        const char* what;
        RestUntil until;
        std::function<void()> happen; // at the 100th tick
        int wokenAt;
        const char* line;
    } cases[] = {
        {"a zombie comes into view", RestUntil::Sleep, [&] { Zombie(15, 18); }, 100,
         "You wake up. Zombie comes into view."},
        {"a zombie out of view does not", RestUntil::Hour, [&] { Zombie(15, 27); }, 150,
         "You stop waiting: an hour has passed."},
        {"a blow", RestUntil::Dawn, [&] { game.player.health -= 8.0f; }, 100, "You stop waiting. You are hurt."},
        // Thirst falls to 39 at once and takes a point of health 25 ticks later.
        {"thirst", RestUntil::Sleep, [&] { game.player.thirst = 40.0f, game.player.thirstTicks = 49; }, 126,
         "You wake up. You are thirsty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        app.play.dangerWatch.Look(game);
        game.world.timeOfDay = 1000;
        ASSERT_EQ(rest.Begin(game, c.until, false), "");
        EXPECT_EQ(RunToEnd(1, 100, c.happen), c.wokenAt);
        EXPECT_FALSE(rest.Active());
        EXPECT_EQ(game.player.resting, RestKind::Awake);
        EXPECT_EQ(rest.Outcome(), c.line);
        EXPECT_EQ(game.actionLog.Last(), c.line);
    }
}

TEST_F(Resting, ARestIsRefusedWhileItCannotBeHad) {
    const struct Case {
        const char* what;
        RestUntil until;
        std::function<void()> set;
        const char* refusal;
    } cases[] = {
        {"danger in view", RestUntil::Sleep, [&] { Zombie(15, 18); }, "You cannot rest with danger in view."},
        {"bleeding", RestUntil::Hour, [&] { game.player.bleeding = 1; }, "You cannot rest now. You are bleeding."},
        {"thirsty", RestUntil::Sleep, [&] { game.player.thirst = 39.0f; }, "You cannot rest now. You are thirsty."},
        {"hungry", RestUntil::Dawn, [&] { game.player.hunger = 30.0f; }, "You cannot rest now. You are hungry."},
        {"healed already", RestUntil::Healed, [] {}, "You are already at full health."},
        {"too hungry to heal awake", RestUntil::Healed,
         [&] { game.player.health = 50.0f, game.player.hunger = 60.0f; }, "You cannot heal now. You are hungry."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        c.set();
        app.play.dangerWatch.Look(game);
        const int time = game.world.timeOfDay;
        EXPECT_EQ(rest.Begin(game, c.until, app.play.dangerWatch.SeesDanger()), c.refusal);
        EXPECT_FALSE(rest.Active());
        EXPECT_EQ(game.player.resting, RestKind::Awake);
        EXPECT_EQ(game.world.timeOfDay, time);
    }
}

// The rest key opens the window with its choices; "Sleep" begins, the note shows
// what the player does with "Stop", and the rest key gets the player up again.
TEST_F(Resting, TheRestKeyAndWindowBeginAndEndARest) {
    UiDriver ui;
    const auto draw = [&] {
        Engine::Instance().deltaMs = 16.0;
        app.Update();
        app.ImguiRender();
    };
    const auto frame = [&] { ui.Frame(draw); };
    game.world.timeOfDay = 1000;
    HoldKeys({GLFW_KEY_R});
    frame();
    HoldKeys({});
    frame();
    frame(); // a new window takes its size in its first frame
    ASSERT_TRUE(app.play.restWindow.open);
    for (const char* label : {"Sleep", "Until dawn", "Until dusk", "Until healed", "One hour", "Cancel"})
        EXPECT_TRUE(ui.Has(label, "Rest")) << label;
    ASSERT_TRUE(ui.Click("Until dawn", draw, "Rest"));
    ASSERT_TRUE(app.play.restWindow.Resting()) << game.actionLog.Last();
    EXPECT_FALSE(app.play.restWindow.open);

    // The note, drawn while the world is held, names the rest and the time.
    ui.Frame([&] { app.play.DrawGameScreen(); });
    EXPECT_TRUE(ui.Has("Stop", "Rest"));
    EXPECT_TRUE(ui.Has(app.play.restWindow.rest.Note(game), "Rest"));
    EXPECT_EQ(app.play.restWindow.rest.Note(game).rfind("Waiting until dawn... Day 1, ", 0), 0u);

    HoldKeys({GLFW_KEY_R});
    app.Update();
    HoldKeys({});
    EXPECT_FALSE(app.play.restWindow.Resting());
    EXPECT_EQ(game.actionLog.Last(), "You get up.");
}

// Eight game hours of sleep on a generated world (its calm creatures stay, the
// hostile ones are taken away so nothing wakes the player) within five seconds of
// real time, run by the game's frames as the window runs them.
TEST_F(Resting, EightHoursOfSleepTakeAFewSecondsOfRealTime) {
    World& world = game.world;
    world.groundChunks.clear();
    world.undergroundChunks.clear();
    world.upstairsChunks.clear();
    GameGenerator().Seed(7);
    world.Start(1234, 5678, 9012);
    for (auto& [coordinate, chunk] : world.groundChunks)
        for (Entity* entity : chunk->entities)
            if (entity->Threatening()) entity->health = 0.0f;
    world.ReseatEntities();
    game.player.x_pos = 15;
    game.player.y_pos = 15;
    world.timeOfDay = 1000;
    app.play.dangerWatch.Look(game);
    ASSERT_TRUE(app.play.restWindow.Choose(game, app.play.dangerWatch, RestUntil::Sleep)) << game.actionLog.Last();

    const auto started = std::chrono::steady_clock::now();
    int frames = 0;
    while (app.play.restWindow.Resting() && frames < 100000) {
        Engine::Instance().deltaMs = 16.0;
        app.Update();
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("Eight game hours of sleep: %.3f s of real time in %d frames\n", seconds, frames);
    EXPECT_EQ(world.timeOfDay, 2200);
    EXPECT_EQ(game.actionLog.Last(), "You wake up rested.");
    EXPECT_LE(seconds, 5.0);
}

} // namespace
