// The storm: its day-long countdown, its end, soaking the player outdoors and the
// strikes that land near them.

#include "map/storm.h"

#include <cstdlib>

#include "action_log.h"
#include "game.h"
#include "inventory/inventory.h"
#include "map/world.h"
#include "player/player.h"
#include "tembrix/core/engine.h"

namespace {

// The vignette a clear sky has, which the storm tightens and then gives back.
constexpr float kStormVignetteStrength = 3.0f;
constexpr float kStormVignetteStart = 0.0f;
constexpr float kVignetteFadeSeconds = 2.0f;
// Ticks a soaking keeps the body wet once the player is out of the rain.
constexpr int32_t kSoakTicks = 60;

// True when the player stands outdoors on the ground level: under the open sky.
bool PlayerOutdoors(World& world, const Player& player) {
    if (world.level != Level::Ground) return false;
    const Tile* underfoot = player.Underfoot(world);
    return underfoot && !underfoot->hasRoof;
}

} // namespace

void BeginStorm(World& world) {
    world.clock.activeEvents.insert(kStormEvent);
    world.clock.stormTicksLeft = kStormTicks;
    world.SetWeather(Weather::Thunder);
    if (world.game) world.game->actionLog.Append("The Storm begins.", LogTone::Warning);
    LerpFloat("vignette", &world.clock.vignetteStrength, kStormVignetteStrength,
              kVignetteFadeSeconds);
    LerpFloat("vignetteDist", &world.clock.vignetteStart, kStormVignetteStart,
              kVignetteFadeSeconds);
}

void StepStorm(World& world, Player& player) {
    // A storm begun without an end (none was given with it) lasts a day from now.
    if (world.clock.stormTicksLeft <= 0) world.clock.stormTicksLeft = kStormTicks;
    world.clock.stormTicksLeft -= 1;
    if (world.clock.stormTicksLeft <= 0) {
        EndStorm(world);
        return;
    }
    if (!world.game || !PlayerOutdoors(world, player)) return;
    if (world.game->inventory.IsSlotWaterproof(EquipType::Shirt)) return;
    player.CoverWith(LiquidKind::Water, kSoakTicks);
}

void EndStorm(World& world) {
    MapClock& clock = world.clock;
    clock.activeEvents.erase(kStormEvent);
    clock.stormTicksLeft = 0;
    world.SetWeather(Weather::Clear);
    world.weatherCountdown = 600 + static_cast<int32_t>(world.draw() % 201);
    const MapClock fresh;
    LerpFloat("vignette", &clock.vignetteStrength, fresh.vignetteStrength, kVignetteFadeSeconds);
    LerpFloat("vignetteDist", &clock.vignetteStart, fresh.vignetteStart, kVignetteFadeSeconds);
    if (!world.game) return;
    world.game->actionLog.Append("The Storm passes.", LogTone::Good);
    // By day on the ground the sky takes the biome's colour again at once (the storm
    // held it black); the day cycle gives the day's light back on the next tick.
    if (IsDaytime(world.timeOfDay) && world.level == Level::Ground) {
        BackgroundTint& tint = world.game->backgroundTint;
        LerpVec3("background", tint.colour.data(), tint.biomeColour[0], tint.biomeColour[1],
                 tint.biomeColour[2], kVignetteFadeSeconds);
        tint.Reset();
    }
}

bool StormStrikesNearPlayer(World& world, LocalPos& target) {
    if (!world.clock.StormActive() || !world.game) return false;
    const Player& player = world.game->player;
    if (!PlayerOutdoors(world, player)) return false;
    if (world.draw() % kNearStrikeOneIn != 0) return false;
    constexpr int32_t kSpan = 2 * kNearStrikeReach + 1;
    int32_t dx = static_cast<int32_t>(world.draw() % kSpan) - kNearStrikeReach;
    const int32_t dy = static_cast<int32_t>(world.draw() % kSpan) - kNearStrikeReach;
    // Never on the player's cell nor beside it: two cells off at least.
    if (std::abs(dx) < 2 && std::abs(dy) < 2) dx = dx < 0 ? -2 : 2;
    // Past the chunk's edge the offset is mirrored, so the strike stays as far off.
    const auto inside = [](int32_t at, int32_t offset) {
        return at + offset >= 0 && at + offset < kChunkSize ? at + offset : at - offset;
    };
    target = {inside(player.x_pos, dx), inside(player.y_pos, dy)};
    return true;
}
