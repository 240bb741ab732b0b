// The creature record: construction and memories.

#include "entities/entity.h"

#include "entities/faction.h"

// Takes one draw from the generator for the uid, so each creature built this way shifts later
// draws. The default constructor draws nothing.
Entity::Entity(int32_t health, std::string name, int32_t kind, int32_t behaviour, bool hostile,
               int32_t sightRange, int32_t damage, int32_t x, int32_t y, Faction* faction,
               const RandomDraw& draw)
    : health(static_cast<float>(health)), name(std::move(name)), kind(kind), behaviour(behaviour),
      hostile(hostile), sightRange(sightRange), damage(damage), x(x), y(y), faction(faction),
      uid(PositiveMod(draw(), 32768)) {}

void Entity::Remember(int32_t type, int32_t subject, Mood change, const std::string& text,
                      bool permanent) {
    Memory memory;
    memory.type = type;
    memory.change = change;
    memory.text = text;
    memory.subject = subject;
    memory.permanent = permanent;
    memories.push_back(memory);
    // The mood change is applied here at once, not when the memory is later read. A change of 2
    // trust about subject 3 raises relations[3].trust by 2 and leaves the creature's own trust
    // alone.
    if (subject == 0) {
        trust += change.trust;
        fear += change.fear;
        happy += change.happy;
    } else {
        Relation& relation = relations[subject];
        relation.trust += change.trust;
        relation.fear += change.fear;
        relation.happy += change.happy;
    }
}
