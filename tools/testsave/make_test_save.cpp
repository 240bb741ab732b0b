// Writes a known save folder for end-to-end tests: fixed world seeds and a fixed
// random sequence, the player standing on open grass in the middle of the start
// chunk, and the time of day chosen on the command line. Everything is written
// through the game's own save code, so the folder is exactly what the game would
// have saved itself.
//
// Usage: make_test_save <working folder> <save name> [--time T] [--keep-terrain]
//                       [--tile ROW,COL,TILE_NAME ...] [--zombie-nearby] [--no-creatures]
//                       [--person] [--fair-fight] [--clear-block] [--at ROW,COL] [--carry ID,COUNT
//                       ...] [--pause-on-danger] [--zombie-approaching] [--hold ID]
//                       [--start-paused] [--shelter] [--in-chest ID,COUNT ...]
//        make_test_save <working folder> <save name> --check ID[,ID...]
//        make_test_save <working folder> <save name> --cell ROW,COL
//   <working folder>  a folder holding dat/eid (the game's content); the save is
//                     written to <working folder>/dat/saves/<save name>/
//   --time T          the time of day, 0..3600 (default: the new-game start time)
//   --keep-terrain    keep the generated terrain of the start chunk; by default the
//                     whole start chunk is plain grass with nothing on it
//   --tile R,C,NAME   puts the named tile at row R, column C of the start chunk
//                     (repeatable; the player stands at 15,15)
//   --zombie-nearby   no creatures in the nine chunks but one zombie two tiles east
//                     of the player, who holds a spear (see PlaceZombieNearPlayer)
//   --no-creatures    no creatures in the nine chunks around the player
//   --person          a calm person to talk to right of the player (see PlacePerson)
//   --fair-fight      a zombie out of sight behind a wall and a calm stranger beside the
//                     player, who holds a spear (see PlaceFairFight)
//   --clear-block     all nine chunks around the player are plain grass without
//                     creatures, so the player can walk over the chunk edges freely
//   --at ROW,COL      where the player stands in the start chunk (default 15,15)
//   --carry ID,COUNT  the player carries COUNT of the item ID (repeatable, in order:
//                     the first is the inventory's first entry)
//   --hold ID         the player holds one of the item ID in hand (the Weapon slot),
//                     after everything --carry gives
//   --start-paused    the save's "Start each game paused (turn by turn)" is on: the
//                     world moves only a tick a step, so wandering creatures stay put
//   --shelter         a closed room of stone walls around the player (see PlaceShelter):
//                     house floor at 15,14 and 15,15, walls on every cell around
//                     them, and a chest on the floor at 15,14, west of the player
//   --in-chest ID,COUNT  the shelter's chest holds COUNT of the item ID (repeatable,
//                     in order), stored the way the game reads a chest back
//   --pause-on-danger the save's "Pause when danger appears" is on; by default it is
//                     off, so that fights and walks play on in real time
//   --zombie-approaching  no creatures in the nine chunks but one zombie seven tiles
//                     east of the player, just outside a view of five tiles to each
//                     side, that sees the player from there and walks into view
//   --play            after the first save, plays a fixed sequence through the game's
//                     own save code: a step east over the chunk edge, one unit of the
//                     first carried item dropped where the player stands, an autosave
//                     on the background writer, a step, a second autosave, and a
//                     "Save Game" (for recording the file-system calls of saving)
//   --check IDS       writes nothing: reads the save as the game loads it (finishing
//                     or dropping an interrupted save first) and prints one line of
//                     JSON: whether "save.eid" was found, the player's chunk and
//                     position, whether that chunk's file exists and holds all its
//                     cells, the inventory and worn items (id: count), and for each
//                     listed id how many units lie on the ground or in containers in
//                     the ground's chunk files of the save, and where each lies loose
//                     on any level ("lying": {"ID": ["underground/500500 15,27"]}: the
//                     chunk file inside map/ and the cell's x,y). Exit status 0 even when the save
//                     is broken: the JSON says how.
//   --cell ROW,COL    writes nothing: reads the save as the game loads it and prints
//                     one line of JSON about that cell of the player's chunk file:
//                     its tile's name, the loose item's id ("_" for none), whether
//                     it holds a container and the container's ids, one per unit
//   --read FILE       writes nothing: reads every section of the EID file FILE (a
//                     path inside the save folder, such as "save.eid" or
//                     "entities/500500.eid") with the game's own EID reader and prints
//                     one line of JSON: {section: {key: value text}}, a list's items
//                     joined by commas as the reader gives them. {} when the file is
//                     missing; a path that leaves the save folder is refused.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entities/entity.h"
#include "game.h"
#include "map/chunk_file.h"
#include "map/map_clock.h"
#include "save/save_folder.h"
#include "save/autosave.h"
#include "save/save_game.h"

