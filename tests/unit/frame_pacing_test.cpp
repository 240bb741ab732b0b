// When the frame cycle rests and when it draws, and what the frame meter counts as a
// frame's work.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "frame_meter.h"
#include "items/tile_fades.h"
#include "map/world.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/frame_pacer.h"

namespace {

constexpr double kNever = FramePacer::kNever;

// One frame started at `start`, with whatever the case did to the pacer in it.
struct PacerCase {
    const char* what;
    int cap;
    void (*during)(FramePacer&); // what happens after the frame started at 10 s
    double seenAt;               // when the next frame's start is asked for
    double expected;             // the next frame's start
};

const PacerCase kPacerCases[] = {
    {"nothing due: rest until input", 60, [](FramePacer&) {}, 10.001, kNever},
    {"a moment due is kept", 60, [](FramePacer& p) { p.DueAt(10.5); }, 10.001, 10.5},
    {"the earliest wish counts", 60,
     [](FramePacer& p) {
         p.DueAt(10.5);
         p.DueAt(10.2);
         p.DueAt(10.9);
     },
     10.001, 10.2},
    {"a moment due at once waits for the cap", 60, [](FramePacer& p) { p.DueAt(10.0); }, 10.001,
     10.0 + 1.0 / 60},
    {"the cap of 30", 30, [](FramePacer& p) { p.DueAt(10.0); }, 10.001, 10.0 + 1.0 / 30},
    {"the cap of 120", 120, [](FramePacer& p) { p.DueAt(10.0); }, 10.001, 10.0 + 1.0 / 120},
    {"no cap: at once", 0, [](FramePacer& p) { p.DueAt(10.0); }, 10.001, 10.0},
    {"input: at once within the cap", 60, [](FramePacer& p) { p.InputArrived(); }, 10.001,
     10.0 + 1.0 / 60},
    {"input long after the frame: at once", 60, [](FramePacer& p) { p.InputArrived(); }, 12.0,
     12.0},
    {"another thread woke it", 60, [](FramePacer& p) { p.Woken(); }, 11.0, 11.0},
};

} // namespace

TEST(FramePacerTest, TheNextFrameStartsAtTheEarliestMomentDueWithinTheCap) {
    for (const PacerCase& c : kPacerCases) {
        FramePacer pacer;
        pacer.SetCap(c.cap);
        pacer.FrameStarted(10.0);
        c.during(pacer);
        EXPECT_DOUBLE_EQ(pacer.NextFrameAt(c.seenAt), c.expected) << c.what;
    }
}

// A colour that fades (a blow's flash, a puddle drying, the vignette) is drawn anew at
// the pace of the world's effects, 20 frames a second, whatever the frame-rate cap; a
// slower cap still holds, and a timer due sooner still counts.
TEST(FadePacingTest, AFadeIsDrawnTwentyTimesASecond) {
    Engine& engine = Engine::Instance();
    const struct {
        const char* what;
        int cap;
        bool toggleSoon; // a bool timer due 10 ms after the frame
        double expectedMs;
    } cases[] = {
        {"at the default cap", 60, false, 50.0}, {"with no cap", 0, false, 50.0},
        {"at a fast cap", 120, false, 50.0},     {"at a slow cap", 10, false, 100.0},
        {"a timer due sooner", 0, true, 10.0},
    };
    float faded = 0.0f;
    bool toggled = false;
    for (const auto& c : cases) {
        engine.pacer.SetCap(c.cap);
        LerpFloat("fadePacing", &faded, 1.0f, 1.0f);
        if (c.toggleSoon) engine.AddToBoolStack("fadePacingToggle", &toggled, 0.010f);
        const double start = engine.Now(); // the bool timer counts from now
        engine.pacer.FrameStarted(start);
        engine.AskForTimerFrames();
        const double next = engine.pacer.NextFrameAt(start);
        EXPECT_NEAR((next - start) * 1000.0, c.expectedMs, 1.0) << c.what;
        engine.boolStack.erase("fadePacingToggle");
    }

    // A fade of one second, frame by frame: the picture changes 20 times, not 60.
    engine.pacer.SetCap(FramePacer::kDefaultCap);
    faded = 0.0f;
    LerpFloat("fadePacing", &faded, 1.0f, 1.0f);
    double now = engine.Now(), deltaMs = 0.0;
    int frames = 0;
    while (engine.lerpStack.count("fadePacing") && frames < 100) {
        engine.pacer.FrameStarted(now);
        engine.StepTimers(deltaMs);
        engine.AskForTimerFrames();
        const double next = engine.pacer.NextFrameAt(now);
        deltaMs = (next - now) * 1000.0;
        now = next;
        ++frames;
    }
    std::printf("a one-second fade drew %d frames\n", frames);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 22);
    EXPECT_EQ(faded, 1.0f);
    engine.lerpStack.erase("fadePacing");
}

