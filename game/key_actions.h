#pragma once
// The play actions and the keys they are bound to: one table of every action with its
// name, the key it is saved under in the settings, its default key and its line in the
// help panel. The frame's key tests, the "Controls" window, the help panel and the
// README's table are all read from it.

#include <array>
#include <cstdint>
#include <string>

namespace KeyAction {
enum : int {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Flashlight,
    Crafting,
    Equipment,
    Map,
    Interact,
    Help,
    Settings,
    Debug,
    Console,
    Pause,
    Wait,
    Rest,
    Look,
    LogOlder,
    LogNewer,
    Count
};
} // namespace KeyAction

struct KeyActionInfo {
    const char* name;       // shown in the "Controls" window
    const char* settingKey; // saved as "key_" + this in the settings
    int defaultKey;         // GLFW key code
    int fixedKey;           // a second key that always acts (the arrows), or -1
    // The help panel's line; "%s" stands for the bound key's name.
    const char* help;
};

extern const std::array<KeyActionInfo, KeyAction::Count> kKeyActions;

// Keys no action may take: End shows the engine console on every screen.
bool KeyIsReserved(int key);

// A key's name as the player reads it ("W", "Space", "Page Up", "`"); the empty text
// for a key that cannot be bound.
std::string KeyName(int key);

// The key bound to each action, saved with the settings.
struct KeyBindings {
    std::array<int, KeyAction::Count> keys = Defaults();

    static std::array<int, KeyAction::Count> Defaults();
    int Key(int action) const { return keys[static_cast<size_t>(action)]; }
    // The action that holds `key` (its own or fixed key), or -1.
    int Holder(int key) const;
    // Binds `key` to `action`. Refused (false, with `refusal` naming the action that
    // holds it, or why the key cannot be bound) when another action holds it.
    bool Bind(int action, int key, std::string& refusal);
    void ResetToDefaults() { keys = Defaults(); }
    // True when every key can be bound and no key serves two actions.
    bool Valid() const;
    // The help panel's line for an action with the current key.
    std::string HelpLine(int action) const;
};
