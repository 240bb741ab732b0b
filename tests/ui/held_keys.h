#pragma once
// Keys held down for `Quarrow::Update` in the headless UI tests: the test fills the
// set, and the engine reads it through its key-state hook (`Engine::keyStateSource`
// = `KeyState`) instead of a window.

#include <GLFW/glfw3.h>

#include <set>

inline std::set<int>& HeldKeys() {
    static std::set<int> keys;
    return keys;
}

inline int KeyState(int key) {
    return HeldKeys().count(key) ? GLFW_PRESS : GLFW_RELEASE;
}
