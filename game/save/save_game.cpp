// Writing "save.eid" with the ground chunks, and reading it back key by key.

#include "save/save_game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <type_traits>
#include <vector>

#include "crafting/crafting.h"
#include "game.h"
#include "hints.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "map/world.h"
#include "player/movement.h"
#include "player/player.h"
#include "random.h"
#include "save/autosave.h"
#include "save/save_commit.h"
#include "save/save_fields.h"
#include "save/save_folder.h"
#include "tembrix/core/log.h"
#include "tembrix/core/stopwatch.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr const char* kStats = "STATS";
constexpr const char* kSettings = "SETTINGS";
constexpr const char* kSaveFile = "save.eid";

void AddItemKeys(EidData& data, const Item& item) {
    Eid::AddInt(data, item.id, "count", item.amount);
    Eid::AddInt(data, item.id, "coveredIn", item.coveredIn);
    Eid::AddInt(data, item.id, "ticksUntilDry", item.ticksUntilDry);
    Eid::AddInt(data, item.id, "initialTickTime", item.initialTickTime);
    Eid::AddFloat(data, item.id, "durability", item.durability);
    Eid::AddInt(data, item.id, "heldLiquid", item.heldLiquid);
    if (item.heldLiquid != LiquidKind::Nothing)
        Eid::AddFloat(data, item.id, "liquidAmount", item.liquidAmount);
}

// Reads one value of a save file: the `occurrence`-th value of the key (the last one
// with -1). A missing or malformed value is logged and leaves `out` as it was.
struct SaveReader {
    std::string path;
    std::map<std::string, EidDocument> sections;

    // Reads every section of the file with the EID reader. False when there is no file.
    bool Read(const std::string& file) {
        path = file;
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec) && Eid::ReadAllSections(path, sections);
    }

    const std::string* Raw(const std::string& section, const std::string& key,
                           int occurrence) const {
        const auto s = sections.find(section);
        if (s == sections.end()) return nullptr;
        const auto last = s->second.values.find(key);
        if (last == s->second.values.end()) return nullptr;
        if (occurrence < 0) return &last->second;
        const auto all = s->second.repeats.find(key);
        if (all == s->second.repeats.end()) return occurrence == 0 ? &last->second : nullptr;
        if (static_cast<size_t>(occurrence) >= all->second.size()) return nullptr;
        return &all->second[static_cast<size_t>(occurrence)];
    }

    void Report(const std::string& section, const std::string& key) const {
        LOG("Save file " + path + ": section " + section + ", key " + key +
                " is missing or not a number; kept the current value.",
            kLogRed);
    }

    static bool Parse(const std::string& text, int32_t& v) { return Eid::ParseInt(text, v); }
    static bool Parse(const std::string& text, float& v) { return Eid::ParseFloat(text, v); }

    // A whole number or a float, as `out` is.
    template <class T>
    bool Number(const std::string& section, const std::string& key, T& out,
                int occurrence = -1) const {
        const std::string* raw = Raw(section, key, occurrence);
        if (raw && Parse(*raw, out)) return true;
        Report(section, key);
        return false;
    }

    // A key that older saves lack: missing leaves `out` as it was without a word; a
    // value that is there but not a number (whole for `int32_t`) in `low`..`high` is
    // reported.
    template <class T>
    bool Optional(const std::string& section, const std::string& key, T& out, T low,
                  T high) const {
        const std::string* raw = Raw(section, key, -1);
        if (!raw) return false;
        T value{};
        if (!Parse(*raw, value) || !(value >= low && value <= high)) {
            const std::string range = std::is_same_v<T, float>
                                          ? std::string("a number in its range")
                                          : "a whole number in " + std::to_string(low) + ".." +
                                                std::to_string(high);
            LOG("Save file " + path + ": section " + section + ", key " + key + " holds '" + *raw +
                    "', not " + range + "; kept the current value.",
                kLogRed);
            return false;
        }
        out = value;
        return true;
    }

    std::vector<std::string> List(const std::string& section, const std::string& key) const {
        const std::string* raw = Raw(section, key, -1);
        return raw ? Eid::SplitList(*raw) : std::vector<std::string>{};
    }

    bool Has(const std::string& section) const { return sections.count(section) > 0; }
};

// Writes the values of a field list (save_fields.h) into one section.
struct SectionWriter {
    EidData& data;
    const char* section;
    ChunkCoord chunk{0, 0}; // the player's chunk, for STATS

