#pragma once
// The world clock's own state: the fixed steps of game time and the frame time not
// yet run as a step, the day count and the storm, night and the view's darkness and
// vignette, and how long the last tick and light pass took. The World holds one; the
// world step, the weather, the tile updates and the light pass read and change it.
//
// Game time advances in fixed steps of 50 ms; every tenth step ends with a tick. Frame
// time only decides how many steps a frame runs (the rest is kept for the next frame),
// never what a step does, so the same steps give the same game at any frame rate.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

struct Player;

// Weather codes of the World.
namespace Weather {
constexpr int32_t Clear = 0;
constexpr int32_t Rainy = 1;
constexpr int32_t Thunder = 2;
} // namespace Weather

// "Clear", "Rainy", "Thunder"; the empty text for any other code.
std::string WeatherName(int32_t weather);

// Darkness at a night time of day: dusk from 2850, full night, then dawn up to 899.
// Any other time reads as full night (10).
float NightDarkness(int32_t at);

// The day and the time of day as a player reads them: "Day " + (days passed + 1) + ", "
// + the hour and minute of a 24-hour clock, the 3600 ticks of a day being 24 hours (dawn
// at 900 is 06:00, dusk at 2850 is 19:00), as "Day 2, 18:40".
std::string DayAndTimeText(int32_t daysPassed, int32_t timeOfDay);

// Members of the set of active events.
constexpr int32_t kStormEvent = 0;

// Length of one day in ticks: the time of day runs 0..3600 and wraps to 0.
constexpr int32_t kLastTimeOfDay = 3600;
// The time of day a new or loaded game starts at.
constexpr int32_t kStartTimeOfDay = 1950;
// Dawn: the first tick of the day (the day runs 900..2849).
constexpr int32_t kDawn = 900;
// Dusk: the first tick of the night.
constexpr int32_t kDusk = 2850;
// The dawn on which the storm begins.
constexpr int32_t kStormDay = 7;
// The storm lasts this many ticks: one whole day, dawn to dawn.
constexpr int32_t kStormTicks = kLastTimeOfDay + 1;
// A new weather lasts at most this many ticks.
constexpr int32_t kLongestWeatherCountdown = 1000;

// Where the clock sends its looping tracks (rain, music, crickets). Each hook left
// empty goes to the engine's audio; tests record the calls instead.
struct TrackOut {
    std::function<void(const std::string& path, const std::string& track)> play;
    std::function<void(const std::string& track)> stop;
    std::function<void(const std::string& track, float volume)> volume;

    void Play(const std::string& path, const std::string& track) const;
    void Stop(const std::string& track) const;
    void Volume(const std::string& track, float volume) const;
};

// Steps in a tick (a step is 50 ms of game time): a tick ends every tenth step.
constexpr int32_t kStepsPerTick = 10;
// Most steps one frame runs (a second of game time at the normal pace): the frame time
// of a longer stall is dropped, so a stalled game does not run minutes at once.
constexpr int32_t kMostStepsPerFrame = 20;
// The step number goes back to 0 here: a whole number of ticks, within what save.eid
// holds (at the normal pace, over a thousand days of play).
constexpr int32_t kStepNumberWrap = 2000000000;

struct MapClock {
    float tickLength = 500.0f;       // frame time one tick takes, ms (a tenth per step)
    int32_t stepNumber = 0;          // steps since the game began (saved); ticks end each 10th
    double frameTimeLeft = 0.0;      // frame time gathered but not yet run as a step, ms
    int32_t daysPassed = 0;          // dawns seen on the ground level; not saved
    std::set<int32_t> activeEvents;  // kStormEvent once the storm has begun
    int32_t stormTicksLeft = 0;      // ticks until the storm ends (saved); 0 without one
    bool night = false;
    bool nightStarted = false;         // night music and colour already switched this night
    float darkness = 1.0f;             // divisor the view darkens tiles with; 1 or less is day
    float vignetteStrength = 0.5f;     // exponent of the view vignette
    float vignetteStart = 15.0f;       // distance from the view centre where it begins
    float tickDuration = 0.0f;         // wall time of the last tick, ms
    float lightCalculationTime = 0.0f; // wall time of the last light pass, s
    TrackOut tracks;

    MapClock() = default;
    MapClock(const MapClock&) = default;
    MapClock& operator=(const MapClock&) = default;
    // Stops the vignette fades still writing into this clock.
    ~MapClock();

    bool StormActive() const { return activeEvents.count(kStormEvent) > 0; }
    // A new or loaded game: 500 ms ticks at step 0, no frame time gathered.
    void Start(float tickSeconds = 0.5f);

    // Frame time one step takes at the current pace, ms.
    double StepMs() const { return tickLength / kStepsPerTick; }
    // A frame of `frameMs` passed: how many steps to run now (at most
    // kMostStepsPerFrame); the frame time short of a step is kept for the next frame.
    int32_t StepsForFrame(double frameMs);
    // Counts one step; true when that step ends a tick.
    bool CountStep();
    // Steps from now to the end of the next tick, 1..kStepsPerTick.
    int32_t StepsToNextTick() const;
    // Frame time until the next step and until the next tick are due, ms (0: now).
    double MsToNextStep() const;
    double MsToNextTick() const;
};
