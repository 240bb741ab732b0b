/*
 * Creates a world's factions and notable people, and writes and reads them as one section of the
 * save document. A new world goes through CreateFactionsAndPeople, which fills the name lists and
 * writes the person files; a loaded one goes through ReadWorldPeople, which rebuilds the same
 * lists from the keys AddWorldPeople wrote. WorldPeople holds only names and kill counts, while
 * leaders, enemies and allies live in the Factions table and are looked up by name, so both must
 * be saved and restored together.
 */
#include "people/world_people.h"

#include <algorithm>
#include <sstream>

#include "entities/entity.h"
#include "entities/faction.h"
#include "game.h"
#include "people/names.h"
#include "people/person_file.h"
#include "save/save_folder.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr const char* kSection = "PEOPLE";
constexpr int kGeneratedFactions = 4;
constexpr int kNotablePeople = 15;
// Far more than a world ever makes; a larger count in a file is damage.
constexpr int kMostListed = 1000;
// Faction names are built from words and hyphens only, so "|" can join them.
constexpr char kJoin = '|';

// The separator goes in only once there is text before it: "A" and "B" give "A|B", and no names
// give "".
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : std::string(1, kJoin)) + n;
    return out;
}

// Reverses Joined. Empty parts are dropped, so "" gives an empty list and "A||B" gives just A and
// B.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, kJoin))
        if (!part.empty()) out.push_back(part);
    return out;
}

// An unordered set has no dependable order; sorting makes the same relations always produce the
// same text in the save.
std::vector<std::string> Sorted(const std::unordered_set<std::string>& set) {
    std::vector<std::string> out(set.begin(), set.end());
    std::sort(out.begin(), out.end());
    return out;
}

// A stored person of the new world: default record, the given name and faction,
// health 20..100 and damage 5..15.
Entity StoredPerson(const std::string& name, Faction* faction, bool leader) {
    Entity person;
    person.faction = faction;
    // The remainder of 81 is 0 to 80, so both 20 and 100 can come up; the damage below works the
    // same way with 11.
    person.health = static_cast<float>(20 + PositiveMod(StdRandom(), 81));
    person.isLeader = leader;
    person.damage = 5 + PositiveMod(StdRandom(), 11);
    person.name = name;
    person.kind = EntityKind::Person;
    person.isPerson = true;
    person.uid = PositiveMod(StdRandom(), 32768);
    return person;
}

} // namespace

void WorldPeople::Clear() {
    factionNames.clear();
    notableNames.clear();
    kills.clear();
}

// Relations are one-sided: each pass changes only its own faction's sets, so A may count B as an
// enemy while B has A as an ally. For A among A, B, C and D the others are B, C, D; a draw of 4
// gives 4 mod 3 = 1, so C becomes the enemy, and an even second draw then picks the ally from B
// and D.
void GenerateFactionRelations(Factions& factions, const std::vector<std::string>& generated,
                              RandomDraw draw) {
    const int n = static_cast<int>(generated.size());
    for (int i = 0; i < n; ++i) {
        Faction* faction = factions.Add(generated[i]);
        faction->enemies.insert(FactionName::kZombie);
        std::vector<std::string> others;
        for (int j = 0; j < n; ++j)
            if (generated[j] != generated[i]) others.push_back(generated[j]);
        // A lone faction has nobody to pick from and keeps only the zombie enemy; going on would
        // take a remainder by zero.
        if (others.empty()) continue;
        const int enemy = PositiveMod(draw(), static_cast<int>(others.size()));
        faction->enemies.insert(others[static_cast<size_t>(enemy)]);
        // Taken out so that the ally is drawn from the rest. This removes one entry only, so a
        // name generated twice can still turn up again, which the check below catches.
        others.erase(others.begin() + enemy);
        if (others.empty() || PositiveMod(draw(), 2) != 0) continue;
        const std::string& ally =
            others[static_cast<size_t>(PositiveMod(draw(), static_cast<int>(others.size())))];
        // A faction never counts one of its enemies as a friend.
        if (!faction->enemies.count(ally)) faction->allies.insert(ally);
    }
}

