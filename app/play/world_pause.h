#pragma once
// Pausing the world: the pause key stops the world clock and every creature until it
// is pressed again, with "Paused" shown over the map. While paused the game is played
// turn by turn: every action that takes time (a step, a blow, an interaction, eating,
// drinking, crafting) lets exactly one tick pass, as the wait key does; looking,
// windows and menus take none. The world also pauses itself when danger appears
// (PauseFor), with the reason over the map and in the log. It waits, without the
// note, while the settings window or the look cursor is open.
//
//     worldPause.Frame(game, held, waitPressed, travel.Active()); // once a frame
//     worldPause.TookTime(game); // after the player's action that takes time

#include <string>

class Game;

class WorldPause {
  public:
    bool paused = false;
    // Why the world paused itself ("Zombie comes into view"); empty when the player
    // paused it.
    std::string reason;

    // The pause key.
    void Toggle() {
        paused = !paused;
        reason.clear();
    }
    // One frame of play: runs the world's steps for the frame time when nothing holds
    // it; while held, only what the player's own actions need (creatures pushed are
    // seated, the light follows the player) and, when `waitPressed` and the world is
    // paused, exactly one tick's whole steps.
    // `held` is true while another window holds the world (settings, look).
    // `travelling`: the player walks a planned way, and time runs for it even while
    // paused. True when a tick ran.
    bool Frame(Game& game, bool held, bool waitPressed, bool travelling = false);
    // The player did something that takes time: while paused, one tick's steps run
    // now (the creatures answer at once); in real time the clock already runs.
    void TookTime(Game& game);
    // Danger appeared: a running world pauses, the reason shown over the map and
    // written to the log. A world already paused stays as it is.
    void PauseFor(Game& game, const std::string& why);
    // The text over the map while paused.
    std::string NoteText() const { return reason.empty() ? "Paused" : "Paused: " + reason; }
    // The note at the top of the map while paused; drawn inside the "Map" window.
    void DrawNote() const;
    // A game starts (paused when the player plays every game turn by turn) or ends.
    void Reset(bool startPaused = false) {
        paused = startPaused;
        reason.clear();
    }
};
