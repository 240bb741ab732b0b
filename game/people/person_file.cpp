#include "people/person_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <type_traits>
#include <unordered_set>

#include "entities/faction.h"
#include "game.h"
#include "map/world.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

// Far more than a person ever remembers or does; larger counts in a file are damage.
constexpr size_t kMostMemories = 500;
constexpr size_t kMostRelations = 50;
constexpr size_t kMostTasks = 20;
constexpr int32_t kMostCandidates = 900;
// Most stored leaders and notable people looked at when one may come back.
constexpr size_t kMostWaiting = 1000;
// Most creature files looked through for someone about to come back.
constexpr size_t kMostCreatureFiles = 20000;

// A uid as files are named by it: a decimal number 0..32767, nothing else.
bool IsUid(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int value = -1;
    return Eid::ParseInt(text, value) && value <= 32767 && std::to_string(value) == text;
}

// A plain value in a string key: quotes and line breaks would end it.
std::string Plain(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Characters are replaced rather than dropped, so the text keeps its length; reading does
        // not bring the original ones back.
        if (c == '"') c = '\'';
        if (c == '\n' || c == '\r') c = ' ';
        out += c;
    }
    return out;
}

// A list entry: no blanks (written as "_"), no commas, no brackets or quotes.
std::string Entry(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
        // "a, b" becomes "a_b": the comma is dropped and the blank turns into "_".
        if (c == ',' || c == ']' || c == '"') continue;
        out += c;
    }
    // The result is never empty, because lists are read by position and each field has to keep its
    // place.
    return out.empty() ? "_" : out;
}

// NaN and infinity from a damaged file become 0, since either would persist through later sums.
float FiniteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// True when a creature file of the save's entities folder lists a creature of this
// uid (its entries begin with the uid). Person files (named by a uid) and the names
// file are not creature files.
// The uids of the people the chunks' creature files in `folder` hold ("<uid>_...").
std::unordered_set<int32_t> CreatureFileUids(const std::string& folder) {
    std::unordered_set<int32_t> uids;
    std::error_code ec;
    size_t looked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".eid" || IsUid(stem) || stem == "names") continue;
        if (++looked > kMostCreatureFiles) break;
        EidDocument names;
        if (!Eid::ReadSection(entry.path().string(), "NAMES", names, false)) continue;
        for (const std::string& listed : Eid::GetList(names, "names")) {
            const size_t cut = listed.find('_');
            if (cut != std::string::npos && IsUid(listed.substr(0, cut)))
                uids.insert(Eid::ParseInt(listed.substr(0, cut)));
        }
    }
    return uids;
}

// The uid a stored person's entry names ("123" or "leaders/123"); -1 for anything else.
int32_t EntryUid(const std::string& entry) {
    const size_t slash = entry.find('/');
    const std::string stem = slash == std::string::npos ? entry : entry.substr(slash + 1);
    return IsUid(stem) ? Eid::ParseInt(stem) : -1;
}

// Reads entries of a list in order; past the end reads give empty text.
class ListReader {
  public:
    explicit ListReader(std::vector<std::string> entries) : entries_(std::move(entries)) {}
    // Text indexes without a bounds check, so the loops below ask Has for a whole record (3, 4 or
    // 8 entries) before they read one.
    bool Has(size_t count) const { return at_ + count <= entries_.size(); }
    const std::string& Text() { return entries_[at_++]; }
    int32_t Int() { return Eid::ParseInt(Text()); }
    float Float() { return FiniteOrZero(Eid::ParseFloat(Text())); }

  private:
    std::vector<std::string> entries_;
    size_t at_ = 0;
};


// Every value of a person file, once, in the file's order: its key, where the record
// holds it and where a live person does. `io` takes a record from a person, writes
// the file from a record, or brings a person back from the file; the faction, the
// memories and the quest are its own steps.
template <class Io> void PersonFileFields(Io& io) {
    io.Field("health", &PersonRecord::health, &Entity::health);
    io.Field("behaviour", &PersonRecord::behaviour, &Entity::behaviour);
    io.Faction();
    io.Field("damage", &PersonRecord::damage, &Entity::damage, -1, 10000);
    io.Field("isLeader", &PersonRecord::isLeader, &Entity::isLeader);
    io.Field("happy", &PersonRecord::happy, &Entity::happy);
    io.Field("fear", &PersonRecord::fear, &Entity::fear);
    io.Field("trust", &PersonRecord::trust, &Entity::trust);
    io.Memories();
    io.Field("entName", &PersonRecord::name, &Entity::name);
    io.Quest();
}

