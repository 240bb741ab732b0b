#pragma once
// Factions by name. Records are never removed, so pointers to them stay valid for
// the whole run.

#include <initializer_list>
#include <map>
#include <string>
#include <unordered_set>

// The names of the factions every game has.
namespace FactionName {
constexpr const char* kHuman = "Human_W"; // wanderers, settlers, farmers and travellers
constexpr const char* kZombie = "Zombie";
constexpr const char* kWildlife = "Wildlife";
constexpr const char* kBandit = "Bandit";
constexpr const char* kTakers = "Takers";
} // namespace FactionName

// A faction every game has and the factions it is the enemy of in a new game, in the
// order they are made its enemies.
struct BaseFaction {
    const char* name;
    std::initializer_list<const char*> enemies;
};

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

// The factions every game has, each with its enemies: the one table of who is hostile
// to whom at the start.
extern const BaseFaction kBaseFactions[5];

// Adds every base faction that is missing (no leader, no enemies, no allies).
void AddBaseFactions(Factions& factions);
// Adds every base faction that is missing and makes each the enemy of its table's
// enemies (relations it already has are kept).
void AddBaseRelations(Factions& factions);