namespace {

struct Options {
    std::string folder;
    std::string saveName;
    int32_t timeOfDay = kStartTimeOfDay;
    bool keepTerrain = false;
    std::vector<std::pair<LocalPos, std::string>> tiles; // placed after clearing
    bool zombieNearby = false;
    bool noCreatures = false;
    bool person = false;
    bool fairFight = false;
    bool clearBlock = false;
    bool pauseOnDanger = false;
    bool startPaused = false;
    bool zombieApproaching = false;
    LocalPos playerCell{15, 15};
    std::vector<std::pair<std::string, int>> carried;
    std::string held; // --hold: the item in the player's hand
    bool check = false;
    bool play = false;
    std::vector<std::string> checkedIds;
    std::string readFile; // --read: a file inside the save folder
    bool shelter = false;
    std::vector<std::pair<std::string, int>> inChest;
    bool readCell = false; // --cell: a cell of the player's chunk file
    LocalPos cell{0, 0};
};

// Where the player stands in the start chunk (kStartChunk).
constexpr LocalPos kPlayerCell{15, 15}; // where the fixtures are placed around
// Seeds of the prepared world; any fixed values give the same world every run.
constexpr int32_t kLandSeed = 1234;
constexpr int32_t kTemperatureSeed = 5678;
constexpr int32_t kMoistureSeed = 9012;
constexpr unsigned kRandomSeed = 42;

int Usage(const char* message) {
    std::fprintf(stderr, "make_test_save: %s\n", message);
    std::fprintf(
        stderr,
        "usage: make_test_save <working folder> <save name> [--time T] "
        "[--keep-terrain] [--tile ROW,COL,TILE_NAME ...] [--zombie-nearby] "
        "[--no-creatures] [--person] [--fair-fight] [--clear-block] [--at ROW,COL] [--carry ID,COUNT ...] "
        "[--hold ID] [--start-paused] [--shelter] [--in-chest ID,COUNT ...] "
        "[--pause-on-danger] [--zombie-approaching]\n"
        "       make_test_save <working folder> <save name> --check ID[,ID...]\n"
        "       make_test_save <working folder> <save name> --cell ROW,COL\n"
        "       make_test_save <working folder> <save name> --read FILE\n");
    return 2;
}

// "ROW,COL" with both in 0..29.
bool ParseCell(const char* given, LocalPos& cell) {
    int row = -1, col = -1;
    char extra = 0;
    if (std::sscanf(given, "%d,%d%c", &row, &col, &extra) != 2 || !InsideChunk(row, col))
        return false;
    cell = {row, col};
    return true;
}

// "ID,COUNT" with COUNT in 1..999 (the id may hold commas of its own).
bool ParseStack(const std::string& given, std::pair<std::string, int>& stack) {
    const size_t comma = given.rfind(',');
    char* end = nullptr;
    const long count =
        comma == std::string::npos ? 0 : std::strtol(given.c_str() + comma + 1, &end, 10);
    if (comma == std::string::npos || comma == 0 || *end != '\0' || count < 1 || count > 999)
        return false;
    stack = {given.substr(0, comma), static_cast<int>(count)};
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& problem) {
    if (argc < 3) {
        problem = "a working folder and a save name are needed";
        return false;
    }
    options.folder = argv[1];
    options.saveName = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-terrain") {
            options.keepTerrain = true;
        } else if (arg == "--no-creatures") {
            options.noCreatures = true;
        } else if (arg == "--zombie-nearby") {
            options.zombieNearby = true;
        } else if (arg == "--person") {
            options.person = true;
        } else if (arg == "--fair-fight") {
            options.fairFight = true;
        } else if (arg == "--clear-block") {
            options.clearBlock = true;
        } else if (arg == "--pause-on-danger") {
            options.pauseOnDanger = true;
        } else if (arg == "--zombie-approaching") {
            options.zombieApproaching = true;
        } else if ((arg == "--at" || arg == "--cell") && i + 1 < argc) {
            LocalPos& cell = arg == "--at" ? options.playerCell : options.cell;
            options.readCell = options.readCell || arg == "--cell";
            if (!ParseCell(argv[++i], cell)) {
                problem = arg + " takes ROW,COL in 0..29";
                return false;
            }
        } else if ((arg == "--carry" || arg == "--in-chest") && i + 1 < argc) {
            std::pair<std::string, int> stack;
            if (!ParseStack(argv[++i], stack)) {
                problem = arg + " takes ID,COUNT with COUNT in 1..999";
                return false;
            }
            (arg == "--carry" ? options.carried : options.inChest).push_back(stack);
        } else if (arg == "--shelter") {
            options.shelter = true;
        } else if (arg == "--start-paused") {
            options.startPaused = true;
        } else if (arg == "--hold" && i + 1 < argc) {
            options.held = argv[++i];
        } else if (arg == "--play") {
            options.play = true;
        } else if (arg == "--check" && i + 1 < argc) {
            options.check = true;
            std::stringstream ids(argv[++i]);
            for (std::string id; std::getline(ids, id, ',');)
                if (!id.empty()) options.checkedIds.push_back(id);
        } else if (arg == "--read" && i + 1 < argc) {
            options.readFile = argv[++i];
            const std::filesystem::path inside(options.readFile);
            bool leaves = inside.empty() || inside.is_absolute();
            for (const auto& part : inside) leaves = leaves || part == "..";
            if (leaves) {
                problem = "--read takes a path inside the save folder";
                return false;
            }
        } else if (arg == "--time" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > kLastTimeOfDay) {
                problem = "--time takes a whole number from 0 to " + std::to_string(kLastTimeOfDay);
                return false;
            }
            options.timeOfDay = static_cast<int32_t>(value);
        } else if (arg == "--tile" && i + 1 < argc) {
            int row = -1, col = -1, used = 0;
            const std::string given = argv[++i];
            if (std::sscanf(given.c_str(), "%d,%d,%n", &row, &col, &used) != 2 || used == 0 ||
                !InsideChunk(row, col) || given.size() <= static_cast<size_t>(used)) {
                problem = "--tile takes ROW,COL,TILE_NAME with ROW and COL in 0..29";
                return false;
            }
            options.tiles.push_back({{row, col}, given.substr(static_cast<size_t>(used))});
        } else {
            problem = "unknown option " + arg;
            return false;
        }
    }
    if (!Saves::IsValidSaveName(options.saveName)) {
        problem = "not a valid save name: " + options.saveName;
        return false;
    }
    return true;
}