TEST(FramePacerTest, WishesAreUsedUpByTheFrameTheyWereFor) {
    FramePacer pacer;
    pacer.FrameStarted(1.0);
    pacer.DueAt(1.5);
    pacer.FrameStarted(1.5);
    EXPECT_EQ(pacer.NextFrameAt(1.6), kNever) << "nobody asked again";
    pacer.Woken();
    pacer.FrameStarted(2.0);
    EXPECT_EQ(pacer.NextFrameAt(2.1), kNever) << "a wake-up is worth one frame";
}

// A quick click comes down and up within one rest: the UI sees it down in the first
// frame and up in the next, so frames follow input even when nothing else is due.
TEST(FramePacerTest, InputIsFollowedByAFewFramesThenTheCycleRests) {
    FramePacer pacer;
    pacer.SetCap(0);
    pacer.InputArrived();
    double now = 5.0;
    int frames = 0;
    while (pacer.NextFrameAt(now) <= now && frames < 10) {
        pacer.FrameStarted(now);
        ++frames;
        now += 0.01;
    }
    EXPECT_EQ(frames, 1 + FramePacer::kFollowUpFrames);
    EXPECT_EQ(pacer.NextFrameAt(now), kNever);
}

// The figure the frame-time test holds to 100 ms is wall time: a frame that stands
// still waiting (for the save writer, a thread to join, the disk) counts in full.
TEST(FrameMeterTest, AFrameThatWaitsCountsTheTimeItWaited) {
    FrameMeter meter;
    meter.FrameStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    meter.FrameStarted();
    EXPECT_GE(meter.LongestMs(), 55.0);
}

namespace {
double fakeNowMs = 0.0;
double FakeClock() {
    return fakeNowMs;
}
} // namespace

// The frame cycle's rest between two frames is no part of either frame's work; the
// first label of a frame names it, an unlabelled frame takes the fallback.
TEST(FrameMeterTest, TheRestBetweenFramesIsNotCountedAndLabelsNameTheFrames) {
    FrameMeter meter;
    meter.clock = FakeClock;
    fakeNowMs = 1000.0;
    meter.FrameStarted();
    meter.Fallback("play");
    fakeNowMs += 5.0 + 2000.0; // 5 ms of work, then a two-second rest
    meter.FrameStarted(2000.0);
    meter.Label("chunk crossing");
    meter.Label("autosave");
    fakeNowMs += 30.0;
    meter.FrameStarted(0.0);
    fakeNowMs += 12.0 + 400.0;
    meter.FrameStarted(400.0);
    EXPECT_DOUBLE_EQ(meter.LongestMs(), 30.0);
    meter.Report();
    EXPECT_EQ(meter.LongestMs(), 0.0) << "a report starts the figures again";
}

// Between frames the world is due again at its next tick, or sooner while the effect
// grid animates (rain, smoke, a bolt); the aim line alone does not animate.
TEST(WorldPacingTest, TheWorldIsDueAtItsNextTickOrEffectStep) {
    const struct {
        const char* what;
        int32_t weather;
        int32_t effect; // put at (3, 4), or 0
        double expectedMs;
    } cases[] = {
        {"clear and still", Weather::Clear, Effect::None, 7 * 50.0 - 20.0},
        {"rain falling", Weather::Rainy, Effect::None, 50.0 - 20.0},
        {"a storm", Weather::Thunder, Effect::None, 50.0 - 20.0},
        {"smoke rising", Weather::Clear, Effect::Smoke, 50.0 - 20.0},
        {"a bolt fading", Weather::Clear, Effect::LightningBolt, 50.0 - 20.0},
        {"the aim line alone", Weather::Clear, Effect::AimLine, 7 * 50.0 - 20.0},
    };
    for (const auto& c : cases) {
        World world;
        world.weather = c.weather;
        world.effectGrid[3][4] = c.effect;
        world.clock.stepNumber = 3; // 7 steps to the next tick
        world.clock.frameTimeLeft = 20.0;
        EXPECT_DOUBLE_EQ(world.MsToNextChange(), c.expectedMs) << c.what;
    }
    // A cell's colour fades step by step.
    World fading;
    fading.clock.frameTimeLeft = 20.0;
    Rgb colour{1.0f, 0.0f, 0.0f};
    TileFades::Start(colour.data(), {0.0f, 0.0f, 0.0f});
    EXPECT_DOUBLE_EQ(fading.MsToNextChange(), 50.0 - 20.0);
    TileFades::Stop(colour.data());
    EXPECT_DOUBLE_EQ(fading.MsToNextChange(), 500.0 - 20.0);
    // A flickering light at night is drawn anew at the flicker's pace; by day no light
    // is computed.
    World lit;
    lit.lightFlickers = true;
    lit.clock.frameTimeLeft = 120.0;
    lit.timeOfDay = 0;
    EXPECT_DOUBLE_EQ(lit.MsToNextChange(), World::kFlickerMs);
    lit.timeOfDay = 1200;
    EXPECT_DOUBLE_EQ(lit.MsToNextChange(), 500.0 - 120.0);
    World late;
    late.clock.frameTimeLeft = 700.0; // the tick rate was made faster meanwhile
    EXPECT_EQ(late.MsToNextChange(), 0.0) << "a tick already due is due at once";
}
