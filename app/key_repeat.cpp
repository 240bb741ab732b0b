/*
 * Turns a held key into timed steps: Pressed arms the clock, Step advances it by each frame's
 * time, and a release disarms it.
 */
#include "key_repeat.h"

void KeyRepeat::Pressed(int pressedKey, int pressedDirection) {
    key = pressedKey;
    direction = pressedDirection;
    elapsed = 0.0;
    nextAt = kFirstDelayMs;
}

int KeyRepeat::Step(bool held, double deltaMs) {
    if (key < 0) return 0;
    if (!held) {
        Stop();
        return 0;
    }
    elapsed += deltaMs > 0.0 ? deltaMs : 0.0;
    if (elapsed < nextAt) return 0;
    nextAt += kIntervalMs;
    // If the first frame after a press lasts 600 ms, 375 is already past, so the next step waits
    // until 725.
    if (nextAt <= elapsed) nextAt = elapsed + kIntervalMs;
    return direction;
}

void KeyRepeat::Stop() {
    key = -1;
    direction = 0;
    elapsed = 0.0;
    nextAt = 0.0;
}