// Frees every creature of a chunk and clears its tiles' links.
void RemoveCreatures(Chunk& chunk) {
    for (Entity* creature : chunk.entities) delete creature;
    chunk.entities.clear();
    chunk.entitiesByKind.clear();
    for (auto& row : chunk.tiles)
        for (Tile& cell : row) cell.entity = nullptr;
}

// The same for every chunk in memory, so what a test places is all there is.
void RemoveAllCreatures(World& world) {
    for (auto& [at, chunk] : world.groundChunks) RemoveCreatures(*chunk);
}

// Turns a whole chunk into plain grass: no walls, plants, liquids, items,
// containers or creatures, so what a test places there is all there is.
void ClearChunk(Game& game, Chunk& chunk) {
    const Tile grass = game.tileRegistry.Make("TILE_GRASS");
    for (int32_t x = 0; x < kChunkSize; ++x)
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& cell = chunk.At({x, y});
            const int16_t biome = cell.biome;
            cell.Become(grass);
            cell.localPos = {x, y};
            cell.biome = biome;
            cell.items = nullptr;
            cell.hasItem = false;
        }
    chunk.containers.clear();
    RemoveCreatures(chunk);
}

void ClearStartChunk(Game& game) {
    ClearChunk(game, *game.world.groundChunks.at(kStartChunk));
}

