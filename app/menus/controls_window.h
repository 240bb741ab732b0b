#pragma once
// The "Controls" window, opened from the settings: every play action with the key
// bound to it. Clicking an action's key button waits for the next key pressed and
// binds it; a key another action holds is refused with that action's name, Escape
// gives up the wait, and "Reset to defaults" brings back the default keys. The keys
// are saved with the other settings.

#include <string>

#include "key_actions.h"
#include "window_placer.h"

class Engine;

class ControlsWindow {
  public:
    bool open = false;
    // The action waiting for its new key, or -1.
    int waitingFor = -1;
    // The last refusal or confirmation, shown under the list.
    std::string message;

    void Draw(KeyBindings& keys, WindowPlacer& placer);
    // While an action waits for a key: binds the first key pressed (Escape gives up).
    // The key stays latched in the engine until released, so it does not also act in
    // the game. True while waiting, when the frame's other keys must not act.
    bool CaptureKey(Engine& engine, KeyBindings& keys);
    // Binds `key` to the waiting action, or refuses it with a message.
    void Offer(KeyBindings& keys, int key);
    void Close() {
        open = false;
        waitingFor = -1;
        message.clear();
    }
};