    void Add(const char* key, int32_t v) { Eid::AddInt(data, section, key, v); }
    void Add(const char* key, float v) { Eid::AddFloat(data, section, key, v); }
    void Add(const char* key, bool v) { Eid::AddInt(data, section, key, v ? 1 : 0); }

    template <class T> void Number(const char* key, const T& v) { Add(key, v); }
    template <class T, class L, class H> void Number(const char* key, const T& v, L, H) {
        Add(key, v);
    }
    void Flag(const char* key, bool v) { Add(key, v); }
    template <class T, class L> void Clamped(const char* key, const T& v, L, L) { Add(key, v); }
    void Whole(const char* key, float v, int32_t, int32_t) { Add(key, v); }
    void Switch(const char* key, bool v, bool) { Add(key, v); }
    template <class F> void Valid(const char* key, int32_t v, F, int32_t) { Add(key, v); }
    template <class T> void Start(const char* key, const T& v, int32_t, int32_t) { Add(key, v); }

    void Chunk() {
        Add("global_x", chunk.first);
        Add("global_y", chunk.second);
    }
    // The chosen background, for the memorial; quotes and line breaks would end the value.
    void Background(const std::string& text) {
        std::string background;
        for (const char c : text)
            if (c != '"' && c != '\n' && c != '\r') background += c;
        if (!background.empty()) Eid::AddString(data, section, "background", background);
    }
    void Scale(int32_t percent) {
        if (percent != 100) Add("scalePercent", percent);
    }
    void GeneratorState(const std::optional<uint64_t>& state) {
        if (state) Eid::AddString(data, section, "randomState", GeneratorStateText(*state));
    }
    // A storm's end is written while one lasts; without one there is none to keep.
    void StormEnd(bool storm, int32_t ticksLeft) {
        if (storm) Add("stormTicksLeft", ticksLeft);
    }
    // Only keys the player changed are written: a file without them has the default keys.
    void Keys(const KeyBindings& keys) {
        const KeyBindings defaults;
        for (size_t i = 0; i < kKeyActions.size(); ++i)
            if (keys.keys[i] != defaults.keys[i])
                Add((std::string("key_") + kKeyActions[i].settingKey).c_str(), keys.keys[i]);
    }
};

// Reads the values of a field list (save_fields.h) from one section. Missing or
// malformed values are reported (or not) and kept (or defaulted) as each word says.
struct SectionReader {
    const SaveReader& save;
    const char* section;

    bool Read(const char* key, int32_t& v) const { return save.Number(section, key, v); }
    bool Read(const char* key, float& v) const { return save.Number(section, key, v); }
    bool Has(const char* key) const { return save.Raw(section, key, -1) != nullptr; }

    template <class T> void Number(const char* key, T& v) { Read(key, v); }
    template <class L, class H> void Number(const char* key, int32_t& v, L low, H high) {
        save.Optional(section, key, v, static_cast<int32_t>(low), static_cast<int32_t>(high));
    }
    void Number(const char* key, float& v, float low, float high) {
        save.Optional(section, key, v, low, high);
    }
    void Flag(const char* key, bool& v) {
        int32_t flag = 0;
        if (save.Optional(section, key, flag, 0, 1)) v = flag == 1;
    }
    template <class T> void Clamped(const char* key, T& v, T low, T high) {
        T read{};
        if (Read(key, read)) v = std::clamp(read, low, high);
    }
    void Whole(const char* key, float& v, int32_t low, int32_t high) {
        int32_t whole = 0;
        if (Read(key, whole)) v = static_cast<float>(std::clamp(whole, low, high));
    }
    // Saves written before a switch existed lack its key and get the default, without
    // a report.
    void Switch(const char* key, bool& v, bool fallback) {
        v = fallback;
        int32_t whole = 0;
        if (Has(key) && Read(key, whole)) v = whole != 0;
    }
    template <class F> void Valid(const char* key, int32_t& v, F valid, int32_t fallback) {
        v = fallback;
        int32_t whole = 0;
        if (Has(key) && Read(key, whole)) v = valid(whole);
    }
    void Start(const char* key, int32_t& v, int32_t low, int32_t high) {
        v = 0;
        save.Optional(section, key, v, low, high);
    }
    void Start(const char* key, bool& v, int32_t low, int32_t high) {
        int32_t whole = 0;
        Start(key, whole, low, high);
        v = whole == 1;
    }

