#pragma once
// The player's body: position inside the current chunk, the gauges, wounds, body
// temperature, what the body is covered in, facing and flashlight. The current
// chunk and level belong to the World; items and equipment to the Inventory.

#include <cstdint>
#include <string>
#include <utility>

#include "items/liquids.h"
#include "random.h"

class World;
struct Tile;
struct Inventory;
struct ActionLog;
struct StepContext;
struct Warmth;

// Console modes that keep the player alive.
namespace ImmortalityMode {
constexpr int32_t Off = 0;
constexpr int32_t Buddha = 1; // health never stays at or below 0: it is raised to 1
constexpr int32_t God = 2;    // health does not change from vital signs and wounds
} // namespace ImmortalityMode

// Facing codes; they choose the player glyph and the flashlight direction.
namespace Facing {
constexpr int32_t Up = 0;
constexpr int32_t Down = 1;
constexpr int32_t Left = 2;
constexpr int32_t Right = 3;
} // namespace Facing

// Direction codes of a step: 1 up (row - 1), 2 down, 3 left (column - 1), 4 right.
namespace Direction {
constexpr int Up = 1;
constexpr int Down = 2;
constexpr int Left = 3;
constexpr int Right = 4;
} // namespace Direction

// The cell one step from (row, column) in a direction; the same cell for any other code.
inline std::pair<int32_t, int32_t> CellTowards(std::pair<int32_t, int32_t> from, int direction) {
    if (direction == Direction::Up) from.first -= 1;
    if (direction == Direction::Down) from.first += 1;
    if (direction == Direction::Left) from.second -= 1;
    if (direction == Direction::Right) from.second += 1;
    return from;
}

// Body temperature at and above which thirst falls twice as fast.
constexpr float kFeverTemperature = 99.5f;
// The temperature a body drifts towards; the lowest it can fall to.
constexpr float kNormalTemperature = 98.5f;
constexpr float kLowestTemperature = 94.0f;
// A fire's warmth never brings the body above this.
constexpr float kHottestTemperature = 100.0f;
// Full health: regeneration and healing items never raise health above it.
constexpr float kMaxHealth = 100.0f;
// Full thirst and hunger gauges; both run down to 0 and no further.
constexpr float kFullGauge = 100.0f;

struct Player {
    float health = 100.0f;
    float thirst = 100.0f;
    float hunger = 100.0f;
    int32_t bleeding = 0; // 0..3
    int32_t sickness = 0; // 0..3
    int32_t coverElapsed = 0;
    int32_t coverDuration = 50;
    bool aiming = false;
    bool flashlightOn = false;
    int32_t facing = Facing::Down;
    std::string name = "Blank";
    int32_t x_pos = 0; // row inside the current chunk, 0..29
    int32_t y_pos = 0; // column inside the current chunk, 0..29
    std::pair<int32_t, int32_t> aimTarget{0, 0};
    int32_t coveredIn = LiquidKind::Nothing;
    float bodyTemperature = kNormalTemperature;
    int32_t bleedTicks = 0;
    int32_t regenTicks = 0;
    int32_t thirstTicks = 0;
    int32_t hungerTicks = 0;
    int32_t immortalityMode = ImmortalityMode::Off;
    bool movementLocked = false;
    // Steps of game time until a heavy load lets the next step go (movementLocked).
    int32_t stunSteps = 0;
    bool insideBuilding = false;
    // The calm person the player last stepped into without striking, and when (the
    // world's step number): a step into the same person soon after strikes. Only
    // compared, never followed: the person may be gone since.
    const void* warnedPerson = nullptr;
    int32_t warnedUid = -1;
    int32_t warnedAt = 0;
    // The background chosen at character creation (saved), for the memorial.
    std::string background;
    // What last took health from the body ("Died of thirst", "Killed by a Zombie"):
    // the cause the death screen names.
    std::string harmedBy;
    // How the player rests (RestKind, player/rest.h) and the ticks of sleep since it
    // last gave back health; not saved (a loaded game starts awake).
    int32_t resting = 0;
    int32_t restTicks = 0;

