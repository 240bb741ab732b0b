// Placeholders for the meeting of the player and a creature. Creatures are not part
// of the game yet: `Entity` is only declared and tiles never point at one, so these
// are unreachable. The creature system replaces them with the real behaviour.

#include "player/entity_contact.h"

#include "items/tile.h"
#include "map/world.h"

bool EntityIsAlive(const Entity& entity) {
    (void)entity;
    return false;
}

void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage) {
    (void)world;
    (void)entity;
    (void)damage;
}

void PushEntity(World& world, Entity& entity, Tile& from, int32_t dx, int32_t dy) {
    // Without the creature's position only the tile side can be done here.
    (void)entity;
    (void)dx;
    (void)dy;
    from.entity = nullptr;
    world.reseatEntities = true;
}
