#include "map/chunk_seed.h"

namespace {

// One SplitMix64 output step: a strong 64-bit mix of its input.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr uint64_t kGolden = 0x9e3779b97f4a7c15ULL;

// Folds one more 32-bit value into a running hash.
uint64_t Fold(uint64_t hash, int32_t value) {
    return Mix(hash + kGolden + static_cast<uint32_t>(value));
}

} // namespace

int ChunkRandom::operator()() {
    state += kGolden;
    return static_cast<int>(Mix(state) >> 33); // 31 bits: 0..2147483647
}

uint64_t ChunkSeed(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed,
                   ChunkCoord coordinate) {
    uint64_t hash = Mix(0x5645'4c4c'4f57ULL); // a fixed start, so seed 0 is no special case
    for (int32_t value :
         {landSeed, temperatureSeed, moistureSeed, coordinate.first, coordinate.second})
        hash = Fold(hash, value);
    return hash;
}

uint64_t WorldSeed(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed) {
    uint64_t hash = Mix(0x4361'7665'7321ULL); // another fixed start than ChunkSeed's
    for (int32_t value : {landSeed, temperatureSeed, moistureSeed}) hash = Fold(hash, value);
    return hash;
}

uint64_t CellHash(uint64_t seed, int64_t gx, int64_t gy) {
    return Mix(Mix(seed + static_cast<uint64_t>(gx) * kGolden) + static_cast<uint64_t>(gy));
}