// Every value of a person's details in a creature file, once, in the file's order:
// its key, where the read details hold it and where a live person does. `io` writes,
// reads or applies them; the quest, memories, relations and tasks are its own steps.
template <class Io> void PersonDetailFields(Io& io) {
    io.Field("line", &PersonDetails::line, &Entity::line);
    io.Field("tradeWants", &PersonDetails::tradeWants, &Entity::tradeWants);
    io.Field("tradeGives", &PersonDetails::tradeGives, &Entity::tradeGives);
    io.Quest();
    io.Memories();
    io.Relations();
    io.Tasks();
}

// A value of a person's section as the file writes it: texts as plain strings, flags
// as 0 or 1.
template <class T>
void AddValue(EidData& data, const std::string& section, const char* key, const T& value) {
    if constexpr (std::is_same_v<T, float>)
        Eid::AddFloat(data, section, key, value);
    else if constexpr (std::is_same_v<T, bool>)
        Eid::AddInt(data, section, key, value ? 1 : 0);
    else if constexpr (std::is_same_v<T, std::string>)
        Eid::AddString(data, section, key, Plain(value));
    else
        Eid::AddInt(data, section, key, value);
}

// A value read back: floats that are not numbers are 0, a flag is set by 1, whole
// numbers are kept in `low`..`high` when that is a range, and an empty text keeps
// what was there.
template <class T>
void GetValue(const EidDocument& doc, const char* key, T& value, int32_t low, int32_t high) {
    if constexpr (std::is_same_v<T, float>) {
        value = FiniteOrZero(Eid::GetFloat(doc, key));
    } else if constexpr (std::is_same_v<T, bool>) {
        value = Eid::GetInt(doc, key) == 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
        const std::string text = Eid::GetString(doc, key);
        if (!text.empty()) value = text;
    } else {
        value = Eid::GetInt(doc, key);
        if (low < high) value = std::clamp(value, low, high);
    }
}

// A person's record, as its file will hold it.
struct RecordTaker {
    const Entity& person;
    PersonRecord& r;

    template <class T>
    void Field(const char*, T PersonRecord::*to, T Entity::*from, int32_t = 0, int32_t = 0) {
        r.*to = person.*from;
    }
    void Faction() { r.faction = person.faction ? person.faction->name : ""; }
    void Memories() {
        for (const Memory& m : person.memories) {
            r.memories.push_back(std::to_string(m.subject));
            r.memories.push_back(std::to_string(m.type));
            r.memories.push_back(MemoryTextForFile(m.text));
        }
    }
    void Quest() {
        r.questType = person.questType;
        r.questTarget = person.questTarget;
        r.questKills = person.questKills;
    }
};

// The person file's section from a record.
struct RecordWriter {
    EidData& data;
    const std::string& section;
    const PersonRecord& p;

    template <class T>
    void Field(const char* key, T PersonRecord::*from, T Entity::*, int32_t = 0, int32_t = 0) {
        AddValue(data, section, key, p.*from);
    }
    void Faction() { AddValue(data, section, "faction", p.faction); }
    void Memories() {
        std::vector<std::string> memories;
        for (const std::string& m : p.memories) memories.push_back(Entry(m));
        Eid::AddList(data, section, "memories", memories);
    }
    void Quest() {
        Eid::AddInt(data, section, "questType", QuestKindCode(p.questType));
        AddValue(data, section, "questTarget", p.questTarget);
        Eid::AddInt(data, section, "questKills", p.questKills);
    }
};

// A stored person brought back from the file's section; the memories come back
// permanent, with no mood change.
struct RecordReader {
    const EidDocument& doc;
    Entity& person;
    World& world;
    const std::string& file; // for reports

