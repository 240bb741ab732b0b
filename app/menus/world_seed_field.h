#pragma once
// The "World Seed" field of the new-game menu and the seed line of the settings
// window. A player types any number or text to get a world a friend shared, or leaves
// the field empty for a random world; the settings show the seed code of the world
// being played, which gives that world back when typed into the field.

#include <optional>
#include <string>

#include "map/world_seed.h"

class WorldSeedField {
  public:
    // The text input (`fieldWidth` wide, its label beside it) and a line saying what
    // the text gives.
    void Draw(float fieldWidth);
    // The seeds the typed text stands for; none when the field is empty.
    std::optional<WorldSeeds> Seeds() const { return ParseWorldSeed(text); }
    // Puts a text into the field (cut to fit).
    void Set(const std::string& value);
    // The settings window's line: the seed code of the world in a read-only field the
    // player can copy it from.
    static void DrawCurrent(const WorldSeeds& seeds);

  private:
    char text[96] = {};
};
