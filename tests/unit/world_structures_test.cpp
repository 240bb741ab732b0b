#include <filesystem>
#include <set>
#include <vector>

#include "entities/entity.h"
#include "map/chunk_file.h"
#include "map/structures.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

class StructureTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Each grid structure starts with its own marker tile id at (15, 15):
        // 'A' 65, 'B' 66, 'C' 67, 'D' 68.
        AddTile("TILE_A", 'A', {1, 1, 1});
        AddTile("TILE_B", 'B', {1, 1, 1});
        AddTile("TILE_C", 'C', {1, 1, 1});
        AddTile("TILE_D", 'D', {1, 1, 1});
        WriteTextFile("dat/eid/structures/structs.eid",
                      "MONKEY_BAR {\n width : 2;\n height : 1;\n tiles : \"A~\";\n}\n"
                      "RADIO_SHACK {\n width : 2;\n height : 1;\n tiles : \"B~\";\n}\n");
        WriteTextFile("dat/eid/structures/houses.eid",
                      "HOUSE_STAIRS {\n width : 2;\n height : 1;\n tiles : \"C\x19\";\n}\n"
                      "GARDEN_HOUSE {\n width : 2;\n height : 1;\n tiles : \"D#\";\n}\n");
        world.SetSeeds(1, 2, 3);
    }

    std::shared_ptr<Chunk> Home() { return world.groundChunks.at({500, 500}); }

    int CountIds(const Chunk& chunk, int id) {
        int n = 0;
        for (const auto& row : chunk.tiles)
            for (const Tile& t : row) n += t.id == id;
        return n;
    }
};

TEST_F(StructureTest, ShelterIsAWalledPlankFloorWithADoorAndACampfire) {
    PutGrassChunk({500, 500});
    const LocalPos start = world.BuildShelter();
    EXPECT_EQ(start, (LocalPos{15, 15}));
    const Chunk& chunk = *Home();
    for (int x = 12; x <= 18; ++x)
        for (int y = 12; y <= 18; ++y) {
            const Tile& t = chunk.At({x, y});
            const bool outside = x == 12 || x == 18 || y == 12 || y == 18;
            const bool wall = !outside && (x == 13 || x == 17 || y == 13 || y == 17);
            const bool door = x == 15 && y == 17;
            const int expected =
                outside ? TileId::Grass : (wall && !door ? TileId::Stone : TileId::WoodPlanks);
            EXPECT_EQ(t.id, expected) << x << "," << y;
            if (expected == TileId::WoodPlanks) {
                EXPECT_EQ(t.burntReplacement, TileId::Grass);
            }
        }
    const Tile& campfire = chunk.At({14, 14});
    EXPECT_EQ(campfire.itemName, "CAMPFIRE");
    EXPECT_TRUE(campfire.hasItem);
    ASSERT_NE(campfire.items, nullptr);
    EXPECT_EQ(campfire.items->capacity, 999);
    EXPECT_TRUE(campfire.items->items.empty());
    ASSERT_EQ(chunk.containers.size(), 1u);
    EXPECT_EQ(chunk.containers[0].get(), campfire.items);
    EXPECT_NE(campfire.liquid, LiquidKind::Fire);
}

// Walks over walkable cells from the doorstep; true when the chunk edge is reached.
bool WalkableWayToEdge(const Chunk& chunk, LocalPos from) {
    std::set<LocalPos> seen{from};
    std::vector<LocalPos> open{from};
    while (!open.empty()) {
        const LocalPos at = open.back();
        open.pop_back();
        if (at.first == 0 || at.second == 0 || at.first == 29 || at.second == 29) return true;
        for (const LocalPos& next :
             {LocalPos{at.first + 1, at.second}, LocalPos{at.first - 1, at.second},
              LocalPos{at.first, at.second + 1}, LocalPos{at.first, at.second - 1}})
            if (chunk.At(next).walkable && seen.insert(next).second) open.push_back(next);
    }
    return false;
}

