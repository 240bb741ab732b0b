#pragma once
// The presses of the keys as the window reported them, each with the moment the key went
// down, and whether each key is down now. Reading the keys' states once a frame loses a
// tap shorter than a frame and a key pressed while another one holds the key latch;
// counting time in frames makes a slow frame look like a long hold. These records keep
// every press in the order it came and the key's own down and up times, so the game can
// act once per press and repeat a step only while the key is really held.

#include <cstddef>
#include <deque>
#include <map>

struct KeyPress {
    int key = -1;
    double downMs = 0.0; // when the key went down, on the engine's clock
};

class KeyPresses {
  public:
    // Presses waiting beyond this many mean nobody reads them; the oldest go.
    static constexpr std::size_t kMaxWaiting = 16;

    // A key went down (`down`) or up at `ms`. A press of a key that is already down
    // (the platform's auto-repeat) is not a new press.
    void Record(int key, bool down, double ms);
    // Takes the oldest press that has not been taken; false when there is none.
    bool TakeNext(KeyPress& press);
    // Forgets the presses not taken yet (the keys went to something else meanwhile).
    void DropWaiting();
    std::size_t Waiting() const { return waiting.size(); }
    // The window's events were read at `ms`: the key states are known up to then.
    void Polled(double ms);
    // The moment up to which `IsDown` is known: the last reading of the events. The
    // frame that follows may start much later, after a slow frame.
    double StatesKnownAtMs() const { return knownAtMs; }
    // True while `key` is down: pressed and not released since, as last read.
    bool IsDown(int key) const;
    // When `key` last went down, or a negative value if it never did.
    double DownAt(int key) const;

  private:
    struct KeyState {
        bool down = false;
        double downMs = -1.0;
    };
    std::map<int, KeyState> keys;
    std::deque<KeyPress> waiting;
    double knownAtMs = 0.0;
};
