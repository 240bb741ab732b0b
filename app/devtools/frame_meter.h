#pragma once
// The longest work of a frame, per kind of frame, in wall time: from the start of one
// frame to the start of the next, less the frame cycle's deliberate waits between them
// (presenting the picture, which waits for vsync or the display server, and the rest
// until input or the next thing due). A frame held up by waiting for the game's own
// work — the background save writer, worker threads to join, the disk — counts in
// full, as the player sees the window stand still for that long. Written to the log
// in a fixed form when a game is left and when the program ends:
//   "Longest main-thread frame: 12.3 ms (play 8.1, chunk crossing 12.3, ...)."
// so a test can read it and hold it against the 100 ms a frame may take.

#include <map>
#include <string>

class FrameMeter {
  public:
    // At the start of every frame: closes the frame before it. `idleMs` is how long the
    // frame cycle waited between the two frames; it is no part of the frame's work.
    void FrameStarted(double idleMs = 0.0);
    // What the current frame does ("chunk crossing", "autosave"); the first label set
    // in a frame counts, and a frame without one counts as `fallback`.
    void Label(const char* what);
    // A step of the "Loading..." frame ("Load Save"): the frame's work is this step
    // whatever else was labelled in it.
    void Step(const char* what) { label = what; }
    void Fallback(const char* what) { fallback = what; }
    // The longest frame so far, in ms (0 before any frame ended).
    double LongestMs() const;
    // The log line above, and the figures start again.
    void Report();
    // Reports once the current frame has ended (a game was left in it).
    void ReportAtNextFrame() { reportDue = true; }

    // A steady wall clock in ms.
    static double WallMs();
    // Where the meter reads the time; tests give it a clock of their own.
    double (*clock)() = WallMs;

  private:
    double frameStartMs = -1.0;
    std::string label;
    std::string fallback = "menu";
    std::map<std::string, double> longest; // per label
    bool reportDue = false;
};