    void Chunk() {} // checked before anything else is read (LoadGame)
    // Saves from before memorials have no background.
    void Background(std::string& text) {
        text.clear();
        const std::string* background = save.Raw(section, "background", -1);
        if (!background) return;
        text = *background;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
    }
    // A damaged state is reported and left out: the world seeds then seed the draws.
    void GeneratorState(std::optional<uint64_t>& state) {
        state.reset();
        const std::string* raw = save.Raw(section, "randomState", -1);
        if (!raw) return;
        std::string text = *raw;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        state = ParseGeneratorState(text);
        if (!state) save.Report(section, "randomState");
    }
    // A storm's end; saves from before storms ended have none (ResumeSavedWorld gives
    // such a storm a whole day).
    void StormEnd(bool, int32_t& ticksLeft) {
        save.Optional(section, "stormTicksLeft", ticksLeft, 0, kStormTicks);
    }
    // A file without a scale has the normal one; any other value than the four
    // choices is refused.
    void Scale(int32_t& percent) {
        int32_t scale = 100;
        save.Optional(section, "scalePercent", scale, 100, 200);
        percent = scale == 125 || scale == 150 || scale == 200 ? scale : 100;
    }
    // The key bindings: keys missing from the file keep their defaults; a set that
    // binds a key that cannot be bound, or one key twice, is not used at all.
    void Keys(KeyBindings& bindings) {
        KeyBindings keys;
        bool keysValid = true;
        for (size_t i = 0; i < kKeyActions.size(); ++i) {
            const std::string key = std::string("key_") + kKeyActions[i].settingKey;
            if (!save.Raw(section, key, -1)) continue;
            if (!save.Optional(section, key, keys.keys[i], 0, 1000)) keysValid = false;
        }
        if (!keysValid || !keys.Valid()) {
            LOG("Save file " + save.path + ": the key bindings bind a key twice or a key that " +
                    "cannot be bound; the default keys are used.",
                kLogRed);
            keys.ResetToDefaults();
        }
        bindings = keys;
    }
};

} // namespace

EidData BuildSettingsDocument(const PlayerSettings& settings) {
    EidData data;
    data.sections[kSettings];
    SectionWriter writer{data, kSettings};
    SettingsFields(writer, settings);
    return data;
}

SavedWorldState SavedStateOf(const World& world) {
    SavedWorldState state;
    state.landSeed = world.landSeed;
    state.temperatureSeed = world.temperatureSeed;
    state.moistureSeed = world.moistureSeed;
    state.weather = world.weather;
    state.timeOfDay = world.timeOfDay;
    state.weatherCountdown = world.weatherCountdown;
    state.daysPassed = world.clock.daysPassed;
    state.storm = world.clock.StormActive();
    state.stormTicksLeft = world.clock.stormTicksLeft;
    state.level = world.level;
    state.stepNumber = world.clock.stepNumber;
    state.randomState = GameGenerator().State();
    return state;
}

EidData BuildSaveDocument(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world) {
    EidData data;
    data.sections[kStats];
    data.sections[kSettings];

    SectionWriter stats{data, kStats, world.currentChunk};
    const SavedWorldState state = SavedStateOf(world);
    StatsFields(stats, player, inventory.colour, state);
    SectionWriter settingsWriter{data, kSettings};
    SettingsFields(settingsWriter, settings, false);

    std::vector<std::string> ids;
    for (const Item& item : inventory.items) {
        ids.push_back(item.id);
        AddItemKeys(data, item);
    }
    for (int slot = EquipType::Weapon; slot <= EquipType::Back; ++slot) {
        const Item* worn = inventory.Equipped(slot);
        if (!worn) continue;
        const std::string section = EquipSlotName(slot);
        Eid::AddFloat(data, section, "durability", worn->durability);
        Eid::AddString(data, section, "name", worn->id);
        // A worn item keeps its covering and what it holds (a full bottle in hand).
        Eid::AddInt(data, section, "coveredIn", worn->coveredIn);
        Eid::AddInt(data, section, "ticksUntilDry", worn->ticksUntilDry);
        Eid::AddInt(data, section, "initialTickTime", worn->initialTickTime);
        Eid::AddInt(data, section, "heldLiquid", worn->heldLiquid);
        if (worn->heldLiquid != LiquidKind::Nothing)
            Eid::AddFloat(data, section, "liquidAmount", worn->liquidAmount);
    }

    Eid::AddList(
        data, kStats, "savedRecipes",
        std::vector<std::string>(crafting.savedRecipes.begin(), crafting.savedRecipes.end()));
    // The chunks the player has stood in, for the overworld map, as "x_y" entries.
    std::vector<std::string> visited;
    for (const ChunkCoord& c : world.visitedChunks)
        visited.push_back(std::to_string(c.first) + "_" + std::to_string(c.second));
    Eid::AddList(data, kStats, "visitedChunks", visited);
    Eid::AddList(data, kStats, "items", ids);
    // The world's factions and notable people, in a section of their own.
    if (world.game) AddWorldPeople(data, world.game->people, world.game->factions);
    return data;
}

