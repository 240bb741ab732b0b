// The world over the real content: every tile the generator, the builders and the
// structure files name is defined, and a world can be started, walked and reloaded.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <map>
#include <vector>

#include "entities/entity.h"
#include "game.h"
#include "map/chunk_file.h"
#include "map/structures.h"
#include "map/world.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class RealContentWorldTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the world goes before the game it points to, and
    // cwd goes before the folder it was made from.
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    Game game;
    World world;

    void SetUp() override {
        cwd = std::make_unique<ScopedCwd>(dir.path);
        fs::create_directories("dat/saves/real/map");
        fs::create_directories("dat/saves/real/entities");
        // The working folder has already changed, so RuntimeDir() is joined to the old one kept in
        // cwd; if it is absolute, the join ignores the old folder. The target is made absolute
        // because a relative link would be resolved from the folder that holds it.
        fs::create_directory_symlink(fs::absolute(fs::path(cwd->old) / RuntimeDir()) / "dat/eid",
                                     "dat/eid");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        world.game = &game;
        world.saveName = "real";
    }

    // An id counts as defined when it leads to a name and that name leads to a tile. find and
    // count are used because operator[] would insert the missing entry.
    bool Defined(int id) {
        const auto found = game.tileRegistry.names.find(id);
        return found != game.tileRegistry.names.end() &&
               game.tileRegistry.tiles.count(found->second);
    }
};

// Over many chunks below, the caves hold all they should: pools, mushrooms, moss,
// scrap, crystal, ore, caches of the cave loot table and the hand-made rooms, each
// room opened to the cave; every cell is a defined tile.
TEST_F(RealContentWorldTest, TheCavesHoldWhatMakesThemWorthTheRisk) {
    world.SetSeeds(31, 41, 59);
    Chunk ground({0, 0}); // no way down: the cave as the seed makes it
    std::map<std::string, int> found;
    int rooms = 0, openedRooms = 0;
    const int32_t stone = game.tileRegistry.tiles["TILE_STONE_FLOOR"].id;
    const int32_t caveFloor = game.tileRegistry.tiles["TILE_CAVE_FLOOR"].id;
    for (int32_t i = 0; i < 300; ++i) {
        const ChunkCoord at{500 + i % 20, 500 + i / 20};
        ground.coordinate = at;
        auto below = std::make_shared<Chunk>(at);
        world.undergroundChunks[at] = below;
        world.GenerateUnderground(*below, ground);
        LocalPos inRoom{-1, -1};
        for (int32_t x = 0; x < 30; ++x)
            for (int32_t y = 0; y < 30; ++y) {
                const Tile& cell = below->At({x, y});
                EXPECT_TRUE(Defined(cell.id)) << "cell " << x << "," << y << " id " << cell.id;
                ++found[game.tileRegistry.NameOf(cell.id)];
                if (cell.hasItem) ++found[cell.itemName];
                if (cell.liquid == LiquidKind::Water && cell.liquidTimer == -1) ++found["pool"];
                if (cell.items && !cell.items->items.empty()) ++found["cache"];
                if (cell.id == stone) inRoom = {x, y};
            }
        for (const Entity* e : below->entities) ++found[e->name];
        if (inRoom.first < 0) continue;
        ++rooms;
        // The room's floor leads on foot into the open cave.
        std::set<LocalPos> seen{inRoom};
        std::vector<LocalPos> queue{inRoom};
        bool reachesCave = false;
        for (size_t head = 0; head < queue.size() && !reachesCave; ++head) {
            for (const LocalPos step : {LocalPos{1, 0}, LocalPos{-1, 0}, LocalPos{0, 1}, LocalPos{0, -1}}) {
                const LocalPos next{queue[head].first + step.first, queue[head].second + step.second};
                if (!InsideChunk(next.first, next.second) || seen.count(next)) continue;
                if (!below->At(next).walkable) continue;
                reachesCave = reachesCave || below->At(next).id == caveFloor;
                seen.insert(next);
                queue.push_back(next);
            }
        }
        openedRooms += reachesCave;
        world.undergroundChunks.erase(at);
    }
    for (const auto& [what, count] : found) std::printf("%s: %d\n", what.c_str(), count);
    std::printf("rooms: %d, opened to the cave: %d\n", rooms, openedRooms);
    for (const char* what : {"pool", "GLOWING_MUSHROOM", "FLAT_MUSHROOM", "LIVING_MOSS", "SCRAP",
                             "CRYSTAL", "TILE_ORE_VEIN", "TILE_CRYSTAL", "cache", "Finder",
                             "Crawler"})
        EXPECT_GT(found[what], 0) << what;
    EXPECT_GT(rooms, 0);
    EXPECT_EQ(openedRooms, rooms);
}

TEST_F(RealContentWorldTest, StructureGridsNameDefinedTiles) {
    const std::pair<const char*, const char*> sections[] = {
        {"structures/structs.eid", "MONKEY_BAR"},  {"structures/structs.eid", "RADIO_SHACK"},
        {"structures/houses.eid", "HOUSE_STAIRS"}, {"structures/houses.eid", "GARDEN_HOUSE"},
        {"structures/houses.eid", "HOUSE_ATTIC"},  {"structures/caves.eid", "CAVE_SHRINE"},
        {"structures/caves.eid", "CAVE_CAMP"},     {"structures/caves.eid", "CAVE_VAULT"},
    };
    for (const auto& [file, name] : sections) {
        SCOPED_TRACE(name);
        const StructureGrid grid = ReadStructure(file, name);
        ASSERT_GT(grid.width, 0);
        ASSERT_GT(grid.height, 0);
        EXPECT_EQ(grid.tiles.size(), static_cast<size_t>(grid.width * grid.height));
        for (char c : grid.tiles) {
            if (c == '~' || c == '+') continue;
            EXPECT_TRUE(Defined(static_cast<unsigned char>(c))) << "tile id " << int(c);
        }
    }
}

