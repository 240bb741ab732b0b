// The player's vital signs tick by tick, the covering of the body, wounds and the
// body steps the world tick runs.

#include <algorithm>

#include "action_log.h"
#include "inventory/inventory.h"
#include "items/tile.h"
#include "map/world.h"
#include "player/movement.h"
#include "player/player.h"
#include "player/warmth.h"

namespace {

// Caps bleeding and sickness alike.
constexpr int32_t kMaxWoundLevel = 3;

// Ticks between two points of bleeding damage at a bleeding level.
int32_t BleedInterval(int32_t level) {
    // TickVitals asks only while bleeding is above 0. Level 3 costs 1 health every 2 ticks, twenty
    // times as fast as level 1.
    if (level <= 1) return 40;
    if (level == 2) return 20;
    return 2;
}

// Log lines as thirst or hunger falls to the stats panel's "!!" and "!!!" marks.
constexpr struct {
    // True watches thirst, false watches hunger.
    bool thirst;
    float below;
    const char* line;
    LogTone tone;
} kGaugeAlarms[] = {
    {true, 40.0f, "You are thirsty.", LogTone::Warning},
    {true, 10.0f, "You are dying of thirst!", LogTone::Danger},
    {false, 40.0f, "You are hungry.", LogTone::Warning},
    {false, 10.0f, "You are starving!", LogTone::Danger},
};

} // namespace

// Runs one tick of thirst, hunger, covering, bleeding and regeneration. Returns true only when a
// point of bleeding damage fell due, which TickBleeding turns into a log line and blood on the
// tile.
bool Player::TickVitals() {
    const float entryHealth = health;

    // A fever doubles the loss of thirst but not its harm: counting from 0 by twos skips 25 and
    // reaches 50 in 25 ticks, so thirst below 40 still costs 1 health per 25 ticks.
    thirstTicks += bodyTemperature >= kFeverTemperature ? 2 : 1;
    hungerTicks += 1;
    if (thirstTicks % 25 == 0 && thirst < 40.0f) Harm(1.0f, "Died of thirst");
    if (thirstTicks >= 50) {
        thirstTicks = 0;
        thirst -= 1.0f;
    }
    if (hungerTicks % 50 == 0 && hunger < 40.0f) Harm(1.0f, "Starved to death");
    if (hungerTicks >= 100) {
        hungerTicks = 0;
        hunger -= 1.0f;
        // Comes on top of the check at ticks 50 and 100, so 100 ticks spent below 40 cost 3
        // health. Falling from 40 to 39 costs just this one, since the check above still saw 40.
        if (hunger < 40.0f) Harm(1.0f, "Starved to death");
    }

    if (coveredIn == LiquidKind::Fire) {
        Harm(1.0f, "Burned");
        coverElapsed += 1;
    } else if (coveredIn != LiquidKind::Nothing) {
        coverElapsed += 1;
    }
    // The comparison is strict: a duration of 20 counted from 0 ends on the 21st tick.
    if (coverElapsed > coverDuration) {
        coverElapsed = 0;
        coveredIn = LiquidKind::Nothing;
    }

    // Counters compare with "at least" so that a level change or a pause in
    // regeneration never leaves a counter past its mark for good.
    bool bled = false;
    if (bleeding > 0) {
        bleedTicks += 1;
        if (bleedTicks >= BleedInterval(bleeding)) {
            bleedTicks = 0;
            Harm(1.0f, "Bled to death");
            bled = true;
        }
    }

    // Counts on through hunger and bleeding, so after a long pause the first tick that allows
    // healing heals at once.
    regenTicks += 1;
    if (hunger >= 70.0f && bleeding == 0) {
        const int32_t due = sickness < 2 ? 100 : 150;
        if (regenTicks >= due) {
            regenTicks = 0;
            Heal(2.0f);
        }
    }

    // Empty gauges stay empty: the harm goes on, the number does not fall below 0.
    thirst = std::max(thirst, 0.0f);
    hunger = std::max(hunger, 0.0f);
    bleeding = std::min(bleeding, kMaxWoundLevel);
    sickness = std::min(sickness, kMaxWoundLevel);

    // Putting back the health from entry undoes this tick's healing as well as its harm. Gauges,
    // bleeding and harmedBy still change.
    if (immortalityMode == ImmortalityMode::God) health = entryHealth;
    ApplyBuddha();
    return bled;
}

// Has to run after the harm it is meant to survive, so TickVitals and TakeDamage both call it
// last.
void Player::ApplyBuddha() {
    if (immortalityMode == ImmortalityMode::Buddha && health <= 0.0f) health = 1.0f;
}

void Player::Heal(float amount) {
    // Without this return, the cap below would pull health that is already above the maximum down
    // to it.
    if (health >= kMaxHealth) return;
    health = std::min(health + amount, kMaxHealth);
}

void Player::CoverWith(int32_t liquid, int32_t duration) {
    coverDuration = duration;
    // Water washes off another covering and leaves the body bare, not wet; it takes a further call
    // with water to wet it.
    if (coveredIn != LiquidKind::Nothing && coveredIn != LiquidKind::Water &&
        liquid == LiquidKind::Water) {
        coveredIn = LiquidKind::Nothing;
        return;
    }
    // More of the same liquid prolongs the covering by winding its counter back, at most to 0.
    // With 18 ticks elapsed, a new 15 leaves 3, which gives 13 more ticks.
    if (liquid == coveredIn) coverElapsed = std::max(0, coverElapsed - duration);
    coveredIn = liquid;
}

void Player::Wound() {
    CoverWith(LiquidKind::Blood, 20);
    bleeding = std::min(bleeding + 1, kMaxWoundLevel);
}

