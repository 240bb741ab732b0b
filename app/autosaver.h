#pragma once
// The game saving itself during play: counts play time, asks for a save after the
// stairs, takes the snapshot on the game thread and hands it to the game's background
// writer. Instead of a line in the action log it shows a small note in the window's
// lower right corner that fades out. The interval is a setting saved with the game.
// Chunks that left the 3 x 3 block around the player are saved at the next frame with
// the player, without a note (see World::leftChunks).
//
// For tests only: the environment variable VELLOWMERE_AUTOSAVE_SECONDS, when set to a
// number from 0.1 to 600, replaces the interval of the setting (which stays as the
// player chose it and is saved unchanged), so a test can make autosaves happen every
// fraction of a second. Unset, the setting alone counts.

#include "save/autosave.h"

class Game;

class Autosaver {
  public:
    // Once per frame in which the world runs. True when an autosave was started.
    bool Frame(Game& game, double deltaMs);
    // The player went up or down stairs.
    void StairsTaken() { clock.Request(); }
    // A save was written by other means (the "Save Game" button): count from here.
    void Saved() { clock.Restart(); }
    // A game starts or ends: count from zero, no note left over.
    void Reset();
    // The fading "Autosaved" note, drawn over everything while it shows.
    void DrawNote();
    // Ms until the note looks different (0 while it fades), or -1 without a note.
    double MsToNoteChange() const;
    // The setting's radio buttons in the settings window.
    static void DrawSetting(int& minutes);

    AutosaveClock clock;

  private:
    // Starts writing a snapshot of the game on the background writer.
    static void StartSave(Game& game);
    // The interval from VELLOWMERE_AUTOSAVE_SECONDS in ms, or 0 when it is not set.
    double testIntervalMs = TestIntervalMs();
    static double TestIntervalMs();
    // Time since the last autosave started, for the note; negative: no note.
    double noteAgeMs = -1.0;
};
