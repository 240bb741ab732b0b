#include "entities/faction.h"

Faction* Factions::Add(const std::string& name) {
    if (name.empty()) return nullptr;
    auto [it, inserted] = table.try_emplace(name);
    if (inserted) it->second.name = name;
    return &it->second;
}

Faction* Factions::Find(const std::string& name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
