#pragma once
// The save game: "save.eid" in the save folder (player, seeds and position, weather,
// settings, inventory, equipment and saved recipes), written with every ground chunk
// in memory, and read back when a game is loaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "action_log.h"

#include "map/chunk.h"
#include "map/map_clock.h"
#include "save/player_settings.h"
#include "save/save_commit.h"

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
// The settings alone, in a section "SETTINGS" with the keys a save writes there: what
// the player's settings file holds.
EidData BuildSettingsDocument(const PlayerSettings& settings);
// Reads the "SETTINGS" section of an EID file (the player's settings file, or the
// "save.eid" of a game saved before the settings had a file of their own), with the
// ranges and defaults a save's settings are read with. False, with `settings` as it
// was, when the file cannot be read or has no such section.
bool ReadSettingsFile(const std::string& path, PlayerSettings& settings);

// Writes every ground chunk in memory, keeps a backup of the old "save.eid" and then
// writes the new one (see autosave.h for why in this order), all on the calling
// thread, after any background save. Not made (and why) when the save name is not a
// valid folder name or the save could not be written; the chunks held after leaving
// the 3 x 3 block then stay held for the next save.
SaveResult SaveGame(const Player& player, const Inventory& inventory, const Crafting& crafting,
                    const PlayerSettings& settings, World& world);
// The engine log's line for the end of a save that took `ms`: "Save complete in
// 12.500000ms." or why it failed. Every way of saving ends with it.
void LogSaveEnd(const SaveResult& result, double ms);

// The format of the saves this game writes, in "save.eid" ("saveVersion" in STATS):
//   1  (no key) the ground's chunk files only
//   2  the underground and upstairs chunks that were entered are written too
// A save of an older format loads (its other levels are made anew where it has no
// files); one of a newer format is refused before anything of it is read.
constexpr int32_t kSaveFormatVersion = 2;
// The format of a save without the key: the first.
constexpr int32_t kFirstSaveFormatVersion = 1;

// The world's part of a save: the three seeds and the weather the world starts with,
// then the clock and level the started world resumes with (start values for an older
// save).
struct SavedWorldState {
    int32_t landSeed = -1;
    int32_t temperatureSeed = -1;
    int32_t moistureSeed = -1;
    int32_t weather = 0;
    int32_t timeOfDay = kStartTimeOfDay;
    int32_t weatherCountdown = 0; // 0: the fresh countdown of the world start stays
    int32_t daysPassed = 0;
    bool storm = false;
    int32_t stormTicksLeft = 0; // 0: none saved (a storm then lasts a day from the load)
    int32_t level = Level::Ground;
    int32_t saveVersion = kSaveFormatVersion; // what a save writes; what a loaded one had
    int32_t stepNumber = -1; // -1: the save has none (an older one)
    // The game generator's state; none in a save from before it was kept (the world
    // seeds then seed it).
    std::optional<uint64_t> randomState;
};
// What the world holds of it, for writing.
SavedWorldState SavedStateOf(const World& world);

// What a loaded save gives the world start.
struct LoadedGame : SavedWorldState {
    bool found = false;  // "save.eid" was there and could be read
    std::string refusal; // not empty: the save cannot be played, and why (nothing was taken)
    // Inventory entries the file holds but that could not be taken (an unknown item, a
    // count outside 1..kMaxStackAmount): the player is told (LeftOutNote).
    int itemsLeftOut = 0;
};

// The action log's warning for a save that lost `itemsLeftOut` entries ("The save was
// damaged: 2 carried items could not be read and were left out."); empty for 0.
std::string LeftOutNote(int itemsLeftOut);

// Reads "save.eid" of the named save: the player's body and position, the chunk
// coordinate, the player colour, the inventory with its equipment, the saved recipes
// and the settings. Missing or malformed values keep what was there (logged). The
// caller then starts the world with the returned seeds, resumes it with
// ResumeSavedWorld and sets the weather. A save of a newer format than this game's
// (or whose format cannot be read), and one whose chunk coordinate lies outside the
// world, are refused (`refusal`) before anything is read into the game.
LoadedGame LoadGame(const std::string& saveName, Player& player, Inventory& inventory,
                    Crafting& crafting, PlayerSettings& settings, World& world,
                    ItemRegistry& registry);
// The file of a save folder holding the newest lines of the action log.
constexpr const char* kSavedLogFile = "log.txt";
// The action log lines the named save was made with; none for a save made before the
// log was kept, or when the file cannot be read.
std::vector<ActionLog::Line> ReadSavedLog(const std::string& saveName);

// Puts the started world's time of day, day count, storm, weather countdown, step
// number and level back as the save left them.
void ResumeSavedWorld(const LoadedGame& loaded, World& world);
