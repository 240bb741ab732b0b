#pragma once
// The longest main-thread work of a frame, per kind of frame. Measured in the main
// thread's own CPU time (CLOCK_THREAD_CPUTIME_ID), which other processes loading the
// machine or a slow software renderer's own threads do not inflate, from the start of
// one frame to the start of the next. Written to the engine log in a fixed form when a
// game is left and when the program ends:
//   "Longest main-thread frame: 12.3 ms (play 8.1, chunk crossing 12.3, ...)."
// so a test can read it and hold it against the 100 ms a frame may take.

#include <map>
#include <string>

class FrameMeter {
  public:
    // At the start of every frame: closes the frame before it.
    void FrameStarted();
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

    // The main thread's CPU time in ms.
    static double ThreadCpuMs();

  private:
    double frameStartMs = -1.0;
    std::string label;
    std::string fallback = "menu";
    std::map<std::string, double> longest; // per label
    bool reportDue = false;
};
