#pragma once
// The creature record shared by every creature and person in the world (zombies,
// wildlife, people of the factions, Finders), the memory and relation records that
// people keep, and the task list a worker walks through. What each kind of creature
// is and looks like is the table in entities/creature_kinds.h.
//
// A chunk's entity list owns its entities; tiles, the chunk's entities-by-kind map and
// `fightTarget` only point at them. An entity is never deleted during play: a dead one
// stays in its chunk as a corpse with its items and is freed with the chunk.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "color.h"
#include "entities/quest_kind.h"
#include "items/item.h"
#include "items/liquids.h"
#include "random.h"

struct Chunk;
struct Faction;
class World;

// What a creature is. Also the key of a chunk's entities-by-kind map.
namespace EntityKind {
constexpr int32_t None = -1;
constexpr int32_t Zombie = 1;
constexpr int32_t Chicken = 2;
constexpr int32_t Person = 3;
constexpr int32_t Frog = 4;
constexpr int32_t Cat = 5;
constexpr int32_t Bull = 6;
constexpr int32_t Finder = 7;
constexpr int32_t Taker = 8;
constexpr int32_t Crawler = 9;
} // namespace EntityKind

// Behaviour codes: what a creature does when it acts. Any other code stands still.
namespace Behaviour {
constexpr int32_t Wander = 0;
constexpr int32_t Calm = 1;   // wander, fight enemy factions, chase while chasingPlayer
constexpr int32_t Still = 2;  // stay where it is (campers by their fire)
constexpr int32_t Hunter = 4; // chase the player when in sight, otherwise as Calm
constexpr int32_t Follow = 5; // follow the player
constexpr int32_t Work = 6;   // work through the task list
} // namespace Behaviour

// What a memory is about.
namespace MemoryType {
constexpr int32_t Traded = 0;
constexpr int32_t Talked = 1;
constexpr int32_t Saw = 2;
constexpr int32_t Helped = 3;
constexpr int32_t Attacked = 4;
} // namespace MemoryType

// Feelings (trust, fear, happy) as one value: a memory's mood change or a relation.
struct Mood {
    float trust = 0.0f;
    float fear = 0.0f;
    float happy = 0.0f;
};

// One thing a person remembers. The mood change was added to the feelings when the
// memory was made; unless permanent it decays at each action and the memory is
// forgotten once it has faded away.
struct Memory {
    int32_t type = MemoryType::Talked;
    Mood change;
    std::string text;    // the object of the sentence (an item name, ...)
    int32_t subject = 0; // 0 = the player; otherwise the kind of creature it is about
    int32_t age = 0;     // actions since it was made
    bool permanent = false;
};

// Feelings towards another kind of creature (value of `relations`, keyed by kind).
using Relation = Mood;

// Task types of a worker (behaviour 6).
namespace TaskType {
constexpr int32_t Fetch = 0; // take an item lying on one of the candidate cells
constexpr int32_t Place = 1; // put the task's item on an empty candidate cell
constexpr int32_t Idle = 2;  // now and then walk to the target and back
} // namespace TaskType

// One entry of a worker's task list.
struct Task {
    int32_t type = TaskType::Idle;
    std::string itemId = "nthng";
    int32_t tileId = -1;
    std::vector<std::pair<int32_t, int32_t>> candidates; // local positions
    bool active = false;
    std::pair<int32_t, int32_t> target{0, 0};
    int32_t timer = 0;
};

struct Entity {
    float health = 0.0f; // 0 or below: dead, a corpse that stays in the chunk
    std::string name;
    int32_t kind = EntityKind::None;
    int32_t behaviour = Behaviour::Wander;
    bool hostile = false;    // strikes the player when orthogonally adjacent
    int32_t sightRange = -1; // longest line along which it notices the player or an enemy
    int32_t damage = -1;     // damage of one blow
    int32_t x = 0;           // row in its chunk, 0..29 (briefly -1 or 30 while crossing)
    int32_t y = 0;           // column in its chunk
    int32_t listIndex = -1;  // index in its chunk's entity list
    int32_t coveredIn = LiquidKind::Nothing;
    int32_t coverTicks = 0;   // ticks before the covering dries off
    int32_t detectRange = -1; // sightRange, doubled at night and off the ground level
    float trust = 0.0f;       // feelings towards the player
    float fear = 0.0f;
    float happy = 0.0f;
    std::unordered_map<int32_t, Relation> relations; // feelings towards other kinds
    Faction* faction = nullptr;                      // not owned; null = no faction
    bool isLeader = false;
    int32_t uid = 0;                  // identity of a person: 0..32767 drawn at construction
    bool chasingPlayer = false;       // it is after the player
    bool nextToPlayer = false;        // stood orthogonally next to the player when it last wandered
    // Ticks into its swing at the player beside it, 0 while it is not beside them. Kept
    // in the creature file (as `nextToPlayer`): a loaded one goes on with its swing.
    int32_t swingTicks = 0;
    bool isPerson = false;            // keeps memories, changes mood, talks and trades
    std::string line = "...";         // what it says when talked to
    std::string tradeWants = "nthng"; // item id it wants in a trade; "nthng" = no trade
    std::string tradeGives = "nthng"; // item id it offers
    QuestKind questType = QuestKind::Kill;
    std::string questTarget = "nthng";   // item id or creature name; "nthng" = no quest
    int32_t questKills = 0; // the player's kills of the quest's creature when it was given
    std::vector<std::string> idleSounds; // sound files played now and then near the player
    Entity* fightTarget = nullptr;       // not owned: the creature it is fighting
    std::vector<Item> items;             // what it carries; left on its corpse
    std::vector<Memory> memories;
    std::vector<Task> tasks;       // the task list of a worker (behaviour 6)
    std::set<int32_t> activeTasks; // indices of the tasks under way

    Entity() = default;
    // A creature with the given fields and every other field at its default. Draws
    // `uid` from `draw`.
    Entity(int32_t health, std::string name, int32_t kind, int32_t behaviour, bool hostile,
           int32_t sightRange, int32_t damage, int32_t x, int32_t y, Faction* faction,
           const RandomDraw& draw = StdRandom);

    bool Alive() const { return health > 0.0f; }
    // Alive and out for a fight with the player: hostile, or hunting the player. The
    // world view marks it, and the player's step into it strikes without asking.
    bool Threatening() const { return Alive() && (hostile || chasingPlayer); }

    // Appends a memory of age 0 and adds its mood change to the feelings towards the
    // player (subject 0) or to the relation with that kind (created at zero).
    void Remember(int32_t type, int32_t subject, Mood change, const std::string& text,
                  bool permanent);

    // One action in its chunk (behaviour.cpp): fading memories and mood, perception,
    // a step chosen by the behaviour, and the effects of the tile stepped on.
    void Act(World& world, Chunk& chunk);
};
