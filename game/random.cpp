/*
 * Produces the program's random numbers from two separate PCG32 generators, so cosmetic draws do
 * not disturb the game's sequence. A world's three seeds are mixed into one game seed. A
 * generator's state can be written as 16 hex digits and parsed back, which lets a sequence resume
 * where it stood.
 */
#include "random.h"

namespace {

// PCG32's multiplier and the one stream both generators use.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

// SplitMix64's finaliser: spreads neighbouring seeds far apart.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

// The first step moves the state off 0 and the second stirs the mixed seed in before any number is
// handed out.
void Pcg32::Seed(uint64_t seed) {
    state = 0;
    Next();
    state += Mix(seed);
    Next();
}

uint32_t Pcg32::Next() {
    const uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32, which would be undefined when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Pcg32& GameGenerator() {
    static Pcg32 generator;
    return generator;
}

Pcg32& CosmeticGenerator() {
    static Pcg32 generator(0x636f736d65746963ULL);
    return generator;
}

int StdRandom() {
    // Dropping one bit keeps the result non-negative, so a remainder of it is too.
    return static_cast<int>(GameGenerator().Next() >> 1);
}

int CosmeticRandom() {
    return static_cast<int>(CosmeticGenerator().Next() >> 1);
}

uint64_t GameSeedOfWorld(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed) {
    // The unsigned cast stops a negative seed from filling the upper 32 bits. Chaining the mixes
    // makes the order of the seeds matter.
    uint64_t seed = Mix(static_cast<uint32_t>(landSeed));
    seed = Mix(seed ^ static_cast<uint32_t>(temperatureSeed));
    return Mix(seed ^ static_cast<uint32_t>(moistureSeed));
}

std::string GeneratorStateText(uint64_t state) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, state >>= 4) text[static_cast<size_t>(i)] = digits[state & 15];
    return text;
}

std::optional<uint64_t> ParseGeneratorState(const std::string& text) {
    // Accepts only what GeneratorStateText writes: exactly 16 digits, lower case.
    if (text.size() != 16) return std::nullopt;
    uint64_t state = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        state = (state << 4) | static_cast<uint64_t>(digit);
    }
    return state;
}
