#pragma once
// A death worth remembering: what killed the player, and the memorial file written for
// every death, a short text in the "memorial" folder beside the saves with the
// character, the world, how long they lasted, what they killed and how it ended.

#include <cstdint>
#include <string>
#include <vector>

struct Player;

namespace Memorials {

// Where the memorial files go, beside the saves folder, ending in '/'.
const std::string& Folder();
// How many of the last log lines a memorial keeps.
constexpr std::size_t kLogLines = 20;

} // namespace Memorials

// What killed the player ("Killed by a Zombie", "Died of thirst"), from the last harm
// the body took; "Died" when nothing is known.
std::string DeathCause(const Player& player);
// "Killed by a Zombie", "Killed by an Ox": the cause for a creature's blow.
std::string KilledByCreature(const std::string& creatureName, bool isPerson);
// The time of day as a clock ("06:00" at dawn): a day of 3600 ticks has 24 hours.
std::string ClockTime(int32_t timeOfDay);

struct Memorial {
    std::string name;       // the save's name, which names the character
    std::string background; // the background chosen at character creation
    std::string worldSeed;  // the seed code that makes the same world again
    int32_t daysSurvived = 0;
    int32_t timeOfDay = 0;
    std::string cause;
    int32_t kills = 0;
    std::vector<std::string> lastLines; // the last lines of the action log, oldest first

    // The file's text.
    std::string Text() const;
    // Writes the file as Folder() + "<name> <n>.txt" with the first free number, so
    // no memorial replaces another. The path written, or the empty text when it could
    // not be written (logged).
    std::string Write() const;
};
