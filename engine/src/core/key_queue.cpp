#include "tembrix/core/key_queue.h"

#include <GLFW/glfw3.h>

#include <set>

namespace {

// Keys a text field acts on after taking the frame's characters.
bool EndsFrame(const KeyEvent& event) {
    if (event.isChar || event.action != KeyEventQueue::kPress) return false;
    return event.key == GLFW_KEY_ENTER || event.key == GLFW_KEY_KP_ENTER ||
           event.key == GLFW_KEY_UP || event.key == GLFW_KEY_DOWN;
}

} // namespace

void KeyEventQueue::Push(const KeyEvent& event) {
    if (waiting.size() >= kMaxWaiting) waiting.pop_front();
    waiting.push_back(event);
}

std::vector<KeyEvent> KeyEventQueue::TakeForFrame() {
    std::vector<KeyEvent> frame;
    std::set<int> changed; // keys pressed or released in this frame already
    while (!waiting.empty()) {
        const KeyEvent& next = waiting.front();
        // A repeat changes no state; a press or release of a key that already
        // changed this frame must wait, or the UI would never see the first change.
        if (!next.isChar && next.action != kRepeat && !changed.insert(next.key).second) break;
        frame.push_back(next);
        waiting.pop_front();
        if (EndsFrame(frame.back())) break;
    }
    return frame;
}
