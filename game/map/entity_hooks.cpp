// Where chunks and the world meet creatures. Creatures are not part of the game yet:
// `Entity` is only declared, chunks never hold one, and every function here is a
// placeholder that the creature system replaces with the real behaviour (making
// people and wildlife, seating them on tiles, saving people). Callers already make
// their random draws and pass on what they decided.

#include "map/chunk.h"
#include "map/world.h"

Chunk::~Chunk() {
    // Placeholder: the entity list is always empty until creatures exist.
}

void Chunk::AddEntity(Entity* entity) {
    // Placeholder: no creature is ever made, so there is nothing to add.
    (void)entity;
}

void Chunk::SeatEntities() {
    // Placeholder: with an empty entity list no tile gets a creature.
}

std::vector<PersonRecord> Chunk::PeopleToSave() const {
    // Placeholder: no people to save yet.
    return {};
}

void World::SpawnCreatures(Chunk& chunk) {
    // Placeholder: new and read chunks get no creatures yet.
    (void)chunk;
}

Entity* World::CreatePerson(LocalPos position, int32_t behaviour, const std::string& factionName,
                            bool reuse) {
    // Placeholder: structures ask for people; none are made yet.
    (void)position;
    (void)behaviour;
    (void)factionName;
    (void)reuse;
    return nullptr;
}

void World::IntroduceCampers(Entity& first, Entity& second) {
    (void)first;
    (void)second;
}

void World::GiveFarmerTasks(Entity& farmer, const std::vector<LocalPos>& field) {
    (void)farmer;
    (void)field;
}

void World::AddSavedCreature(Chunk& chunk, const SavedCreature& creature) {
    // Placeholder: a creature file's entries are read and checked, but not yet made.
    (void)chunk;
    (void)creature;
}
