#pragma once
// Holds the window's key and character events for the UI and hands them on frame by
// frame. The UI library reads key states once per frame, so a key pressed and released
// between two frames would never be seen down: a quick BackSpace tap in a text field
// was lost. Events are passed on in the order they came, but a key's second change of
// state in one frame waits for the next frame, and so does everything after it, so no
// tap is lost and typed text stays in order. A text field takes a frame's characters
// before it acts on its keys, so a press of Enter or of an up or down arrow also ends
// the frame's share: what is typed after it is not put in front of it.

#include <cstddef>
#include <deque>
#include <vector>

struct KeyEvent {
    bool isChar = false;        // a typed character rather than a key change
    int key = 0;                // key code (key events)
    int scancode = 0;           // the platform's key code (key events)
    int action = 0;             // press, release or repeat (key events)
    int mods = 0;               // modifier bits (key events)
    unsigned int codepoint = 0; // the character (character events)
};

class KeyEventQueue {
  public:
    // Action codes as the window library gives them.
    static constexpr int kRelease = 0;
    static constexpr int kPress = 1;
    static constexpr int kRepeat = 2;
    // More than this many waiting events means the frames have stopped; the oldest go.
    static constexpr std::size_t kMaxWaiting = 4096;

    void Push(const KeyEvent& event);
    // The events for the frame about to start, oldest first.
    std::vector<KeyEvent> TakeForFrame();
    std::size_t Waiting() const { return waiting.size(); }

  private:
    std::deque<KeyEvent> waiting;
};