// Start, build the shelter, walk a loop over four chunk edges, save and read back:
// every cell of every chunk is a defined tile.
TEST_F(RealContentWorldTest, WorldStartsWalksAndReloads) {
    GameGenerator().Seed(3);
    world.Start(2024, 17, -1);
    EXPECT_EQ(world.BuildShelter(), (LocalPos{15, 15}));
    for (LocalPos step : {LocalPos{30, 5}, {5, 30}, {-1, 5}, {5, -1}}) {
        world.StepIntoNextChunk(step);
    }
    EXPECT_EQ(world.currentChunk, (ChunkCoord{500, 500}));
    EXPECT_EQ(world.CurrentChunk()->At({15, 17}).id,
              game.tileRegistry.tiles["TILE_WOOD_PLANKS"].id);

    world.UnloadAll();
    world.saveName = "real";
    world.Start(world.landSeed, world.temperatureSeed, world.moistureSeed);
    for (const auto& [coord, chunk] : world.groundChunks)
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y)
                ASSERT_TRUE(Defined(chunk->tiles[x][y].id))
                    << coord.first << "," << coord.second << " cell " << x << "," << y << " id "
                    << chunk->tiles[x][y].id;
    const Tile& campfire = world.CurrentChunk()->At({14, 14});
    EXPECT_EQ(campfire.itemName, "CAMPFIRE");
    EXPECT_NE(campfire.items, nullptr);
}

// In every world the new game's way out of the shelter stays open while time passes:
// nothing cleared from the doorstep grows back into a wall.
TEST_F(RealContentWorldTest, TheShelterWayOutStaysOpenInEveryWorld) {
    const auto walksOut = [](const Chunk& chunk) {
        std::set<LocalPos> seen{kShelterDoorstep};
        std::vector<LocalPos> open{kShelterDoorstep};
        while (!open.empty()) {
            const LocalPos at = open.back();
            open.pop_back();
            if (at.first % (kChunkSize - 1) == 0 || at.second % (kChunkSize - 1) == 0) return true;
            for (const LocalPos& next :
                 {LocalPos{at.first + 1, at.second}, LocalPos{at.first - 1, at.second},
                  LocalPos{at.first, at.second + 1}, LocalPos{at.first, at.second - 1}})
                if (chunk.At(next).walkable && seen.insert(next).second) open.push_back(next);
        }
        return false;
    };
    constexpr int kWorlds = 200;
    int closed = 0;
    for (int seed = 1; seed <= kWorlds; ++seed) {
        GameGenerator().Seed(static_cast<unsigned>(seed));
        World fresh;
        fresh.game = &game;
        fresh.saveName = "real";
        fresh.holdLeftChunks = true; // nothing is written
        fresh.Start(seed * 7919, seed * 104729 % 100000, seed * 31);
        fresh.BuildShelter();
        for (int tick = 0; tick < 5; ++tick)
            fresh.UpdateChunkTiles(fresh.currentChunk, game.player);
        if (!walksOut(*fresh.CurrentChunk())) {
            ++closed;
            ADD_FAILURE() << "world " << seed << ": the way out closed";
        }
        for (auto& [at, chunk] : fresh.groundChunks) chunk->StopColorTweens();
    }
    std::printf("shelter way out closed in %d of %d worlds\n", closed, kWorlds);
}

// A start chunk saved with its way out grown shut (trees all around the shelter, as a
// save from before the way out was kept open could hold) gets it cleared again when
// read; a wall of stone on the way is left standing for the player.
TEST_F(RealContentWorldTest, AShelterWhoseWayOutGrewShutIsMendedWhenRead) {
    GameGenerator().Seed(5);
    world.holdLeftChunks = true;
    world.Start(2024, 17, 3);
    world.BuildShelter();
    Chunk& chunk = *world.CurrentChunk();
    const Tile tree = game.tileRegistry.Make("TILE_TREE_BASE");
    for (int x = 0; x < kChunkSize; ++x)
        for (int y = 0; y < kChunkSize; ++y)
            if (x < 13 || x > 17 || y < 13 || y > 17) chunk.tiles[x][y].Become(tree);
    chunk.tiles[15][25].Become(game.tileRegistry.Make("TILE_STONE"));
    ASSERT_FALSE(LeadsToEdge(chunk, kShelterDoorstep, game.tileRegistry));
    ASSERT_TRUE(chunk.WriteFiles("real"));

    world.groundChunks.erase(kStartChunk);
    ASSERT_TRUE(world.ReadChunk(kStartChunk, world.ChunkPath(kStartChunk)));
    const Chunk& back = *world.CurrentChunk();
    EXPECT_TRUE(StaysOpen(back.At(kShelterDoorstep), game.tileRegistry));
    EXPECT_TRUE(StaysOpen(back.At({15, 24}), game.tileRegistry));
    EXPECT_EQ(back.At({15, 25}).id, game.tileRegistry.tiles["TILE_STONE"].id);
    EXPECT_TRUE(StaysOpen(back.At({15, 29}), game.tileRegistry));
    for (auto& [at, c] : world.groundChunks) c->StopColorTweens();
}

} // namespace
