#pragma once
// Resting: sleeping (in a bed, or on the ground with less rest) and waiting (until
// dawn, until dusk, until healed, or for an hour) pass game time as fast as the
// machine allows. Every tick is the world's own whole tick, so thirst and hunger fall
// and everything around goes on as in play; asleep, health returns faster (more in a
// bed). The rest ends when its goal is reached, or wakes the player with the reason:
// danger (what the caller's danger watch reports after each tick: a hostile creature
// coming into view, a blow taken), or the body losing health (thirst, hunger,
// bleeding, burning). It never begins with danger in view or a failing body.
//
//     const std::string refused = rest.Begin(game, RestUntil::Dawn, dangerWatch.SeesDanger());
//     while (rest.Active()) rest.Run(game, 10, [&] { return dangerWatch.Look(game); });
//
// The caller chooses how many ticks a frame runs (as many as fit in its frame); the
// outcome does not depend on how the ticks are split between frames.

#include <cstdint>
#include <functional>
#include <string>

#include "action_log.h"

class Game;
struct Player;

// How the player rests: the value of Player::resting.
namespace RestKind {
enum : int32_t { Awake, Waiting, SleepingOnGround, SleepingInBed, Count };
} // namespace RestKind

// What a rest lasts until. Sleep lasts until dawn when begun at night, otherwise for
// eight hours.
enum class RestUntil : int32_t { Sleep, Dawn, Dusk, Healed, Hour, Count };

// One tick of the clock, in game hours: a day of 3600 ticks is 24 hours.
constexpr int32_t kTicksPerHour = 150;
// A sleep begun by day lasts this many ticks (eight hours).
constexpr int32_t kSleepTicks = 8 * kTicksPerHour;

// The button that starts a rest ("Sleep", "Until dawn", ...).
const char* RestButtonLabel(RestUntil until);
// The ticks from `timeOfDay` until the clock next shows `target` (a whole day when it
// shows it now).
int32_t TicksUntilTime(int32_t timeOfDay, int32_t target);

// True when the player stands on a bed (sleep there gives more rest).
bool StandsOnBed(Game& game);
// Health returning faster while asleep: one tick of it, by how the player rests
// (called from the world tick with the body's other steps; nothing while awake).
void TickRestingBody(Player& player);

class Rest {
  public:
    // Begins a rest. Sleep is in a bed when the player stands on one, else on the
    // ground. Empty when it began; otherwise why not (and nothing changed).
    std::string Begin(Game& game, RestUntil until, bool dangerInView);
    // Runs at most `ticks` whole world ticks of the rest; `lookForDanger` is asked
    // after each tick and whatever it names wakes the player. Returns the ticks run.
    int Run(Game& game, int ticks, const std::function<std::string()>& lookForDanger);
    // The player gets up before the goal ("You get up.").
    void Stop(Game& game);

    bool Active() const { return active; }
    RestUntil Until() const { return until; }
    int32_t Kind() const { return kind; }
    int32_t TicksRun() const { return ticksRun; }
    int32_t TicksPlanned() const { return ticksPlanned; }
    // The note shown while resting: "Sleeping in the bed until dawn... Day 2, 03:40".
    std::string Note(const Game& game) const;
    // The action-log line that ended the last rest (empty while none ended).
    const std::string& Outcome() const { return outcome; }

  private:
    // Ends the rest with a log line in its tone.
    void End(Game& game, const std::string& line, LogTone tone);
    bool active = false;
    RestUntil until = RestUntil::Sleep;
    int32_t kind = RestKind::Awake;
    int32_t ticksRun = 0;
    int32_t ticksPlanned = 0;
    std::string outcome;
};
