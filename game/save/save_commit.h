#pragma once
// Writing a save as one step. The files of a save (chunk files, creature files and
// "save.eid") are first written into "commit.new/" inside the save folder, laid out as
// the folder itself is. Renaming "commit.new/" to "commit/" is the moment the save is
// made: before it every old file is untouched; after it the new files are moved into
// their places one by one, and a load that finds "commit/" finishes those moves before
// it reads anything. So a crash at any moment loads either the whole old save or the
// whole new one, never the inventory of one with the map of the other (an item dropped
// on the ground just before the crash is either on the ground or carried, never both).

#include <string>

// How a save went: made, or not made and why (an errno value: ENOSPC, EROFS, ...).
struct SaveResult {
    bool made = true;
    int error = 0;
    explicit operator bool() const { return made; }
    static SaveResult Failed(int error) { return SaveResult{false, error}; }
};

// Why a save was not made, in the player's words: "the disk is full".
std::string SaveFailureReason(int error);
// What a player is told when a save was not made: "Could not save: the disk is full.
// Your last save is kept."
std::string SaveFailureText(int error);

namespace SaveCommit {

// The staging folder and the committed folder inside a save folder.
constexpr const char* kStaging = "commit.new";
constexpr const char* kCommitted = "commit";

// One save being written into a save folder ("dat/saves/name/").
class Transaction {
  public:
    // Finishes or clears what an earlier, interrupted save left (see Recover) and
    // starts an empty staging folder.
    explicit Transaction(const std::string& folder);
    // Stages a file at a path relative to the save folder ("map/500500.chunk"). False
    // when it could not be written; the save is then not made.
    bool Stage(const std::string& relative, const std::string& bytes);
    // Makes the staged files the save, in an order that survives a power cut at any
    // point: each file's data was synced as it was staged; the staging folders are
    // synced, "commit.new/" is renamed to "commit/" and the save folder synced (the
    // save is made); the files are moved into place, the folders the moves changed
    // synced, "save.eid" moved last, and "commit/" removed. False, with the old save
    // left whole, when a file could not be staged or the rename failed.
    bool Commit();
    // Every Stage so far succeeded.
    bool Staged() const { return staged; }
    // Why the save was not made (an errno value), 0 while nothing failed.
    int Error() const { return error; }

  private:
    std::string folder;
    bool staged = true; // every Stage so far succeeded
    int error = 0;
};

// For tests: a fault to report at a step of writing a save, as a disk would. Called
// with "stage" and the file's relative path before each file is staged, and with
// "commit" and "" before the rename that makes the save; an errno value fails that
// step, 0 lets it run. Null (the default) injects nothing.
using FaultHook = int (*)(const char* step, const std::string& relative);
void InjectFault(FaultHook hook);

// Before a save folder is read: moves the files of a committed save that a crash
// interrupted into their places, and removes the staging of a save that never got
// to its commit. Logged when there was anything to do.
void Recover(const std::string& folder);

// True when a committed save waits in the folder with its "save.eid" (a first save
// interrupted while moving into place still holds a game).
bool HoldsCommittedSave(const std::string& folder);

} // namespace SaveCommit
