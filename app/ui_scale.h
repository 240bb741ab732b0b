#pragma once
// The "Scale" setting: 100 %, 125 %, 150 % or 200 %, for high-density screens. It
// enlarges the interface text with the spacing of every window and the map glyphs
// together; the game screen's layout makes its panel columns wider to match.

#include <imgui.h>

class UiScale {
  public:
    static constexpr int kChoices[] = {100, 125, 150, 200};

    // `percent` when it is one of the choices, else 100.
    static int Valid(int percent);
    // Once per frame before anything is drawn: the text and the style's sizes follow
    // the setting (the style as the program set it up is the 100 % one).
    void Apply(int percent);
    // The factor applied now (1 at 100 %).
    float Factor() const { return factor; }

  private:
    float factor = 1.0f;
    bool haveBase = false;
    ImGuiStyle base;
};
