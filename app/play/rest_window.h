#pragma once
// The "Rest" window over the map, opened by the rest key or the "Rest" button of the
// stats: "Sleep" (in the bed the player stands on, else on the ground with less rest)
// and the waits "Until dawn", "Until dusk", "Until healed" and "One hour". While a
// rest runs the window shows what the player does and the time passing, with "Stop";
// each frame runs as many whole world ticks as fit in kFrameBudgetMs, so eight hours
// of sleep pass in a few seconds, and the danger watch is asked after every tick.
//
//     if (restWindow.Resting()) { restWindow.Frame(game, dangerWatch, worldPause, stop); return; }
//     restWindow.Draw(game, dangerWatch, mapRect); // with the game screen's windows

#include "player/rest.h"
#include "screen_layout.h"

class DangerWatch;
class Game;
class WorldPause;

class RestWindow {
  public:
    // Real time a frame gives to resting ticks before it is drawn, ms.
    static constexpr double kFrameBudgetMs = 30.0;

    Rest rest;
    bool open = false; // the choices are shown

    bool Resting() const { return rest.Active(); }
    // The rest key and button: stops a rest that runs, else opens or closes the choices.
    void Toggle(Game& game);
    // Begins the rest of a choice; a refusal goes to the log and the choices stay.
    bool Choose(Game& game, const DangerWatch& watch, RestUntil until);
    // A frame of play while resting: `stop` (a key the player pressed) gets the player
    // up; otherwise ticks run for about kFrameBudgetMs. Waking for danger pauses the
    // world when the player wants that.
    void Frame(Game& game, DangerWatch& watch, WorldPause& pause, bool stop);
    // The window above the middle of the map, while resting or choosing.
    void Draw(Game& game, const DangerWatch& watch, const PanelRect& map);
    // A game starts or ends: no rest, no choices.
    void Reset() { *this = RestWindow(); }
};
