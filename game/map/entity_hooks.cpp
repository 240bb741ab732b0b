// Where chunks and the world meet creatures: a chunk owns the creatures in its entity
// list, keeps the first of each kind in its by-kind map and points the tiles under
// them back at them. The people hooks below are still placeholders.

#include "entities/entity.h"
#include "map/chunk.h"
#include "map/world.h"

Chunk::~Chunk() {
    for (Entity* entity : entities) delete entity;
}

void Chunk::AddEntity(Entity* entity) {
    if (!entity) return;
    entity->listIndex = static_cast<int32_t>(entities.size());
    entities.push_back(entity);
    entitiesByKind.emplace(entity->kind, entity);
}

void Chunk::SeatEntities() {
    for (Entity* entity : entities)
        if (InsideChunk(entity->x, entity->y)) tiles[entity->x][entity->y].entity = entity;
}

std::vector<PersonRecord> Chunk::PeopleToSave() const {
    // Placeholder: no people to save yet.
    return {};
}

void World::IntroduceCampers(Entity& first, Entity& second) {
    (void)first;
    (void)second;
}

void World::GiveFarmerTasks(Entity& farmer, const std::vector<LocalPos>& field) {
    (void)farmer;
    (void)field;
}
