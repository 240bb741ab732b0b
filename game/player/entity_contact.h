#pragma once
// Where a step of the player meets a creature standing on the target tile: a follower
// steps aside (the two swap places); another living creature is struck, with the held
// weapon or, with nothing in hand, with a small blow of the bare hands; a corpse is
// pushed one tile.

#include <cstdint>

class World;
struct ActionLog;
struct Chunk;
struct Entity;
struct Player;
struct StepContext;
struct Tile;

// Steps of game time within which a second step into a calm person strikes (3 s).
constexpr int32_t kStrikeConfirmSteps = 60;
// Damage of a blow with nothing in hand ("You punch Zombie for 2.").
constexpr int32_t kBareHandDamage = 2;

// The player's step into the creature on `tile`, one step of (dx, dy) away. A living
// creature is struck when StrikeConfirmed: with the held weapon ("You hit ...", the
// weapon wears) or with bare hands ("You punch ...", kBareHandDamage). A calm person
// not yet struck is only asked about, and with nothing in hand shoved aside as a
// corpse is (PushEntity). The player does not move.
// `holder` is the chunk the creature lives in, `tile` its tile there.
void MeetCreature(Player& player, Entity& creature, Chunk& holder, Tile& tile, int32_t dx,
                  int32_t dy, StepContext& context);

// The creature is alive (its health is above 0).
bool EntityIsAlive(const Entity& entity);
// Whether the player's step into a living creature strikes it (at `now`, the world's
// step number). Hostile creatures and every creature that is not a person are struck
// at once. A calm person is not: the first step names them ("<Name> is not hostile.
// Step into them again to attack.") and a second step into the same person within
// kStrikeConfirmSteps strikes, as does every further step while the blows keep coming
// that fast. A step number that went back to 0 meanwhile asks again.
bool StrikeConfirmed(Player& player, Entity& creature, int32_t now, ActionLog& log);
// The player strikes the creature for `damage` ("You <verb> <name> for N."); the
// creature turns hostile or, for a person, remembers the attack. `holder` is the chunk
// the creature lives in (the current chunk when null): its blood lands there.
void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage, Chunk* holder = nullptr,
                         const char* verb = "hit");
// Pushes the creature standing on `from` (a tile of `holder`, the chunk it lives in)
// one tile further by (dx, dy): it leaves the tile, lands on the tile there (into the
// neighbouring chunk at an edge) and the world re-seats its creatures. A wall does
// not stop it; a cell that is taken (the player's, another living creature's, one not
// in memory) does: nothing moves and false is returned.
bool PushEntity(World& world, Chunk& holder, Entity& entity, Tile& from, int32_t dx, int32_t dy);
// A living person following the player: the player's step into them swaps places.
bool StepsAside(const Entity& entity);
// The follower standing on `from` moves to the player's cell `playerCell` (inside the
// current chunk), leaving `from` for the player; logged as "You swap places with <Name>.".
void SwapWithFollower(World& world, Entity& follower, Tile& from, int32_t playerRow,
                      int32_t playerColumn);
