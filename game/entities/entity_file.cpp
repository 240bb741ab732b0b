// Writing and reading the creatures of a chunk.

#include "entities/entity_file.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "entities/entity.h"
#include "entities/faction.h"
#include "game.h"
#include "people/person_file.h"
#include "tembrix/core/files.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr const char* kClosingEntry = "end";
constexpr int32_t kLongestSight = 100;
constexpr int32_t kHardestBlow = 10000;

// Text as an EID value carries it: quotes, brackets and line breaks would end the
// value; list entries also lose blanks and commas.
std::string Safe(const std::string& text, bool listEntry) {
    std::string out;
    for (char c : text) {
        if (c == '"') c = '\'';
        if (c == ']') c = ')';
        if (c == '\n' || c == '\r') c = ' ';
        if (listEntry && (c == ' ' || c == '\t' || c == ',')) continue;
        out += c;
    }
    return out;
}

int32_t Clamp(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : (v > high ? high : v);
}

} // namespace

std::string CreatureFileText(const std::vector<Entity*>& creatures) {
    EidData data;
    std::vector<std::string> entries;
    for (size_t i = 0; i < creatures.size() && i < kMaxCreaturesPerFile; ++i) {
        const Entity& e = *creatures[i];
        // The uid leads the entry; the index keeps two creatures of one uid apart.
        const std::string section = std::to_string(e.uid) + "_" + std::to_string(i);
        entries.push_back(section);
        Eid::AddFloat(data, section, "health", e.health);
        Eid::AddInt(data, section, "behaviour", e.behaviour);
        Eid::AddInt(data, section, "damage", e.damage);
        Eid::AddString(data, section, "entDisplayName", Safe(e.name, false));
        if (e.faction) Eid::AddString(data, section, "faction", Safe(e.faction->name, false));
        Eid::AddInt(data, section, "kind", e.kind);
        Eid::AddInt(data, section, "x", e.x);
        Eid::AddInt(data, section, "y", e.y);
        Eid::AddInt(data, section, "hostile", e.hostile ? 1 : 0);
        Eid::AddInt(data, section, "sightRange", e.sightRange);
        Eid::AddInt(data, section, "coveredIn", e.coveredIn);
        Eid::AddInt(data, section, "coverTicks", e.coverTicks);
        Eid::AddInt(data, section, "chasingPlayer", e.chasingPlayer ? 1 : 0);
        Eid::AddInt(data, section, "isPerson", e.isPerson ? 1 : 0);
        Eid::AddInt(data, section, "isLeader", e.isLeader ? 1 : 0);
        Eid::AddFloat(data, section, "trust", e.trust);
        Eid::AddFloat(data, section, "fear", e.fear);
        Eid::AddFloat(data, section, "happy", e.happy);
        std::vector<std::string> items;
        for (const Item& item : e.items) items.push_back(Safe(item.id, true));
        Eid::AddList(data, section, "items", items);
        std::vector<std::string> sounds;
        for (const std::string& sound : e.idleSounds) sounds.push_back(Safe(sound, true));
        Eid::AddList(data, section, "idleSounds", sounds);
        if (e.isPerson) AddPersonDetails(data, section, e);
    }
    entries.push_back(kClosingEntry);
    Eid::AddList(data, "NAMES", "names", entries);
    return Eid::Serialize(data);
}

bool WriteCreatureFile(const std::string& saveName, const Chunk& chunk) {
    MakeFoldersDurably(EntitiesFolder(saveName));
    return WriteFileAtomically(ChunkCreatureFilePath(saveName, chunk.coordinate),
                               CreatureFileText(chunk.entities), false);
}

