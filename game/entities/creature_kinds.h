#pragma once
// The kinds of creature, one record each: what a new creature of the kind is (name,
// health, blow, behaviour, sight, faction, what it carries, its sounds) and how the
// world view draws it (glyph and colour when alive and clean), and where the chunk
// spawner makes one. Spawning (also of the console's "spawn human" and the
// prepared-save tool), the world view and kill quests read this one table, so a new
// kind is one more record here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "color.h"

// A spawn rule's biome that any cell matches.
constexpr int32_t kAnyBiome = -1;

// Where the chunk spawner makes a creature of a kind: for each new creature it rolls
// 0..19, and a kind of the chunk's level whose rolls hold the roll is made when its
// biome is the cell's; a kind of any biome is made where no kind of those rolls claims
// the cell's biome. Each level has its own rolls: the ground's, and the caves' below.
struct SpawnRule {
    int32_t rollFrom = -1; // -1: no spawner makes it (it comes only from files)
    int32_t rollTo = -1;
    int32_t biome = kAnyBiome;
    int32_t level = 0; // 0 the ground, -1 the caves
};

struct CreatureKind {
    int32_t kind = -1;            // EntityKind code, the creature's `kind`
    std::string name;             // display name of a new one; a person is "Human" until named
    std::string glyph;            // glyph name in the glyph catalogue
    std::string banditGlyph;      // glyph of one of the faction "Bandit"; "" = `glyph`
    Rgb colour{1.0f, 1.0f, 1.0f}; // drawn in while alive and not covered in a liquid
    int32_t health = 0;
    int32_t damage = 0; // of one blow
    int32_t behaviour = 0;
    bool hostile = false; // strikes the player from the start
    // A hunter of this kind goes after a player it sees whether or not the player
    // struck it (zombies; people, whose mood or faction makes them hunters). Wildlife
    // that hunts only turns on a player who attacked it.
    bool huntsOnSight = false;
    // Ticks one blow on the player takes: beside the player it strikes at the end of
    // each swing, so the first blow comes this many ticks after it got there and a
    // player who steps away in time is not struck.
    int32_t blowTicks = 1;
    int32_t sightRange = 0;
    std::string faction;                 // the faction a spawned one belongs to
    std::vector<std::string> carries;    // item ids, left on its corpse
    std::vector<std::string> idleSounds; // played now and then near the player
    std::string angrySound;              // played now and then while it hunts the player; "" = none
    SpawnRule spawn;                     // where the chunk spawner makes one
    bool quarry = false;                 // a kill quest may ask for one
    // Beside a closed door with the player close behind it, one blow in this many
    // breaks the door down; 0: it never does.
    int32_t doorBreakOdds = 0;

    // Whether the chunk spawner makes it at all.
    bool Spawned() const { return spawn.rollFrom >= 0; }
};

// Every kind, in kind order.
const std::vector<CreatureKind>& CreatureKinds();
// The record of a kind code, or null for a code no kind has.
const CreatureKind* FindCreatureKind(int32_t kind);
// The kind the chunk spawner makes for a roll of 0..19 on a level, on a cell whose
// biome `biomeOfCell` tells (asked only when a kind of that roll needs it), or null.
const CreatureKind* KindSpawnedFor(int32_t roll, int32_t level,
                                   const std::function<int32_t()>& biomeOfCell);
