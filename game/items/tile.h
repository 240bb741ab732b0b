#pragma once
// One record serves as a tile definition (read from the tile files) and as a cell of
// a chunk, which adds state that changes during play (liquid, items, occupant,
// timers, colour).

#include <cstdint>
#include <string>
#include <utility>

#include "color.h"
#include "items/item_container.h"
#include "items/liquids.h"

struct Entity;

// Owns a colour fade (TileFades) that runs on one tile and stops it when the tile is
// destroyed or overwritten, so no fade writes into a tile that is gone (a chunk
// unloaded while a puddle fades). A copy of a tile does not own the fade.
struct ColorTweenGuard {
    const float* target = nullptr;

    ColorTweenGuard() = default;
    ColorTweenGuard(const ColorTweenGuard&) {}
    ColorTweenGuard& operator=(const ColorTweenGuard&) {
        Stop();
        return *this;
    }
    ~ColorTweenGuard() { Stop(); }

    // Starts fading the three floats at `values` to `end` over `steps` steps.
    void Start(float* values, const Rgb& end, int32_t steps);
    // Ends the fade on our target, if it still runs.
    void Stop();
};

// Biome classes stored on cells by terrain generation.
namespace Biome {
constexpr int16_t Desert = 0;
constexpr int16_t Swamp = 3;
constexpr int16_t Grassland = 4;
constexpr int16_t DryGrassland = 5;
} // namespace Biome

struct Tile {
    int32_t id = -1;
    int32_t direction = 0;
    int32_t liquid = LiquidKind::Nothing;
    Entity* entity = nullptr;       // not owned: the creature standing here
    ItemContainer* items = nullptr; // not owned: the chunk owns its containers
    bool collectible = false;
    std::string collectibleName = "NULL";
    std::string replacement;
    std::string itemName = "NULL";
    int32_t burntReplacement = -1;
    int32_t burnTicks = 0;
    bool walkable = true;
    bool changesOverTime = false;
    std::string timedReplacement;
    int32_t growthTicks = 0;
    int32_t growthTime = 1;
    bool hasItem = false;
    float light = 1.0f;
    int32_t liquidTimer = 0; // -1: the liquid never dries (lakes, swamp water)
    bool lit = false;
    std::pair<int32_t, int32_t> localPos{0, 0};
    bool double_size = false;
    bool castsShadow = false;
    Rgb color{0.0f, 0.0f, 0.0f};
    Rgb baseColor{0.0f, 0.0f, 0.0f};
    int16_t biome = 0;
    bool hasRoof = false;
    // Where a step onto the tile leads: -1 a level down, 1 a level up, 0 nowhere.
    int32_t levelChange = 0;
    // Radius of the light the tile gives by itself; 0 when it does not glow.
    int32_t glow = 0;
    // An attribute the held item needs before the tile can be collected ("" = none).
    std::string collectTool;
    std::string sprite;
    std::string walkSound = "movement/grass1.wav";

    // The colour fade this very tile runs, if any (not copied).
    ColorTweenGuard colorTweenGuard;

    // Turns this cell into a copy of `definition`: every field is overwritten except
    // the cell's own position, and the links to an entity and a container are dropped.
    void Become(const Tile& definition);
    // Puts a liquid on the tile (permanent: it never dries) and tints the tile to
    // match; Nothing fades the colour back to the base colour over half a second.
    void SetLiquid(int liquidKind, bool permanent);
    // Ends this tile's colour change, if one is running on it.
    void StopColorTween();
};
