#pragma once
// Where a step of the player meets a creature standing on the target tile: a follower
// steps aside (the two swap places), another living creature is struck with the held
// weapon, anything else is pushed one tile.

#include <cstdint>

class World;
struct ActionLog;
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
// turns hostile or, for a person, remembers the attack.
void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage);
// A living person following the player: the player's step into them swaps places.
bool StepsAside(const Entity& entity);
// The follower standing on `from` moves to the player's cell `playerCell` (inside the
// current chunk), leaving `from` for the player; logged as "You swap places with <Name>.".
void SwapWithFollower(World& world, Entity& follower, Tile& from, int32_t playerRow,
                      int32_t playerColumn);
// Pushes the creature standing on `from` one tile further by (dx, dy): it leaves the
// tile, lands on the tile there (into the neighbouring chunk at an edge) and the
// world re-seats its creatures.
void PushEntity(World& world, Entity& entity, Tile& from, int32_t dx, int32_t dy);
