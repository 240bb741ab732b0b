#pragma once
// Decides when the next frame starts, so that the program rests while nothing changes
// what the window shows. A frame runs when input arrives (a key, a click, the pointer
// moving, the window exposed or resized), when a moment that some system asked for has
// come (the next world tick, the next step of an animation, a held key's next repeat,
// a background job's result), and for a few frames after input, so the UI can finish
// reacting to it (a quick click is seen down in one frame and up in the next). Frames
// never start closer together than the frame-rate cap allows.
//
// Any system feeds it during a frame with the time of the next thing it will change;
// the wishes are used up when the next frame starts, so a system asks again in every
// frame for as long as it still has something coming. The class is arithmetic on
// timer seconds only; the engine does the waiting.

#include <atomic>
#include <limits>

class FramePacer {
  public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Frames drawn after a frame that handled input, whatever else is due.
    static constexpr int kFollowUpFrames = 2;
    // The frame-rate cap at start, in frames per second.
    static constexpr int kDefaultCap = 60;

    // A frame is wanted no later than `atSeconds` (the engine's timer). The earliest
    // wish of a frame counts. Main thread only.
    void DueAt(double atSeconds);
    // A frame is wanted `seconds` after the last frame started: the pace of something
    // that changes steadily (a colour fading), whatever time the frame's work took.
    void DueAfterLastStart(double seconds) { DueAt(lastStart + seconds); }
    // Input came: the next frame is due at once and a few follow it. Any thread.
    void InputArrived() { input.store(true); }
    // Something outside the frames (another thread) has news: one frame at once.
    void Woken() { woken.store(true); }
    // At most this many frames a second; 0 or less for no cap.
    void SetCap(int framesPerSecond) { cap = framesPerSecond > 0 ? framesPerSecond : 0; }
    int Cap() const { return cap; }
    // A frame starts at `nowSeconds`: the wishes made for it are used up.
    void FrameStarted(double nowSeconds);
    // The time at which the next frame may start, as seen at `nowSeconds`: the
    // earliest moment due (now, when input waits), never sooner than the cap allows
    // after the last frame's start; kNever while nothing at all is due.
    double NextFrameAt(double nowSeconds) const;

  private:
    std::atomic<bool> input{false};
    std::atomic<bool> woken{false};
    double dueAt = kNever;
    double lastStart = -kNever;
    int followUps = 0;
    int cap = kDefaultCap;
};
