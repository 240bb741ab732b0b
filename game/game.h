#pragma once
// The game object: owns the content registries for the whole run. The world, the
// player, the inventory and the action log join it as they are built.

#include <string>

#include "dialogue.h"
#include "entities/faction.h"
#include "glyph_catalogue.h"
#include "items/item_registry.h"
#include "items/tile_registry.h"

class Game {
  public:
    // Content, filled at start-up and read-only afterwards.
    ItemRegistry itemRegistry;
    TileRegistry tileRegistry;
    GlyphCatalogue glyphCatalogue;
    Dialogue dialogue;
    Factions factions;

    // Music the world clock plays by day and by night.
    std::string dayMusicPath = "dat/sounds/";
    std::string nightMusicPath = "dat/sounds/";

    // Loads sounds, dialogue and glyphs, with progress lines in the engine log, and
    // registers the built-in factions. Items and tiles are loaded before this.
    void LoadContent();
};

// The factions every run starts with, in the order they are registered.
extern const char* const kBaseFactions[5];
