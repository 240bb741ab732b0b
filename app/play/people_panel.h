#pragma once
// The people part of the "Selected Block" window: a person's name (given the first
// time it is selected), its feelings and tasks while the debug window is open, and
// the dialogue section with its line, trading (with "Back"), "Remember me?", quests
// and following. Every button has a named operation here, so tests can act as a
// player would.

#include <string>

#include "random.h"

class Game;
struct Entity;
struct Tile;
struct UiState;

class PeoplePanel {
  public:
    // The player selected a tile: a living person there is named if it is still
    // "Human" and chooses what it says (or passes on a rumour).
    void Selected(Game& game, Tile* tile);

    // Names a person still called "Human"; shows its feelings while the debug window
    // is shown.
    void DrawIdentity(Game& game, Entity& entity, const UiState& ui);
    // "---Dialogue---" and what follows, for a living person (other creatures have no
    // dialogue section).
    void DrawDialogue(Game& game, Entity& entity, UiState& ui);

    // --- the buttons ---------------------------------------------------------------------
    void Trade(Game& game, Entity& person, UiState& ui);
    bool ConfirmTrade(Game& game, Entity& person);
    // "Back", and selecting another tile: the trade ends and the person's line shows.
    void EndTrade(UiState& ui);
    void RememberMe(Entity& person);
    // The person's reply is written to the log: no window takes the keys.
    void Follow(Game& game, Entity& person);
    void StopFollowing(Game& game, Entity& person);
    bool CompleteQuest(Game& game, Entity& person);

    // The draws behind names, lines and offers (tests fix them).
    RandomDraw draw = StdRandom;

  private:
    // The person whose quest was just completed and what it gave, shown under its line.
    int lastHelpedUid = -1;
    std::string lastReward;
};
