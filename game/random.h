#pragma once
// The game's random numbers. Two generators run side by side:
//  - the game generator, behind every draw that changes the world or what is saved
//    (creatures, weather, loot, names, the Amnesiac's items). A new world seeds it
//    from its world seeds and a save holds its state, so the same world seed gives the
//    same game and a save and load continues the very same sequence;
//  - the cosmetic generator, behind looks and sounds only (a flickering fire, a shimmer,
//    a colour change's name, a preview). Drawing a frame or not never moves the game's.
// Both are PCG32 (O'Neill's permuted congruential generator): small, fast and with a
// state of one 64-bit number, which is what a save writes.
//
// Callers take a raw value modulo n (PositiveMod): values are in 0..2147483647.
// Tests pass a fixed sequence where they need an exact outcome.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using RandomDraw = std::function<int()>;

class Pcg32 {
  public:
    explicit Pcg32(uint64_t seed = 0) { Seed(seed); }
    // Restarts the sequence from a seed: the same seed gives the same values.
    void Seed(uint64_t seed);
    // The next 32 random bits.
    uint32_t Next();
    // The whole state: SetState(State()) continues exactly where this one stands.
    uint64_t State() const { return state; }
    void SetState(uint64_t value) { state = value; }

  private:
    uint64_t state = 0;
};

// A draw from the game generator, in 0..2147483647.
int StdRandom();
// A draw from the cosmetic generator, in 0..2147483647.
int CosmeticRandom();

// The game generator itself: seeded by a new world, saved and restored with a game.
Pcg32& GameGenerator();
// The cosmetic generator (the app may seed it from anything; nothing saved depends on it).
Pcg32& CosmeticGenerator();

// The game generator's seed for a world of these three noise seeds.
uint64_t GameSeedOfWorld(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed);

// The state as the save file writes it (16 hex digits) and back; none for a text that
// is not exactly that.
std::string GeneratorStateText(uint64_t state);
std::optional<uint64_t> ParseGeneratorState(const std::string& text);

// The remainder of value / n in 0..n-1, also for negative values (a draw source that
// returns negative numbers, a position left of a chunk).
inline int PositiveMod(int value, int n) {
    return ((value % n) + n) % n;
}
