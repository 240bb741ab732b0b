#include "save/player_settings_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "save/save_game.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

bool PlayerSettingsFile::Load(PlayerSettings& settings) {
    kept = Eid::Serialize(BuildSettingsDocument(settings));
    PlayerSettings read = settings;
    if (path.empty() || !ReadSettingsFile(path, read)) return false;
    settings = read;
    exists = true;
    // What the file holds as this run would write it: a file from an older build
    // missing a key is written out whole at the next change.
    kept = Eid::Serialize(BuildSettingsDocument(settings));
    LOG("Read the player's settings from " + path, kLogGreen);
    return true;
}

bool PlayerSettingsFile::Keep(const PlayerSettings& settings) {
    if (path.empty()) return true;
    const std::string text = Eid::Serialize(BuildSettingsDocument(settings));
    return text == kept || Write(settings);
}

bool PlayerSettingsFile::Write(const PlayerSettings& settings) {
    if (path.empty()) return false;
    const std::string text = Eid::Serialize(BuildSettingsDocument(settings));
    if (!WriteFileAtomically(path, text, true)) {
        LOG("Could not write the player's settings to " + path + ": " + std::strerror(errno),
            kLogRed);
        return false;
    }
    // The renamed file's name lives in its folder: synced too, or a power cut may bring
    // back the settings from before the change.
    SyncFolder(std::filesystem::path(path).parent_path().string());
    exists = true;
    kept = text;
    return true;
}