SaveResult SaveGame(const Player& player, const Inventory& inventory, const Crafting& crafting,
                    const PlayerSettings& settings, World& world) {
    if (!Saves::IsValidSaveName(world.saveName)) {
        LOG("Cannot save: '" + world.saveName + "' is not a save name.", kLogRed);
        return SaveResult::Failed(EINVAL);
    }
    LOG("Now saving...", kLogGreen);
    const tembrix::Stopwatch watch;

    // An autosave still being written finishes first, so this newer state lands last.
    if (world.game) {
        world.game->saveWriter.Wait();
        SettleBackgroundSave(world, world.game->saveWriter);
    }
    SaveSnapshot snapshot = TakeSnapshot(player, inventory, crafting, settings, world);
    const SaveResult written = WriteSnapshot(snapshot);
    // The chunks that left memory are let go only now that a save holds them.
    if (written) world.ReleaseLeftChunks(snapshot.held);

    LogSaveEnd(written, watch.Ms());
    return written;
}

void LogSaveEnd(const SaveResult& result, double ms) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", ms);
    if (result)
        LOG(std::string("Save complete in ") + buffer + "ms.", kLogGreen);
    else
        LOG(std::string("Save failed after ") + buffer + "ms: " + std::strerror(result.error) +
                "; the last save is kept.",
            kLogRed);
}

