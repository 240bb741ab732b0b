#pragma once
// The game saving itself during play: counts play time, asks for a save after the
// stairs, takes the snapshot on the game thread and hands it to the game's background
// writer, never waiting for it. Once the save has been made it shows a small
// "Autosaved" note in the window's lower right corner that fades out; a save that
// could not be made (a full or read-only disk) shows there why, until the player
// dismisses it or a later save is made. The interval is a setting saved with the game.
// Chunks that left the 3 x 3 block around the player are saved as soon as the writer
// is free, with the player, without a note (see World::leftChunks).
//
// For tests only: the environment variable VELLOWMERE_AUTOSAVE_SECONDS, when set to a
// number from 0.1 to 600, replaces the interval of the setting (which stays as the
// player chose it and is saved unchanged), so a test can make autosaves happen every
// fraction of a second. Unset, the setting alone counts.

#include <cstdint>
#include <string>

#include "action_log.h"
#include "save/autosave.h"

class Game;

class Autosaver {
  public:
    // Once per frame in which the world runs. True when an autosave was started.
    bool Frame(Game& game, double deltaMs);
    // The player went up or down stairs.
    void StairsTaken() { clock.Request(); }
    // "Save Game": the player asks for a save. It is made on the background writer as
    // soon as that is free (never waited for) and "Game saved." goes to the action log
    // once it is on the disk, or "The game could not be saved." with the failure note.
    void SaveRequested() { savePending = true; }
    // Hands a save to the background writer now, without a note or a log line once it
    // is made (a new game's first save); a failure shows as any other.
    void SaveInBackground(Game& game) {
        StartSave(game, Kind::Quiet);
        clock.Restart();
    }
    // The action log's line for the end of an asked-for save.
    static const char* SaveReport(bool made) {
        return made ? "Game saved." : "The game could not be saved.";
    }
    // Puts that line in the action log: good news, or a warning.
    static void ReportSave(ActionLog& log, bool made) {
        log.Append(SaveReport(made), made ? LogTone::Good : LogTone::Warning);
    }
    // A save was written by other means (on the game thread): count from here.
    void Saved() {
        running = Kind::Quiet;
        clock.Restart();
        failure.clear();
        failureError = 0;
    }
    // A save could not be made (an errno value): the note says why (SaveFailureText)
    // until dismissed.
    void ShowFailure(int error) {
        failure = SaveFailureText(error);
        failureError = error;
    }
    // Why the last save failed (an errno value); 0 after a save that was made.
    int FailureError() const { return failureError; }
    // The "Autosaved" note shows.
    bool NoteShown() const { return noteAgeMs >= 0.0; }
    // The failure note's text, empty when none shows.
    const std::string& Failure() const { return failure; }
    // A game starts or ends: count from zero, no note left over.
    void Reset();
    // The fading "Autosaved" note or the failure note, drawn over everything.
    void DrawNote();
    // Ms until the note looks different (0 while it fades), or -1 without a note.
    double MsToNoteChange() const;
    // The setting's radio buttons in the settings window.
    static void DrawSetting(int& minutes);

    AutosaveClock clock;

  private:
    // What a started save is for: chunks that left the block (no note), an autosave
    // (the "Autosaved" note once made), or the player's "Save Game" (a log line).
    enum class Kind { Quiet, Autosave, Asked };
    // Starts writing a snapshot of the game on the background writer.
    void StartSave(Game& game, Kind kind);
    // A background save finished.
    void Finished(Game& game, const SaveResult& result);
    // The last hand-over of a held chunk that a started save took (World::lastHandOver).
    uint64_t savedHandOver = 0;
    Kind running = Kind::Quiet;
    bool savePending = false;
    std::string failure;
    int failureError = 0;
    // The interval from VELLOWMERE_AUTOSAVE_SECONDS in ms, or 0 when it is not set.
    double testIntervalMs = TestIntervalMs();
    static double TestIntervalMs();
    // Time since the last autosave started, for the note; negative: no note.
    double noteAgeMs = -1.0;
};
