#pragma once
// The player's own settings file: key bindings, scale, frame cap, volumes and the other
// settings of the "Settings" window belong to the player, not to one game. They are
// read when the game starts, apply to every game (a new game keeps them), and are
// written whenever they change. The file is "settings.eid" in the config folder of an
// installed game, "dat/settings.eid" beside the saves in a source tree (see
// game_folders.h); it holds the same "SETTINGS" section a save holds.
//
// A save still carries a copy of the settings (so an older build can load it), but it
// is read only while the player has no settings file yet: the first game loaded then
// hands its settings over, once.
//
//     PlayerSettingsFile file{CurrentGameFolders().settingsFile};
//     file.Load(settings);   // at start: false when there is no file yet
//     file.Keep(settings);   // every frame: written when it differs from the file

#include <string>

#include "save/player_settings.h"

struct PlayerSettingsFile {
    std::string path;
    // The file was there at start or has been written since.
    bool exists = false;

    // Reads the file into `settings`. False (nothing changed) when there is none; the
    // settings as they are then count as kept, so the file is first written when the
    // player changes one (or a save hands its settings over).
    bool Load(PlayerSettings& settings);
    // Writes `settings` when they differ from what was last read or written, durably:
    // the old file or the new one survives a crash. False when a write was needed and
    // failed (logged; tried again at the next call). Without a path it does nothing.
    bool Keep(const PlayerSettings& settings);
    // Writes `settings` whether or not they changed (a save's settings handed over).
    bool Write(const PlayerSettings& settings);

  private:
    std::string kept; // the file's text as last read or written
};
