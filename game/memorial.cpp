/*
 * Words a character's death and saves it as a text file. Memorial::Write renders the fields
 * through Text, which uses ClockTime for the hour, and stores the result under the first free
 * number in the memorial folder. DeathCause and KilledByCreature supply wording for the cause.
 */
#include "memorial.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "game_folders.h"
#include "player/player.h"
#include "save/save_folder.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

std::string DeathCause(const Player& player) {
    return player.harmedBy.empty() ? "Died" : player.harmedBy;
}

std::string KilledByCreature(const std::string& creatureName, bool isPerson) {
    // A person is named as such; a kind of creature takes its article.
    if (isPerson || creatureName.empty()) return "Killed by " + creatureName;
    // Lowercased so that "Ox" counts as a vowel and gives "an Ox". Only the first letter decides,
    // not the sound.
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(creatureName[0])));
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    return std::string("Killed by ") + (vowel ? "an " : "a ") + creatureName;
}

std::string ClockTime(int32_t timeOfDay) {
    // Keeps t in 0..3599, so the hour stays below 24 and the text fits the buffer.
    const int32_t t = timeOfDay < 0 ? 0 : timeOfDay % 3600;
    char text[8];
    // An hour is 150 ticks: 1000 gives hour 6 with 100 ticks over, and 100 * 60 / 150 is 40, so
    // "06:40".
    std::snprintf(text, sizeof text, "%02d:%02d", t / 150, (t % 150) * 60 / 150);
    return text;
}

std::string Memorial::Text() const {
    std::string text;
    text += "In memory of " + name + "\n\n";
    text += "Background: " + (background.empty() ? std::string("Unknown") : background) + "\n";
    text += "World seed: " + worldSeed + "\n";
    text += "Days survived: " + std::to_string(daysSurvived) + "\n";
    text += "Time of day: " + ClockTime(timeOfDay) + "\n";
    text += "Cause of death: " + cause + "\n";
    text += "Creatures killed: " + std::to_string(kills) + "\n";
    text += "\nLast words of the log:\n";
    for (const std::string& line : lastLines) text += "  " + line + "\n";
    return text;
}

const std::string& Memorials::Folder() {
    return CurrentGameFolders().memorial;
}

std::string Memorial::Write() const {
    namespace fs = std::filesystem;
    std::error_code error;
    MakeFoldersDurably(Memorials::Folder());
    // The save name is a checked folder name; anything else is written under a plain one.
    const std::string base = Saves::IsValidSaveName(name) ? name : std::string("memorial");
    for (int number = 1; number < 10000; ++number) {
        const std::string path =
            Memorials::Folder() + base + " " + std::to_string(number) + ".txt";
        // With an error code, exists returns false instead of throwing when the check fails, so
        // the write is then tried.
        if (fs::exists(path, error)) continue;
        if (WriteFileAtomically(path, Text(), true)) {
            LOG("Memorial written: " + path, kLogGreen);
            return path;
        }
        // Only a taken name moves on to the next number; a failed write ends the search and is
        // logged below.
        break;
    }
    LOG("Failed to write the memorial of " + base, kLogRed);
    return "";
}
