#pragma once
// Fighting, one blow at a time with fixed damage: a hostile creature strikes the
// player when it stands orthogonally next to them, and the player's blow turns a calm
// creature into a hunter and is remembered by people. The blow on a creature itself
// is World::StrikeEntity (combat.cpp).

#include <cstdint>

class World;
struct Entity;

// Both need a world attached to its game.

// The attacker strikes the player when it stands orthogonally next to the player's
// position: the hurt sound, "<name> hits you for <damage> damage!", the damage (none
// in God mode; Buddha mode keeps 1 health), a bleeding wound and a red flash.
void entityAttacksPlayer(World& world, const Entity& attacker);

// What the player's blow does to the creature's mind after World::StrikeEntity: a
// calm creature (behaviour 1 or 2) becomes a hostile hunter; a person remembers the
// attack, and the first creature of each kind it counts as a friend in the player's
// chunk takes it badly.
void ReactToPlayerBlow(World& world, Entity& struck);
