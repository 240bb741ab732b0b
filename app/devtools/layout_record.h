#pragma once
// Writes the arrangement of the windows on screen to the engine log each time it has
// changed and settled: after the application window was resized or a window opened or
// closed. One line names the display size and every window drawn with its rectangle,
// so a layout fault a player reports (or an end-to-end test finds) can be read back.

#include <imgui.h>

#include <string>

class LayoutRecord {
  public:
    // Frames an arrangement must stay unchanged before it is written.
    static constexpr int kSettleFrames = 5;

    // Call once per frame, after every window of the frame was drawn.
    void EndOfFrame();
    // The arrangement of the last frame in the logged form:
    // "Layout WxH: Name [x,y wxh]; Name [x,y wxh]; ..." (top-level windows drawn).
    static std::string Describe();
    // A changed arrangement waits for more frames to settle before it is written.
    bool Settling() const { return last != written; }

  private:
    std::string last;    // the arrangement seen in the previous frame
    std::string written; // the arrangement last written
    int sameFor = 0;     // frames `last` has stayed the same
};
