// The game screen's view of creatures: what the world view and the debug window need
// from the creature record, and the items a corpse leaves for "Selected Block".

#include "entities/entity.h"
#include "entities/faction.h"
#include "world_view.h"

EntityLook LookAt(const Entity& entity) {
    EntityLook look;
    look.kind = entity.kind;
    look.alive = entity.Alive();
    look.bandit = entity.faction && entity.faction->name == FactionName::kBandit;
    look.coveredIn = entity.coveredIn;
    look.alert = entity.fightTarget != nullptr || entity.chasingPlayer;
    look.threatening = entity.Threatening();
    look.name = entity.name;
    look.health = entity.health;
    look.x = entity.x;
    look.y = entity.y;
    return look;
}

std::vector<Item>* CarriedItems(Entity& entity) {
    return &entity.items;
}
