#pragma once
// Factions by name. Records are never removed, so pointers to them stay valid for
// the whole run.

#include <map>
#include <string>
#include <unordered_set>

struct Faction {
    std::string name;
    std::string leader;
    std::unordered_set<std::string> enemies;
    std::unordered_set<std::string> allies;
};

class Factions {
  public:
    std::map<std::string, Faction> table;

    // The faction of that name, added (no leader, no enemies, no allies) when missing.
    Faction* Add(const std::string& name);
    // The faction of that name, or null.
    Faction* Find(const std::string& name);
};