// Text as a JSON string.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

// Reads the save folder into `game` as the game loads it.
LoadedGame LoadForReport(const Options& options, Game& game) {
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    game.world.saveName = options.saveName;
    return LoadGame(options.saveName, game.player, game.inventory, game.crafting, game.settings,
                    game.world, game.itemRegistry);
}

// A list of texts as a JSON array.
std::string QuotedList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) out += (out.size() > 1 ? ", " : "") + Quoted(text);
    return out + "]";
}

// The --cell report of a save folder (see the usage at the top): what the chunk file
// of the player's chunk holds for the cell, as the game will read it.
int ReportCell(const Options& options) {
    Game game;
    LoadForReport(options, game);
    const ChunkFileContents chunk =
        ReadChunkFile(ChunkFilePath(options.saveName, game.world.currentChunk));
    // Records run x outer and y inner, as a chunk's tiles[x][y].
    const size_t index = static_cast<size_t>(options.cell.first * kChunkSize + options.cell.second);
    if (!chunk.opened || index >= chunk.records.size()) {
        std::printf("{\"found\": false}\n");
        return 0;
    }
    const TileRecord& record = chunk.records[index];
    const auto name = game.tileRegistry.names.find(record.id);
    std::printf("{\"found\": true, \"tile\": %s, \"item\": %s, \"has_container\": %s, "
                "\"container\": %s}\n",
                Quoted(name == game.tileRegistry.names.end() ? "" : name->second).c_str(),
                Quoted(record.item).c_str(), record.hasContainer ? "true" : "false",
                QuotedList(record.containerItems).c_str());
    return 0;
}

// The --check report of a save folder (see the usage at the top).
int CheckSave(const Options& options) {
    Game game;
    World& world = game.world;
    const LoadedGame loaded = LoadForReport(options, game);
    const ChunkCoord at = world.currentChunk;
    const std::string chunkPath = ChunkFilePath(options.saveName, at);
    std::error_code ec;
    const bool chunkExists = std::filesystem::exists(chunkPath, ec);
    const ChunkFileContents chunk = ReadChunkFile(chunkPath);
    const bool chunkWhole = chunk.opened && chunk.wholeRecords == kChunkSize * kChunkSize;

    std::map<std::string, int> carried;
    for (const Item& item : game.inventory.items) carried[item.id] += item.amount;
    for (const auto& [slot, item] : game.inventory.equipment) carried[item.id] += item.amount;

    std::map<std::string, int> ground;
    int chunkFiles = 0;
    for (const std::string& id : options.checkedIds) ground[id] = 0;
    const std::string mapFolder = Saves::SaveFolderPath(options.saveName) + "map";
    for (const auto& entry : std::filesystem::directory_iterator(mapFolder, ec)) {
        if (entry.path().extension() != ".chunk") continue;
        ++chunkFiles;
        for (const TileRecord& record : ReadChunkFile(entry.path().string()).records) {
            if (ground.count(record.item)) ++ground[record.item];
            for (const std::string& held : record.containerItems)
                if (ground.count(held)) ++ground[held];
        }
    }
    // Where each listed id lies loose, on every level: "underground/500500 15,27"
    // (the chunk file's path inside map/, without ".chunk", and the cell's x,y).
    std::map<std::string, std::vector<std::string>> lying;
    for (const std::string& id : options.checkedIds) lying[id];
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mapFolder, ec)) {
        if (entry.path().extension() != ".chunk") continue;
        const std::string file =
            std::filesystem::relative(entry.path(), mapFolder, ec).replace_extension().string();
        const std::vector<TileRecord> records = ReadChunkFile(entry.path().string()).records;
        for (size_t i = 0; i < records.size(); ++i)
            if (lying.count(records[i].item))
                lying[records[i].item].push_back(file + " " + std::to_string(i / kChunkSize) +
                                                 "," + std::to_string(i % kChunkSize));
    }
    std::string places = "{";
    for (const auto& [id, found] : lying) {
        if (places.size() > 1) places += ", ";
        places += Quoted(id) + ": [";
        for (size_t i = 0; i < found.size(); ++i) places += (i ? ", " : "") + Quoted(found[i]);
        places += "]";
    }
    places += "}";

    auto counts = [](const std::map<std::string, int>& table) {
        std::string out = "{";
        for (const auto& [id, count] : table) {
            if (out.size() > 1) out += ", ";
            out += Quoted(id) + ": " + std::to_string(count);
        }
        return out + "}";
    };
    std::printf("{\"found\": %s, \"refusal\": %s, \"chunk\": [%d, %d], \"position\": [%d, %d], "
                "\"chunk_file_exists\": %s, \"chunk_file_whole\": %s, \"chunk_files\": %d, "
                "\"carried\": %s, \"ground\": %s, \"lying\": %s}\n",
                loaded.found ? "true" : "false", Quoted(loaded.refusal).c_str(), at.first,
                at.second, game.player.x_pos, game.player.y_pos, chunkExists ? "true" : "false",
                chunkWhole ? "true" : "false", chunkFiles, counts(carried).c_str(),
                counts(ground).c_str(), places.c_str());
    return 0;
}

