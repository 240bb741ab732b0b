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
    // An empty name is no faction: null, and nothing is added (a file that names none
    // must not leave a nameless faction behind).
    Faction* Add(const std::string& name);
    // The faction of that name, or null.
    Faction* Find(const std::string& name);
};
