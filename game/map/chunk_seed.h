#pragma once
// The random source of one chunk's generation. Terrain details and the structure of a
// new chunk are drawn from a generator seeded from the world's three seeds and the
// chunk's coordinate, so a chunk comes out the same whichever order the player visits
// the chunks in and whatever else has drawn from the game generator before. Creatures,
// weather and the tick keep drawing from the game generator.

#include <cstdint>

#include "map/chunk.h"

// A small deterministic generator (SplitMix64) giving values in 0..2147483647, the
// range of the game generator's draws, so callers take it modulo n the same way.
class ChunkRandom {
  public:
    explicit ChunkRandom(uint64_t seed) : state(seed) {}
    int operator()();

  private:
    uint64_t state;
};

// The seed of a chunk's generator: the three world seeds and the coordinate mixed so
// that neighbouring chunks and neighbouring worlds get unrelated sequences.
uint64_t ChunkSeed(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed,
                   ChunkCoord coordinate);

// The seed of everything below ground that is a function of place: the three world
// seeds mixed into one number.
uint64_t WorldSeed(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed);
// A well-mixed 64-bit value for one global cell under a seed: the same cell and seed
// always give the same value, neighbouring cells unrelated ones.
uint64_t CellHash(uint64_t seed, int64_t gx, int64_t gy);
