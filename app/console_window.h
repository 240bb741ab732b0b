#pragma once
// The "Console" window of the game screen: an input line with its hint, the output
// under it (newest first) and the history the Up arrow recalls. The application
// holds one, opens and closes it with the grave-accent key, passes Enter and Up to it
// while it is open and draws it before the map.

#include <string>

#include "console_commands.h"
#include "screen_layout.h"
#include "window_placer.h"

class Game;

class ConsoleWindow {
  public:
    static constexpr int kInputSize = 128;

    // The line being typed (at most 127 characters).
    char input[kInputSize] = {};
    // Index into the history of the line the Up arrow recalled last; -1 = none.
    int historyCursor = -1;
    // Output and history.
    ConsoleLines lines;

    // Enter: logs the typed line to the engine log, runs it, empties the input line
    // and forgets the recalled entry.
    void Submit(Game& game);
    // Up: the next history entry (from the oldest, wrapping round) into the input
    // line. Nothing while the history is empty.
    void RecallNext();
    // The console was opened: the input line takes the keyboard when next drawn.
    void Opened();
    // The window at its place in the game screen's layout.
    void Draw(WindowPlacer& placer, const PanelRect& place);

    // Replaces the typed text (also while the input line is being edited).
    void SetInput(const std::string& text);

    // Enter, Up or the grave accent reached the input line while it was being edited. The UI gets
    // every key event, while the frame's key test reads the key's state once a frame and misses a
    // tap shorter than a slow frame; these catch such a tap. Each call returns the flag and clears
    // it.
    bool TakeEnter();
    bool TakeUp();
    bool TakeGrave();
    // The input line's callback saw the Up arrow or the grave accent.
    void NoteUp();
    void NoteGrave();

  private:
    bool enterSeen = false;
    bool upSeen = false;
    bool graveSeen = false;
    // The input line was changed from outside while the UI may hold its own copy.
    bool reloadInput = false;
    // The input line takes the keyboard focus at the next draw.
    bool focusInput = true;
};
