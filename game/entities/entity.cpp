// The creature record: construction, memories and the kinds table the world view
// draws from.

#include "entities/entity.h"

#include <array>

#include "entities/faction.h"

namespace {

// Row order is free, since FindEntityKind compares kind codes instead of indexing. Keep the count
// equal to the rows: spare slots would default to kind None and be found when -1 is looked up.
constexpr std::array<EntityKindInfo, 8> kKinds{{
    {EntityKind::Zombie, "Zombie", "ent_zombie", {0.0f, 1.0f, 0.0f}},
    {EntityKind::Chicken, "Chicken", "ent_chicken", {1.0f, 1.0f, 1.0f}},
    {EntityKind::Person, "Human", "ent_human", {1.0f, 1.0f, 1.0f}},
    {EntityKind::Frog, "Frog", "ent_frog", {0.0f, 0.7f, 0.0f}},
    {EntityKind::Cat, "Cat", "ent_cat", {1.0f, 1.0f, 1.0f}},
    {EntityKind::Bull, "Bull", "ent_cow", {0.57f, 0.3f, 0.0f}},
    {EntityKind::Finder, "Finder", "ent_finder", {1.0f, 1.0f, 1.0f}},
    {EntityKind::Taker, "Taker", "ent_taker", {1.0f, 1.0f, 1.0f}},
}};

} // namespace

// Each construction takes exactly one value from `draw`, which PositiveMod folds into 0..32767. An
// added or dropped construction therefore shifts the later draws of a seeded world.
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
    // Two zombie memories of trust -2 leave relations[1].trust at -4 and the trust towards the
    // player untouched.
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

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const EntityKindInfo* FindEntityKind(int32_t kind) {
    for (const EntityKindInfo& info : kKinds)
        if (info.kind == kind) return &info;
    return nullptr;
}
