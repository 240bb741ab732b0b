#pragma once
// Where a step of the player meets a creature standing on the target tile: a living
// creature is struck with the held weapon, anything else is pushed one tile.

#include <cstdint>

class World;
struct ActionLog;
struct Chunk;
struct Entity;
struct Player;
struct Tile;

// Seconds within which a second step into a calm person strikes.
constexpr double kStrikeConfirmSeconds = 3.0;

// The creature is alive (its health is above 0).
bool EntityIsAlive(const Entity& entity);
// Whether the player's step into a living creature strikes it (at `now`, seconds of
// the frame clock). Hostile creatures and every creature that is not a person are
// struck at once. A calm person is not: the first step names them ("<Name> is not
// hostile. Step into them again to attack.") and a second step into the same person
// within kStrikeConfirmSeconds strikes, as does every further step while the blows
// keep coming that fast.
bool StrikeConfirmed(Player& player, Entity& creature, double now, ActionLog& log);
// The player strikes the creature with the held weapon for `damage`; the creature
// turns hostile or, for a person, remembers the attack. `holder` is the chunk the
// creature lives in (the current chunk when null): its blood lands there.
void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage, Chunk* holder = nullptr);
// Pushes the creature standing on `from` (a tile of `holder`, the chunk it lives in)
// one tile further by (dx, dy): it leaves the tile, lands on the tile there (into the
// neighbouring chunk at an edge) and the world re-seats its creatures. A wall does
// not stop it; a cell that is taken (the player's, another living creature's, one not
// in memory) does: nothing moves and false is returned.
bool PushEntity(World& world, Chunk& holder, Entity& entity, Tile& from, int32_t dx, int32_t dy);
