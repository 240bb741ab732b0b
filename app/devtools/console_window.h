#pragma once
// The "Console" window of the game screen: an input line with its hint, the output
// under it (newest first, scrolling on its own so the input line stays in sight) and
// the history the Up arrow recalls, newest first. The application holds one, opens and
// closes it with the grave-accent key, runs the lines entered in it while it is open
// and draws it before the map.
//
// While the input line is being edited, the line itself acts on Enter and the arrows,
// in order with the typed characters: Enter hands its line over to be run and empties
// the input at once, and the input keeps the keyboard, so what is typed straight after
// Enter starts the next line instead of being lost; the arrows recall in place.

#include <string>
#include <vector>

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

    // Enter: logs each line entered in the input line since the last call (or, when
    // none was, the typed line) to the engine log, runs it, empties the input line and
    // forgets the recalled entry.
    void Submit(Game& game);
    // Up: the entry before the recalled one (the newest first, stopping at the oldest)
    // into the input line. Nothing while the history is empty. True when the input
    // line changed.
    bool RecallOlder();
    // Down: the entry after the recalled one, and after the newest an empty line.
    bool RecallNewer();
    // The console was opened: the input line takes the keyboard when next drawn.
    void Opened();
    // The window at its place in the game screen's layout.
    void Draw(WindowPlacer& placer, const PanelRect& place);

    // Replaces the typed text (also while the input line is being edited).
    void SetInput(const std::string& text);

    // A line was entered, or the grave accent reached the input line, while it was
    // being edited. The UI gets every key event, while the frame's key test reads the
    // key's state once a frame and misses a tap shorter than a slow frame; these catch
    // such a tap. Each call returns the flag and clears it.
    bool TakeEnter();
    bool TakeGrave();
    // The input line's callback saw the grave accent.
    void NoteGrave();
    // The input line's callback: Enter was pressed this frame; and the line it ended.
    bool TakingEnter() const { return takingEnter; }
    void Entered(const std::string& line);

  private:
    // Lines entered with Enter in the input line, oldest first, waiting to be run.
    std::vector<std::string> entered;
    bool takingEnter = false;
    bool graveSeen = false;
    // The input line was changed from outside while the UI may hold its own copy.
    bool reloadInput = false;
    // The input line takes the keyboard focus at the next draw.
    bool focusInput = true;
};
