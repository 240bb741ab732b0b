#pragma once
// The question asked when the player leaves a game (closes the window or picks "Exit
// to Menu") and the save made on the way out could not be written: "Could not save
// your game." with the reason, "Quit without saving" and "Try again". Leaving without
// the save happens only when the player chooses it; until then the world waits.

#include <string>

class SaveFailedWindow {
  public:
    // Where the player was going when the save failed.
    enum class Leaving { Program, ToMenu };
    // What the player chose in a frame.
    enum class Choice { None, QuitWithoutSaving, TryAgain };

    // Opens (or updates) the question for a save that failed with `error` (errno).
    void Open(Leaving where, int error);
    void Close() { open = false; }
    bool IsOpen() const { return open; }
    Leaving Where() const { return leaving; }
    // Draws the question while open; the choice made this frame closes it.
    Choice Draw();

  private:
    bool open = false;
    Leaving leaving = Leaving::Program;
    std::string reason;
};
