#pragma once
// A new game's first minutes: no creature that means the player harm waits near the
// start shelter, so the first zombie a player meets is one that walked in from
// farther off. Run once, when a new world's shelter has been built; the world beyond
// stays as it was generated.
//
//     const LocalPos start = world.BuildShelter();
//     ClearStartArea(world, start);

#include <cstdint>

#include "map/chunk.h"

class World;

// Tiles around the shelter's walls kept free of hostile creatures.
constexpr int32_t kSafeAroundShelter = 12;
// The shelter's walls stand this far from its middle (a 5 x 5 square, World::BuildShelter).
constexpr int32_t kShelterHalfWidth = 2;

// Removes every creature that means the player harm (MeansHarm) standing within
// kSafeAroundShelter tiles of the walls of the shelter around `middle` (a local position
// of the current chunk), in the loaded ground chunks. Returns how many it removed.
int32_t ClearStartArea(World& world, LocalPos middle);
