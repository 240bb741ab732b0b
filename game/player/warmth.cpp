// Warmth: the air at the player's cell, what clothes and shelter add, and the body
// temperature that allows.

#include "player/warmth.h"

#include <algorithm>
#include <cmath>

#include "inventory/inventory.h"
#include "items/tile.h"
#include "map/world.h"
#include "player/movement.h"
#include "player/player.h"

namespace {

// Biome, its air at the warmest of the afternoon and at the coldest, at dawn (°F). A biome not listed breathes the
// grassland's air.
constexpr struct {
    int32_t biome;
    float day;
    float night;
} kBiomeAir[] = {
    {Biome::Desert, 95.0f, 34.0f},
    {Biome::Swamp, 75.0f, 44.0f},
    {Biome::Grassland, 72.0f, 40.0f},
    {Biome::DryGrassland, 80.0f, 38.0f},
};
constexpr size_t kDefaultBiomeRow = 2;

// Weather, and how much it chills the air outdoors: rain, and the storm's rain and wind.
constexpr struct {
    int32_t weather;
    float chill;
} kWeatherChill[] = {
    {Weather::Rainy, 6.0f},
    {Weather::Thunder, 12.0f},
};

// The steady air below ground and in the rooms upstairs.
constexpr float kUndergroundAir = 55.0f;
constexpr float kUpstairsAir = 65.0f;
// A roof and walls hold this much warmth; wet skin loses this much.
constexpr float kShelterWarmth = 18.0f;
constexpr float kWetChill = 15.0f;
// Degrees of body temperature lost for each degree of felt warmth below comfortable.
constexpr float kColdSlope = 0.25f;

// How far the air has warmed from its coldest, at dawn (0), to its warmest, in the
// middle of the afternoon (1): it climbs through the morning and cools slowly through
// the evening and the night, so a morning is cool and an evening still mild.
constexpr int32_t kWarmestTime = 2250; // 15:00
float DayWarmth(int32_t timeOfDay) {
    constexpr float kPi = 3.14159265f;
    const int32_t t = ((timeOfDay - kDawn) % kLastTimeOfDay + kLastTimeOfDay) % kLastTimeOfDay;
    constexpr int32_t rising = kWarmestTime - kDawn;
    if (t <= rising) return 0.5f - 0.5f * std::cos(kPi * static_cast<float>(t) / rising);
    constexpr int32_t falling = kLastTimeOfDay - rising;
    return 0.5f + 0.5f * std::cos(kPi * static_cast<float>(t - rising) / falling);
}

} // namespace

float Warmth::Felt() const {
    return air + static_cast<float>(clothing) + (sheltered ? kShelterWarmth : 0.0f) -
           (wet ? kWetChill : 0.0f);
}

float AirTemperature(int32_t biome, int32_t timeOfDay, int32_t level, int32_t weather,
                     bool sheltered) {
    if (level == Level::Underground) return kUndergroundAir;
    if (level == Level::Upstairs) return kUpstairsAir;
    auto row = std::begin(kBiomeAir) + kDefaultBiomeRow;
    for (auto it = std::begin(kBiomeAir); it != std::end(kBiomeAir); ++it)
        if (it->biome == biome) row = it;
    float air = row->night + (row->day - row->night) * DayWarmth(timeOfDay);
    if (!sheltered)
        for (const auto& w : kWeatherChill)
            if (w.weather == weather) air -= w.chill;
    return air;
}

int32_t ClothingWarmth(const Inventory& inventory) {
    int32_t warmth = 0;
    for (const auto& [slot, item] : inventory.equipment)
        if (slot != EquipType::Weapon) warmth += item.warmth;
    return warmth;
}

bool IsSheltered(const Tile* underfoot, const Player& player) {
    return player.insideBuilding || (underfoot && underfoot->hasRoof);
}

Warmth ReadWarmth(World& world, const Inventory& inventory, const Player& player) {
    Warmth warmth;
    warmth.sheltered = IsSheltered(player.Underfoot(world), player);
    const int32_t biome = world.level == Level::Ground
                              ? world.BiomeAt({player.x_pos, player.y_pos}, world.currentChunk)
                              : Biome::Grassland;
    warmth.air =
        AirTemperature(biome, world.timeOfDay, world.level, world.weather, warmth.sheltered);
    warmth.clothing = ClothingWarmth(inventory);
    warmth.wet = player.coveredIn == LiquidKind::Water;
    return warmth;
}

float SettledTemperature(float felt) {
    const float cold = std::max(0.0f, kComfortableWarmth - felt);
    return std::max(kLowestTemperature, kNormalTemperature - cold * kColdSlope);
}

std::string WarmthLines(const Warmth& warmth) {
    const long air = std::lround(warmth.air);
    return "Air : " + std::to_string(air) + " \u00b0F" + (warmth.sheltered ? " (sheltered)" : "") +
           "\nClothes : " + (warmth.clothing >= 0 ? "+" : "") + std::to_string(warmth.clothing) +
           " \u00b0F";
}