// The --read report of an EID file (see the usage at the top). The section names are
// the header lines ("NAME {"), found the way the reader matches them; everything in
// a section is read by the reader itself.
int ReadEidFile(const Options& options) {
    const std::string path = Saves::SaveFolderPath(options.saveName) + options.readFile;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::string stripped;
        for (char c : line)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') stripped += c;
        if (stripped.size() > 1 && stripped.back() == '{') {
            stripped.pop_back();
            if (std::find(names.begin(), names.end(), stripped) == names.end())
                names.push_back(stripped);
        }
    }
    std::string out = "{";
    for (const std::string& name : names) {
        EidDocument doc;
        if (!Eid::ReadSection(path, name, doc, false)) continue;
        if (out.size() > 1) out += ", ";
        out += Quoted(name) + ": {";
        bool first = true;
        for (const auto& [key, value] : doc.values) {
            if (!first) out += ", ";
            first = false;
            out += Quoted(key) + ": " + Quoted(value);
        }
        out += "}";
    }
    std::printf("%s}\n", out.c_str());
    return 0;
}

// A fight to test: every creature of the nine chunks in memory is removed, and one
// zombie (the spawner's zombie, with its items) stands two tiles east of the player,
// who holds a spear in the Weapon slot (two blows kill a zombie).
void PlaceZombieNearPlayer(Game& game) {
    RemoveAllCreatures(game.world);
    Chunk& home = *game.world.groundChunks.at(kStartChunk);
    game.factions.Add("Zombie");
    home.AddEntity(
        game.world.MakeCreature(EntityKind::Zombie, {kPlayerCell.first, kPlayerCell.second + 2}));
    home.SeatEntities();

    game.inventory.AddItemById("SPEAR", 1, game.itemRegistry);
    const auto [found, index] = game.inventory.FindItem("SPEAR");
    if (found) game.inventory.Equip(index);
}

// One zombie seven tiles east of the player and nobody else in the 3 x 3 block; the
// view reaches five tiles to each side, so the zombie stands just outside it, and it
// sees ten tiles far, so it comes for the player at once.
void PlaceApproachingZombie(Game& game) {
    RemoveAllCreatures(game.world);
    Chunk& home = *game.world.groundChunks.at(kStartChunk);
    game.factions.Add("Zombie");
    Entity* zombie =
        game.world.MakeCreature(EntityKind::Zombie, {kPlayerCell.first, kPlayerCell.second + 7});
    if (!zombie) return;
    zombie->sightRange = 10; // sees the player from there by day
    home.AddEntity(zombie);
    home.SeatEntities();
    game.settings.xDist = 5;
    game.settings.yDist = 5;
}

// A person to talk to, one step right of the player, and nobody else in the 3 x 3
// block: "Mara" of "Human_W", trusting enough to be asked to follow (trust 1), who
// wants a can of beans for a torch. She works at an empty task list, so she stands
// still until asked to follow. The player carries one can of beans to trade.
void PlacePerson(Game& game) {
    World& world = game.world;
    RemoveAllCreatures(world);
    game.factions.Add("Human_W");
    Entity* person = world.CreatePerson({kPlayerCell.first, kPlayerCell.second + 1},
                                        Behaviour::Work, "Human_W", false);
    person->name = "Mara";
    person->trust = 1.0f;
    person->tradeWants = "CANNED_BEANS";
    person->tradeGives = "TORCH";
    person->questTarget = "nthng";
    world.groundChunks.at(kStartChunk)->AddEntity(person);
    game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    world.groundChunks.at(kStartChunk)->SeatEntities();
}