    // --- vital signs (vitals.cpp) ----------------------------------------------------
    // One tick of thirst, hunger, covering, bleeding and regeneration. True when the
    // wound bled (did damage) this tick.
    bool TickVitals();
    // Covers the body in a liquid for `duration` ticks. Water washes off any other
    // covering instead; the same liquid again extends the covering.
    void CoverWith(int32_t liquid, int32_t duration);
    // Takes `amount` from health and remembers the cause for the death screen.
    void Harm(float amount, const char* cause);
    // Self-inflicted harm from an item; effect 4 also opens a bleeding wound.
    void TakeDamage(int32_t effect, float amount);
    // A wound that bleeds: bloody covering for 20 ticks and one more bleeding level.
    void Wound();
    // Back to the start values, keeping the name, aiming, flashlight, facing,
    // movement lock, building flag and aim target.
    void Reset();
    bool IsDead() const { return health <= 0.0f; }
    // Raises health to 1 in Buddha mode when it has fallen to 0 or below.
    void ApplyBuddha();
    // Adds health, never past full health (a body above it already stays where it is).
    void Heal(float amount);

    // --- body steps of the world tick (vitals.cpp) -------------------------------------
    // Step 1: TickVitals; a bleeding tick logs "You are bleeding." and puts blood on
    // the tile underfoot (may be null).
    void TickBleeding(Tile* underfoot, ActionLog& log);
    // Step 2: a liquid underfoot (not Fire) covers the body for 10..30 ticks unless the
    // boots are waterproof.
    void TickStandingInLiquid(const Tile* underfoot, const Inventory& inventory,
                              const RandomDraw& draw = StdRandom);
    // Step 3: rain (weather 1 or 2) wets an unroofed, unprotected body one tick in seven.
    void TickRain(int32_t weather, const Tile* underfoot, const Inventory& inventory,
                  const RandomDraw& draw = StdRandom);
    // Step 5: the body drifts towards the temperature its surroundings allow (warmth.h):
    // it cools slowly in the cold, faster when wet or feverish, and warms back quickly.
    // Cold (below 95) makes the body mildly sick; it never falls below 94.
    void TickBodyTemperature(const Warmth& warmth);
    // Step 6: the body's covering spreads to carried items, which dry a tick at a time.
    void TickItemCoverings(Inventory& inventory, const RandomDraw& draw = StdRandom);
    // Steps 1 to 3 in order, on the tile under the player in the current chunk.
    void TickBodyBeforeWeather(World& world, Inventory& inventory, ActionLog& log,
                               const RandomDraw& draw = StdRandom);
    // Steps 5 and 6 in order.
    void TickBodyAfterWeather(World& world, Inventory& inventory,
                              const RandomDraw& draw = StdRandom);

    // --- movement (movement.cpp) ---------------------------------------------------------
    // A direction key during play: moves the aim target while aiming; otherwise tries
    // the step, turns the player that way and plays the walk sound of the tile now
    // underfoot (also when the step was refused).
    void DirectionKey(int direction, StepContext& context);
    // One step attempt in a direction 1..4, with encumbrance, getting stuck, and what
    // the tile reached does (trap, stairs, buildings, background tint).
    void movePlayer(int direction, StepContext& context);
    // One step of game time passed: the heavy load's wait counts down, and at its end
    // the next step may go.
    void StepTimers();
    // Resolves a step to a local position (each coordinate may be -1 or 30): creatures,
    // walls, water sounds, coverings and trails, and crossing into the next chunk.
    void stepPlayerTo(int32_t x, int32_t y, StepContext& context);
    // The tile under the player in the current chunk of the current level, or null.
    Tile* Underfoot(World& world) const;
};

// "No active bleeding", "Minor Bleeding", ... for levels 0..3 (below 0 reads as 0).
std::string BleedingLevelName(int32_t level);
// "Feeling well", "Mild Sickness", ... for levels 0..3 (below 0 reads as 0).
std::string SicknessLevelName(int32_t level);