void CreateFactionsAndPeople(Game& game) {
    WorldPeople& people = game.people;
    // Empties the lists of names and kills only; the faction table is added to, not cleared.
    people.Clear();
    const std::string folder = Saves::SaveFolderPath(game.world.saveName) + "entities/";
    for (int i = 0; i < kGeneratedFactions; ++i) {
        const std::string factionName = Names::FactionName();
        Faction* faction = game.factions.Add(factionName);
        people.factionNames.push_back(factionName);
        const std::string leaderName = Names::LeaderName();
        people.notableNames.push_back(leaderName);
        faction->leader = leaderName;
        WritePersonFile(folder + "leaders/", StoredPerson(leaderName, faction, true));
    }
    // Has to wait until the loop has collected every name, as each faction chooses among all the
    // others.
    GenerateFactionRelations(game.factions, people.factionNames);
    for (int i = 0; i < kNotablePeople; ++i) {
        const std::string name = Names::UniqueName();
        people.notableNames.push_back(name);
        WritePersonFile(folder + "unique/",
                        StoredPerson(name, game.factions.Add(FactionName::kHuman), false));
    }
}

void AddWorldPeople(EidData& doc, const WorldPeople& people, const Factions& factions) {
    // A world without generated people (an older save) keeps the file as it was.
    if (people.factionNames.empty() && people.notableNames.empty() && people.kills.empty()) return;
    Eid::AddInt(doc, kSection, "factionCount", static_cast<int>(people.factionNames.size()));
    for (size_t i = 0; i < people.factionNames.size(); ++i) {
        const std::string& name = people.factionNames[i];
        const std::string key = "faction_" + std::to_string(i);
        Eid::AddString(doc, kSection, key, name);
        const auto found = factions.table.find(name);
        // A faction missing from the table is saved by name alone, without the three relation
        // keys.
        if (found == factions.table.end()) continue;
        Eid::AddString(doc, kSection, key + "_leader", found->second.leader);
        Eid::AddString(doc, kSection, key + "_enemies", Joined(Sorted(found->second.enemies)));
        Eid::AddString(doc, kSection, key + "_allies", Joined(Sorted(found->second.allies)));
    }
    Eid::AddInt(doc, kSection, "nameCount", static_cast<int>(people.notableNames.size()));
    for (size_t i = 0; i < people.notableNames.size(); ++i)
        Eid::AddString(doc, kSection, "name_" + std::to_string(i), people.notableNames[i]);
    for (const auto& [creature, count] : people.kills)
        Eid::AddInt(doc, kSection, "kills_" + creature, count);
}

void ReadWorldPeople(const std::string& savePath, WorldPeople& people, Factions& factions) {
    // Cleared before the section is looked for, so a save without it leaves empty lists and not
    // those of the world before.
    people.Clear();
    EidDocument doc;
    if (!Eid::ReadSection(savePath, kSection, doc, false)) return;
    // Only the upper end needs a bound: a zero or negative count makes the loop run no times.
    const int factionCount = std::min(Eid::GetInt(doc, "factionCount"), kMostListed);
    for (int i = 0; i < factionCount; ++i) {
        const std::string key = "faction_" + std::to_string(i);
        const std::string name = Eid::GetString(doc, key);
        // A blank entry is skipped by itself; the numbers after it are still read.
        if (name.empty()) continue;
        Faction* faction = factions.Add(name);
        people.factionNames.push_back(name);
        // Without this test a missing key would overwrite the leader the faction already has.
        if (Eid::HasKey(doc, key + "_leader"))
            faction->leader = Eid::GetString(doc, key + "_leader");
        for (const std::string& enemy : Split(Eid::GetString(doc, key + "_enemies"))) {
            // Registers the named faction even if it has no entry of its own. The faction pointer
            // is used again after this, so Add must leave existing entries where they are in
            // memory.
            factions.Add(enemy);
            faction->enemies.insert(enemy);
        }
        for (const std::string& ally : Split(Eid::GetString(doc, key + "_allies"))) {
            factions.Add(ally);
            faction->allies.insert(ally);
        }
    }
    const int nameCount = std::min(Eid::GetInt(doc, "nameCount"), kMostListed);
    for (int i = 0; i < nameCount; ++i) {
        const std::string name = Eid::GetString(doc, "name_" + std::to_string(i));
        if (!name.empty()) people.notableNames.push_back(name);
    }
    // Kill counts have no stored number of entries, so they are found by their prefix. The prefix
    // is 6 characters long, and what follows it is the creature's name.
    for (const auto& [key, value] : doc.values) {
        if (key.rfind("kills_", 0) != 0) continue;
        const int count = Eid::ParseInt(value);
        // Zero and negative counts are dropped; KillsOf in the quest code reads an absent creature
        // as 0 anyway.
        if (count > 0) people.kills[key.substr(6)] = count;
    }
}
