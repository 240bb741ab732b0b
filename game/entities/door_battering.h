#pragma once
// Creatures at closed doors. A closed door stops every creature (it is not walkable);
// a kind whose record gives door-breaking odds (zombies) that stands beside a closed
// door with the player close behind it, out of sight, batters the door instead of
// moving, and now and then breaks it down. Called from a creature's action.

#include "map/chunk.h"

class World;
struct Entity;

// Cells within which a door breaker smells the player through a closed door.
constexpr int32_t kDoorSmellCells = 8;

// When `e`, not seeing the player, batters a door this action: true (its action is
// spent), and the door may have broken (logged: the player is near). `playerAt` is the
// player's cell in the frame of `chunk`.
bool BatterDoorTowardsPlayer(World& world, Chunk& chunk, Entity& e, LocalPos playerAt,
                             bool seesPlayer);
