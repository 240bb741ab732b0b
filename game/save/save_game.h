#pragma once
// The save game: "save.eid" in the save folder (player, seeds and position, weather,
// settings, inventory, equipment and saved recipes), written with every ground chunk
// in memory, and read back when a game is loaded.

#include <cstdint>
#include <string>

#include "save/player_settings.h"

class World;
class ItemRegistry;
struct Player;
struct Inventory;
struct Crafting;
struct EidData;

// Builds the save document in its fixed section and key order.
EidData BuildSaveDocument(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world);
// Writes every ground chunk in memory, keeps a backup of the old "save.eid" and then
// writes the new one (see autosave.h for why in this order), all on the calling
// thread. False when the save name is not a valid folder name or the save could not
// be written.
bool SaveGame(const Player& player, const Inventory& inventory, const Crafting& crafting,
              const PlayerSettings& settings, World& world);

// What a loaded save gives the world start: the three seeds and the weather.
struct LoadedGame {
    bool found = false; // "save.eid" was there and could be read
    int32_t landSeed = -1;
    int32_t temperatureSeed = -1;
    int32_t moistureSeed = -1;
    int32_t weather = 0;
};

// Reads "save.eid" of the named save: the player's gauges and position, the chunk
// coordinate, the player colour, the inventory with its equipment, the saved recipes
// and the settings. Missing or malformed values keep what was there (logged). The
// caller then starts the world with the returned seeds and sets the weather.
LoadedGame LoadGame(const std::string& saveName, Player& player, Inventory& inventory,
                    Crafting& crafting, PlayerSettings& settings, World& world,
                    ItemRegistry& registry);
