/*
 * Keeps the faction table and fills it from a fixed list of base factions. Seeding goes through
 * Add, which returns the existing record for a known name, so repeating it makes no duplicates.
 */
#include "entities/faction.h"

using namespace FactionName;

const BaseFaction kBaseFactions[5] = {
    {kHuman, {kZombie, kBandit}},
    {kZombie, {kHuman, kWildlife}},
    {kWildlife, {}},
    {kBandit, {kHuman, kZombie}},
    {kTakers, {}},
};

void AddBaseFactions(Factions& factions) {
    for (const BaseFaction& base : kBaseFactions) factions.Add(base.name);
}

void AddBaseRelations(Factions& factions) {
    for (const BaseFaction& base : kBaseFactions) {
        Faction* faction = factions.Add(base.name);
        // Enmity is one-way: Zombie lists Wildlife, which lists nobody.
        for (const char* enemy : base.enemies) faction->enemies.insert(enemy);
    }
}

Faction* Factions::Add(const std::string& name) {
    if (name.empty()) return nullptr;
    // Map nodes stay put, so returned pointers survive later additions.
    auto [it, inserted] = table.try_emplace(name);
    if (inserted) it->second.name = name;
    return &it->second;
}

Faction* Factions::Find(const std::string& name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
