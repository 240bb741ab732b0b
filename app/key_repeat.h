#pragma once
// Walking by holding a direction key: after a key press has moved the player, the same
// key held down repeats the step, the first time after 250 ms and then eight times a
// second, until it is released.

class KeyRepeat {
  public:
    static constexpr double kFirstDelayMs = 250.0;
    static constexpr double kIntervalMs = 125.0;

    // A press of `key` moved the player in `direction`; its repeats count from now.
    void Pressed(int key, int direction);
    // One frame of `deltaMs` with the key still `held` or not: the direction to step
    // in this frame, or 0. At most one step a frame; a slow frame does not make up
    // for missed steps with a burst.
    int Step(bool held, double deltaMs);
    // Ends the repeat (the key was released or the keys went elsewhere).
    void Stop();
    // The key being repeated, or -1.
    int Key() const { return key; }
    // Ms of held time until the next repeated step, or -1 while nothing repeats.
    double MsToNextStep() const { return key < 0 ? -1.0 : nextAt - elapsed; }

  private:
    int key = -1;
    int direction = 0;
    double elapsed = 0.0;
    double nextAt = 0.0;
};
