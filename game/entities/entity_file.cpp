// Writing and reading the creatures of a chunk.

#include "entities/entity_file.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <type_traits>

#include "entities/entity.h"
#include "entities/faction.h"
#include "game.h"
#include "people/person_file.h"
#include "tembrix/core/files.h"
#include "tembrix/objects/tokenizer.h"

namespace {

// ReadCreatureFileAt drops the last name without looking at it, so a list written without this
// entry would lose its last creature. It also keeps the list of an empty chunk from being empty.
constexpr const char* kClosingEntry = "end";
// Upper bounds for sightRange and damage as read from a file; a larger number is pulled down to
// the bound.
constexpr int32_t kLongestSight = 100;
constexpr int32_t kHardestBlow = 10000;

// Text as an EID value carries it: quotes, brackets and line breaks would end the
// value; list entries also lose blanks and commas.
std::string Safe(const std::string& text, bool listEntry) {
    std::string out;
    for (char c : text) {
        // The replacement is one-way: a name with double quotes comes back with single ones. In a
        // list entry the blanks and commas are dropped, not replaced, so "a b,c" becomes "abc".
        if (c == '"') c = '\'';
        if (c == ']') c = ')';
        if (c == '\n' || c == '\r') c = ' ';
        if (listEntry && (c == ' ' || c == '\t' || c == ',')) continue;
        out += c;
    }
    return out;
}

// Both bounds are inclusive, and low must not exceed high.
int32_t Clamp(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : (v > high ? high : v);
}

std::vector<std::string> SafeEntries(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const std::string& entry : list) out.push_back(Safe(entry, true));
    return out;
}

// Which entries of a creature file carry a field: every one, or those with a kind.
constexpr bool kBase = false;
constexpr bool kDetail = true;


// Every value a creature file keeps of a creature, once, in the file's order: its key,
// where a creature read from the file holds it, where a live creature holds it, and
// the range a read value is kept in. Detail fields are read only from entries that
// carry a kind (files from before them have none). `io` writes, reads or applies
// them; the health, faction, position, carried items and a person's details are its
// own steps, in their places in the list.
template <class Io> void CreatureFields(Io& io) {
    io.Health();
    io.Field(kBase, "behaviour", &SavedCreature::behaviour, &Entity::behaviour);
    io.Field(kBase, "damage", &SavedCreature::damage, &Entity::damage, -1, kHardestBlow);
    io.Field(kBase, "entDisplayName", &SavedCreature::displayName, &Entity::name);
    io.Faction();
    io.Field(kDetail, "kind", &SavedCreature::kind, &Entity::kind);
    io.Position();
    io.Field(kDetail, "hostile", &SavedCreature::hostile, &Entity::hostile);
    io.Field(kDetail, "sightRange", &SavedCreature::sightRange, &Entity::sightRange, -1,
             kLongestSight);
    io.Field(kDetail, "coveredIn", &SavedCreature::coveredIn, &Entity::coveredIn);
    io.Field(kDetail, "coverTicks", &SavedCreature::coverTicks, &Entity::coverTicks, 0, 1000);
    io.Field(kDetail, "chasingPlayer", &SavedCreature::chasingPlayer, &Entity::chasingPlayer);
    io.Field(kDetail, "isPerson", &SavedCreature::isPerson, &Entity::isPerson);
    io.Field(kDetail, "isLeader", &SavedCreature::isLeader, &Entity::isLeader);
    io.Field(kDetail, "swingTicks", &SavedCreature::swingTicks, &Entity::swingTicks, 0, 1000);
    io.Field(kDetail, "nextToPlayer", &SavedCreature::nextToPlayer, &Entity::nextToPlayer);
    io.Field(kDetail, "trust", &SavedCreature::trust, &Entity::trust);
    io.Field(kDetail, "fear", &SavedCreature::fear, &Entity::fear);
    io.Field(kDetail, "happy", &SavedCreature::happy, &Entity::happy);
    io.Items();
    io.Field(kDetail, "idleSounds", &SavedCreature::idleSounds, &Entity::idleSounds);
    io.Person();
}

// Writes a live creature's fields into its section.
struct CreatureWriter {
    EidData& data;
    const std::string& section;
    const Entity& e;

    void Health() { Eid::AddFloat(data, section, "health", e.health); }
    template <class T>
    void Field(bool, const char* key, T SavedCreature::*, T Entity::*live, int32_t = 0,
               int32_t = 0) {
        const T& value = e.*live;
        if constexpr (std::is_same_v<T, float>)
            Eid::AddFloat(data, section, key, value);
        else if constexpr (std::is_same_v<T, bool>)
            Eid::AddInt(data, section, key, value ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::string>)
            Eid::AddString(data, section, key, Safe(value, false));
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            Eid::AddList(data, section, key, SafeEntries(value));
        else
            Eid::AddInt(data, section, key, value);
    }
    void Faction() {
        if (e.faction) Eid::AddString(data, section, "faction", Safe(e.faction->name, false));
    }
    void Position() {
        Eid::AddInt(data, section, "x", e.x);
        Eid::AddInt(data, section, "y", e.y);
    }
    void Items() {
        std::vector<std::string> ids;
        for (const Item& item : e.items) ids.push_back(item.id);
        Eid::AddList(data, section, "items", SafeEntries(ids));
    }
    void Person() {
        if (e.isPerson) AddPersonDetails(data, section, e);
    }
};

