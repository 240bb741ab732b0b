#pragma once
// What a screen of the application gives the frame cycle. `Quarrow` holds one of each
// (the menu, the play screen, the structure editor), keeps which one is current (the
// game state) and hands every frame to it: its keys from Update, its windows from
// ImguiRender, and when its picture next changes on its own.
//
//   Screen& screen = CurrentScreen();
//   screen.Keys(engine, keysFree); // Update
//   screen.Draw();                 // ImguiRender, between the settings and "Loading..."

#include <imgui.h>

#include "screen_layout.h"

class Engine;

class Screen {
  public:
    virtual ~Screen() = default;
    // The frame's keys. `keysFree` is false while a text field has the keyboard: what is
    // typed belongs to it.
    virtual void Keys(Engine& engine, bool keysFree) = 0;
    // The screen's windows for this frame.
    virtual void Draw() = 0;
    // Where the glyph and item viewers open over this screen.
    virtual PanelRect ViewerPlace(const ImVec2& display) = 0;
    // Tells the frame cycle when the screen's picture next changes on its own, so it can
    // rest until then. Most screens change only with input.
    virtual void AskForFrames(Engine& engine) { (void)engine; }
};
