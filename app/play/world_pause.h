#pragma once
// Pausing the world: the pause key stops the world clock and every creature until it
// is pressed again, with "Paused" shown over the map, and the wait key then runs
// exactly one tick, so a player can think between ticks and still act (moving,
// using items and looking take no time while paused). The world also waits, without
// the note, while the settings window or the look cursor is open.

class Game;

class WorldPause {
  public:
    bool paused = false;

    // The pause key.
    void Toggle() { paused = !paused; }
    // One frame of play: runs the world when nothing holds it; while held, only what
    // the player's own actions need (creatures pushed are seated, the light follows
    // the player) and, when `waitPressed` and the world is paused, exactly one tick.
    // `held` is true while another window holds the world (settings, look).
    void Frame(Game& game, bool held, bool waitPressed);
    // The "Paused" note at the top of the map while paused; drawn inside the "Map"
    // window.
    void DrawNote() const;
    // A game starts or ends: the world runs.
    void Reset() { paused = false; }
};
