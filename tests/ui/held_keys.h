#pragma once
// Keys held down for `Quarrow::Update` in the headless UI tests: the test fills the
// set, and the engine reads it through its key-state hook (`Engine::keyStateSource`
// = `KeyState`) instead of a window. `HoldKeys` also records the presses and releases
// the window would have reported, at the engine's frame clock.

#include <GLFW/glfw3.h>

#include <set>

#include "tembrix/core/engine.h"

inline std::set<int>& HeldKeys() {
    static std::set<int> keys;
    return keys;
}

inline int KeyState(int key) {
    return HeldKeys().count(key) ? GLFW_PRESS : GLFW_RELEASE;
}

// From now on exactly `keys` are held: the others are released and the new ones
// pressed, at `atMs` (the current frame clock when negative).
inline void HoldKeys(const std::set<int>& keys, double atMs = -1.0) {
    Engine& engine = Engine::Instance();
    const double at = atMs < 0.0 ? engine.NowMs() : atMs;
    for (const int key : HeldKeys())
        if (!keys.count(key)) engine.keyPresses.Record(key, false, at);
    for (const int key : keys)
        if (!HeldKeys().count(key)) engine.keyPresses.Record(key, true, at);
    HeldKeys() = keys;
}

// A test's SetUp: the engine reads its keys from HeldKeys, none of them down.
inline void ReadHeldKeys() {
    Engine& engine = Engine::Instance();
    engine.keyStateSource = KeyState;
    engine.keyLatched = false;
    HeldKeys().clear();
}

// A test's TearDown: the engine reads keys from no hook again and runs no frame time.
inline void StopReadingHeldKeys() {
    Engine& engine = Engine::Instance();
    engine.keyStateSource = nullptr;
    engine.deltaMs = 0.0;
    HeldKeys().clear();
}
