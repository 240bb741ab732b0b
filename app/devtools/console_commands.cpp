// The console's commands. Every number typed is read as a whole word and checked
// against its bounds before anything changes, so a typo or a wild value can neither
// hang the clock, overflow a count nor end up in a save.

#include "console_commands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "entities/entity.h"
#include "entities/faction.h"
#include "entities/pathfinding.h"
#include "game.h"
#include "people/names.h"
#include "tembrix/objects/tokenizer.h"

namespace {

using namespace ConsoleLimits;

using WordList = std::vector<std::string>;

const char* const kUnknownReply = "- Unknown command. Type help for the list.";

enum class Parsed { Ok, NotNumber, OutOfRange };

// A whole word as a decimal integer in lo..hi ("3x", "" and "1e3" are not numbers).
Parsed ParseInteger(const std::string& word, long lo, long hi, int& out) {
    if (word.empty()) return Parsed::NotNumber;
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || std::isspace(static_cast<unsigned char>(word[0])))
        return Parsed::NotNumber;
    if (errno == ERANGE || value < lo || value > hi) return Parsed::OutOfRange;
    out = static_cast<int>(value);
    return Parsed::Ok;
}

// A whole word as a finite decimal number in lo..hi.
Parsed ParseDecimal(const std::string& word, double lo, double hi, double& out) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return Parsed::NotNumber;
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || std::isnan(value)) return Parsed::NotNumber;
    if (errno == ERANGE || std::isinf(value) || value < lo || value > hi) return Parsed::OutOfRange;
    out = value;
    return Parsed::Ok;
}

std::string FormatDecimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string RangeReply(const std::string& lo, const std::string& hi) {
    return "- Number out of range (allowed " + lo + ".." + hi + ").";
}

// Reads the number word of a command into `out`; on failure shows why and returns false.
bool ReadInteger(const std::string& word, int lo, int hi, int& out, ConsoleLines& console) {
    switch (ParseInteger(word, lo, hi, out)) {
    case Parsed::Ok: return true;
    case Parsed::NotNumber: console.Show("- Invalid number."); return false;
    case Parsed::OutOfRange:
        console.Show(RangeReply(std::to_string(lo), std::to_string(hi)));
        return false;
    }
    return false;
}

// The units of an item the inventory holds, over all its entries.
long CarriedUnits(const Inventory& inventory, const std::string& id) {
    long total = 0;
    for (const Item& item : inventory.items)
        if (item.id == id) total += std::max(item.amount, 0);
    return total;
}

std::vector<std::string> Sorted(const std::unordered_set<std::string>& names) {
    std::vector<std::string> list(names.begin(), names.end());
    std::sort(list.begin(), list.end());
    return list;
}

// The words of a line: split as the data files split their values; a trailing
// separator adds no empty word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words = Eid::Tokenize(line);
    if (!words.empty() && words.back().empty()) words.pop_back();
    return words;
}

// Marks the path from the player to the chunk's corner (0, 0) with the strange liquid,
// whose colour keeps changing; it dries at the next tick.
void ShowPathToCorner(Game& game) {
    const std::shared_ptr<Chunk> chunk = game.world.CurrentChunk();
    if (!chunk) return;
    const Path path = FindPath(*chunk, {game.player.x_pos, game.player.y_pos}, {0, 0});
    for (const LocalPos& cell : path) {
        Tile& tile = chunk->At(cell);
        tile.SetLiquid(LiquidKind::Strange, false);
        tile.liquidTimer = 0;
    }
}