    template <class T>
    void Field(const char* key, T PersonRecord::*, T Entity::*to, int32_t low = 0,
               int32_t high = 0) {
        GetValue(doc, key, person.*to, low, high);
    }
    void Faction() {
        if (world.game) person.faction = world.game->factions.Add(Eid::GetString(doc, "faction"));
    }
    void Memories() {
        ListReader memories(Eid::GetList(doc, "memories"));
        for (size_t n = 0; n < kMostMemories && memories.Has(3); ++n) {
            const int32_t subject = memories.Int();
            const int32_t type = memories.Int();
            const std::string text = MemoryTextFromFile(memories.Text());
            person.Remember(type, subject, Mood{}, text, true);
        }
    }
    void Quest() {
        if (!Eid::HasKey(doc, "questTarget")) return;
        const int32_t code = Eid::GetInt(doc, "questType");
        const std::string target = Eid::GetString(doc, "questTarget");
        if (QuestKindFromCode(code, person.questType)) {
            person.questTarget = target;
            person.questKills = std::max(0, Eid::GetInt(doc, "questKills"));
        } else if (!target.empty() && target != "nthng") {
            LOG("Person file " + file + ": unknown quest kind " + std::to_string(code) +
                    "; the quest is dropped.",
                kLogRed);
        }
    }
};

// A person's details written into its creature file section.
struct DetailWriter {
    EidData& data;
    const std::string& section;
    const Entity& p;

    template <class T> void Field(const char* key, T PersonDetails::*, T Entity::*from) {
        AddValue(data, section, key, p.*from);
    }
    void Quest() {
        Eid::AddInt(data, section, "questType", QuestKindCode(p.questType));
        AddValue(data, section, "questTarget", p.questTarget);
        Eid::AddInt(data, section, "questKills", p.questKills);
    }
    // Eight entries per memory: subject, type, text, age, trust, fear, happy, permanent.
    void Memories() {
        std::vector<std::string> memories;
        for (const Memory& m : p.memories) {
            for (const std::string& v :
                 {std::to_string(m.subject), std::to_string(m.type), MemoryTextForFile(m.text),
                  std::to_string(m.age), Eid::FloatText(m.change.trust), Eid::FloatText(m.change.fear),
                  Eid::FloatText(m.change.happy), std::string(m.permanent ? "1" : "0")})
                memories.push_back(v);
        }
        Eid::AddList(data, section, "memoryDetails", memories);
    }
    // Four entries per relation: kind, trust, fear, happy (in kind order, for stable files).
    void Relations() {
        std::map<int32_t, Relation> ordered(p.relations.begin(), p.relations.end());
        std::vector<std::string> relations;
        for (const auto& [kind, r] : ordered)
            for (const std::string& v :
                 {std::to_string(kind), Eid::FloatText(r.trust), Eid::FloatText(r.fear), Eid::FloatText(r.happy)})
                relations.push_back(v);
        Eid::AddList(data, section, "relations", relations);
    }
    // Per task: type, item, tile id, active, target x, target y, timer, the number of
    // candidate cells, then their x and y.
    void Tasks() {
        std::vector<std::string> tasks;
        for (const Task& t : p.tasks) {
            for (const std::string& v :
                 {std::to_string(t.type), Entry(t.itemId), std::to_string(t.tileId),
                  std::string(t.active ? "1" : "0"), std::to_string(t.target.first),
                  std::to_string(t.target.second), std::to_string(t.timer),
                  std::to_string(t.candidates.size())})
                tasks.push_back(v);
            for (const auto& [x, y] : t.candidates) {
                tasks.push_back(std::to_string(x));
                tasks.push_back(std::to_string(y));
            }
        }
        Eid::AddList(data, section, "tasks", tasks);
    }
};

// A person's details read from a creature file section; damaged entries are skipped
// and counts bounded.
struct DetailReader {
    const EidDocument& doc;
    PersonDetails& d;

