#pragma once
// Global settings read from "dat/eid/game_settings.eid" and the registry of named
// interface sounds.

#include <functional>
#include <map>
#include <string>

// Sound name -> file path.
using SoundRegistry = std::map<std::string, std::string>;

// Adds the nine interface sounds ("craft", "collect", "click", ...); a name that is
// already registered keeps its file.
void AddInterfaceSounds(SoundRegistry& registry);
// A registry holding just the interface sounds.
SoundRegistry MakeSoundRegistry();
// Plays the file registered under `name` once. An unknown name plays nothing and
// registers nothing. True when something was played.
bool PlayRegisteredSound(const SoundRegistry& registry, const std::string& name,
                         const std::function<void(const std::string&)>& play = nullptr);

struct MusicPaths {
    std::string day;   // "dat/sounds/" + music_daytime
    std::string night; // "dat/sounds/" + music_nighttime
};
// The two music files of the SOUNDS section; a missing key leaves the bare folder.
MusicPaths ReadMusicPaths();

struct FontSettings {
    std::string glyphFont;     // file under "dat/fonts/"
    std::string glyphDataFile; // file under "dat/eid/" listing the glyph sections
};
// The FONTS section.
FontSettings ReadFontSettings();
