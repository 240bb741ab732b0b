#pragma once
// The "Action Log" window under the map: every line the log keeps, with runs of the
// same line folded ("Cat dies. ×3") and each line in the colour of its tone. It
// scrolls back with the mouse wheel and the log keys (Page Up and Page Down by default)
// and stays at the newest line unless the player scrolled away from it.

#include <optional>

#include "action_log.h"
#include "color.h"
#include "screen_layout.h"
#include "window_placer.h"

class LogWindow {
  public:
    // The colour a line of that tone is drawn in; none for an ordinary line, which
    // takes the interface's text colour.
    static std::optional<Rgba> ToneColour(LogTone tone);
    // The log keys: one page back (-1) or forward (+1), applied when next drawn.
    void Page(int pages) { pagesToScroll += pages; }
    void Draw(const ActionLog& log, WindowPlacer& placer, const PanelRect& place);
    // How far the window is scrolled back from the newest line, in pixels, after the
    // last draw (0 at the newest line).
    float ScrolledBack() const { return scrolledBack; }

  private:
    int pagesToScroll = 0;
    float scrolledBack = 0.0f;
};