// A person of "Human_W" at a cell of the current chunk. Refused (false) on a cell
// that is a wall, holds a creature or the player: two there would share one tile.
bool SpawnHuman(Game& game, LocalPos cell) {
    World& world = game.world;
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    if (!chunk || world.level != Level::Ground) return false;
    const Tile& tile = chunk->At(cell);
    if (!tile.walkable || tile.entity || cell == LocalPos{game.player.x_pos, game.player.y_pos})
        return false;
    Entity* person = world.CreatePerson(cell, Behaviour::Calm, FactionName::kHuman, false);
    if (!person) return false;
    chunk->AddEntity(person);
    chunk->SeatEntities();
    return true;
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// --- the commands -------------------------------------------------------------------------
// Each runs a line whose words are at least as many as its table entry asks for, and
// returns false when the line named something that does not exist or was refused for
// its words (such a line is not remembered).

bool RunHelp(const WordList&, ConsoleLines& console, Game&) {
    console.Show(ConsoleHelpText());
    return true;
}

bool RunBring(const WordList& w, ConsoleLines& console, Game& game) {
    if (w.size() != 3 || w[1] != "him" || w[2] != "forth") {
        console.Show(kUnknownReply);
        return true;
    }
    game.actionLog.Append("He shall arrive.");
    return true;
}

bool RunDebug(const WordList& w, ConsoleLines& console, Game& game) {
    if (w[1] == "pathfind") {
        ShowPathToCorner(game);
        console.Show("- Pathfinding to (0,0).");
    } else if (w[1] == "name") {
        console.Show(Names::UniqueName());
    }
    return true;
}

bool RunList(const WordList& w, ConsoleLines& console, Game& game) {
    if (w[1] == "factions")
        for (const auto& entry : game.factions.table) console.Show("- " + entry.first);
    if (w.size() < 3) return false;
    const Faction* faction = game.factions.Find(w[2]);
    if (!faction) {
        console.Show("- Faction '" + w[2] + "' does not exist.");
        return false;
    }
    if (w[1] == "enemies" || w[1] == "allies") {
        const bool enemies = w[1] == "enemies";
        const auto names = Sorted(enemies ? faction->enemies : faction->allies);
        if (names.empty()) console.Show(enemies ? "- No enemies" : "- No allies");
        for (const std::string& name : names) console.Show("- " + name);
    }
    return true;
}

bool RunSpawn(const WordList& w, ConsoleLines& console, Game& game) {
    if (w[1] != "human") return true;
    int x = 0, y = 0;
    const Parsed px = ParseInteger(w[2], kSpawnMin, kSpawnMax, x);
    const Parsed py = ParseInteger(w[3], kSpawnMin, kSpawnMax, y);
    if (px == Parsed::NotNumber || py == Parsed::NotNumber) {
        console.Show("- Invalid spawn coordinates.");
        return false;
    }
    if (px != Parsed::Ok || py != Parsed::Ok) return false;
    console.Show(SpawnHuman(game, {x, y}) ? "- Spawned random human." : "- Cannot spawn there.");
    return true;
}

// The id of the item definition a typed word names: the word itself, or the one id
// that is the same but for upper and lower case ("stick" is STICK). Empty for none.
std::string ItemIdFor(const ItemRegistry& registry, const std::string& word) {
    if (registry.items.count(word)) return word;
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(word);
    for (const auto& entry : registry.items)
        if (lower(entry.first) == wanted) return entry.first;
    return "";
}

bool RunGive(const WordList& w, ConsoleLines& console, Game& game) {
    const std::string id = ItemIdFor(game.itemRegistry, w[1]);
    if (id.empty()) {
        console.Show("- Item \"" + w[1] + "\" cannot be found.");
        return false;
    }
    int amount = 0;
    if (!ReadInteger(w[2], kGiveMin, kGiveMax, amount, console)) return true;
    const Item& definition = game.itemRegistry.items.at(id);
    const long units = static_cast<long>(amount) * std::max(definition.amount, 1);
    if (CarriedUnits(game.inventory, id) + units > kCarryMax) {
        console.Show("- Cannot carry more than " + std::to_string(kCarryMax) + " " + id + ".");
        return true;
    }
    game.inventory.AddItemById(id, amount, game.itemRegistry);
    console.Show("- Added " + std::to_string(amount) + " " + id);
    return true;
}

bool RunSay(const WordList& w, ConsoleLines& console, Game& game) {
    const auto list = game.dialogue.lists.find(w[1]);
    if (list == game.dialogue.lists.end()) {
        console.Show("- No dialogue list with that name.");
        return false;
    }
    int index = 0;
    const int last = static_cast<int>(list->second.size()) - 1;
    switch (ParseInteger(w[2], 0, std::max(last, 0), index)) {
    case Parsed::NotNumber: console.Show("- Invalid number."); break;
    case Parsed::OutOfRange: console.Show("- No line with that index."); break;
    case Parsed::Ok:
        if (index <= last)
            console.Show("- " + list->second[static_cast<size_t>(index)]);
        else
            console.Show("- No line with that index.");
        break;
    }
    return true;
}

// "god" and "buddha": "on" switches the mode on, "off" switches immortality off; any
// other word changes nothing and says which words are meant.
bool RunImmortality(const WordList& w, ConsoleLines& console, Game& game) {
    const bool god = w[0] == "god";
    Player& player = game.player;
    if (w[1] == "off") {
        player.immortalityMode = ImmortalityMode::Off;
        console.Show("- Buddha/God Mode Off");
    } else if (w[1] == "on") {
        player.immortalityMode = god ? ImmortalityMode::God : ImmortalityMode::Buddha;
        console.Show(god ? "- God Mode On" : "- Buddha Mode On");
    } else {
        console.Show("- Type " + w[0] + " on or " + w[0] + " off.");
        return false;
    }
    return true;
}

bool RunSet(const WordList& w, ConsoleLines& console, Game& game) {
    Player& player = game.player;
    World& world = game.world;
    const std::string& what = w[1];
    const std::string& value = w[2];
    int number = 0;
    if (what == "health" || what == "thirst" || what == "hunger") {
        if (!ReadInteger(value, kGaugeMin, kGaugeMax, number, console)) return true;
        float& gauge = what == "health"   ? player.health
                       : what == "thirst" ? player.thirst
                                          : player.hunger;
        gauge = static_cast<float>(number);
    } else if (what == "sickness" || what == "bleeding") {
        if (!ReadInteger(value, kLevelMin, kLevelMax, number, console)) return true;
        (what == "sickness" ? player.sickness : player.bleeding) = number;
    } else if (what == "tickrate") {
        double seconds = 0.0;
        switch (ParseDecimal(value, kTickMinSeconds, kTickMaxSeconds, seconds)) {
        case Parsed::NotNumber: console.Show("- Invalid number."); return true;
        case Parsed::OutOfRange:
            console.Show(
                RangeReply(FormatDecimal(kTickMinSeconds), FormatDecimal(kTickMaxSeconds)));
            return true;
        case Parsed::Ok: break;
        }
        world.clock.tickLength = static_cast<float>(seconds * 1000.0);
    } else if (what == "weather") {
        if (value == "clear")
            world.SetWeather(Weather::Clear);
        else if (value == "rain")
            world.SetWeather(Weather::Rainy);
        else if (value == "thunder")
            world.SetWeather(Weather::Thunder);
        console.Show("- Weather changed");
    } else if (what == "time") {
        if (!ReadInteger(value, kTimeMin, kTimeMax, number, console)) return true;
        world.timeOfDay = number;
        if (number < 900 || number > 2849 || world.level != Level::Ground) {
            world.clock.darkness = NightDarkness(number);
            world.clock.night = true;
        } else {
            world.clock.darkness = 1.0f;
            world.clock.night = false;
        }
        console.Show("- Time changed");
    } else if (what == "day") {
        if (!ReadInteger(value, kDayMin, kDayMax, number, console)) return true;
        world.clock.daysPassed = number;
        console.Show("- Day Changed");
    } else if (what == "playerLevel") {
        if (!ReadInteger(value, kPlayerLevelMin, kPlayerLevelMax, number, console)) return true;
        world.KeepCurrentLevel();
        world.level = number;
        world.KeepCurrentLevel();
        console.Show("- Player level changed");
    }
    return true;
}

// A command: the word that names it, how many words its line needs (its name counted;
// a shorter line is ignored without a reply), what it does, whether a line it
// accepted is remembered for the Up arrow, and its lines in the help (each starts
// with " ~" and the command's name, and ends with a line break). The help lists the
// commands in the table's order.
struct ConsoleCommand {
    const char* name;
    std::size_t words;
    bool (*run)(const WordList& words, ConsoleLines& console, Game& game);
    bool remembered;
    const char* help;
};

const ConsoleCommand kCommands[] = {
    {"give", 3, RunGive, true, " ~give {item name} {amount} - gives item\n"},
    {"set", 3, RunSet, true,
     " ~set weather {clear / rain / thunder} - sets the weather\n"
     " ~set time {time in ticks} - sets the time to a specific tick\n"
     " ~set tickrate {float} - sets time between ticks in seconds (default is 0.5)\n"
     " ~set {health / hunger / thirst} {number} - sets attribute\n"
     " ~set {bleeding / sickness} {number} - sets attribute (0 - 3)\n"
     " ~set playerLevel {-1/0/1} - sets the chunk height (underground, ground, upstairs) \n"},
    {"spawn", 4, RunSpawn, true, " ~spawn human x y - spawns random human at x,y\n"},
    {"buddha", 2, RunImmortality, true, " ~buddha {on / off} - toggles buddha mode\n"},
    {"god", 2, RunImmortality, true, " ~god {on / off} - toggles god mode\n"},
    // A developer aid whose lines are not kept.
    {"debug", 2, RunDebug, false, " ~debug {pathfind} - does debug things\n"},
    {"list", 2, RunList, true,
     " ~list {factions/enemies/allies} - shows factions/enemies of faction/allies\n"},
    {"say", 3, RunSay, true, " ~say {dialogue list} {index} - shows a line of a dialogue list\n"},
    {"bring", 3, RunBring, true, " ~bring him forth - calls him\n"},
    {"help", 1, RunHelp, true, " ~help - this\n"},
};

} // namespace

