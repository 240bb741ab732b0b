#pragma once
// The "Loading..." frame. Starting a new game, loading a save and leaving a game take
// longer than a frame; instead of a window frozen on the button just pressed, the
// player first sees a frame that says the game is loading, and the work runs in the
// frames after it, one step per frame, with the note on screen until the last step.
// Work that is a save being waited for says "Saving..." instead.
//
// For tests only: the environment variable VELLOWMERE_LOADING_HOLD_MS, when set to a
// whole number from 1 to 5000, keeps the note up that long before the first step runs,
// so a screenshot taken by a test can see it however quick the work is. Unset, the
// steps start right after the first frame with the note.

#include <chrono>
#include <deque>
#include <functional>

class LoadingScreen {
  public:
    using Step = std::function<void()>;

    // Queues the steps, with the note to show meanwhile. With frames off (no real
    // window to show them in, as in the headless tests) they run at once, in order.
    void Begin(std::deque<Step> steps, const char* shown = kLoadingNote);
    static constexpr const char* kLoadingNote = "Loading...";
    static constexpr const char* kSavingNote = "Saving...";
    // The note shown while work is queued.
    const char* Note() const { return note; }
    // Work is queued or running.
    bool Active() const { return !steps.empty(); }
    // At the start of a frame: runs the next step once the note has been shown.
    void RunNextStep();
    // At the end of a frame: the note over the whole window while work is queued.
    void Draw();

    // Whether steps wait for a shown frame (set when the game has a real window).
    bool showFrames = false;

  private:
    // VELLOWMERE_LOADING_HOLD_MS, or 0.
    static double HoldMs();
    double holdMs = HoldMs();
    std::chrono::steady_clock::time_point begun;
    std::deque<Step> steps;
    const char* note = kLoadingNote;
    int framesShown = 0; // frames drawn with the note since the steps were queued
};
