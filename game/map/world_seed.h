#pragma once
// The world seed a player types or shares. A world is fixed by its three noise seeds
// (land, temperature, moisture); its seed code writes them as "land-temperature-
// moisture", the form shown in the settings window. Any other text, a number or a
// word, is hashed to three seeds, so "42" or "Vellowmere" always give the same world.

#include <cstdint>
#include <optional>
#include <string>

#include "random.h"

struct WorldSeeds {
    int32_t land = 0;
    int32_t temperature = 0;
    int32_t moisture = 0;
    bool operator==(const WorldSeeds& other) const {
        return land == other.land && temperature == other.temperature && moisture == other.moisture;
    }
};

// The seeds a typed world seed stands for; none for an empty (or all-blank) text,
// which asks for a random world. Leading and trailing blanks are ignored; a seed code
// gives its own three seeds, a whole number is hashed by its value ("042" and "42"
// agree), anything else by its characters. Every seed is in 1..2147483647.
std::optional<WorldSeeds> ParseWorldSeed(const std::string& text);

// Three fresh seeds in 1..2147483647 for a world whose seed was left blank, from the
// given draws.
WorldSeeds DrawnWorldSeeds(const RandomDraw& draw);

// The seed code of a world, "land-temperature-moisture", which ParseWorldSeed reads
// back into the same seeds.
std::string WorldSeedCode(const WorldSeeds& seeds);
