/*
 * Pressed arms the repeat; Step, polled each frame, fires or disarms it.
 */
#include "key_repeat.h"

void KeyRepeat::Pressed(int pressedKey, int pressedDirection, double downMs) {
    key = pressedKey;
    direction = pressedDirection;
    nextAtMs = downMs + kFirstDelayMs;
}

int KeyRepeat::Step(bool down, double nowMs) {
    if (key < 0) return 0;
    if (!down) {
        Stop();
        return 0;
    }
    if (nowMs < nextAtMs) return 0;
    nextAtMs += kIntervalMs;
    // Due at 400 but called at 700: 525 has passed, so the next is 825.
    if (nextAtMs <= nowMs) nextAtMs = nowMs + kIntervalMs;
    return direction;
}

void KeyRepeat::Stop() {
    key = -1;
    direction = 0;
    nextAtMs = 0.0;
}