void ConsoleLines::Show(const std::string& line) {
    if (output.size() >= kMaxOutput) output.pop_back();
    output.insert(output.begin(), line);
}

void ConsoleLines::Remember(const std::string& line) {
    if (history.size() >= kMaxHistory) history.erase(history.begin());
    if (std::find(history.begin(), history.end(), line) == history.end()) history.push_back(line);
}

void RunConsoleCommand(const std::string& line, ConsoleLines& console, Game& game) {
    if (IsBlank(line)) return;
    const std::vector<std::string> words = Words(line);
    console.Show(line);
    if (words.empty()) return;
    for (const ConsoleCommand& command : kCommands) {
        if (words[0] != command.name) continue;
        if (words.size() < command.words) return;
        if (command.run(words, console, game) && command.remembered) console.Remember(line);
        return;
    }
    console.Show(kUnknownReply);
    console.Remember(line);
}

const std::string& ConsoleHelpText() {
    static const std::string text = [] {
        std::string lines = "\n";
        for (const ConsoleCommand& command : kCommands) lines += command.help;
        return lines;
    }();
    return text;
}

std::vector<ConsoleCommandHelp> ConsoleCommandHelps() {
    std::vector<ConsoleCommandHelp> helps;
    for (const ConsoleCommand& command : kCommands) helps.push_back({command.name, command.help});
    return helps;
}