// God mode skips the health loss only: effect 4 still wounds, and TickVitals then cancels the
// bleeding's harm tick by tick.
void Player::TakeDamage(int32_t effect, float amount) {
    if (immortalityMode != ImmortalityMode::God) Harm(amount, "Died of self-inflicted wounds");
    if (effect == 4) Wound();
    ApplyBuddha();
}

// The latest cause wins. When thirst and bleeding both strike in one tick, bleeding is named
// because TickVitals handles it later. Health may fall below 0 here.
void Player::Harm(float amount, const char* cause) {
    health -= amount;
    harmedBy = cause;
}

// Starts over from a default Player and carries across only the members listed, so a new member
// that must outlive a reset has to be copied here too.
void Player::Reset() {
    Player fresh;
    fresh.name = name;
    fresh.aiming = aiming;
    fresh.flashlightOn = flashlightOn;
    fresh.facing = facing;
    fresh.movementLocked = movementLocked;
    fresh.stunSteps = stunSteps;
    fresh.insideBuilding = insideBuilding;
    fresh.aimTarget = aimTarget;
    *this = fresh;
}

Tile* Player::Underfoot(World& world) const {
    return world.GetTile({x_pos, y_pos});
}

// This is where the whole vitals tick runs, not just bleeding; calling TickVitals beside it would
// age every counter twice.
void Player::TickBleeding(Tile* underfoot, ActionLog& log) {
    if (!TickVitals()) return;
    log.Append("You are bleeding.", LogTone::Danger);
    if (underfoot) underfoot->SetLiquid(LiquidKind::Blood, false);
}

void Player::TickStandingInLiquid(const Tile* underfoot, const Inventory& inventory,
                                  const RandomDraw& draw) {
    if (!underfoot) return;
    const int32_t liquid = underfoot->liquid;
    if (liquid == LiquidKind::Nothing || liquid == LiquidKind::Fire) return;
    if (inventory.IsSlotWaterproof(EquipType::Boots)) return;
    // Non-negative draws give 10 to 30 ticks, renewed each tick the player stands there.
    CoverWith(liquid, 10 + draw() % 21);
}

void Player::TickRain(int32_t weather, const Tile* underfoot, const Inventory& inventory,
                      const RandomDraw& draw) {
    if (weather != Weather::Rainy && weather != Weather::Thunder) return;
    // One draw in seven wets the body. It is taken before the shirt and roof are checked, so
    // neither changes how many random numbers a rainy tick uses.
    if (draw() % 7 != 1) return;
    if (inventory.IsSlotWaterproof(EquipType::Shirt)) return;
    if (underfoot && underfoot->hasRoof) return;
    CoverWith(LiquidKind::Water, 15);
}

void Player::TickBodyTemperature(const Warmth& warmth) {
    const float settled = SettledTemperature(warmth.Felt());
    if (bodyTemperature > settled) {
        // Wet skin and a fever lose heat fastest; a dry body in the cold cools slowly.
        const bool fast = warmth.wet || bodyTemperature > kNormalTemperature;
        // Stops at the settled temperature instead of overshooting it. The fast rate loses a
        // degree in 40 ticks, the slow one in 100.
        bodyTemperature = std::max(settled, bodyTemperature - (fast ? 0.025f : 0.01f));
    } else if (bodyTemperature < settled) {
        bodyTemperature = std::min(settled, bodyTemperature + 0.025f);
    }
    // Cold raises sickness from 0 to 1 and no further, and warming up does not lower it here.
    if (bodyTemperature < kColdTemperature && sickness < 1) sickness = 1;
    if (bodyTemperature < kLowestTemperature) bodyTemperature = kLowestTemperature;
}

void Player::TickItemCoverings(Inventory& inventory, const RandomDraw& draw) {
    for (Item& item : inventory.items) StepItemCovering(item, coveredIn, draw);
}

void Player::TickBodyBeforeWeather(World& world, Inventory& inventory, ActionLog& log,
                                   const RandomDraw& draw) {
    // Taken before TickBleeding because the vitals tick inside it lowers both gauges.
    const float thirstBefore = thirst, hungerBefore = hunger;
    TickBleeding(Underfoot(world), log);
    // The stats panel's alarm marks also reach the log, once, as a gauge passes them.
    for (const auto& alarm : kGaugeAlarms) {
        const float before = alarm.thirst ? thirstBefore : hungerBefore;
        const float now = alarm.thirst ? thirst : hunger;
        // Logs only on the crossing: 41 to 40 does, 40 to 39 does not. The first alarm thus comes
        // at 40, just before the harm that starts below 40.
        if (before > alarm.below && now <= alarm.below) log.Append(alarm.line, alarm.tone);
    }
    TickStandingInLiquid(Underfoot(world), inventory, draw);
    TickRain(world.weather, Underfoot(world), inventory, draw);
}

void Player::TickBodyAfterWeather(World& world, Inventory& inventory, const RandomDraw& draw) {
    // Reads the wetness that rain and puddles leave in coveredIn, so it belongs after those steps.
    TickBodyTemperature(ReadWarmth(world, inventory, *this));
    TickItemCoverings(inventory, draw);
}

std::string BleedingLevelName(int32_t level) {
    switch (level) {
    case 1: return "Minor Bleeding";
    case 2: return "! Moderate Bleeding !";
    case 3: return "!! Severe Bleeding !!";
    // Levels above 3 read as severe; 0 and below read as none.
    default: return level > 3 ? "!! Severe Bleeding !!" : "No active bleeding";
    }
}

std::string SicknessLevelName(int32_t level) {
    switch (level) {
    case 1: return "Mild Sickness";
    case 2: return "! Moderate Sickness !";
    case 3: return "!! Severe Sickness !!";
    default: return level > 3 ? "!! Severe Sickness !!" : "Feeling well";
    }
}