// Reads an entry's section into a saved creature; what is damaged is told in `problems`.
struct CreatureReader {
    const EidDocument& doc;
    const std::string& entry;
    SavedCreature& c;
    std::vector<std::string>& problems;

    void Health() { c.health = Eid::GetFloat(doc, "health"); }
    template <class T>
    void Field(bool detail, const char* key, T SavedCreature::*saved, T Entity::*, int32_t low = 0,
               int32_t high = 0) {
        if (detail && !c.detailed) return;
        T& value = c.*saved;
        if constexpr (std::is_same_v<T, float>) {
            value = Eid::GetFloat(doc, key);
            if (!std::isfinite(value)) value = 0.0f;
        } else if constexpr (std::is_same_v<T, bool>) {
            value = Eid::GetInt(doc, key) == 1;
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = Eid::GetString(doc, key);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            value = Bounded(Eid::GetList(doc, key));
        } else {
            value = Eid::GetInt(doc, key);
            if (low < high) value = Clamp(value, low, high);
        }
    }
    void Faction() { c.faction = Eid::GetString(doc, "faction"); }
    void Position() {
        if (!Eid::HasKey(doc, "x") || !Eid::HasKey(doc, "y")) return;
        const int32_t x = Eid::GetInt(doc, "x"), y = Eid::GetInt(doc, "y");
        if (InsideChunk(x, y)) {
            c.position = {x, y};
            c.hasPosition = true;
        } else {
            problems.push_back("'" + entry + "' stands outside the chunk; placed anew");
        }
    }
    void Items() {
        if (c.detailed) c.items = Bounded(Eid::GetList(doc, "items"));
    }
    void Person() {
        if (!c.detailed || !c.isPerson) return;
        c.person = ReadPersonDetails(doc);
        for (const std::string& problem : c.person.problems)
            problems.push_back("'" + entry + "' " + problem);
    }
    std::vector<std::string> Bounded(std::vector<std::string> list) {
        if (list.size() > kMaxCarriedPerCreature) {
            problems.push_back("'" + entry + "' carries too much; the rest is dropped");
            list.resize(kMaxCarriedPerCreature);
        }
        return list;
    }
};

// Gives a creature made from a saved one the saved fields.
struct CreatureApplier {
    const SavedCreature& saved;
    Entity& e;
    Game* game;

    void Health() { e.health = saved.health; }
    // An entry without details gives the defaults of a saved creature.
    template <class T>
    void Field(bool, const char*, T SavedCreature::*from, T Entity::*to, int32_t = 0,
               int32_t = 0) {
        e.*to = saved.*from;
    }
    void Faction() {
        if (game) e.faction = game->factions.Add(saved.faction);
    }
    void Position() {
        e.x = saved.position.first;
        e.y = saved.position.second;
    }
    void Items() {
        for (const std::string& id : saved.items) {
            Item item = game ? game->itemRegistry.Make(id) : Item{};
            item.id = id;
            e.items.push_back(item);
        }
    }
    void Person() {
        if (saved.detailed && e.isPerson) ApplyPersonDetails(e, saved.person);
    }
};

} // namespace

std::string CreatureFileText(const std::vector<Entity*>& creatures) {
    EidData data;
    std::vector<std::string> entries;
    for (size_t i = 0; i < creatures.size() && i < kMaxCreaturesPerFile; ++i) {
        const Entity& e = *creatures[i];
        // The uid leads the entry; the index keeps two creatures of one uid apart.
        const std::string section = std::to_string(e.uid) + "_" + std::to_string(i);
        entries.push_back(section);
        CreatureWriter writer{data, section, e};
        CreatureFields(writer);
    }
    entries.push_back(kClosingEntry);
    Eid::AddList(data, "NAMES", "names", entries);
    return Eid::Serialize(data);
}

bool WriteCreatureFile(const std::string& saveName, const Chunk& chunk, int32_t onLevel) {
    MakeFoldersDurably(EntitiesFolder(saveName));
    return WriteFileAtomically(ChunkCreatureFilePath(saveName, chunk.coordinate, onLevel),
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
        if (!Eid::ParseInt(entry, c.uid)) {
            contents.problems.push_back("'" + entry + "' is not a creature id; skipped");
            continue;
        }
        const auto found = sections.find(entry);
        if (found == sections.end() || !Eid::HasKey(found->second, "health")) {
            contents.problems.push_back("'" + entry + "' has no section; skipped");
            continue;
        }
        const EidDocument& doc = found->second;
        if (!std::isfinite(Eid::GetFloat(doc, "health"))) {
            contents.problems.push_back("'" + entry + "' has no usable health; skipped");
            continue;
        }
        c.detailed = Eid::HasKey(doc, "kind");
        CreatureReader reader{doc, entry, c, contents.problems};
        CreatureFields(reader);
        // A covering no liquid names is none.
        if (LiquidName(c.coveredIn).empty()) c.coveredIn = LiquidKind::Nothing;
        contents.creatures.push_back(std::move(c));
    }
    return contents;
}

void World::AddSavedCreature(Chunk& chunk, const SavedCreature& saved) {
    // Everything comes from the file: nothing is drawn for a creature read back.
    auto* creature = new Entity();
    CreatureApplier applier{saved, *creature, game};
    CreatureFields(applier);
    creature->uid = saved.uid;
    if (saved.detailed) {
        chunk.AddEntity(creature);
    } else {
        // A creature listed without its kind joins the list only, as such files always did.
        creature->listIndex = static_cast<int32_t>(chunk.entities.size());
        chunk.entities.push_back(creature);
    }
}