// A hunter and a bystander, and nobody else in the 3 x 3 block: a stone wall one step
// left of the player hides a zombie two steps left (it sees neither the player nor
// the person at first); a calm, still unnamed person of "Human_W" stands one step
// right (an empty task list keeps them in place). The player holds a spear.
void PlaceFairFight(Game& game) {
    World& world = game.world;
    RemoveAllCreatures(world);
    Chunk& home = *world.groundChunks.at(kStartChunk);
    const LocalPos wall{kPlayerCell.first, kPlayerCell.second - 1};
    Tile& cell = home.At(wall);
    const int16_t biome = cell.biome;
    cell.Become(game.tileRegistry.Make("TILE_STONE"));
    cell.localPos = wall;
    cell.biome = biome;
    game.factions.Add("Zombie");
    home.AddEntity(
        world.MakeCreature(EntityKind::Zombie, {kPlayerCell.first, kPlayerCell.second - 2}));
    game.factions.Add("Human_W");
    Entity* person = world.CreatePerson({kPlayerCell.first, kPlayerCell.second + 1},
                                        Behaviour::Work, "Human_W", false);
    person->questTarget = "nthng";
    home.AddEntity(person);
    home.SeatEntities();
    game.inventory.AddItemById("SPEAR", 1, game.itemRegistry);
    const auto [found, index] = game.inventory.FindItem("SPEAR");
    if (found) game.inventory.Equip(index);
}

// A shelter to spend the night in, and nobody else in the 3 x 3 block: a closed room
// of stone walls whose floor is the two cells 15,14 and 15,15 (house floor, under a
// roof), the player on the east one and a chest on the west one holding `inChest`,
// unit by unit as the game reads a chest back from its chunk file (consecutive units
// of a stackable item make one stack).
void PlaceShelter(Game& game, const std::vector<std::pair<std::string, int>>& inChest) {
    World& world = game.world;
    RemoveAllCreatures(world);
    Chunk& home = *world.groundChunks.at(kStartChunk);
    const auto build = [&](LocalPos at, const char* name) {
        Tile& cell = home.At(at);
        const int16_t biome = cell.biome;
        cell.Become(game.tileRegistry.Make(name));
        cell.localPos = at;
        cell.biome = biome;
    };
    constexpr LocalPos kChestCell{kPlayerCell.first, kPlayerCell.second - 1};
    for (int32_t row = kPlayerCell.first - 1; row <= kPlayerCell.first + 1; ++row)
        for (int32_t col = kChestCell.second - 1; col <= kPlayerCell.second + 1; ++col)
            build({row, col}, row == kPlayerCell.first && col != kChestCell.second - 1 &&
                                      col != kPlayerCell.second + 1
                                  ? "TILE_HOUSE_FLOOR"
                                  : "TILE_STONE");
    Tile& chest = home.At(kChestCell);
    chest.hasItem = true;
    chest.itemName = "CHEST";
    chest.collectible = true;
    chest.items = home.NewContainer();
    for (const auto& [id, count] : inChest)
        for (int unit = 0; unit < count; ++unit) {
            std::vector<Item>& held = chest.items->items;
            if (!held.empty() && held.back().id == id && held.back().stackable) {
                held.back().amount += 1;
                continue;
            }
            Item item = game.itemRegistry.Make(id);
            item.amount = 1;
            chest.items->Put(item, 1);
        }
}

