#pragma once
// Warmth: how warm the body's surroundings are, in degrees Fahrenheit, and the body
// temperature they allow. The air follows the biome underfoot and the time of day
// (cold nights, a desert coldest of all); outdoors rain and the storm's wind chill it
// further. A roof overhead keeps rain and wind off and holds some warmth; worn clothes
// add the warmth their item entries give; a wet body loses some. The body drifts
// towards the temperature that felt warmth allows, once a tick:
//
//     const Warmth warmth = ReadWarmth(world, inventory, player);
//     player.TickBodyTemperature(warmth); // below 95 the body is cold and sickens
//
// A fire's warmth is not part of this reading: a burning tile warms the body directly
// in the tile update, up to kHottestTemperature.

#include <cstdint>
#include <string>

class World;
struct Inventory;
struct Player;
struct Tile;

// Felt warmth at and above which the body keeps its normal temperature.
constexpr float kComfortableWarmth = 60.0f;
// Body temperature below which the body is cold (and mildly sick).
constexpr float kColdTemperature = 95.0f;

// The body's surroundings this tick.
struct Warmth {
    float air = 0.0f;       // the air at the player's cell, rain and wind included
    int32_t clothing = 0;   // what the worn clothes add
    bool sheltered = false; // a roof overhead or an indoor floor underfoot
    bool wet = false;       // the body is covered in water

    // The warmth the body feels: air, clothes and shelter, less the chill of wetness.
    float Felt() const;
};

// The air temperature at a cell: the biome's air, coldest at dawn and warmest in the
// middle of the afternoon (a smooth curve between), the steady air underground and upstairs, and outdoors the chill of rain
// (weather 1) or of rain and wind (weather 2).
float AirTemperature(int32_t biome, int32_t timeOfDay, int32_t level, int32_t weather,
                     bool sheltered);
// The warmth of everything worn (every slot but the held one).
int32_t ClothingWarmth(const Inventory& inventory);
// A roof over the cell or an indoor floor keeps rain and wind off.
bool IsSheltered(const Tile* underfoot, const Player& player);
// The reading at the player's cell in the current chunk and level.
Warmth ReadWarmth(World& world, const Inventory& inventory, const Player& player);
// The body temperature a felt warmth settles at: normal when comfortable, lower the
// colder it is, never below kLowestTemperature.
float SettledTemperature(float felt);
// What the Stats window says of it, as "Air : 40 °F (sheltered)\nClothes : +16 °F".
std::string WarmthLines(const Warmth& warmth);