// Whatever the ground held, the player can step out of the door and walk away.
TEST_F(StructureTest, ShelterDoorstepIsAlwaysWalkableAndLeadsAway) {
    Tile& tree = game.tileRegistry.tiles["TILE_TREE_BASE"];
    tree.replacement = "TILE_GRASS";
    struct Case {
        const char* ground;
        std::vector<LocalPos> trees; // empty: every cell of the chunk is a tree
    };
    const Case cases[] = {
        {"a tree right in front of the door", {{15, 18}}},
        {"a ring of trees around the doorstep",
         {{15, 18}, {14, 18}, {16, 18}, {15, 19}, {14, 19}, {16, 19}}},
        {"a forest without a gap", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        auto chunk = PutGrassChunk({500, 500});
        if (c.trees.empty()) {
            for (auto& row : chunk->tiles)
                for (Tile& t : row) t.Become(tree);
        }
        for (const LocalPos& at : c.trees) chunk->At(at).Become(tree);
        world.BuildShelter();
        EXPECT_TRUE(chunk->At({15, 17}).walkable);
        EXPECT_TRUE(chunk->At({15, 18}).walkable);
        EXPECT_TRUE(WalkableWayToEdge(*chunk, {15, 18}));
    }
    // A tree by itself, off the doorstep, is left standing.
    auto chunk = PutGrassChunk({500, 500});
    chunk->At({15, 18}).Become(tree);
    chunk->At({10, 25}).Become(tree);
    world.BuildShelter();
    EXPECT_EQ(chunk->At({15, 18}).id, TileId::Grass) << "the tree leaves what clearing it leaves";
    EXPECT_EQ(chunk->At({10, 25}).id, TileId::Tree);
}

// The cell codes: '~' leaves a cell, '+' lays stone floor, others are tile ids, and
// indoor floor and planted soil get their extra state.
TEST_F(StructureTest, GridCharactersBecomeTheirTiles) {
    PutGrassChunk({500, 500});
    Home()->At({2, 3}).Become(game.tileRegistry.tiles["TILE_SAND"]);
    // Stone floor: a person (its uid and two chances, from the shared source); indoor
    // floor: loot (4 mod 16), then the loot roll; soil: seeds (3 mod 11), both from the
    // chunk's own source.
    world.draw = ScriptedDraw({0, 0, 0}, 0);
    world.chunkDraw = ScriptedDraw({4, 0, 0, 3}, 0);
    game.factions.Add("Human_W");
    const std::string tiles = std::string("~+M") + char(23) + char(35) + char(35);
    world.PlaceStructureTiles({500, 500}, tiles, 3, 2, {1, 2});
    const Chunk& c = *Home();
    EXPECT_EQ(c.At({1, 2}).id, TileId::Grass);
    EXPECT_EQ(c.At({1, 3}).id, TileId::StoneFloor);
    ASSERT_EQ(c.entities.size(), 1u);
    EXPECT_EQ((LocalPos{c.entities[0]->x, c.entities[0]->y}), (LocalPos{1, 3}));
    EXPECT_TRUE(c.entities[0]->isPerson);
    // A resident is a calm wanderer of "Human_W", who talks like one.
    ASSERT_NE(c.entities[0]->faction, nullptr);
    EXPECT_EQ(c.entities[0]->faction->name, "Human_W");
    EXPECT_EQ(c.entities[0]->behaviour, Behaviour::Calm);
    EXPECT_EQ(c.At({1, 4}).id, TileId::Marker);
    const Tile& floor = c.At({2, 2});
    EXPECT_EQ(floor.id, TileId::IndoorFloor);
    EXPECT_EQ(floor.burntReplacement, TileId::Grass);
    EXPECT_EQ(floor.itemName, "SCRAP");
    EXPECT_TRUE(floor.hasItem);
    for (LocalPos soil : {LocalPos{2, 3}, {2, 4}}) {
        EXPECT_EQ(c.At(soil).id, TileId::Soil);
        EXPECT_EQ(c.At(soil).growthTime, 200);
        EXPECT_EQ(c.At(soil).growthTicks, 0);
    }
    EXPECT_EQ(c.At({2, 3}).itemName, "TOMATO_SEEDS");
    EXPECT_FALSE(c.At({2, 4}).hasItem);
}

TEST_F(StructureTest, ShortOrBrokenGridsWriteOnlyWhatTheyHold) {
    PutGrassChunk({500, 500});
    world.PlaceStructureTiles({500, 500}, "MM", 3, 3, {0, 0}); // 2 of 9 cells
    EXPECT_EQ(CountIds(*Home(), TileId::Marker), 2);
    world.PlaceStructureTiles({500, 500}, "MMMM", -2, 2, {5, 5});
    EXPECT_EQ(CountIds(*Home(), TileId::Marker), 2);
    WriteTextFile("dat/eid/structures/bad.eid", "BIG {\n width : 100000;\n height : 100000;\n}\n");
    const StructureGrid grid = ReadStructure("structures/bad.eid", "BIG");
    EXPECT_EQ(grid.width, 0);
    EXPECT_TRUE(grid.tiles.empty());
}

// A row 20 wide from (15, 15) reaches y + 1. A neighbour with a file is left alone;
// one that never existed is generated for it, written and unloaded at once.
TEST_F(StructureTest, SpillIntoNeighbourOnlyWhenItIsNew) {
    const std::string row(20, 'M');
    for (bool neighbourSaved : {true, false}) {
        SCOPED_TRACE(neighbourSaved ? "saved neighbour" : "new neighbour");
        fs::remove_all("dat/saves/test/map");
        fs::create_directories("dat/saves/test/map");
        world.groundChunks.clear();
        if (neighbourSaved) {
            PutGrassChunk({500, 501});
            world.UnloadChunks({{500, 501}});
        }
        const std::string path = ChunkFilePath("test", {500, 501});
        const std::string before = fs::exists(path) ? ReadFile(path) : "";
        PutGrassChunk({500, 500});
        world.PlaceStructureTiles({500, 500}, row, 20, 1, {15, 15});
        EXPECT_EQ(CountIds(*Home(), TileId::Marker), 15);
        EXPECT_FALSE(world.groundChunks.count({500, 501}));
        ASSERT_TRUE(fs::exists(path));
        if (neighbourSaved) {
            EXPECT_EQ(ReadFile(path), before);
        } else {
            const ChunkFileContents file = ReadChunkFile(path);
            for (int y = 0; y < 5; ++y) EXPECT_EQ(file.records[15 * 30 + y].id, TileId::Marker);
            EXPECT_NE(file.records[15 * 30 + 5].id, TileId::Marker);
        }
    }
}

// The structure editor's world belongs to no save: a spill into a new neighbour is
// generated in memory and dropped, and neither it nor the rest of the world is written
// (with an empty name the files would land in the saves folder itself).
TEST_F(StructureTest, WorldWithoutASaveWritesNoFiles) {
    fs::remove_all("dat/saves");
    fs::create_directories("dat/saves");
    world.saveName.clear();
    PutGrassChunk({500, 500});
    world.PlaceStructureTiles({500, 500}, std::string(20, 'M'), 20, 1, {15, 15});
    EXPECT_EQ(CountIds(*Home(), TileId::Marker), 15);
    EXPECT_FALSE(world.groundChunks.count({500, 501}));
    world.SaveAllChunks();
    EXPECT_TRUE(fs::is_empty("dat/saves"));
}

// A house of size 9 centred at (29, 29) reaches right, down and the diagonal, all
// generated for it and unloaded again.
TEST_F(StructureTest, RuinedHouseOverTheCorner) {
    PutGrassChunk({500, 500});
    // Centre (29, 29), size 9; then 12 for ever: floor everywhere, no gaps, and the
    // door (outline cell 18) lands in the diagonal chunk.
    world.chunkDraw = ScriptedDraw({29, 29, 5}, 12);
    world.BuildRuinedHouse({500, 500});
    for (int x = 25; x <= 29; ++x)
        for (int y = 25; y <= 29; ++y)
            EXPECT_EQ(Home()->At({x, y}).id,
                      x == 25 || y == 25 ? TileId::Stone : TileId::StoneFloor)
                << x << "," << y;
    for (ChunkCoord n : {ChunkCoord{501, 500}, {500, 501}, {501, 501}}) {
        EXPECT_FALSE(world.groundChunks.count(n));
        const ChunkFileContents file = ReadChunkFile(ChunkFilePath("test", n));
        ASSERT_TRUE(file.opened);
        int built = 0;
        for (const TileRecord& r : file.records)
            built += r.id == TileId::Stone || r.id == TileId::StoneFloor;
        EXPECT_GT(built, 0);
    }
    EXPECT_EQ(world.groundChunks.size(), 1u);
}

// Every floor cell asks for loot (12 mod 16) until four lie there. The walls all
// fall as gaps (5 mod 8), so the loot stays visible.
TEST_F(StructureTest, RuinedHouseHasFourLootAtMost) {
    PutGrassChunk({500, 500});
    ScriptedDraw script({15, 15, 0}, 5); // centre (15, 15), size 4: 25 floor cells
    // 25 hole checks and four loot rolls of three draws each, all served by 12.
    for (int i = 0; i < 25 + 4 * 3; ++i) script.values->push_back(12);
    world.chunkDraw = script;
    world.BuildRuinedHouse({500, 500});
    int loot = 0;
    for (int x = 13; x <= 17; ++x)
        for (int y = 13; y <= 17; ++y) {
            EXPECT_EQ(Home()->At({x, y}).id, TileId::StoneFloor);
            loot += Home()->At({x, y}).itemName == "SCRAP";
        }
    EXPECT_EQ(loot, 4);
}

// The walls of a house of size 4 around (15, 15): 16 outline cells; the door is the
// first cell at a multiple of 4 once the countdown g has come down to 1. Gaps do not
// count down, so g can stay above 1 and leave no door.
TEST_F(StructureTest, RuinedHouseDoor) {
    struct Case {
        int g;
        bool gapFirst;
        int doorIndex; // 1-based outline index left as a door, 0 for none
    };
    const Case cases[] = {
        {0, false, 4}, {2, false, 4}, {5, false, 8}, {16, false, 16}, {16, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.g) + (c.gapFirst ? " with a gap" : ""));
        world.groundChunks.clear();
        PutGrassChunk({500, 500});
        ScriptedDraw script({15, 15, 0}, 1); // fallback 1: never a gap
        for (int i = 0; i < 25; ++i) {
            script.values->push_back(1); // no hole
            script.values->push_back(1); // no loot
        }
        script.values->push_back(c.g);
        if (c.gapFirst) script.values->push_back(5);
        world.chunkDraw = script;
        world.BuildRuinedHouse({500, 500});
        const std::vector<LocalPos> outline = SquareOutline({15, 15}, 4);
        for (size_t i = 0; i < outline.size(); ++i) {
            const bool open = static_cast<int>(i) + 1 == c.doorIndex || (c.gapFirst && i == 0);
            EXPECT_EQ(Home()->At(outline[i]).id, open ? TileId::StoneFloor : TileId::Stone)
                << "outline cell " << i + 1;
        }
    }
}

