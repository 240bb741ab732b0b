// Writing "save.eid" with the ground chunks, and reading it back key by key.

#include "save/save_game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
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

// Whether the settings written are the player settings file's, with what belongs to the
// player's own machine (the font size chosen from the monitor, the mixer volumes), or a
// save's copy, which leaves those out: a game saved on one machine holds the same as
// the same game saved on another.
enum class SettingsCopy { PlayerFile, Save };

// The settings keys, as a save and the player's settings file write them.
void AddSettings(EidData& data, const PlayerSettings& settings, SettingsCopy copy) {
    data.sections[kSettings];
    if (copy == SettingsCopy::PlayerFile) {
        Eid::AddFloat(data, kSettings, "uiFontSize", settings.uiFontSize);
        Eid::AddFloat(data, kSettings, "sfxSound", settings.sfxSound);
        Eid::AddFloat(data, kSettings, "musicSound", settings.musicSound);
    }
    Eid::AddInt(data, kSettings, "ySep", settings.ySep);
    Eid::AddInt(data, kSettings, "xDist", settings.xDist);
    Eid::AddInt(data, kSettings, "yDist", settings.yDist);
    Eid::AddInt(data, kSettings, "keyRepeat", settings.keyRepeat ? 1 : 0);
    Eid::AddInt(data, kSettings, "startPaused", settings.startPaused ? 1 : 0);
    Eid::AddInt(data, kSettings, "pauseOnDanger", settings.pauseOnDanger ? 1 : 0);
    Eid::AddInt(data, kSettings, "autosaveMinutes", settings.autosaveMinutes);
    Eid::AddInt(data, kSettings, "frameRateCap", settings.frameRateCap);
    if (settings.scalePercent != 100)
        Eid::AddInt(data, kSettings, "scalePercent", settings.scalePercent);
    Eid::AddInt(data, kSettings, "hints", settings.hints ? 1 : 0);
    Eid::AddInt(data, kSettings, "hintsShown", settings.hintsShown);
    // Only keys the player changed are written: a file without them has the default keys.
    const KeyBindings defaults;
    for (size_t i = 0; i < kKeyActions.size(); ++i)
        if (settings.keys.keys[i] != defaults.keys[i])
            Eid::AddInt(data, kSettings, std::string("key_") + kKeyActions[i].settingKey,
                        settings.keys.keys[i]);
}

} // namespace

EidData BuildSettingsDocument(const PlayerSettings& settings) {
    EidData data;
    AddSettings(data, settings, SettingsCopy::PlayerFile);
    return data;
}

