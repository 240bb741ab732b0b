// Where chunks and the world meet creatures: a chunk owns the creatures in its entity
// list, keeps the first of each kind in its by-kind map and points the tiles under
// them back at them, and picks the people whose person files are written with it.

#include "entities/entity.h"
#include "map/chunk.h"
#include "map/world.h"
#include "people/person_file.h"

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
    // Leaders always; anyone else once named and with feelings about the player.
    std::vector<PersonRecord> people;
    for (const Entity* e : entities) {
        if (!e->isPerson && !e->isLeader) continue;
        if (e->isLeader || (e->trust + e->fear + e->happy != 0.0f && e->name != "Human"))
            people.push_back(RecordOf(*e));
    }
    return people;
}
