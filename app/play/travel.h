#pragma once
// Travel: a click on a map cell (or Enter on the look cursor) walks the player there
// along the creatures' path finder, one step per tick. The way is planned anew before
// every step from where the player stands, so creatures that move are walked around;
// a goal in a neighbouring chunk is reached over the edge nearest to it. The game
// screen stops a travel when danger appears or a key is pressed.
//
//     if (travel.Begin(game, row, column)) ...          // the player set out
//     if (tickRan && travel.Active()) step(travel.NextStep(game));

#include <cstdint>

#include "map/chunk.h"

class Game;

// The first step (a Direction code) of the shortest way over the chunk's walkable
// cells from `from` towards `goal`, in orthogonal steps (a diagonal of the path
// finder is taken row first: both cells beside it are walkable). A goal outside
// 0..29 is reached through the edge cell nearest to it, then over the edge. 0 when
// `from` is the goal or no way leads there.
int FirstStepTowards(const Chunk& chunk, LocalPos from, LocalPos goal);

class Travel {
  public:
    // Sets out for a cell in the current chunk's frame (rows and columns outside
    // 0..29 lie in the neighbouring chunks, as in the world view). False, with a log
    // line, when the player already stands there or no way leads there.
    bool Begin(Game& game, int32_t row, int32_t column);
    bool Active() const { return active; }
    void Stop() { active = false; }
    // The direction of the next step from where the player stands; 0 ends the travel
    // (arrived, a creature in the way, no way left, another level).
    int NextStep(Game& game);
    // The player stands on the goal.
    bool Reached(const Game& game) const;

  private:
    bool active = false;
    int64_t goalRow = 0, goalColumn = 0; // the goal in world cells
    int32_t level = 0;
};
