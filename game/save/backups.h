#pragma once
// Rolling backups of "save.eid". Before a save replaces "save.eid", the file it
// replaces is kept beside it as "save.eid.1", pushing older ones to "save.eid.2" and
// "save.eid.3"; the oldest falls away. When "save.eid" cannot be read (a disk fault,
// a stray edit), the player can put one of these back. Chunk files are not backed up:
// the map only grows, and a chunk written since the backup is simply found as it is.

#include <filesystem>
#include <string>
#include <vector>

namespace Backups {

// How many backups a save keeps.
constexpr int kKept = 3;

// "save.eid" of a save folder path ("dat/saves/name/"), and its numbered backups (1 is
// the newest).
std::string SaveFilePath(const std::string& folder);
std::string BackupPath(const std::string& folder, int number);

// Whether the file reads as a save game (it opens and holds a "STATS" section).
bool LooksLikeSave(const std::string& path);

// Shifts the backups one place older and copies the current "save.eid" to number 1.
// A "save.eid" that does not read as a save is not kept (it would push out a good
// backup). The live file is copied, never moved, so it stays in place throughout.
void Rotate(const std::string& folder);

struct Backup {
    int number = 0;
    std::string path;
    // The file's own stamp of its last write (the interface shows it as a date: the
    // game reads no clock).
    std::filesystem::file_time_type written{};
};
// The backups present in a save folder that read as saves, newest first.
std::vector<Backup> List(const std::string& folder);

// Puts backup `number` back as "save.eid" (written atomically). The unreadable
// "save.eid" it replaces is kept as "save.eid.damaged" for a closer look. False when
// the backup is missing or not a save.
bool Restore(const std::string& folder, int number);

} // namespace Backups
