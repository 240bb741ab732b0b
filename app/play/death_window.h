#pragma once
// The "Dead" window over the map: "You Died!", what killed the player, the days
// survived and the creatures killed, and "Return to Menu". At the moment of death it
// also writes the memorial file; the save is left as it was at the last save.

#include <string>

#include "screen_layout.h"

class Game;

class DeathWindow {
  public:
    std::string cause;
    int days = 0;
    int kills = 0;
    std::string memorialPath; // empty when it could not be written

    // The player has just died: takes what the window shows and writes the memorial.
    void Died(Game& game);
    // The window above the middle of the map; true when "Return to Menu" was pressed.
    bool Draw(const PanelRect& map) const;
};