    template <class T> void Field(const char* key, T PersonDetails::*to, T Entity::*) {
        d.*to = T{};
        GetValue(doc, key, d.*to, 0, 0);
    }
    void Quest() {
        d.questTarget = Eid::GetString(doc, "questTarget");
        if (d.questTarget.empty()) d.questTarget = "nthng";
        d.questKills = std::max(0, Eid::GetInt(doc, "questKills"));
        // Files written before quests existed have no quest kind and no quest.
        const int32_t code = Eid::HasKey(doc, "questType") ? Eid::GetInt(doc, "questType")
                                                           : QuestKindCode(QuestKind::Kill);
        if (!QuestKindFromCode(code, d.questType) && d.questTarget != "nthng") {
            d.problems.push_back("unknown quest kind " + std::to_string(code) +
                                 "; the quest is dropped");
            d.questTarget = "nthng";
            d.questKills = 0;
        }
    }
    void Memories() {
        ListReader memories(Eid::GetList(doc, "memoryDetails"));
        while (d.memories.size() < kMostMemories && memories.Has(8)) {
            Memory m;
            m.subject = memories.Int();
            m.type = memories.Int();
            m.text = MemoryTextFromFile(memories.Text());
            m.age = std::max(0, memories.Int());
            m.change.trust = memories.Float();
            m.change.fear = memories.Float();
            m.change.happy = memories.Float();
            m.permanent = memories.Int() == 1;
            d.memories.push_back(m);
        }
    }
    void Relations() {
        ListReader relations(Eid::GetList(doc, "relations"));
        while (d.relations.size() < kMostRelations && relations.Has(4)) {
            const int32_t kind = relations.Int();
            Relation r;
            r.trust = relations.Float();
            r.fear = relations.Float();
            r.happy = relations.Float();
            d.relations.push_back({kind, r});
        }
    }
    void Tasks() {
        ListReader tasks(Eid::GetList(doc, "tasks"));
        while (d.tasks.size() < kMostTasks && tasks.Has(8)) {
            Task t;
            t.type = tasks.Int();
            t.itemId = tasks.Text();
            t.tileId = tasks.Int();
            t.active = tasks.Int() == 1;
            t.target.first = std::clamp(tasks.Int(), 0, kChunkSize - 1);
            t.target.second = std::clamp(tasks.Int(), 0, kChunkSize - 1);
            t.timer = tasks.Int();
            const int32_t candidates = tasks.Int();
            if (candidates < 0 || candidates > kMostCandidates ||
                !tasks.Has(static_cast<size_t>(candidates) * 2))
                break; // damaged: keep the tasks read so far
            for (int32_t i = 0; i < candidates; ++i) {
                const int32_t x = tasks.Int();
                const int32_t y = tasks.Int();
                t.candidates.push_back({x, y});
            }
            d.tasks.push_back(std::move(t));
        }
    }
};

// Read details given to a person read from a creature file.
struct DetailApplier {
    const PersonDetails& d;
    Entity& person;

    template <class T> void Field(const char*, T PersonDetails::*from, T Entity::*to) {
        person.*to = d.*from;
    }
    void Quest() {
        person.questType = d.questType;
        person.questTarget = d.questTarget;
        person.questKills = d.questKills;
    }
    void Memories() { person.memories = d.memories; }
    void Relations() {
        person.relations.clear();
        for (const auto& [kind, r] : d.relations) person.relations[kind] = r;
    }
    void Tasks() {
        person.tasks = d.tasks;
        person.activeTasks.clear();
        for (size_t i = 0; i < person.tasks.size(); ++i)
            if (person.tasks[i].active) person.activeTasks.insert(static_cast<int32_t>(i));
    }
};

} // namespace

std::string MemoryTextForFile(const std::string& text) {
    return text.empty() ? "_" : Entry(text);
}

