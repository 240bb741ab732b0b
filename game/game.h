#pragma once
// The game object: owns the content registries, the world, the player, the inventory,
// the recipes and the action log for the whole run.

#include <string>

#include "action_log.h"
#include "crafting/crafting.h"
#include "dialogue.h"
#include "entities/faction.h"
#include "glyph_catalogue.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "items/tile_registry.h"
#include "map/world.h"
#include "people/world_people.h"
#include "player/movement.h"
#include "player/player.h"
#include "player/sound_out.h"
#include "save/autosave.h"
#include "save/player_settings.h"

class Game {
  public:
    Game() { world.game = this; }
    // The world points back at its game, so a game object is never copied.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Content, filled at start-up and read-only afterwards.
    ItemRegistry itemRegistry;
    TileRegistry tileRegistry;
    GlyphCatalogue glyphCatalogue;
    Dialogue dialogue;
    Factions factions;

    // The player's side of a game: body, carried items, messages, recipes, the
    // settings saved with the game, the background tint that follows the biome and
    // where the rules send their sounds.
    Player player;
    Inventory inventory;
    ActionLog actionLog;
    Crafting crafting;
    PlayerSettings settings;
    BackgroundTint backgroundTint;
    SoundOut sounds;

    // The world the game is played in: chunks, clock, weather and light.
    World world;
    // The world's generated factions, notable people and the player's kills.
    WorldPeople people;
    // Writes autosaves while play goes on; every other writer of the save's files
    // waits for it first. Declared after the world so it finishes before the world goes.
    BackgroundSave saveWriter;

    // Music the world clock plays by day and by night.
    std::string dayMusicPath = "dat/sounds/";
    std::string nightMusicPath = "dat/sounds/";

    // Loads sounds, dialogue and glyphs, with progress lines in the engine log, and
    // registers the built-in factions. Items and tiles are loaded before this.
    void LoadContent();
};
