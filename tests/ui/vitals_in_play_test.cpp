// The body of a player in a running game: frames of the application's Update, each
// long enough for one world tick, so the gauges fall, wounds bleed and health comes
// back through the world tick itself and not through a direct call of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"

namespace {

constexpr int32_t kMorning = 1000; // daytime, far from dawn and dusk

struct Body {
    float health;
    float thirst;
    float hunger;
    int32_t bleeding;
    int32_t sickness;
};

// Runs `ticks` frames of 500 ms of a game being played, with nothing held down.
void PlayTicks(Quarrow& app, int ticks) {
    Engine& engine = Engine::Instance();
    engine.keyStateSource = KeyState;
    engine.keyLatched = false;
    HeldKeys().clear();
    engine.deltaMs = 500.0;
    for (int i = 0; i < ticks; ++i) app.Update();
    engine.deltaMs = 0.0;
    engine.keyStateSource = nullptr;
}

TEST(VitalsInPlay, TicksOfThePlayedGameWearTheBodyDownBleedAndHeal) {
    const struct Case {
        const char* what;
        Body start;
        int ticks;
        Body end;
        int bleedingLines; // "You are bleeding." lines in the action log
    } cases[] = {
        {"thirst falls a point every 50 ticks, hunger every 100",
         {100, 100, 100, 0, 0},
         100,
         {100, 98, 99, 0, 0},
         0},
        {"below 40, thirst costs a point of health every 25 ticks",
         {80, 30, 100, 0, 0},
         50,
         {78, 29, 100, 0, 0},
         0},
        {"below 40, hunger costs a point every 50 ticks and one with each hunger point",
         {80, 100, 30, 0, 0},
         100,
         {77, 98, 29, 0, 0},
         0},
        {"severe bleeding costs a point every 2 ticks and stops regeneration",
         {90, 100, 100, 3, 0},
         20,
         {80, 100, 100, 3, 0},
         10},
        {"minor bleeding costs a point every 40 ticks",
         {90, 100, 100, 1, 0},
         80,
         {88, 99, 100, 1, 0},
         2},
        {"a fed, unhurt body regenerates 2 points every 100 ticks",
         {50, 100, 100, 0, 0},
         200,
         {54, 96, 98, 0, 0},
         0},
        {"moderate sickness slows regeneration to every 150 ticks",
         {50, 100, 100, 0, 2},
         100,
         {50, 98, 99, 0, 2},
         0},
        {"moderate sickness: the first 2 points come after 150 ticks",
         {50, 100, 100, 0, 2},
         150,
         {52, 97, 99, 0, 2},
         0},
        {"a hungry body does not regenerate", {50, 100, 69, 0, 0}, 100, {50, 98, 68, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingGame play;
        Quarrow& app = *play.app;
        World& world = app.game.world;
        // A clear morning that stays clear, no autosave, fixed draws.
        world.timeOfDay = kMorning;
        world.weatherCountdown = 1000000;
        world.draw = [] { return 0; };
        app.game.settings.autosaveMinutes = 0;
        Player& player = app.game.player;
        player.health = c.start.health;
        player.thirst = c.start.thirst;
        player.hunger = c.start.hunger;
        player.bleeding = c.start.bleeding;
        player.sickness = c.start.sickness;

        PlayTicks(app, c.ticks);

        EXPECT_FLOAT_EQ(player.health, c.end.health);
        EXPECT_FLOAT_EQ(player.thirst, c.end.thirst);
        EXPECT_FLOAT_EQ(player.hunger, c.end.hunger);
        EXPECT_EQ(player.bleeding, c.end.bleeding);
        EXPECT_EQ(player.sickness, c.end.sickness);
        const auto& lines = app.game.actionLog.lines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "You are bleeding."), c.bleedingLines);
        // A bleeding player marks the ground they stand on.
        EXPECT_EQ(play.TileAt(15, 15).liquid == LiquidKind::Blood, c.bleedingLines > 0);
        EXPECT_EQ(world.timeOfDay, kMorning + c.ticks); // every frame was one tick
    }
}

// The world waits while the console is open: no tick wears the body down.
TEST(VitalsInPlay, TheBodyWaitsWhileTheConsoleIsOpen) {
    PlayingGame play;
    Quarrow& app = *play.app;
    app.game.world.weatherCountdown = 1000000;
    app.game.settings.autosaveMinutes = 0;
    app.game.player.bleeding = 3;
    app.uiState.consoleShown = true;
    PlayTicks(app, 40);
    EXPECT_FLOAT_EQ(app.game.player.health, 100.0f);
    EXPECT_FLOAT_EQ(app.game.player.thirst, 100.0f);
    app.uiState.consoleShown = false;
    PlayTicks(app, 2);
    EXPECT_FLOAT_EQ(app.game.player.health, 99.0f);
}

} // namespace