CreatureFileContents ReadCreatureFileAt(const std::string& path) {
    CreatureFileContents contents;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return contents;
    // The file is read once: its sections are looked up by the entries below.
    std::map<std::string, EidDocument> sections;
    if (!Eid::ReadAllSections(path, sections)) return contents;
    contents.opened = true;
    std::vector<std::string> entries = Eid::GetList(sections["NAMES"], "names");
    if (entries.empty()) return contents;
    entries.pop_back(); // the closing entry
    if (entries.size() > kMaxCreaturesPerFile) {
        contents.problems.push_back(std::to_string(entries.size()) +
                                    " creatures listed; the first " +
                                    std::to_string(kMaxCreaturesPerFile) + " are read");
        entries.resize(kMaxCreaturesPerFile);
    }
    for (const std::string& entry : entries) {
        SavedCreature c;
        size_t used = 0;
        try {
            c.uid = std::stoi(entry, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0) {
            contents.problems.push_back("'" + entry + "' is not a creature id; skipped");
            continue;
        }
        const auto found = sections.find(entry);
        if (found == sections.end() || !Eid::HasKey(found->second, "health")) {
            contents.problems.push_back("'" + entry + "' has no section; skipped");
            continue;
        }
        const EidDocument& doc = found->second;
        c.health = Eid::GetFloat(doc, "health");
        if (!std::isfinite(c.health)) {
            contents.problems.push_back("'" + entry + "' has no usable health; skipped");
            continue;
        }
        c.displayName = Eid::GetString(doc, "entDisplayName");
        c.behaviour = Eid::GetInt(doc, "behaviour");
        c.damage = Clamp(Eid::GetInt(doc, "damage"), -1, kHardestBlow);
        c.faction = Eid::GetString(doc, "faction");
        if (Eid::HasKey(doc, "x") && Eid::HasKey(doc, "y")) {
            const int32_t x = Eid::GetInt(doc, "x"), y = Eid::GetInt(doc, "y");
            if (InsideChunk(x, y)) {
                c.position = {x, y};
                c.hasPosition = true;
            } else {
                contents.problems.push_back("'" + entry +
                                            "' stands outside the chunk; placed anew");
            }
        }
        if (Eid::HasKey(doc, "kind")) {
            c.detailed = true;
            c.kind = Eid::GetInt(doc, "kind");
            c.hostile = Eid::GetInt(doc, "hostile") == 1;
            c.sightRange = Clamp(Eid::GetInt(doc, "sightRange"), -1, kLongestSight);
            c.coveredIn = Eid::GetInt(doc, "coveredIn");
            if (LiquidName(c.coveredIn).empty()) c.coveredIn = LiquidKind::Nothing;
            c.coverTicks = Clamp(Eid::GetInt(doc, "coverTicks"), 0, 1000);
            c.chasingPlayer = Eid::GetInt(doc, "chasingPlayer") == 1;
            c.isPerson = Eid::GetInt(doc, "isPerson") == 1;
            c.isLeader = Eid::GetInt(doc, "isLeader") == 1;
            c.trust = Eid::GetFloat(doc, "trust");
            c.fear = Eid::GetFloat(doc, "fear");
            c.happy = Eid::GetFloat(doc, "happy");
            for (float* feeling : {&c.trust, &c.fear, &c.happy})
                if (!std::isfinite(*feeling)) *feeling = 0.0f;
            c.items = Eid::GetList(doc, "items");
            c.idleSounds = Eid::GetList(doc, "idleSounds");
            if (c.isPerson) {
                c.person = ReadPersonDetails(doc);
                for (const std::string& problem : c.person.problems)
                    contents.problems.push_back("'" + entry + "' " + problem);
            }
            for (auto* list : {&c.items, &c.idleSounds})
                if (list->size() > kMaxCarriedPerCreature) {
                    contents.problems.push_back("'" + entry +
                                                "' carries too much; the rest is dropped");
                    list->resize(kMaxCarriedPerCreature);
                }
        }
        contents.creatures.push_back(std::move(c));
    }
    return contents;
}

void World::AddSavedCreature(Chunk& chunk, const SavedCreature& saved) {
    Faction* faction = game ? game->factions.Add(saved.faction) : nullptr;
    auto* creature =
        new Entity(0, saved.displayName, saved.kind, saved.behaviour, false, 10, saved.damage,
                   saved.position.first, saved.position.second, faction, draw);
    creature->health = saved.health;
    creature->uid = saved.uid;
    if (saved.detailed) {
        creature->hostile = saved.hostile;
        creature->sightRange = saved.sightRange;
        creature->coveredIn = saved.coveredIn;
        creature->coverTicks = saved.coverTicks;
        creature->chasingPlayer = saved.chasingPlayer;
        creature->isPerson = saved.isPerson;
        creature->isLeader = saved.isLeader;
        creature->trust = saved.trust;
        creature->fear = saved.fear;
        creature->happy = saved.happy;
        for (const std::string& id : saved.items) {
            Item item = game ? game->itemRegistry.Make(id) : Item{};
            item.id = id;
            creature->items.push_back(item);
        }
        creature->idleSounds = saved.idleSounds;
        if (creature->isPerson) ApplyPersonDetails(*creature, saved.person);
        chunk.AddEntity(creature);
    } else {
        // A creature listed without its kind joins the list only, as such files always did.
        creature->listIndex = static_cast<int32_t>(chunk.entities.size());
        chunk.entities.push_back(creature);
    }
}
