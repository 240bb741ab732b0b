// What a game being played asks of the resting frame cycle: when its picture next
// changes on its own, and nothing while the world stands still.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "playing_game.h"
#include "tembrix/core/engine.h"

namespace {

struct FrameRequests : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Engine& engine = Engine::Instance();

    void SetUp() override { engine.pacer.SetCap(0); }
    void TearDown() override {
        engine.pacer.SetCap(FramePacer::kDefaultCap);
        engine.deltaMs = 0.0;
    }

    // Ms from now to the next frame the game asks for, or -1 for none.
    double Asked() {
        const double now = engine.Now();
        engine.pacer.FrameStarted(now);
        app.AskForFrames();
        const double next = engine.pacer.NextFrameAt(now);
        return next == FramePacer::kNever ? -1.0 : (next - now) * 1000.0;
    }
};

} // namespace

TEST_F(FrameRequests, TheGameAsksForItsNextChangeAndNothingWhileTheWorldStandsStill) {
    const struct {
        const char* what;
        void (*set)(Quarrow&);
        double atMostMs; // -1: nothing asked
        double atLeastMs;
    } cases[] = {
        {"the next tick", [](Quarrow&) {}, 400.0, 390.0},
        {"the next step of a held key",
         [](Quarrow& a) { a.play.directionRepeat.Pressed(GLFW_KEY_D, 4, Engine::Instance().NowMs()); },
         KeyRepeat::kFirstDelayMs, KeyRepeat::kFirstDelayMs - 10.0},
        {"the autosave note while it fades",
         [](Quarrow& a) {
             a.autosaver.clock.Request();
             a.autosaver.Frame(a.game, 0.0);
             a.game.saveWriter.Wait();
             a.autosaver.Frame(a.game, 0.0); // the save was made: the note shows
             a.autosaver.Frame(a.game, 2500.0);
         },
         Engine::kFadeFrameMs, Engine::kFadeFrameMs},
        {"rain", [](Quarrow& a) { a.game.world.weather = Weather::Rainy; }, 50.0, 40.0},
        {"a heavy load's wait", [](Quarrow& a) { a.game.player.stunSteps = 3; }, 50.0, 40.0},
        {"console open", [](Quarrow& a) { a.uiState.consoleShown = true; }, -1.0, -1.0},
        {"crafting open", [](Quarrow& a) { a.uiState.craftingShown = true; }, -1.0, -1.0},
        {"dead", [](Quarrow& a) { a.play.isDead = true; }, -1.0, -1.0},
        {"the menu", [](Quarrow& a) { a.gameState = GameState::Menu; }, -1.0, -1.0},
    };
    for (const auto& c : cases) {
        PlayingGame fresh;
        Quarrow& game = *fresh.app;
        game.game.world.clock.stepNumber = 2; // 8 steps, 400 ms, to the next tick
        c.set(game);
        const double now = engine.Now();
        engine.pacer.FrameStarted(now);
        game.AskForFrames();
        const double next = engine.pacer.NextFrameAt(now);
        const double ms = next == FramePacer::kNever ? -1.0 : (next - now) * 1000.0;
        EXPECT_LE(ms, c.atMostMs + 0.5) << c.what;
        EXPECT_GE(ms, c.atLeastMs) << c.what;
        fresh.game().saveWriter.Wait();
    }
}

// Opening the crafting window and leaving it alone lets the frame cycle rest; the
// frame that follows comes late, but the world did not run in between: that time is
// no play time for the autosave.
TEST_F(FrameRequests, TimeTheWorldStoodStillIsNotPlayed) {
    engine.deltaMs = 10.0;
    app.Update();
    const double played = app.autosaver.clock.PlayedMs();
    app.uiState.craftingShown = true;
    app.Update();
    EXPECT_EQ(Asked(), -1.0);
    app.uiState.craftingShown = false;
    engine.deltaMs = 90000.0; // a minute and a half of rest, arriving at once
    app.Update();
    engine.deltaMs = 10.0;
    app.Update();
    EXPECT_DOUBLE_EQ(app.autosaver.clock.PlayedMs(), played + 10.0);
}
