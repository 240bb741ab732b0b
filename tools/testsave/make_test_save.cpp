// Writes a known save folder for end-to-end tests: fixed world seeds and a fixed
// random sequence, the player standing on open grass in the middle of the start
// chunk, and the time of day chosen on the command line. Everything is written
// through the game's own save code, so the folder is exactly what the game would
// have saved itself.
//
// Usage: make_test_save <working folder> <save name> [--time T] [--keep-terrain]
//                       [--tile ROW,COL,TILE_NAME ...] [--zombie-nearby] [--no-creatures]
//                       [--person]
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "entities/entity.h"
#include "game.h"
#include "map/map_clock.h"
#include "save/save_folder.h"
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
};

// The start chunk and where the player stands in it.
constexpr ChunkCoord kStartChunk{500, 500};
constexpr LocalPos kPlayerCell{15, 15};
// Seeds of the prepared world; any fixed values give the same world every run.
constexpr int32_t kLandSeed = 1234;
constexpr int32_t kTemperatureSeed = 5678;
constexpr int32_t kMoistureSeed = 9012;
constexpr unsigned kRandomSeed = 42;

int Usage(const char* message) {
    std::fprintf(stderr, "make_test_save: %s\n", message);
    std::fprintf(stderr, "usage: make_test_save <working folder> <save name> [--time T] "
                         "[--keep-terrain] [--tile ROW,COL,TILE_NAME ...] [--zombie-nearby] "
                         "[--no-creatures] [--person]\n");
    return 2;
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

// Turns the whole start chunk into plain grass: no walls, plants, liquids, items,
// containers or creatures, so what a test places there is all there is.
void ClearStartChunk(Game& game) {
    Chunk& chunk = *game.world.groundChunks.at(kStartChunk);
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

// A fight to test: every creature of the nine chunks in memory is removed, and one
// zombie (the spawner's zombie, with its items) stands two tiles east of the player,
// who holds a spear in the Weapon slot (two blows kill a zombie).
void PlaceZombieNearPlayer(Game& game) {
    RemoveAllCreatures(game.world);
    Chunk& home = *game.world.groundChunks.at(kStartChunk);
    auto* zombie =
        new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8,
                   kPlayerCell.first, kPlayerCell.second + 2, game.factions.Add("Zombie"));
    zombie->items.push_back(game.itemRegistry.Make("OLD_CLOTH"));
    zombie->items.push_back(game.itemRegistry.Make("GUTS"));
    zombie->idleSounds = {"dat/sounds/zombie_idle_1.mp3", "dat/sounds/zombie_idle_2.mp3"};
    home.AddEntity(zombie);
    home.SeatEntities();

    game.inventory.AddItemById("SPEAR", 1, game.itemRegistry);
    const auto [found, index] = game.inventory.FindItem("SPEAR");
    if (found) game.inventory.Equip(index);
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    if (!ParseOptions(argc, argv, options, problem)) return Usage(problem.c_str());

    std::error_code ec;
    std::filesystem::current_path(options.folder, ec);
    if (ec) return Usage(("cannot enter " + options.folder).c_str());
    Saves::EnsureSavesFolder();
    if (!Saves::CreateSaveFolder(options.saveName))
        return Usage(
            ("cannot create the save folder (does it exist?): " + options.saveName).c_str());

    std::srand(kRandomSeed);
    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    game.crafting.LoadRecipes();

    World& world = game.world;
    world.saveName = options.saveName;
    world.currentChunk = kStartChunk;
    world.StartClock();
    world.Start(kLandSeed, kTemperatureSeed, kMoistureSeed);
    if (!options.keepTerrain) ClearStartChunk(game);
    for (const auto& [cell, name] : options.tiles) {
        if (!game.tileRegistry.tiles.count(name)) return Usage(("no tile named " + name).c_str());
        Tile& tile = world.groundChunks.at(kStartChunk)->At(cell);
        const int16_t biome = tile.biome;
        tile.Become(game.tileRegistry.Make(name));
        tile.localPos = cell;
        tile.biome = biome;
    }
    if (options.noCreatures) RemoveAllCreatures(world);
    if (options.person) PlacePerson(game);
    world.timeOfDay = options.timeOfDay;

    game.player.Reset();
    game.player.x_pos = kPlayerCell.first;
    game.player.y_pos = kPlayerCell.second;
    if (options.zombieNearby) PlaceZombieNearPlayer(game);

    if (!SaveGame(game.player, game.inventory, game.crafting, game.settings, world)) {
        std::fprintf(stderr, "make_test_save: the save could not be written\n");
        return 1;
    }
    std::printf("%s\n", Saves::SaveFolderPath(options.saveName).c_str());
    return 0;
}
