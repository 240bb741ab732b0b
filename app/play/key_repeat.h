#pragma once
// Walking by holding a direction key: after a key press has moved the player (or tried
// to and was only held back, as by mud, which the next try may escape), the same key
// held down repeats the step, the first time 400 ms after the key went down and then
// eight times a second, until it is released. Time is counted from the key's own down
// time on the frame clock, never in frames, so a slow frame cannot turn a short press
// into two steps: a key let go before 400 ms is never repeated.

class KeyRepeat {
  public:
    static constexpr double kFirstDelayMs = 400.0;
    static constexpr double kIntervalMs = 125.0;

    // A press of `key` that went down at `downMs` moved the player in `direction`.
    void Pressed(int key, int direction, double downMs);
    // One frame at `nowMs` with the key still `down` or not: the direction to step in
    // this frame, or 0. At most one step a frame; a slow frame does not make up for
    // missed steps with a burst.
    int Step(bool down, double nowMs);
    // Ends the repeat (the key was released or the keys went elsewhere).
    void Stop();
    // The key being repeated, or -1.
    int Key() const { return key; }
    // Ms from `nowMs` (the frame clock) until the next repeated step is due, or -1
    // while nothing repeats.
    double MsToNextStep(double nowMs) const {
        if (key < 0) return -1.0;
        return nextAtMs > nowMs ? nextAtMs - nowMs : 0.0;
    }

  private:
    int key = -1;
    int direction = 0;
    double nextAtMs = 0.0;
};
