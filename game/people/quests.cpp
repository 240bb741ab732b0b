/*
 * Gives a person a find or kill quest, tells when it can be completed, and settles it for a
 * reward. The quest lives in the person's own fields, with "nthng" as target meaning none. Kills
 * are tallied per creature name in WorldPeople, and a kill quest stores the tally at the moment it
 * was given, so counting a kill never has to touch the people who asked for it.
 */
#include "people/quests.h"

#include <memory>

#include "entities/creature_kinds.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "items/loot.h"
#include "people/world_people.h"
#include "tembrix/objects/tokenizer.h"

const std::vector<std::string>& QuestCreatures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> quarry;
        for (const CreatureKind& kind : CreatureKinds())
            if (kind.quarry) quarry.push_back(kind.name);
        return quarry;
    }();
    return names;
}

namespace {

constexpr const char* kTradeTable = "loot_tables/trade.eid";

std::vector<std::string> TradeList(const char* section) {
    EidDocument doc;
    Eid::ReadSection(kTradeTable, section, doc, true);
    return Eid::GetList(doc, "items");
}

int KillsOf(const WorldPeople& people, const std::string& creature) {
    const auto found = people.kills.find(creature);
    return found == people.kills.end() ? 0 : found->second;
}

} // namespace

// The state sits behind a shared pointer because the draw is passed on by value: copies advance
// one common sequence. With a state per copy, the draws made inside PickItem would be repeated by
// the caller.
RandomDraw QuestDraw(int32_t uid) {
    // SplitMix64 over the uid: well-mixed values from a small seed.
    auto state = std::make_shared<uint64_t>(static_cast<uint64_t>(uid) * 0x9E3779B97F4A7C15ull);
    return [state] {
        uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Keeping the low 31 bits makes the result fit an int and never negative.
        return static_cast<int>((z ^ (z >> 31)) & 0x7FFFFFFF);
    };
}

void MaybeGiveQuest(Entity& person, const WorldPeople& people, RandomDraw draw) {
    // The target is tested first, so a person who already has a quest uses up no draw.
    if (person.questTarget != "nthng" || PositiveMod(draw(), 4) != 0) return;
    if (PositiveMod(draw(), 2) == 0) {
        const std::string item = PickItem(TradeList("WANTS"), draw);
        // Leaves before any field is written, so the person simply stays without a quest.
        if (item == "nthng") return;
        person.questType = QuestKind::Find;
        person.questTarget = item;
    } else {
        person.questType = QuestKind::Kill;
        const std::vector<std::string>& quarry = QuestCreatures();
        person.questTarget =
            quarry[static_cast<size_t>(PositiveMod(draw(), static_cast<int>(quarry.size())))];
        // The starting mark: with 3 such kills already tallied, QuestReady turns true at the 4th.
        person.questKills = KillsOf(people, person.questTarget);
    }
}

void CountKill(WorldPeople& people, const Entity& killed) {
    if (!killed.name.empty()) people.kills[killed.name] += 1;
}

bool QuestReady(const Entity& person, const Inventory& inventory, const WorldPeople& people) {
    if (person.questTarget == "nthng" || !person.Alive()) return false;
    if (person.questType == QuestKind::Find) return inventory.FindItem(person.questTarget).first;
    return KillsOf(people, person.questTarget) > person.questKills;
}

std::string CompleteQuest(Entity& person, Inventory& inventory, ItemRegistry& registry,
                          const WorldPeople& people, RandomDraw draw) {
    if (!QuestReady(person, inventory, people)) return "";
    std::string deed;
    if (person.questType == QuestKind::Find) {
        inventory.RemoveItem(person.questTarget, 1);
        deed = "finding a " + registry.Make(person.questTarget).DisplayName();
    } else {
        deed = "killing a " + person.questTarget;
    }
    const std::string reward = PickItem(TradeList("REWARDS"), draw);
    if (reward != "nthng") inventory.AddItemById(reward, 1, registry);
    person.Remember(MemoryType::Helped, 0, Mood{1.0f, 0.0f, 1.0f}, deed, true);
    // Cleared only now, since the removal and the deed text above still read the target.
    person.questTarget = "nthng";
    person.questKills = 0;
    // "" is kept for a quest that was not ready, so a completed one without a reward answers
    // "nothing".
    return reward == "nthng" ? std::string("nothing") : reward;
}