EidData BuildSaveDocument(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world) {
    EidData data;
    data.sections[kStats];
    data.sections[kSettings];

    Eid::AddFloat(data, kStats, "color_r", inventory.colour[0]);
    Eid::AddFloat(data, kStats, "color_g", inventory.colour[1]);
    Eid::AddFloat(data, kStats, "color_b", inventory.colour[2]);
    Eid::AddFloat(data, kStats, "health", player.health);
    Eid::AddFloat(data, kStats, "thirst", player.thirst);
    Eid::AddFloat(data, kStats, "hunger", player.hunger);
    Eid::AddInt(data, kStats, "time", world.timeOfDay);
    Eid::AddInt(data, kStats, "x_pos", player.x_pos);
    Eid::AddInt(data, kStats, "y_pos", player.y_pos);
    Eid::AddInt(data, kStats, "biomes", world.temperatureSeed);
    Eid::AddInt(data, kStats, "seed", world.landSeed);
    Eid::AddInt(data, kStats, "moisture", world.moistureSeed);
    // Where the game's draws stand, so the game continues the same sequence when loaded.
    Eid::AddString(data, kStats, "randomState", GeneratorStateText(GameGenerator().State()));
    Eid::AddInt(data, kStats, "global_x", world.currentChunk.first);
    Eid::AddInt(data, kStats, "global_y", world.currentChunk.second);
    Eid::AddInt(data, kStats, "weather", world.weather);
    // The rest of the body and the clock, after the keys above: a save without them
    // (an older one) loads with the start values.
    Eid::AddInt(data, kStats, "bleeding", player.bleeding);
    Eid::AddInt(data, kStats, "sickness", player.sickness);
    Eid::AddInt(data, kStats, "coveredIn", player.coveredIn);
    Eid::AddInt(data, kStats, "coverElapsed", player.coverElapsed);
    Eid::AddInt(data, kStats, "coverDuration", player.coverDuration);
    Eid::AddInt(data, kStats, "bleedTicks", player.bleedTicks);
    Eid::AddInt(data, kStats, "regenTicks", player.regenTicks);
    Eid::AddInt(data, kStats, "thirstTicks", player.thirstTicks);
    Eid::AddInt(data, kStats, "hungerTicks", player.hungerTicks);
    Eid::AddInt(data, kStats, "facing", player.facing);
    Eid::AddInt(data, kStats, "flashlightOn", player.flashlightOn ? 1 : 0);
    Eid::AddInt(data, kStats, "insideBuilding", player.insideBuilding ? 1 : 0);
    Eid::AddInt(data, kStats, "level", world.level);
    Eid::AddInt(data, kStats, "daysPassed", world.clock.daysPassed);
    Eid::AddInt(data, kStats, "storm", world.clock.StormActive() ? 1 : 0);
    Eid::AddInt(data, kStats, "weatherCountdown", world.weatherCountdown);
    Eid::AddFloat(data, kStats, "bodyTemperature", player.bodyTemperature);
    // The chosen background, for the memorial; quotes and line breaks would end the value.
    std::string background;
    for (const char c : player.background)
        if (c != '"' && c != '\n' && c != '\r') background += c;
    if (!background.empty()) Eid::AddString(data, kStats, "background", background);

    AddSettings(data, settings, SettingsCopy::Save);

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

// Each key of a section with all its values in file order: an inventory holding two
// entries of one id writes that id's keys twice, and each entry gets its own values.
using SectionValues = std::map<std::string, std::vector<std::string>>;

std::string StripSpaces(const std::string& line) {
    std::string out;
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

// Reads every section of the file. False when it cannot be opened.
bool ReadSections(const std::string& path, std::map<std::string, SectionValues>& sections) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::string line;
    std::string open;
    std::string text;
    bool inside = false;
    auto close = [&] {
        const std::vector<std::string> tokens = Eid::Tokenize(text);
        SectionValues& values = sections[open];
        for (size_t i = 0; i + 1 < tokens.size(); i += 2)
            values[tokens[i]].push_back(tokens[i + 1]);
        text.clear();
        inside = false;
    };
    while (std::getline(in, line)) {
        const std::string stripped = StripSpaces(line);
        if (!inside) {
            if (stripped.size() > 1 && stripped.back() == '{') {
                open = stripped.substr(0, stripped.size() - 1);
                inside = true;
            }
            continue;
        }
        if (stripped == "}") {
            close();
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
    }
    if (inside) close();
    return true;
}

bool ParseWholeInt(const std::string& text, int32_t& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > 2147483647L || value < -2147483647L - 1)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool ParseWholeFloat(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    out = value;
    return true;
}

// Reads one value of a save file: the `occurrence`-th value of the key (the last one
// with -1). A missing or malformed value is logged and leaves `out` as it was.
struct SaveReader {
    std::string path;
    std::map<std::string, SectionValues> sections;

    const std::string* Raw(const std::string& section, const std::string& key,
                           int occurrence) const {
        const auto s = sections.find(section);
        if (s == sections.end()) return nullptr;
        const auto k = s->second.find(key);
        if (k == s->second.end() || k->second.empty()) return nullptr;
        if (occurrence < 0) return &k->second.back();
        if (static_cast<size_t>(occurrence) >= k->second.size()) return nullptr;
        return &k->second[static_cast<size_t>(occurrence)];
    }

    void Report(const std::string& section, const std::string& key) const {
        LOG("Save file " + path + ": section " + section + ", key " + key +
                " is missing or not a number; kept the current value.",
            kLogRed);
    }

    bool Int(const std::string& section, const std::string& key, int32_t& out,
             int occurrence = -1) const {
        const std::string* raw = Raw(section, key, occurrence);
        if (raw && ParseWholeInt(*raw, out)) return true;
        Report(section, key);
        return false;
    }

    bool Float(const std::string& section, const std::string& key, float& out,
               int occurrence = -1) const {
        const std::string* raw = Raw(section, key, occurrence);
        if (raw && ParseWholeFloat(*raw, out)) return true;
        Report(section, key);
        return false;
    }

    // A key that older saves lack: missing leaves `out` as it was without a word; a
    // value that is there but not a whole number in `low`..`high` is reported.
    bool Optional(const std::string& section, const std::string& key, int32_t& out, int32_t low,
                  int32_t high) const {
        const std::string* raw = Raw(section, key, -1);
        if (!raw) return false;
        int32_t value = 0;
        if (!ParseWholeInt(*raw, value) || value < low || value > high) {
            LOG("Save file " + path + ": section " + section + ", key " + key + " holds '" + *raw +
                    "', not a whole number in " + std::to_string(low) + ".." +
                    std::to_string(high) + "; kept the current value.",
                kLogRed);
            return false;
        }
        out = value;
        return true;
    }

    bool OptionalFloat(const std::string& section, const std::string& key, float& out, float low,
                       float high) const {
        const std::string* raw = Raw(section, key, -1);
        if (!raw) return false;
        float value = 0.0f;
        if (!ParseWholeFloat(*raw, value) || !(value >= low && value <= high)) {
            LOG("Save file " + path + ": section " + section + ", key " + key + " holds '" + *raw +
                    "', not a number in its range; kept the current value.",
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
        save.Int(id, "count", item.amount, n);
        save.Int(id, "coveredIn", item.coveredIn, n);
        save.Int(id, "ticksUntilDry", item.ticksUntilDry, n);
        save.Int(id, "initialTickTime", item.initialTickTime, n);
        save.Float(id, "durability", item.durability, n);
        save.Int(id, "heldLiquid", item.heldLiquid, n);
        if (item.heldLiquid != LiquidKind::Nothing)
            save.Float(id, "liquidAmount", item.liquidAmount, seenLiquid[id]++);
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
        save.OptionalFloat(section, "liquidAmount", item.liquidAmount, 0.0f, 100.0f);
}

// The body beyond the gauges and position. Each key is optional (older saves lack
// it) and kept inside the range the rules keep it in.
void ReadBody(const SaveReader& save, Player& player) {
    constexpr int32_t kAnyInt = 2147483647;
    save.Optional(kStats, "bleeding", player.bleeding, -kAnyInt, 3);
    save.Optional(kStats, "sickness", player.sickness, -kAnyInt, 3);
    save.Optional(kStats, "coveredIn", player.coveredIn, -kAnyInt, kAnyInt);
    save.Optional(kStats, "coverElapsed", player.coverElapsed, 0, kAnyInt);
    save.Optional(kStats, "coverDuration", player.coverDuration, -kAnyInt, kAnyInt);
    save.Optional(kStats, "bleedTicks", player.bleedTicks, 0, kAnyInt);
    save.Optional(kStats, "regenTicks", player.regenTicks, 0, kAnyInt);
    save.Optional(kStats, "thirstTicks", player.thirstTicks, 0, kAnyInt);
    save.Optional(kStats, "hungerTicks", player.hungerTicks, 0, kAnyInt);
    save.Optional(kStats, "facing", player.facing, Facing::Up, Facing::Right);
    int32_t flag = 0;
    if (save.Optional(kStats, "flashlightOn", flag, 0, 1)) player.flashlightOn = flag == 1;
    if (save.Optional(kStats, "insideBuilding", flag, 0, 1)) player.insideBuilding = flag == 1;
    save.OptionalFloat(kStats, "bodyTemperature", player.bodyTemperature, kLowestTemperature,
                       kHottestTemperature);
    // Health never grows past full; a save from before that rule may hold more.
    player.health = std::min(player.health, kMaxHealth);
}

// The clock and level the world resumes with once it has been started.
void ReadClock(const SaveReader& save, LoadedGame& loaded) {
    int32_t value = 0;
    if (save.Optional(kStats, "time", value, 0, kLastTimeOfDay)) loaded.timeOfDay = value;
    if (save.Optional(kStats, "weatherCountdown", value, 1, kLongestWeatherCountdown))
        loaded.weatherCountdown = value;
    save.Optional(kStats, "daysPassed", loaded.daysPassed, 0, 2147483647);
    if (save.Optional(kStats, "storm", value, 0, 1)) loaded.storm = value == 1;
    save.Optional(kStats, "level", loaded.level, Level::Underground, Level::Upstairs);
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
        save.Float(section, "durability", item.durability);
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

// The settings keys of a save or a settings file. Keys missing from an older file keep
// what was there or take their defaults, as each says; values out of range are kept in
// range or refused.
void ReadSettings(const SaveReader& save, PlayerSettings& settings) {
    // Settings are read as whole numbers but the volumes, and kept in their ranges.
    int32_t whole = 0;
    if (save.Int(kSettings, "ySep", whole)) settings.ySep = std::clamp(whole, 0, 20);
    if (save.Int(kSettings, "xDist", whole)) settings.xDist = std::clamp(whole, 5, 40);
    if (save.Int(kSettings, "yDist", whole)) settings.yDist = std::clamp(whole, 5, 40);
    // Saves from before autosaving have no interval: they get the default.
    settings.autosaveMinutes = AutosaveClock::kDefaultMinutes;
    if (save.Raw(kSettings, "autosaveMinutes", -1) && save.Int(kSettings, "autosaveMinutes", whole))
        settings.autosaveMinutes = AutosaveClock::ValidMinutes(whole);
    if (save.Int(kSettings, "uiFontSize", whole))
        settings.uiFontSize = static_cast<float>(std::clamp(whole, 8, 64));
    float volume = 0.0f;
    if (save.Float(kSettings, "sfxSound", volume))
        settings.sfxSound = std::clamp(volume, 0.0f, 1.0f);
    if (save.Float(kSettings, "musicSound", volume))
        settings.musicSound = std::clamp(volume, 0.0f, 1.0f);
    // Switches: saves written before a switch existed lack its key and get the
    // default, without a report.
    const auto readSwitch = [&](const char* key, bool& value, bool fallback) {
        value = fallback;
        if (save.Raw(kSettings, key, -1) && save.Int(kSettings, key, whole)) value = whole != 0;
    };
    const PlayerSettings defaults;
    readSwitch("keyRepeat", settings.keyRepeat, defaults.keyRepeat);
    readSwitch("startPaused", settings.startPaused, defaults.startPaused);
    readSwitch("pauseOnDanger", settings.pauseOnDanger, defaults.pauseOnDanger);
    // Saves from before the cap existed get the default; a cap not offered, too.
    settings.frameRateCap = PlayerSettings().frameRateCap;
    if (save.Raw(kSettings, "frameRateCap", -1) && save.Int(kSettings, "frameRateCap", whole))
        settings.frameRateCap = ValidFrameRateCap(whole);

    // The key bindings: keys missing from the file keep their defaults; a set that
    // binds a key that cannot be bound, or one key twice, is not used at all.
    KeyBindings keys;
    bool keysValid = true;
    for (size_t i = 0; i < kKeyActions.size(); ++i) {
        const std::string key = std::string("key_") + kKeyActions[i].settingKey;
        if (!save.Raw(kSettings, key, -1)) continue;
        if (!save.Optional(kSettings, key, keys.keys[i], 0, 1000)) keysValid = false;
    }
    if (!keysValid || !keys.Valid()) {
        LOG("Save file " + save.path + ": the key bindings bind a key twice or a key that " +
                "cannot be bound; the default keys are used.",
            kLogRed);
        keys.ResetToDefaults();
    }
    settings.keys = keys;
    // A file without a scale has the normal one; any other value than the four
    // choices is refused.
    int32_t scale = 100;
    save.Optional(kSettings, "scalePercent", scale, 100, 200);
    settings.scalePercent = scale == 125 || scale == 150 || scale == 200 ? scale : 100;
    // Settings from before the hints belong to a player who has played before: no hints.
    int32_t hints = 0;
    save.Optional(kSettings, "hints", hints, 0, 1);
    settings.hints = hints == 1;
    settings.hintsShown = 0;
    save.Optional(kSettings, "hintsShown", settings.hintsShown, 0, (1 << HintKind::Count) - 1);
}

} // namespace

bool ReadSettingsFile(const std::string& path, PlayerSettings& settings) {
    SaveReader file;
    file.path = path;
    if (!ReadSections(path, file.sections) || !file.Has(kSettings)) return false;
    ReadSettings(file, settings);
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
    save.path = Saves::SaveFolderPath(saveName) + kSaveFile;
    if (!ReadSections(save.path, save.sections) || !save.Has(kStats)) {
        LOG("Attempting to read from file '" + save.path + "', but can't find a save game.",
            kLogRed);
        return loaded;
    }
    loaded.found = true;

    // A chunk coordinate beyond the world's bounds would overflow the cell arithmetic:
    // such a save is refused before anything of it is taken.
    ChunkCoord chunk = world.currentChunk;
    save.Int(kStats, "global_x", chunk.first);
    save.Int(kStats, "global_y", chunk.second);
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

    save.Float(kStats, "health", player.health);
    save.Float(kStats, "thirst", player.thirst);
    save.Float(kStats, "hunger", player.hunger);
    // The gauges run from empty to full; a save from before that rule may hold less.
    for (float* gauge : {&player.thirst, &player.hunger})
        *gauge = *gauge >= 0.0f ? std::min(*gauge, kFullGauge) : 0.0f;
    ReadBody(save, player);
    // Saves from before memorials have no background.
    player.background.clear();
    if (const std::string* background = save.Raw(kStats, "background", -1)) {
        player.background = *background;
        if (player.background.size() >= 2 && player.background.front() == '"' &&
            player.background.back() == '"')
            player.background = player.background.substr(1, player.background.size() - 2);
    }
    save.Int(kStats, "x_pos", player.x_pos);
    save.Int(kStats, "y_pos", player.y_pos);
    player.x_pos = std::clamp(player.x_pos, 0, kChunkSize - 1);
    player.y_pos = std::clamp(player.y_pos, 0, kChunkSize - 1);
    save.Float(kStats, "color_r", inventory.colour[0]);
    save.Float(kStats, "color_g", inventory.colour[1]);
    save.Float(kStats, "color_b", inventory.colour[2]);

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
        if (sep == std::string::npos || !ParseWholeInt(entry.substr(0, sep), x) ||
            !ParseWholeInt(entry.substr(sep + 1), y) || !IsWorldChunk({x, y}))
            continue;
        world.visitedChunks.insert({x, y});
    }

    save.Int(kStats, "seed", loaded.landSeed);
    save.Int(kStats, "biomes", loaded.temperatureSeed);
    save.Int(kStats, "moisture", loaded.moistureSeed);
    // An older save holds no generator state: the game's draws start from the world
    // seeds, as in a new world.
    if (const std::string* state = save.Raw(kStats, "randomState", -1)) {
        std::string text = *state;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        loaded.randomState = ParseGeneratorState(text);
        if (!loaded.randomState) save.Report(kStats, "randomState");
    }
    save.Int(kStats, "weather", loaded.weather);
    if (loaded.weather < Weather::Clear || loaded.weather > Weather::Thunder)
        loaded.weather = Weather::Clear;
    ReadClock(save, loaded);

    ReadSettings(save, settings);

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
    // Only the ground is kept on disk: an attic is furnished again as when the stairs
    // are climbed, and the level below holds what it always holds.
    world.level = loaded.level;
    if (world.level == Level::Upstairs) BuildAttic(world);
    world.ResumeClock(loaded.timeOfDay, loaded.daysPassed, loaded.storm);
    if (loaded.weatherCountdown > 0) world.weatherCountdown = loaded.weatherCountdown;
    if (loaded.randomState) GameGenerator().SetState(*loaded.randomState);
}
