// Sleeping and waiting: the rest's goal and its ticks, waking on danger and on harm,
// and the faster healing of sleep.

#include "player/rest.h"

#include <algorithm>

#include "action_log.h"
#include "game.h"
#include "map/world.h"
#include "player/movement.h"
#include "player/player.h"

namespace {

// Health that one round of sleep's healing gives back.
constexpr float kSleepHeal = 2.0f;
// Hunger below which the body's own healing stops (an awake body heals no further).
constexpr float kHealingHunger = 70.0f;

// Each way of resting, indexed by RestKind: what the note calls it, how many ticks
// of it give back kSleepHeal health beside the body's own healing (0: none), and the
// first words of the line when something ends it early.
constexpr struct {
    const char* doing;
    int32_t healEvery;
    const char* woken;
} kRestKinds[RestKind::Count] = {
    {"", 0, ""},
    {"Waiting", 0, "You stop waiting."},
    {"Sleeping on the ground", 60, "You wake up."},
    {"Sleeping in the bed", 30, "You wake up."},
};

// Each goal, indexed by RestUntil: its button, its words in the note, and the line
// when it is reached.
constexpr struct {
    const char* button;
    const char* note;
    const char* reached;
} kRestGoals[static_cast<int>(RestUntil::Count)] = {
    {"Sleep", "", "You wake up rested."},
    {"Until dawn", " until dawn", "You stop waiting: dawn breaks."},
    {"Until dusk", " until dusk", "You stop waiting: dusk falls."},
    {"Until healed", " until healed", "You stop waiting: your wounds have healed."},
    {"One hour", " for an hour", "You stop waiting: an hour has passed."},
};

// What makes the body lose health every few ticks, in the order a player is told:
// no rest begins while one holds, and health lost while resting names the first that
// holds.
constexpr struct {
    bool (*holds)(const Player&);
    const char* reason;
} kBodyTroubles[] = {
    {[](const Player& p) { return p.bleeding > 0; }, "You are bleeding"},
    {[](const Player& p) { return p.coveredIn == LiquidKind::Fire; }, "You are burning"},
    {[](const Player& p) { return p.thirst < 40.0f; }, "You are thirsty"},
    {[](const Player& p) { return p.hunger < 40.0f; }, "You are hungry"},
};

// The first trouble of the body, or null when it has none.
const char* BodyTrouble(const Player& player) {
    for (const auto& trouble : kBodyTroubles)
        if (trouble.holds(player)) return trouble.reason;
    return nullptr;
}

const auto& GoalRow(RestUntil until) {
    return kRestGoals[std::clamp(static_cast<int>(until), 0, static_cast<int>(RestUntil::Count) - 1)];
}

const auto& KindRow(int32_t kind) {
    return kRestKinds[std::clamp<int32_t>(kind, 0, RestKind::Count - 1)];
}

} // namespace

bool StandsOnBed(Game& game) {
    const Tile* underfoot = game.player.Underfoot(game.world);
    const auto bed = game.tileRegistry.tiles.find("TILE_BED");
    return underfoot && bed != game.tileRegistry.tiles.end() && underfoot->id == bed->second.id;
}

const char* RestButtonLabel(RestUntil until) {
    return GoalRow(until).button;
}

int32_t TicksUntilTime(int32_t timeOfDay, int32_t target) {
    constexpr int32_t kDay = kLastTimeOfDay + 1;
    const int32_t ticks = ((target - timeOfDay) % kDay + kDay) % kDay;
    return ticks == 0 ? kDay : ticks;
}

void TickRestingBody(Player& player) {
    const int32_t every = KindRow(player.resting).healEvery;
    if (every <= 0 || BodyTrouble(player)) {
        player.restTicks = 0;
        return;
    }
    player.restTicks += 1;
    if (player.restTicks < every) return;
    player.restTicks = 0;
    player.Heal(kSleepHeal);
}

std::string Rest::Begin(Game& game, RestUntil goal, bool dangerInView) {
    Player& player = game.player;
    if (active) return "You are already resting.";
    if (player.IsDead()) return "You cannot rest now.";
    if (dangerInView) return "You cannot rest with danger in view.";
    if (const char* trouble = BodyTrouble(player))
        return std::string("You cannot rest now. ") + trouble + ".";
    const bool sleep = goal == RestUntil::Sleep;
    if (goal == RestUntil::Healed) {
        if (player.health >= kMaxHealth) return "You are already at full health.";
        if (player.hunger < kHealingHunger) return "You cannot heal now. You are hungry.";
    }

    const int32_t timeOfDay = game.world.timeOfDay;
    switch (goal) {
    case RestUntil::Sleep:
        ticksPlanned = IsDaytime(timeOfDay) ? kSleepTicks : TicksUntilTime(timeOfDay, kDawn);
        break;
    case RestUntil::Dawn: ticksPlanned = TicksUntilTime(timeOfDay, kDawn); break;
    case RestUntil::Dusk: ticksPlanned = TicksUntilTime(timeOfDay, kDusk); break;
    case RestUntil::Hour: ticksPlanned = kTicksPerHour; break;
    default: ticksPlanned = kLastTimeOfDay + 1; break; // healing waits a day at most
    }
    until = goal;
    kind = !sleep ? RestKind::Waiting : StandsOnBed(game) ? RestKind::SleepingInBed : RestKind::SleepingOnGround;
    ticksRun = 0;
    outcome.clear();
    active = true;
    player.resting = kind;
    player.restTicks = 0;
    return "";
}

int Rest::Run(Game& game, int ticks, const std::function<std::string()>& lookForDanger) {
    Player& player = game.player;
    World& world = game.world;
    int ran = 0;
    while (active && ran < ticks) {
        const float healthBefore = player.health;
        world.RunTicks(1);
        ++ran;
        ++ticksRun;
        if (player.IsDead()) {
            End(game, "", LogTone::Danger); // the death screen says why
            break;
        }
        const std::string danger = lookForDanger ? lookForDanger() : "";
        if (!danger.empty() || player.health < healthBefore) {
            const char* trouble = BodyTrouble(player);
            const std::string why = !danger.empty() ? danger : trouble ? trouble : "You are hurt";
            End(game, std::string(KindRow(kind).woken) + " " + why + ".",
                LogTone::Danger);
            break;
        }
        const bool healed = player.health >= kMaxHealth;
        if (until == RestUntil::Healed && healed) {
            End(game, GoalRow(until).reached, LogTone::Good);
        } else if (ticksRun >= ticksPlanned) {
            const bool gaveUp = until == RestUntil::Healed;
            End(game, gaveUp ? "You stop waiting: a whole day has passed." : GoalRow(until).reached,
                LogTone::Ordinary);
        }
    }
    // What the view and the inventory show follows the ticks that ran.
    world.StepHeld();
    game.inventory.RebuildLabels();
    return ran;
}

void Rest::Stop(Game& game) {
    if (active) End(game, "You get up.", LogTone::Ordinary);
}

std::string Rest::Note(const Game& game) const {
    return std::string(KindRow(kind).doing) + GoalRow(until).note + "... " +
           DayAndTimeText(game.world.clock.daysPassed, game.world.timeOfDay);
}

void Rest::End(Game& game, const std::string& line, LogTone tone) {
    active = false;
    game.player.resting = RestKind::Awake;
    game.player.restTicks = 0;
    outcome = line;
    if (!line.empty()) game.actionLog.Append(line, tone);
}
