// The world step: frame time counted out in fixed steps of game time (the effect grid,
// the timers counted in steps and, every tenth step, a tick), the tick itself in its
// fixed order, and the day cycle with its music and darkness.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game.h"
#include "items/tile_fades.h"
#include "map/storm.h"
#include "map/world.h"
#include "player/rest.h"
#include "sound.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/stopwatch.h"

namespace {

constexpr const char* kCricketsPath = "dat/sounds/crickets.mp3";
// Only chunks whose coordinates both lie in 0..999 are ticked.
constexpr int32_t kLastTickedChunk = 999;

bool IsTickedCoordinate(ChunkCoord c) {
    return c.first >= 0 && c.first <= kLastTickedChunk && c.second >= 0 &&
           c.second <= kLastTickedChunk;
}

} // namespace

float NightDarkness(int32_t at) {
    if (at >= 2850 && at < 2970) return 1.0f + 9.0f * static_cast<float>(at - 2850) / 120.0f;
    if (at >= 720 && at < kDawn) return 10.0f - 9.0f * static_cast<float>(at - 720) / 180.0f;
    return 10.0f;
}

std::string DayAndTimeText(int32_t daysPassed, int32_t timeOfDay) {
    const int64_t clamped = std::clamp<int64_t>(timeOfDay, 0, kLastTimeOfDay);
    const int64_t minutes = std::min<int64_t>(clamped * 24 * 60 / kLastTimeOfDay, 24 * 60 - 1);
    const int64_t day = std::clamp<int64_t>(daysPassed, 0, INT32_MAX - 1) + 1;
    char text[48];
    std::snprintf(text, sizeof text, "Day %lld, %02lld:%02lld", static_cast<long long>(day),
                  static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return text;
}

void TrackOut::Play(const std::string& path, const std::string& track) const {
    if (play)
        play(path, track);
    else
        PlayTrack(path, track);
}

void TrackOut::Stop(const std::string& track) const {
    if (stop)
        stop(track);
    else
        Engine::Instance().StopTrack(track);
}

void TrackOut::Volume(const std::string& track, float level) const {
    if (volume)
        volume(track, level);
    else
        Engine::Instance().SetTrackVolume(level, track);
}

MapClock::~MapClock() {
    auto& stack = Engine::Instance().lerpStack;
    for (const char* name : {"vignette", "vignetteDist"}) {
        const auto it = stack.find(name);
        if (it != stack.end() &&
            (it->second.target == &vignetteStrength || it->second.target == &vignetteStart))
            stack.erase(it);
    }
}

void MapClock::Start(float tickSeconds) {
    tickLength = tickSeconds * 1000.0f;
    stepNumber = 0;
    frameTimeLeft = 0.0;
}

int32_t MapClock::StepsForFrame(double frameMs) {
    const double stepMs = StepMs();
    if (!(stepMs > 0.0)) return 0;
    if (frameMs > 0.0) frameTimeLeft += frameMs;
    // Frames of 1000/60 ms add up to a step a hair short of 50 ms: such a step is due.
    constexpr double kRounding = 1e-6;
    const double due = std::floor((frameTimeLeft + kRounding) / stepMs);
    if (due > kMostStepsPerFrame) {
        frameTimeLeft = 0.0;
        return kMostStepsPerFrame;
    }
    frameTimeLeft = std::max(0.0, frameTimeLeft - due * stepMs);
    return static_cast<int32_t>(due);
}

bool MapClock::CountStep() {
    stepNumber = stepNumber >= kStepNumberWrap - 1 ? 0 : stepNumber + 1;
    return stepNumber % kStepsPerTick == 0;
}

int32_t MapClock::StepsToNextTick() const {
    return kStepsPerTick - ((stepNumber % kStepsPerTick) + kStepsPerTick) % kStepsPerTick;
}

double MapClock::MsToNextStep() const {
    return std::max(StepMs() - frameTimeLeft, 0.0);
}

double MapClock::MsToNextTick() const {
    return std::max(StepsToNextTick() * StepMs() - frameTimeLeft, 0.0);
}

void World::StartClock() {
    SetWeather(Weather::Clear);
    weatherCountdown = 600 + D(201);
    timeOfDay = kStartTimeOfDay;
    clock.Start();
    // The day count and the storm belong to the game being started (a loaded game
    // resumes its own), not to one played before in this run.
    clock.daysPassed = 0;
    clock.activeEvents.erase(kStormEvent);
    clock.stormTicksLeft = 0;
    const MapClock fresh;
    clock.vignetteStrength = fresh.vignetteStrength;
    clock.vignetteStart = fresh.vignetteStart;
    clock.night = false;
    clock.nightStarted = false;
    clock.darkness = fresh.darkness;
}

void World::ResumeClock(int32_t savedTimeOfDay, int32_t daysPassed, bool storm) {
    timeOfDay = std::clamp(savedTimeOfDay, 0, kLastTimeOfDay);
    clock.daysPassed = std::max(0, daysPassed);
    if (storm) {
        // The storm's tightened vignette, without the fade of its first dawn.
        clock.activeEvents.insert(kStormEvent);
        clock.vignetteStrength = 3.0f;
        clock.vignetteStart = 0.0f;
    }
    if (level != Level::Ground) {
        clock.darkness = 4.0f;
    } else if (IsDaytime(timeOfDay)) {
        clock.darkness = storm ? 3.0f : 1.0f;
    } else {
        clock.darkness = NightDarkness(timeOfDay);
    }
    if (IsDaytime(timeOfDay) || level != Level::Ground || !game) return;
    // The loading menu starts the night music itself; the night's other sound, the
    // crickets, starts here, so the first tick does not start the music over.
    clock.night = true;
    clock.nightStarted = true;
    clock.tracks.Play(kCricketsPath, "crickets");
    clock.tracks.Volume("crickets", game->settings.sfxSound);
}

void World::Step(double frameMs) {
    const int32_t steps = clock.StepsForFrame(frameMs);
    for (int32_t i = 0; i < steps; ++i) RunStep();
    StepHeld();
}

void World::RunStep() {
    if (reseatEntities) {
        ReseatEntities();
        reseatEntities = false;
    }
    StepEffects();
    TileFades::Step();
    if (game) game->player.StepTimers();
    if (!clock.CountStep() || !game) return;
    Tick();
    // The tick wets, dries and soils what is carried: the labels follow it.
    game->inventory.RebuildLabels();
}

void World::RunTicks(int32_t ticks) {
    for (int64_t step = 0; step < static_cast<int64_t>(ticks) * kStepsPerTick; ++step) RunStep();
}

void World::StepHeld() {
    if (reseatEntities) {
        ReseatEntities();
        reseatEntities = false;
    }
    if (!game) return;
    if (!IsDaytime(timeOfDay) || level != Level::Ground)
        LightCurrentChunk(game->player, game->inventory.HeldItem());
}

double World::MsToNextChange() const {
    double ms = clock.MsToNextTick();
    bool everyStep = weather == Weather::Rainy || weather == Weather::Thunder;
    for (const auto& row : effectGrid)
        for (const int32_t code : row)
            // The aim line is marked anew each frame; it is not animated.
            everyStep = everyStep || (code != Effect::None && code != Effect::AimLine);
    // A cell's colour fading and the end of a heavy load's stun come with a step too.
    everyStep = everyStep || TileFades::Running() || (game && game->player.stunSteps > 0);
    if (everyStep) ms = std::min(ms, clock.MsToNextStep());
    const bool lighting = !IsDaytime(timeOfDay) || level != Level::Ground;
    if (lighting && lightFlickers) ms = std::min(ms, kFlickerMs);
    return ms;
}

void World::Tick() {
    // The tick acts on the player's body and surroundings: without a game there is none.
    if (!game) return;
    const tembrix::Stopwatch watch; // for the debug window: nothing in the tick reads it
    Player& player = game->player;

    timeOfDay = timeOfDay >= kLastTimeOfDay ? 0 : timeOfDay + 1;
    if (!clock.StormActive()) {
        weatherCountdown -= 1;
        if (weatherCountdown <= 0) ChangeWeather();
    } else {
        StepStorm(*this, player);
    }
    player.TickBodyBeforeWeather(*this, game->inventory, game->actionLog, draw);
    MaybeStrikeLightning();
    player.TickBodyAfterWeather(*this, game->inventory, draw);
    TickRestingBody(player);
    RunDayCycle();

    const ChunkCoord here = currentChunk;
    TickChunk(here, player);
    if (level == Level::Ground) {
        TickChunk({here.first + 1, here.second}, player);
        TickChunk({here.first - 1, here.second}, player);
        TickChunk({here.first, here.second + 1}, player);
        TickChunk({here.first, here.second - 1}, player);
    }

    clock.tickDuration = static_cast<float>(watch.Ms());
}

void World::TickChunk(ChunkCoord coordinate, Player& player) {
    if (!IsTickedCoordinate(coordinate)) return;
    ChunkTable& table = LevelTable(level);
    const auto found = table.find(coordinate);
    if (found == table.end()) return;
    const std::shared_ptr<Chunk> chunk = found->second;
    TickChunkEntities(*chunk);
    UpdateChunkTiles(coordinate, player);
}

void World::RunDayCycle() {
    // A day passes at every dawn, wherever the player is (asleep in a cave, too): the
    // count and the storm follow the clock. What dawn looks and sounds like is for the
    // ground alone.
    if (timeOfDay == kDawn) {
        clock.night = false;
        clock.nightStarted = false;
        clock.daysPassed += 1;
        if (level == Level::Ground) {
            clock.tracks.Stop("night_music");
            clock.tracks.Stop("crickets");
            clock.tracks.Play(game->dayMusicPath, "ambient_day");
            clock.tracks.Volume("ambient_day", game->settings.musicSound);
            game->actionLog.Append("Dawn breaks.");
        }
        if (clock.daysPassed == kStormDay) BeginStorm(*this);
    }
    if (level != Level::Ground) {
        clock.darkness = 4.0f;
        return;
    }
    const float musicVolume = game->settings.musicSound;
    if (IsDaytime(timeOfDay)) {
        clock.darkness = clock.StormActive() ? 3.0f : 1.0f;
        return;
    }

    clock.night = true;
    if (!clock.nightStarted) {
        game->actionLog.Append("Night falls.");
        clock.tracks.Stop("ambient_day");
        clock.tracks.Play(kCricketsPath, "crickets");
        clock.tracks.Play(game->nightMusicPath, "night_music");
        clock.tracks.Volume("night_music", musicVolume);
        clock.tracks.Volume("crickets", game->settings.sfxSound);
        clock.nightStarted = true;
        LerpVec3("background", game->backgroundTint.colour.data(), 0.0f, 0.0f, 0.0f, 2.0f);
    }
    clock.darkness = NightDarkness(timeOfDay);
}