TEST_F(StructureTest, CampHasABurningCampfire) {
    PutGrassChunk({500, 500});
    world.chunkDraw = ScriptedDraw({7, 20}, 3);
    world.BuildCamp({500, 500});
    const Tile& fire = Home()->At({7, 20});
    EXPECT_EQ(fire.itemName, "CAMPFIRE");
    EXPECT_TRUE(fire.hasItem);
    EXPECT_EQ(fire.liquid, LiquidKind::Fire);
    EXPECT_EQ(fire.liquidTimer, 0);
}

// The structure for a new chunk: b = d(7), then a = rand; a mod 31 == 2 is rare.
TEST_F(StructureTest, ChoiceOfStructure) {
    struct Case {
        int b, a;
        int markerAt1515; // tile id at (15, 15) afterwards
    };
    const Case cases[] = {
        {0, 2, 'A'}, {1, 33, 'A'}, {2, 2, 'B'}, {6, 64, 'B'}, {3, 0, 'C'}, {5, 0, 'D'}, {6, 1, 'D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.b) + " " + std::to_string(c.a));
        world.groundChunks.clear();
        PutGrassChunk({500, 500});
        world.chunkDraw = ScriptedDraw({c.b, c.a}, 0);
        world.PlaceStructure({500, 500});
        EXPECT_EQ(Home()->At({15, 15}).id, c.markerAt1515);
    }
    // b = 0 or 4: a camp with its fire at (d(26), d(26)); b = 1 or 2: a ruined house.
    for (int b : {0, 4}) {
        world.groundChunks.clear();
        PutGrassChunk({500, 500});
        world.chunkDraw = ScriptedDraw({b, 0, 9, 10}, 0);
        world.PlaceStructure({500, 500});
        EXPECT_EQ(Home()->At({9, 10}).liquid, LiquidKind::Fire);
    }
    world.groundChunks.clear();
    PutGrassChunk({500, 500});
    world.chunkDraw = ScriptedDraw({2, 0, 10, 10, 2}, 0); // size 6
    world.PlaceStructure({500, 500});
    EXPECT_GT(CountIds(*Home(), TileId::StoneFloor), 0);
    EXPECT_GT(CountIds(*Home(), TileId::Stone), 0);
}

TEST(SquareShapeTest, OutlineOrderAndFilledSquare) {
    const std::vector<LocalPos> outline = SquareOutline({15, 15}, 5);
    ASSERT_EQ(outline.size(), 16u);
    EXPECT_EQ(outline[0], (LocalPos{13, 13}));
    EXPECT_EQ(outline[1], (LocalPos{13, 17}));
    EXPECT_EQ(outline[5], (LocalPos{15, 17}));
    EXPECT_EQ(outline[10], (LocalPos{13, 14}));
    EXPECT_EQ(outline[11], (LocalPos{17, 14}));
    const std::vector<LocalPos> square = FilledSquare({17, 21}, 3);
    ASSERT_EQ(square.size(), 9u);
    EXPECT_EQ(square.front(), (LocalPos{16, 20}));
    EXPECT_EQ(square[1], (LocalPos{16, 21}));
    EXPECT_EQ(square.back(), (LocalPos{18, 22}));
}

} // namespace
