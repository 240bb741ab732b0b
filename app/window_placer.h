#pragma once
// Puts windows at the places the screen layouts compute for them, and puts them there
// again whenever that place changes: the application window was resized, a panel that
// needs room opened or closed, or the map grew with the view settings. Between such
// changes the player may move and size windows freely. A place the UI remembers from an
// earlier run is kept the first time a window is shown, as long as it lies wholly inside
// the application window.

#include <imgui.h>

#include <map>
#include <string>

class WindowPlacer {
  public:
    // Call right before Begin of window `name`: its outer rectangle.
    void Place(const char* name, const ImVec2& pos, const ImVec2& size);
    // The same for a window that sizes itself to its contents: where its `pivot` point
    // (0..1 of its size) goes.
    void PlaceAt(const char* name, const ImVec2& pos, const ImVec2& pivot = ImVec2(0.0f, 0.0f));
    // Call right after Begin of a window that sizes itself: moves it back inside the
    // application window when growing has pushed part of it out.
    static void KeepInsideDisplay();
    // Forgets every place given, so each window is placed afresh when next shown.
    void Reset() { given.clear(); }
    // The place given to a window, for a panel rectangle.
    template <typename Rect> void Place(const char* name, const Rect& rect) {
        Place(name, rect.pos, rect.size);
    }

  private:
    struct Target {
        ImVec2 pos;
        ImVec2 size; // zero for a window that sizes itself
        ImVec2 pivot;
        ImVec2 display; // the application window's size it was computed for
    };
    // True when the window must be (re)placed at `target` this frame.
    bool NeedsPlacing(const char* name, const Target& target);
    std::map<std::string, Target> given;
};
