/*
 * Turns key events into a queue of distinct presses and a per-key state that can be asked at any
 * time.
 */
#include "tembrix/core/key_presses.h"

void KeyPresses::Record(int key, bool down, double ms) {
    if (key < 0) return;
    if (ms > knownAtMs) knownAtMs = ms;
    KeyState& state = keys[key];
    if (!down) {
        state.down = false;
        return;
    }
    // A second down without a release is no new press, and downMs keeps the first moment.
    if (state.down) return;
    state.down = true;
    state.downMs = ms;
    // When the queue is full the oldest press gives way.
    if (waiting.size() >= kMaxWaiting) waiting.pop_front();
    waiting.push_back({key, ms});
}

bool KeyPresses::TakeNext(KeyPress& press) {
    if (waiting.empty()) return false;
    press = waiting.front();
    waiting.pop_front();
    return true;
}

void KeyPresses::DropWaiting() {
    waiting.clear();
}

bool KeyPresses::IsDown(int key) const {
    const auto found = keys.find(key);
    return found != keys.end() && found->second.down;
}

double KeyPresses::DownAt(int key) const {
    const auto found = keys.find(key);
    return found == keys.end() ? -1.0 : found->second.downMs;
}

void KeyPresses::Polled(double ms) {
    knownAtMs = ms;
}
