#pragma once
// What a step of the player reads and changes besides the Player itself, and the
// background colour behind the world view that follows the biome underfoot.

#include <cstdint>
#include <string>

#include "color.h"
#include "map/chunk.h"
#include "random.h"

class World;
struct Inventory;
struct ActionLog;
struct SoundOut;
struct Player;
struct Tile;

// The colour behind the world view. By day on the ground it fades to the colour of
// the biome underfoot; at night, off the ground and in the storm it is black.
struct BackgroundTint {
    Rgb colour{0.0f, 0.0f, 0.0f};       // drawn behind the world view
    Rgb biomeColour{0.0f, 0.2f, 0.15f}; // colour of the last biome tint (flashes return here)
    int32_t lastBiome = -1;             // biome of the last tint; -1 forces a new tint

    // Tints for the biome at the player's cell, or black when it is not day on the
    // ground outside the storm.
    void Follow(World& world, int32_t x, int32_t y, bool stormActive);
    // Forgets the last biome, so the next daytime step tints again (game start).
    void Reset() { lastBiome = -1; }
};

// The background a blow on the player flashes to: the resting colour `back` moved a
// fixed part of the way to red. It is worked out from the resting colour, never from
// the colour shown, so blows from several creatures at once flash no deeper than one,
// and the glyphs on the map stay readable through it.
Rgb BlowFlashColour(const Rgb& back);

// The background colour and fade duration of a biome class.
Rgb BiomeBackground(int32_t biome);
float BiomeFadeSeconds(int32_t biome);
// The world's time of day counts as day (900..2849).
bool IsDaytime(int32_t timeOfDay);

// Everything a step touches besides the player.
struct StepContext {
    World& world;
    Inventory& inventory;
    ActionLog& log;
    BackgroundTint& tint;
    const SoundOut& sounds;
    RandomDraw draw = StdRandom;
    bool stormActive = false;
    std::string dayMusicPath = "dat/sounds/music/ambient12.wav"; // played again downstairs
    float musicVolume = 1.0f;
    // Set by the step when it was only held back (stuck in mud or deep water, or
    // waiting out a heavy load), not refused by a wall or a creature: trying again may
    // go ahead, so a held key keeps trying.
    bool heldBack = false;
};

// True when the player's step in `direction` would be refused by a cell that cannot
// be walked with nobody on it (a wall, a tree): such a step takes no time.
bool StepMeetsWall(World& world, const Player& player, int direction);

// The attic written on the upper level when the player first climbs stairs there.
constexpr const char* kAtticSection = "HOUSE_ATTIC";
constexpr const char* kAtticFile = "structures/houses.eid";
// Builds the attic on the upper level of the current chunk, once: an upstairs chunk
// that is kept (entered before, or read from its file) holds what was left in it and
// is not furnished again.
void BuildAttic(World& world);
// Tile ids that act when stepped on.
namespace StepTileId {
constexpr int32_t IndoorFloor = 23;
} // namespace StepTileId

// The caves' own music, played on the track "ambient_cave" while the player is below.
constexpr const char* kCaveMusicPath = "dat/sounds/music/deep_caves.wav";
// Where a step onto a cell leads when that cell's tile leads to another level
// (player/level_change.cpp): the level, and the cell there the player would stand on.
struct LevelTarget {
    static constexpr int32_t kNowhere = 99;
    int32_t level = kNowhere; // kNowhere: the tile leads nowhere (or beyond the levels)
    ChunkCoord chunk{0, 0};
    LocalPos local{0, 0};
    Tile* cell = nullptr; // null when that chunk is not in memory
    bool blocked = false; // a living creature stands there
    // The player can stand on the cell there.
    bool Reachable() const;
};
// Where a step onto the cell `to` (relative to the current chunk, over an edge too)
// leads; furnishes the attic when it leads into one not yet built.
LevelTarget WhereStepLeads(World& world, LocalPos to);
// True, with a line in the log, when `to` leads to another level but the cell there
// cannot be stood on: the step must not be taken.
bool RefuseBlockedLevelChange(World& world, LocalPos to, ActionLog& log);
// After a step that landed: takes the player to the level the tile underfoot leads
// to, with the music and the log line of the way taken.
void ChangeLevelUnderfoot(Player& player, StepContext& context);
