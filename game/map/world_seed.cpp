/*
 * Turns typed text into the three seeds that fix a world, and writes them back as a seed code.
 * ParseWorldSeed tries the strictest reading first: a seed code keeps its own numbers, while a
 * whole number or other text becomes a 64-bit hash that SeedsFromHash spreads over three seeds.
 * Changing a constant or the order of these attempts would give known texts different worlds.
 */
#include "map/world_seed.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t kMaxSeed = 2147483647;

// One SplitMix64 step. It is reversible, so different inputs never give the same output.
uint64_t Mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::string Trim(const std::string& text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A whole decimal number that fits 64 bits, with an optional sign.
std::optional<int64_t> WholeNumber(const std::string& text) {
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt; // too long: hashed as text instead
    return static_cast<int64_t>(value);
}

// "a-b-c" with three plain numbers in 1..2147483647.
std::optional<WorldSeeds> SeedCode(const std::string& text) {
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true) {
        const size_t dash = text.find('-', start);
        const std::string part =
            text.substr(start, dash == std::string::npos ? dash : dash - start);
        // Ten digits, the length of 2147483647, cannot overflow stoll. The empty check turns away
        // "-5", which WholeNumber then reads as a negative number.
        if (part.empty() || part.size() > 10) return std::nullopt;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int64_t value = std::stoll(part);
        if (value < 1 || value > kMaxSeed) return std::nullopt;
        parts.push_back(value);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // "42" gives one part and so falls through to WholeNumber.
    if (parts.size() != 3) return std::nullopt;
    return WorldSeeds{static_cast<int32_t>(parts[0]), static_cast<int32_t>(parts[1]),
                      static_cast<int32_t>(parts[2])};
}

// Three seeds in 1..2147483647 from one 64-bit hash.
WorldSeeds SeedsFromHash(uint64_t hash) {
    int32_t seeds[3];
    for (int32_t& seed : seeds) {
        hash = Mix(hash);
        // The remainder is 0..2147483646, so adding 1 gives 1..2147483647, which still fits
        // int32_t.
        seed = static_cast<int32_t>(hash % static_cast<uint64_t>(kMaxSeed)) + 1;
    }
    return {seeds[0], seeds[1], seeds[2]};
}

} // namespace

std::optional<WorldSeeds> ParseWorldSeed(const std::string& typed) {
    const std::string text = Trim(typed);
    if (text.empty()) return std::nullopt;
    if (auto code = SeedCode(text)) return code;
    if (auto number = WholeNumber(text)) return SeedsFromHash(static_cast<uint64_t>(*number));
    // FNV-1a over the characters, then mixed apart from the numbers' hashes.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return SeedsFromHash(Mix(hash ^ 0x7465787473656564ULL));
}

WorldSeeds DrawnWorldSeeds(const RandomDraw& draw) {
    // Drawn in its own statement so the first draw is always the high half. Without the 32-bit
    // cast, a negative draw would spread its sign through the wider value.
    const uint64_t high = static_cast<uint32_t>(draw());
    return SeedsFromHash((high << 32) ^ static_cast<uint32_t>(draw()));
}

std::string WorldSeedCode(const WorldSeeds& seeds) {
    return std::to_string(seeds.land) + "-" + std::to_string(seeds.temperature) + "-" +
           std::to_string(seeds.moisture);
}