namespace {

// The inventory entries listed in STATS, each with its own keys; the number of entries
// left out.
int LoadItems(const SaveReader& save, Inventory& inventory, ItemRegistry& registry) {
    int leftOut = 0;
    std::map<std::string, int> seen;       // entries of each id read so far
    std::map<std::string, int> seenLiquid; // of those, entries that held a liquid
    for (const std::string& id : save.List(kStats, "items")) {
        const int n = seen[id]++;
        if (registry.items.count(id) == 0) {
            LOG("Save file " + save.path + ": item '" + id + "' is not a known item; left out.",
                kLogRed);
            ++leftOut;
            continue;
        }
        Item item = registry.Make(id);
        save.Number(id, "count", item.amount, n);
        save.Number(id, "coveredIn", item.coveredIn, n);
        save.Number(id, "ticksUntilDry", item.ticksUntilDry, n);
        save.Number(id, "initialTickTime", item.initialTickTime, n);
        save.Number(id, "durability", item.durability, n);
        save.Number(id, "heldLiquid", item.heldLiquid, n);
        if (item.heldLiquid != LiquidKind::Nothing)
            save.Number(id, "liquidAmount", item.liquidAmount, seenLiquid[id]++);
        // A stack holds 1..kMaxStackAmount units: anything else is a damaged entry
        // (and a huge one would overflow at the next pick-up).
        if (item.amount < 1 || item.amount > kMaxStackAmount) {
            LOG("Save file " + save.path + ": item '" + id + "' has the count " +
                    std::to_string(item.amount) + ", not 1.." + std::to_string(kMaxStackAmount) +
                    "; left out.",
                kLogRed);
            ++leftOut;
            continue;
        }
        inventory.items.push_back(item);
    }
    return leftOut;
}

// What a worn item was covered in and held; saves before these keys give a clean,
// empty item as they always did.
void ReadWornState(const SaveReader& save, const std::string& section, Item& item) {
    constexpr int32_t kAnyInt = 2147483647;
    save.Optional(section, "coveredIn", item.coveredIn, -kAnyInt, kAnyInt);
    save.Optional(section, "ticksUntilDry", item.ticksUntilDry, -kAnyInt, kAnyInt);
    save.Optional(section, "initialTickTime", item.initialTickTime, -kAnyInt, kAnyInt);
    save.Optional(section, "heldLiquid", item.heldLiquid, -kAnyInt, kAnyInt);
    if (item.heldLiquid != LiquidKind::Nothing)
        save.Optional(section, "liquidAmount", item.liquidAmount, 0.0f, 100.0f);
}

// The worn items, one section per slot name, each put into the slot of its kind.
void LoadEquipment(const SaveReader& save, Inventory& inventory, ItemRegistry& registry) {
    for (int slot = EquipType::Weapon; slot <= EquipType::Back; ++slot) {
        const std::string section = EquipSlotName(slot);
        if (!save.Has(section)) continue;
        const std::string* id = save.Raw(section, "name", -1);
        if (!id || registry.items.count(*id) == 0) {
            LOG("Save file " + save.path + ": the " + section + " item is not a known item.",
                kLogRed);
            continue;
        }
        Item item = registry.Make(*id);
        save.Number(section, "durability", item.durability);
        ReadWornState(save, section, item);
        const int kind = item.equipType;
        if (kind < EquipType::Weapon || kind > EquipType::Back) continue;
        // A worn Back item carries its bonus to the carrying limit, as when it was put on.
        if (kind == EquipType::Back) {
            if (const Item* old = inventory.Equipped(kind))
                inventory.weightLimit -= static_cast<float>(old->equipModifier);
            inventory.weightLimit += static_cast<float>(item.equipModifier);
        }
        inventory.equipment[kind] = item;
    }
}

// Why the save's format cannot be read by this game; empty when it can. A save
// without the key is of the first format.
std::string FormatRefusal(const SaveReader& save) {
    const std::string* raw = save.Raw(kStats, "saveVersion", -1);
    int32_t version = kFirstSaveFormatVersion;
    if (raw && (!Eid::ParseInt(*raw, version) || version < kFirstSaveFormatVersion)) {
        LOG("Save file " + save.path + ": the save format '" + *raw +
                "' is not a format number; not loaded.",
            kLogRed);
        return "This save does not say which format it is in (its save file may be damaged). "
               "It cannot be loaded.";
    }
    if (version <= kSaveFormatVersion) return "";
    LOG("Save file " + save.path + ": save format " + std::to_string(version) +
            " is newer than this game's (" + std::to_string(kSaveFormatVersion) + "); not loaded.",
        kLogRed);
    return "This save was made by a newer version of Vellowmere (save format " +
           std::to_string(version) + "; this version reads formats up to " +
           std::to_string(kSaveFormatVersion) +
           "). It cannot be loaded here: play it with the newer version.";
}

} // namespace

bool ReadSettingsFile(const std::string& path, PlayerSettings& settings) {
    SaveReader file;
    if (!file.Read(path) || !file.Has(kSettings)) return false;
    SectionReader reader{file, kSettings};
    SettingsFields(reader, settings);
    return true;
}

