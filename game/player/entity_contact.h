#pragma once
// Where a step of the player meets a creature standing on the target tile: a living
// creature is struck with the held weapon, anything else is pushed one tile.

#include <cstdint>

class World;
struct Entity;
struct Tile;

// The creature is alive (its health is above 0).
bool EntityIsAlive(const Entity& entity);
// The player strikes the creature with the held weapon for `damage`; the creature
// turns hostile or, for a person, remembers the attack.
void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage);
// Pushes the creature standing on `from` one tile further by (dx, dy): it leaves the
// tile, lands on the tile there (into the neighbouring chunk at an edge) and the
// world re-seats its creatures.
void PushEntity(World& world, Entity& entity, Tile& from, int32_t dx, int32_t dy);
