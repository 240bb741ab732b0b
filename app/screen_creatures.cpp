// The game screen's view of creatures. Creatures are not part of the game yet: the
// `Entity` record is only declared and no tile ever holds one, so these are never
// reached. The creature system fills them in from its record (kind, health, faction,
// covering, fight target and chase, carried items).

#include "world_view.h"

EntityLook LookAt(const Entity& entity) {
    (void)entity;
    return EntityLook{};
}

std::vector<Item>* CarriedItems(Entity& entity) {
    (void)entity;
    return nullptr;
}