// A loaded game replaces the inventory, equipment and saved recipes of whatever was
// played before in this run.
LoadedGame LoadGame(const std::string& saveName, Player& player, Inventory& inventory,
                    Crafting& crafting, PlayerSettings& settings, World& world,
                    ItemRegistry& registry) {
    LoadedGame loaded;
    if (!Saves::IsValidSaveName(saveName)) return loaded;
    // A save a crash interrupted after it was made is finished; one interrupted before
    // is dropped. Files of a write that never finished are of no use to anyone.
    SaveCommit::Recover(Saves::SaveFolderPath(saveName));
    Saves::RemoveStaleTemporaryFiles(saveName);
    SaveReader save;
    if (!save.Read(Saves::SaveFolderPath(saveName) + kSaveFile) || !save.Has(kStats)) {
        LOG("Attempting to read from file '" + save.path + "', but can't find a save game.",
            kLogRed);
        return loaded;
    }
    loaded.found = true;

    // A save of a format this game does not know is refused before anything of it is
    // read: half of it read, and saved again, would lose the rest.
    loaded.refusal = FormatRefusal(save);
    if (!loaded.refusal.empty()) return loaded;

    // A chunk coordinate beyond the world's bounds would overflow the cell arithmetic:
    // such a save is refused before anything of it is taken.
    ChunkCoord chunk = world.currentChunk;
    save.Number(kStats, "global_x", chunk.first);
    save.Number(kStats, "global_y", chunk.second);
    if (!IsWorldChunk(chunk)) {
        LOG("Save file " + save.path + ": chunk " + std::to_string(chunk.first) + ", " +
                std::to_string(chunk.second) + " lies outside the world; not loaded.",
            kLogRed);
        loaded.refusal = "This save places the player at chunk " + std::to_string(chunk.first) +
                         ", " + std::to_string(chunk.second) +
                         ", outside the world (chunk coordinates run from " +
                         std::to_string(-kMaxChunkCoordinate) + " to " +
                         std::to_string(kMaxChunkCoordinate) + "). It cannot be loaded.";
        return loaded;
    }
    world.currentChunk = chunk;

    SectionReader stats{save, kStats};
    loaded.saveVersion = kFirstSaveFormatVersion; // a save without the key
    StatsFields(stats, player, inventory.colour, static_cast<SavedWorldState&>(loaded));
    // The gauges run from empty to full; a save from before that rule may hold less.
    for (float* gauge : {&player.thirst, &player.hunger})
        *gauge = *gauge >= 0.0f ? std::min(*gauge, kFullGauge) : 0.0f;
    // Health never grows past full; a save from before that rule may hold more.
    player.health = std::min(player.health, kMaxHealth);
    player.x_pos = std::clamp(player.x_pos, 0, kChunkSize - 1);
    player.y_pos = std::clamp(player.y_pos, 0, kChunkSize - 1);
    if (loaded.weather < Weather::Clear || loaded.weather > Weather::Thunder)
        loaded.weather = Weather::Clear;

    const Rgb colour = inventory.colour;
    inventory.Clear();
    inventory.colour = colour;
    loaded.itemsLeftOut = LoadItems(save, inventory, registry);
    crafting.savedRecipes.clear();
    for (const std::string& id : save.List(kStats, "savedRecipes"))
        crafting.savedRecipes.insert(id);
    // Saves from before the overworld map marked visits have none; malformed entries
    // and coordinates outside the world are skipped.
    world.visitedChunks.clear();
    for (const std::string& entry : save.List(kStats, "visitedChunks")) {
        const size_t sep = entry.find('_', 1);
        int32_t x = 0, y = 0;
        if (sep == std::string::npos || !Eid::ParseInt(entry.substr(0, sep), x) ||
            !Eid::ParseInt(entry.substr(sep + 1), y) || !IsWorldChunk({x, y}))
            continue;
        world.visitedChunks.insert({x, y});
    }

    SectionReader settingsReader{save, kSettings};
    SettingsFields(settingsReader, settings);

    LoadEquipment(save, inventory, registry);
    inventory.Compact();
    inventory.RebuildLabels();
    if (world.game) ReadWorldPeople(save.path, world.game->people, world.game->factions);
    return loaded;
}

std::string LeftOutNote(int itemsLeftOut) {
    if (itemsLeftOut <= 0) return "";
    const bool one = itemsLeftOut == 1;
    return "The save was damaged: " + std::to_string(itemsLeftOut) +
           (one ? " carried item could not be read and was left out."
                : " carried items could not be read and were left out.");
}

std::vector<ActionLog::Line> ReadSavedLog(const std::string& saveName) {
    if (!Saves::IsValidSaveName(saveName)) return {};
    std::ifstream in(Saves::SaveFolderPath(saveName) + kSavedLogFile, std::ios::binary);
    if (!in.is_open()) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ActionLog::ReadSaved(text);
}

void ResumeSavedWorld(const LoadedGame& loaded, World& world) {
    // A save made upstairs has its attic in its files; an older one, without them,
    // gets it furnished as when the stairs are climbed (the caves are made anew).
    world.level = loaded.level;
    if (world.level == Level::Upstairs) BuildAttic(world);
    world.KeepCurrentLevel();
    world.ResumeClock(loaded.timeOfDay, loaded.daysPassed, loaded.storm);
    // A storm saved before storms ended (no end with it) lasts a whole day from now.
    if (loaded.storm)
        world.clock.stormTicksLeft = loaded.stormTicksLeft > 0 ? loaded.stormTicksLeft : kStormTicks;
    if (loaded.weatherCountdown > 0) world.weatherCountdown = loaded.weatherCountdown;
    // A save from before the step number goes on from its time of day, at a tick.
    world.clock.stepNumber =
        loaded.stepNumber >= 0 ? loaded.stepNumber : world.timeOfDay * kStepsPerTick;
    if (loaded.randomState) GameGenerator().SetState(*loaded.randomState);
}
