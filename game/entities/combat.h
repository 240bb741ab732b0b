#pragma once
// Fighting, one blow at a time with fixed damage: a hostile creature beside the player
// (orthogonally) swings at them and strikes at the end of each swing, which takes its
// kind's `blowTicks`; the player's blow turns a calm creature into a hunter, turns a
// hunting animal on the player, and is remembered by people. The blow on a creature
// itself is World::StrikeEntity (combat.cpp).

#include <cstdint>

class World;
struct Entity;

// Both need a world attached to its game.

// The attacker strikes the player when it stands orthogonally next to the player's
// position: the hurt sound, "<name> hits you for <damage> damage!", the damage (none
// in God mode; Buddha mode keeps 1 health), a bleeding wound and a red flash.
void entityAttacksPlayer(World& world, const Entity& attacker);

// The creature's turn at the player in a world tick of the player's chunk: a living
// hostile creature beside the player goes on with its swing and strikes
// (entityAttacksPlayer) when the swing is done; any other starts its next swing afresh.
void SwingAtPlayer(World& world, Entity& creature);

// The creature means the player harm: it is alive and hostile or chasing them, or it
// is a hunter of a kind that goes after the player on sight.
bool MeansHarm(const Entity& creature);

// What the player's blow does to the creature's mind after World::StrikeEntity: a
// calm creature (behaviour 1 or 2) becomes a hostile hunter and a hunter turns hostile
// (an animal that hunts fights back); a person remembers the attack, and the first
// creature of each kind it counts as a friend in the player's chunk takes it badly.
void ReactToPlayerBlow(World& world, Entity& struck);