std::string MemoryTextFromFile(const std::string& text) {
    // A lone "_" is the mark of an empty text. Otherwise every "_" becomes a blank, including one
    // that was an underscore in the original text.
    if (text == "_") return "";
    std::string out = text;
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

PersonRecord RecordOf(const Entity& person) {
    PersonRecord r;
    r.uid = person.uid;
    RecordTaker taker{person, r};
    PersonFileFields(taker);
    return r;
}

EidData PersonFileData(const PersonRecord& p) {
    const std::string section = std::to_string(p.uid);
    EidData data;
    RecordWriter writer{data, section, p};
    PersonFileFields(writer);
    return data;
}

bool WritePersonFile(const std::string& folder, const Entity& person) {
    MakeFoldersDurably(folder);
    return Eid::WriteFile(folder + std::to_string(person.uid) + ".eid",
                          PersonFileData(RecordOf(person)), true);
}

bool BringBackStoredPerson(World& world, Entity& person) {
    // A save being written is changing these files: what is read waits until it has
    // landed, so the person chosen never depends on how far the writer had come.
    if (world.game) world.game->saveWriter.Wait();
    const std::string folder = EntitiesFolder(world.saveName);
    std::error_code ec;
    if (world.saveName.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    EidDocument names;
    std::vector<std::string> uids;
    if (Eid::ReadSection(folder + "names.eid", "NAMES", names, false))
        uids = Eid::GetList(names, "names");
    // The leaders and notable people of a new world wait in their own folders until
    // they are met; once saved from a chunk, their file in "entities/" is the newer one.
    std::vector<std::string> waiting;
    for (const char* sub : {"leaders", "unique"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder + sub, ec)) {
            if (waiting.size() >= kMostWaiting) break;
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".eid" && IsUid(stem) &&
                std::find(uids.begin(), uids.end(), stem) == uids.end())
                waiting.push_back(std::string(sub) + "/" + stem);
        }
    }
    std::sort(waiting.begin(), waiting.end()); // directory order differs between systems
    uids.insert(uids.end(), waiting.begin(), waiting.end());
    // Someone already walking around in a chunk in memory does not come back twice,
    // nor someone a chunk's creature file still holds: reading that chunk again would
    // bring them back there too. They are left out before the draw, so whether a save
    // has also listed them changes nobody's chances.
    std::unordered_set<int32_t> present = CreatureFileUids(folder);
    for (const ChunkTable* table :
         {&world.groundChunks, &world.undergroundChunks, &world.upstairsChunks, &world.leftChunks})
        for (const auto& [at, chunk] : *table)
            for (const Entity* other : chunk->entities)
                if (other->isPerson) present.insert(other->uid);
    std::vector<std::string> candidates;
    for (const std::string& entry : uids) {
        const int32_t uid = EntryUid(entry);
        if (uid < 0 || present.count(uid)) continue;
        present.insert(uid); // listed twice (saved and still waiting), a person is one
        candidates.push_back(entry);
    }
    if (candidates.empty()) return false;
    const size_t index =
        static_cast<size_t>(PositiveMod(world.draw(), static_cast<int>(candidates.size())));
    std::string file = candidates[index]; // path under "entities/" without ".eid"
    const int32_t uid = EntryUid(file);
    const std::string picked = std::to_string(uid);
    // A waiting leader saved since from a chunk is read from the newer file.
    if (file != picked && std::filesystem::exists(folder + picked + ".eid", ec)) file = picked;

    EidDocument doc;
    if (!Eid::ReadSection(folder + file + ".eid", picked, doc, false)) return false;
    const float health = Eid::GetFloat(doc, "health");
    if (!(health > 0.0f) || !std::isfinite(health)) return false;

    person.uid = uid;
    const std::string path = folder + file + ".eid";
    RecordReader reader{doc, person, world, path};
    PersonFileFields(reader);
    // Nobody comes back still following the player from another day.
    if (person.behaviour == Behaviour::Follow) person.behaviour = Behaviour::Calm;
    person.hostile = person.behaviour == Behaviour::Hunter;
    return true;
}

void AddPersonDetails(EidData& data, const std::string& section, const Entity& p) {
    DetailWriter writer{data, section, p};
    PersonDetailFields(writer);
}

PersonDetails ReadPersonDetails(const EidDocument& doc) {
    PersonDetails d;
    if (!Eid::HasKey(doc, "line")) return d;
    d.present = true;
    DetailReader reader{doc, d};
    PersonDetailFields(reader);
    if (d.tradeWants.empty() || d.tradeGives.empty()) d.tradeWants = d.tradeGives = "nthng";
    return d;
}

void ApplyPersonDetails(Entity& person, const PersonDetails& d) {
    if (!d.present) return;
    DetailApplier applier{d, person};
    PersonDetailFields(applier);
}