// The sequence of --play (see the usage above). False when a save was not made.
bool PlaySequence(Game& game) {
    World& world = game.world;
    Player& player = game.player;
    world.holdLeftChunks = true;
    LocalPos at{player.x_pos, player.y_pos + 1};
    world.StepIntoNextChunk(at);
    player.x_pos = at.first;
    player.y_pos = at.second;
    if (!game.inventory.items.empty()) {
        const std::string id = game.inventory.items.front().id;
        Tile& tile = world.CurrentChunk()->At(at);
        tile.itemName = id;
        tile.hasItem = true;
        game.inventory.RemoveItem(id, 1);
    }
    bool made = true;
    for (int autosave = 0; autosave < 2; ++autosave) {
        game.saveWriter.Start(
            TakeSnapshot(player, game.inventory, game.crafting, game.settings, world));
        game.saveWriter.Wait();
        const auto done = SettleBackgroundSave(world, game.saveWriter);
        made = made && done && done->result;
        player.y_pos = std::min(player.y_pos + 1, kChunkSize - 1);
    }
    return SaveGame(player, game.inventory, game.crafting, game.settings, world).made && made;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    if (!ParseOptions(argc, argv, options, problem)) return Usage(problem.c_str());

    std::error_code ec;
    std::filesystem::current_path(options.folder, ec);
    if (ec) return Usage(("cannot enter " + options.folder).c_str());
    if (options.check) return CheckSave(options);
    if (options.readCell) return ReportCell(options);
    if (!options.readFile.empty()) return ReadEidFile(options);
    Saves::EnsureSavesFolder();
    if (!Saves::CreateSaveFolder(options.saveName))
        return Usage(
            ("cannot create the save folder (does it exist?): " + options.saveName).c_str());

    GameGenerator().Seed(kRandomSeed);
    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    game.crafting.LoadRecipes();

    // A known world for tests, played before: no hints for a first game in its log.
    game.settings.hints = false;
    World& world = game.world;
    world.saveName = options.saveName;
    world.currentChunk = kStartChunk;
    world.StartClock();
    world.Start(kLandSeed, kTemperatureSeed, kMoistureSeed);
    if (!options.keepTerrain) ClearStartChunk(game);
    if (options.noCreatures) RemoveAllCreatures(world);
    // The block is cleared before the tiles are placed, so that both options together
    // give plain grass with the placed tiles on it.
    if (options.clearBlock)
        for (auto& [coordinate, chunk] : world.groundChunks) ClearChunk(game, *chunk);
    for (const auto& [cell, name] : options.tiles) {
        if (!game.tileRegistry.tiles.count(name)) return Usage(("no tile named " + name).c_str());
        Tile& tile = world.groundChunks.at(kStartChunk)->At(cell);
        const int16_t biome = tile.biome;
        tile.Become(game.tileRegistry.Make(name));
        tile.localPos = cell;
        tile.biome = biome;
    }
    if (options.person) PlacePerson(game);
    world.timeOfDay = options.timeOfDay;

    game.player.Reset();
    game.player.x_pos = options.playerCell.first;
    game.player.y_pos = options.playerCell.second;
    if (options.zombieNearby) PlaceZombieNearPlayer(game);
    if (options.zombieApproaching) PlaceApproachingZombie(game);
    game.settings.pauseOnDanger = options.pauseOnDanger;
    game.settings.startPaused = options.startPaused;
    if (options.fairFight) PlaceFairFight(game);
    for (const auto& [id, count] : options.inChest)
        if (!game.itemRegistry.items.count(id)) return Usage(("no item named " + id).c_str());
    if (options.shelter) PlaceShelter(game, options.inChest);
    for (const auto& [id, count] : options.carried) {
        if (!game.itemRegistry.items.count(id)) return Usage(("no item named " + id).c_str());
        game.inventory.AddItemById(id, count, game.itemRegistry);
    }
    if (!options.held.empty()) {
        if (!game.itemRegistry.items.count(options.held))
            return Usage(("no item named " + options.held).c_str());
        game.inventory.AddItemById(options.held, 1, game.itemRegistry);
        const auto [found, index] = game.inventory.FindItem(options.held);
        if (found) game.inventory.Equip(index);
    }

    if (!SaveGame(game.player, game.inventory, game.crafting, game.settings, world)) {
        std::fprintf(stderr, "make_test_save: the save could not be written\n");
        return 1;
    }
    if (options.play && !PlaySequence(game)) {
        std::fprintf(stderr, "make_test_save: a save of the played sequence was not made\n");
        return 1;
    }
    std::printf("%s\n", Saves::SaveFolderPath(options.saveName).c_str());
    return 0;
}
