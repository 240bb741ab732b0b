#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "entities/entity_file.h"
#include "map/chunk_file.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

using ChunkFileTest = WorldTest;

// The baseline of the size tests: just the id is set, so a case's extra bytes come from its own
// change.
Tile Plain() {
    Tile t;
    t.id = 3;
    return t;
}

// Goes through RecordFromTile and AppendTileRecord, so the tests see the very bytes that one tile
// adds to a chunk file.
std::string Bytes(const Tile& tile) {
    std::string out;
    AppendTileRecord(out, RecordFromTile(tile));
    return out;
}

// Both texts must stand in the same log line; finding them in two different lines does not count.
bool LogMentions(const std::string& a, const std::string& b) {
    for (const std::string& line : LogSnapshot())
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

TEST(ChunkRecordTest, RecordSizesFollowTheLayout) {
    ItemContainer twoMeat;
    Item meat;
    meat.id = "MEAT";
    // One stack of two, yet the record lists each unit by itself, which is why the case below
    // counts two ids.
    twoMeat.Put(meat, 2);
    ItemContainer empty;

    struct Case {
        const char* name;
        std::function<void(Tile&)> change;
        size_t size;
    };
    const Case cases[] = {
        // 6 x 4 + 2 + 1 + 1 + 8 + "_"
        {"nothing", [](Tile&) {}, 37},
        {"item", [](Tile& t) { t.itemName = "ROCK", t.hasItem = true; }, 40},
        {"colour",
         [](Tile& t) {
             // A colour of its own adds three floats of 4 bytes.
             t.color = {0.1f, 0.2f, 0.3f};
         },
         37 + 12},
        {"colour under a liquid",
         [](Tile& t) {
             // Under a liquid the colour is left out of the record, so the size stays at 37.
             t.color = {0.1f, 0.2f, 0.3f}, t.liquid = LiquidKind::Blood;
         },
         37},
        // count, two ids of 8 + 4, then x and y
        {"two meat", [&](Tile& t) { t.items = &twoMeat; }, 37 + 8 + 2 * 12 + 8},
        {"empty container", [&](Tile& t) { t.items = &empty; }, 37 + 8 + 8},
        // "no item" markers are written as "_"
        {"taken item", [](Tile& t) { t.itemName = "", t.hasItem = true; }, 37},
        {"cleared item", [](Tile& t) { t.itemName = "nthng", t.hasItem = false; }, 37},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh tile, so no change carries over into the next size.
        Tile tile = Plain();
        c.change(tile);
        EXPECT_EQ(Bytes(tile).size(), c.size) << c.name;
    }
}

TEST(ChunkRecordTest, FieldsAreLittleEndianInOrder) {
    Tile tile;
    // Four different bytes, so a swapped byte order would show: the file holds 04 03 02 01.
    tile.id = 0x01020304;
    tile.liquid = 2;
    tile.burnTicks = 3;
    tile.growthTicks = 4;
    tile.growthTime = 5;
    tile.liquidTimer = -1;
    tile.biome = 0x0504;
    tile.itemName = "AB";
    tile.hasItem = true;
    const std::string b = Bytes(tile);
    ASSERT_EQ(b.size(), 38u);
    // The length is passed because the literal holds zero bytes; without it the string would end
    // at the first one, after five characters.
    const std::string expected("\x04\x03\x02\x01"
                               "\x02\0\0\0"
                               "\x03\0\0\0"
                               "\x04\0\0\0"
                               "\x05\0\0\0"
                               "\xff\xff\xff\xff"
                               "\x04\x05"
                               "\0"
                               "\0"
                               "\x02\0\0\0\0\0\0\0"
                               "AB",
                               38);
    EXPECT_EQ(b, expected);
}

// 900 records of 37 bytes, the tag and size of the appended fields, and 17 bytes of
// them per record (base colour, burnt replacement and collectible, each with the byte
// that says whether it is the cell's own).
TEST_F(ChunkFileTest, ChunkWithoutExtrasIs900RecordsOf37BytesAndTheirAppendedFields) {
    auto chunk = PutGrassChunk({500, 500});
    ASSERT_TRUE(chunk->Save("test"));
    EXPECT_EQ(fs::file_size(ChunkFilePath("test", {500, 500})), 900u * 37u + 8u + 4u + 900u * 20u);
}

TEST_F(ChunkFileTest, TilesComeBackFromTheirFile) {
    auto chunk = PutGrassChunk({500, 500});
    TileRegistry& tiles = game.tileRegistry;

    Tile& swampGrass = chunk->At({0, 1});
    swampGrass.biome = Biome::Swamp;
    swampGrass.baseColor = {0.5f, 0.55f - 0.13f, 0.35f};
    swampGrass.color = swampGrass.baseColor;
    Tile& paintedGrass = chunk->At({0, 2});
    paintedGrass.biome = Biome::Swamp;
    paintedGrass.color = {0.9f, 0.1f, 0.2f};
    Tile& puddle = chunk->At({1, 0});
    puddle.Become(tiles.tiles["TILE_SAND"]);
    puddle.SetLiquid(LiquidKind::Water, false);
    puddle.liquidTimer = 57;
    Tile& lake = chunk->At({1, 1});
    lake.biome = Biome::Grassland;
    lake.SetLiquid(LiquidKind::Water, true);
    Tile& tree = chunk->At({2, 0});
    tree.Become(tiles.tiles["TILE_TREE_BASE"]);
    tree.growthTime = 777;
    Tile& rock = chunk->At({2, 1});
    rock.itemName = "ROCK";
    rock.hasItem = true;
    rock.collectible = true; // as a dropped item makes it
    Tile& floor = chunk->At({2, 3});
    floor.Become(tiles.tiles["TILE_WOOD_PLANKS"]);
    floor.burntReplacement = TileId::Sand;
    Tile& taken = chunk->At({2, 2});
    taken.itemName = "";
    taken.hasItem = false;
    Tile& soil = chunk->At({3, 0});
    soil.Become(tiles.tiles["TILE_SOIL"]);
    soil.growthTicks = 12;
    Tile& chest = chunk->At({3, 1});
    chest.items = chunk->NewContainer();
    chest.items->Put(game.itemRegistry.Make("MEAT"), 5);
    chest.items->Put(game.itemRegistry.Make("KNIFE"), 1);
    Item unknownItem;
    unknownItem.id = "UNKNOWN_THING";
    chest.items->Put(unknownItem, 1);
    Tile& unknown = chunk->At({4, 4});
    unknown.id = 4242;

    world.UnloadChunks({{500, 500}});
    int draws = 0;
    world.draw = [&draws] { return ++draws; }; // reading back draws nothing
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const Chunk& back = *world.groundChunks.at({500, 500});
    EXPECT_EQ(draws, 0);

    EXPECT_EQ(back.At({29, 28}).localPos, (LocalPos{29, 28}));
    EXPECT_EQ(back.At({29, 28}).id, TileId::Grass);
    EXPECT_EQ(back.At({0, 1}).baseColor, (Rgb{0.5f, 0.55f - 0.13f, 0.35f}));
    EXPECT_EQ(back.At({0, 1}).color, back.At({0, 1}).baseColor);
    EXPECT_EQ(back.At({0, 2}).color, (Rgb{0.9f, 0.1f, 0.2f}));
    EXPECT_TRUE(back.At({2, 1}).collectible);
    EXPECT_EQ(back.At({2, 3}).burntReplacement, TileId::Sand);

    // The puddle dries when it would have.
    EXPECT_EQ(back.At({1, 0}).liquid, LiquidKind::Water);
    EXPECT_EQ(back.At({1, 0}).liquidTimer, 57);
    EXPECT_FLOAT_EQ(back.At({1, 0}).color[2], (0.5f + 1.5f) / 2.0f);
    EXPECT_EQ(back.At({1, 1}).liquidTimer, -1);
    EXPECT_EQ(back.At({1, 1}).color, (Rgb{0.0f, 0.5f, 1.0f}));

    // What the record does not carry comes from the definition.
    EXPECT_TRUE(back.At({2, 0}).double_size);
    EXPECT_EQ(back.At({2, 0}).walkSound, "select.wav");
    EXPECT_EQ(back.At({2, 0}).growthTime, 777);
    EXPECT_TRUE(back.At({3, 0}).changesOverTime);
    EXPECT_EQ(back.At({3, 0}).growthTicks, 12);

    EXPECT_EQ(back.At({2, 1}).itemName, "ROCK");
    EXPECT_TRUE(back.At({2, 1}).hasItem);
    EXPECT_EQ(back.At({2, 2}).itemName, "NULL");
    EXPECT_FALSE(back.At({2, 2}).hasItem);

    ASSERT_NE(back.At({3, 1}).items, nullptr);
    const std::vector<Item>& held = back.At({3, 1}).items->items;
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].id, "MEAT");
    EXPECT_EQ(held[0].amount, 5);
    EXPECT_EQ(held[1].id, "KNIFE");
    EXPECT_EQ(held[2].id, "UNKNOWN_THING");
    EXPECT_EQ(back.containers.size(), 1u);
    EXPECT_EQ(back.At({3, 2}).items, nullptr);

    EXPECT_EQ(back.At({4, 4}).id, 4242);
}

// A cell keeps its own base colour, burnt replacement and collectible flag; every
// other cell takes them from its definition, so a definition changed since the file
// was written reaches it.
TEST_F(ChunkFileTest, ADefinitionChangedSinceReachesCellsWithoutValuesOfTheirOwn) {
    auto chunk = PutGrassChunk({500, 500});
    Tile& shaded = chunk->At({0, 0});
    shaded.baseColor = {0.2f, 0.63f, 0.35f};
    shaded.color = shaded.baseColor;
    shaded.burntReplacement = TileId::Sand;
    shaded.collectible = true;
    world.UnloadChunks({{500, 500}});

    Tile& grass = game.tileRegistry.tiles["TILE_GRASS"];
    grass.baseColor = grass.color = {0.1f, 0.9f, 0.1f};
    grass.burntReplacement = TileId::Mud;
    grass.collectible = false;
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const Chunk& back = *world.groundChunks.at({500, 500});
    EXPECT_EQ(back.At({0, 0}).baseColor, (Rgb{0.2f, 0.63f, 0.35f}));
    EXPECT_EQ(back.At({0, 0}).burntReplacement, TileId::Sand);
    EXPECT_TRUE(back.At({0, 0}).collectible);
    EXPECT_EQ(back.At({0, 1}).baseColor, (Rgb{0.1f, 0.9f, 0.1f}));
    EXPECT_EQ(back.At({0, 1}).color, (Rgb{0.1f, 0.9f, 0.1f}));
    EXPECT_EQ(back.At({0, 1}).burntReplacement, TileId::Mud);
}

// A file written before the appended fields: it is read as before, except that the
// grass of swamps and grasslands gets a shade fixed for its cell instead of one drawn
// from the game's generator, so that reading it twice gives the same ground.
TEST_F(ChunkFileTest, FilesWithoutAppendedFieldsAreReadTheSameEveryTime) {
    auto chunk = PutGrassChunk({500, 500});
    for (auto& row : chunk->tiles)
        for (Tile& cell : row) cell.biome = Biome::Swamp;
    chunk->At({1, 0}).SetLiquid(LiquidKind::Water, false);
    chunk->At({1, 0}).liquidTimer = 33;
    std::string bytes;
    for (const auto& row : chunk->tiles)
        for (const Tile& tile : row) AppendTileRecord(bytes, RecordFromTile(tile));
    ASSERT_TRUE(WriteCreatureFile("test", *chunk));
    world.groundChunks.clear();

    int draws = 0;
    world.draw = [&draws] { return ++draws * 7; };
    std::vector<Rgb> shades[2];
    for (auto& read : shades) {
        WriteTextFile(ChunkFilePath("test", {500, 500}), bytes);
        ASSERT_TRUE(world.EnsureChunk({500, 500}));
        const Chunk& back = *world.groundChunks.at({500, 500});
        EXPECT_EQ(back.At({1, 0}).liquidTimer, 33);
        for (const auto& row : back.tiles)
            for (const Tile& cell : row) read.push_back(cell.baseColor);
        world.groundChunks.clear();
    }
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(shades[0], shades[1]);
    std::set<float> greens;
    for (const Rgb& shade : shades[0]) {
        EXPECT_GE(shade[1], 0.55f - 0.14f - 1e-6f);
        EXPECT_LE(shade[1], 0.55f + 0.15f + 1e-6f);
        greens.insert(shade[1]);
    }
    EXPECT_GE(greens.size(), 20u); // each cell its own shade, not one for all
}

// A chest with 1,500 units of three kinds (two stacks and single knives) is written
// and read back whole; a container refuses units past what its file can carry.
TEST_F(ChunkFileTest, AFullChestLosesNothingOnWriting) {
    auto chunk = PutGrassChunk({500, 500});
    Tile& chest = chunk->At({6, 7});
    chest.items = chunk->NewContainer();
    ASSERT_TRUE(chest.items->Put(game.itemRegistry.Make("MEAT"), 700));
    // Knives do not stack, so each Put adds an entry: 1 meat + 300 knives + 1 scrap = 302 entries
    // for 1,500 units.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(chest.items->Put(game.itemRegistry.Make("KNIFE"), 1));
    ASSERT_TRUE(chest.items->Put(game.itemRegistry.Make("SCRAP"), 500));
    ASSERT_EQ(chest.items->Units(), 1500);

    world.UnloadChunks({{500, 500}});
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const ItemContainer* back = world.groundChunks.at({500, 500})->At({6, 7}).items;
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->items.size(), 302u);
    EXPECT_EQ(back->items.front().id, "MEAT");
    EXPECT_EQ(back->items.front().amount, 700);
    // Entries 1 to 300 are the knives, so 150 lies in the middle of them.
    EXPECT_EQ(back->items[150].id, "KNIFE");
    EXPECT_EQ(back->items[150].amount, 1);
    EXPECT_EQ(back->items.back().id, "SCRAP");
    EXPECT_EQ(back->items.back().amount, 500);
    EXPECT_EQ(back->Units(), 1500);

    ItemContainer brim;
    // Filled to one below the limit, so the next unit still fits and the one after it is refused.
    ASSERT_TRUE(brim.Put(game.itemRegistry.Make("MEAT"), kMaxContainerUnits - 1));
    EXPECT_TRUE(brim.Put(game.itemRegistry.Make("MEAT"), 1));
    EXPECT_FALSE(brim.Put(game.itemRegistry.Make("MEAT"), 1)) << "full to the unit";
    // The record holds one id per unit, so a full container gives exactly kMaxContainerUnits ids
    // although it is a single stack.
    EXPECT_EQ(RecordFromTile([&] {
                  Tile t = Plain();
                  t.items = &brim;
                  return t;
              }())
                  .containerItems.size(),
              static_cast<size_t>(kMaxContainerUnits));
}

// Damaged files never crash the reader. A file that misses cells is moved aside
// under a ".damaged" name, the chunk is made anew from the seeds and the player is
// told; whole records followed by stray bytes are still used.
TEST_F(ChunkFileTest, DamagedFilesAreSetAsideAndTheChunkMadeAnew) {
    world.SetSeeds(1, 2, 3);
    world.draw = [] { return 2; }; // no structure in the chunk made anew
    auto chunk = PutGrassChunk({500, 500});
    chunk->At({0, 0}).growthTicks = 11;
    chunk->At({0, 1}).growthTicks = 22;
    ASSERT_TRUE(chunk->Save("test"));
    const std::string path = ChunkFilePath("test", {500, 500});
    const std::string whole = ReadFile(path);

    auto withU64At = [&](size_t offset, uint64_t v) {
        std::string b = whole;
        for (int i = 0; i < 8; ++i) b[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto withByteAt = [&](size_t offset, char v) {
        std::string b = whole;
        b[offset] = v;
        return b;
    };
    std::string hugeContainer = withByteAt(26, 1); // record 0 claims a container
    for (int i = 0; i < 8; ++i) hugeContainer[27 + i] = '\x7f';

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case damaged[] = {
        {"empty", ""},
        {"cut inside record 1", whole.substr(0, 37 + 10)},
        {"huge item length", withU64At(28, 1ull << 40)},
        {"huge container", hugeContainer},
        {"10000 container items", withU64At(27, 10000).replace(26, 1, "\x01")},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        fs::remove(path + ".damaged");
        ClearLogForTesting();
        game.actionLog.Clear();
        WriteTextFile(path, c.bytes);
        world.groundChunks.clear();
        EXPECT_FALSE(world.EnsureChunk({500, 500})) << "made anew, not read";
        const Chunk& back = *world.groundChunks.at({500, 500});
        EXPECT_TRUE(LogMentions(path, "damaged"));
        EXPECT_FALSE(fs::exists(path)) << "nothing is left under the chunk's own name";
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes) << "the damaged file is kept whole";
        EXPECT_EQ(game.actionLog.Last(),
                  "The saved ground of chunk 500, 500 was damaged and has been made anew; the "
                  "damaged file was kept as 500500.chunk.damaged.");
        EXPECT_EQ(game.actionLog.lines.back().tone, LogTone::Warning);
        EXPECT_EQ(back.At({0, 0}).growthTicks, 0);
        for (const LocalPos& at : {LocalPos{0, 0}, LocalPos{29, 29}, LocalPos{14, 3}})
            EXPECT_NE(back.At(at).id, -1) << "generated ground, not blank tiles";
        EXPECT_EQ(back.At({29, 29}).localPos, (LocalPos{29, 29}));
    }
    // A second damaged file does not replace the first one set aside.
    WriteTextFile(path, "junk");
    world.groundChunks.clear();
    world.EnsureChunk({500, 500});
    EXPECT_EQ(ReadFile(path + ".damaged2"), "junk");

    // A damaged file of another level is named for its level.
    for (const auto& [level, words] : {std::pair{Level::Underground, "cave below"},
                                       std::pair{Level::Upstairs, "rooms above"}}) {
        const std::string levelPath = ChunkFilePath("test", {500, 500}, level);
        fs::create_directories(fs::path(levelPath).parent_path());
        WriteTextFile(levelPath, "junk");
        EXPECT_FALSE(world.ReadChunk({500, 500}, levelPath, level));
        EXPECT_EQ(game.actionLog.Last(), std::string("The saved ") + words +
                                             " chunk 500, 500 was damaged and has been made "
                                             "anew; the damaged file was kept as "
                                             "500500.chunk.damaged.");
    }

    // Stray bytes after 900 whole records: every cell is there and is used.
    ClearLogForTesting();
    WriteTextFile(path, whole + "junk");
    world.groundChunks.clear();
    EXPECT_TRUE(world.EnsureChunk({500, 500}));
    EXPECT_TRUE(LogMentions(path, "damaged"));
    EXPECT_EQ(world.groundChunks.at({500, 500})->At({0, 1}).growthTicks, 22);
    EXPECT_TRUE(fs::exists(path));

    // A "file" that cannot be read as one (a folder) is moved aside too.
    fs::remove(path);
    fs::remove(path + ".damaged");
    fs::create_directory(path);
    world.groundChunks.clear();
    EXPECT_FALSE(world.EnsureChunk({500, 500}));
    EXPECT_TRUE(fs::is_directory(path + ".damaged"));
    EXPECT_NE(world.groundChunks.at({500, 500})->At({3, 3}).id, -1);
}

// Eight threads each save one person under the same save name. All of them add to the one names
// list, so an update lost between two threads would show as a missing uid.
TEST_F(ChunkFileTest, PeopleFilesAndNamesFromManyThreads) {
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([i] {
            PersonRecord p;
            p.uid = 100 + i;
            // Two people share the name "Ada 0", so a list or file keyed by name would lose one of
            // them.
            p.name = "Ada " + std::to_string(i == 7 ? 0 : i); // 7 repeats 0
            p.health = 30.5f;
            p.behaviour = 2;
            p.faction = "Human_W";
            p.damage = 10;
            p.isLeader = i == 0;
            p.happy = 1.5f;
            p.fear = -2.0f;
            p.trust = 0.25f;
            p.memories = {"1", "3", "Gave me bread, and water"};
            SavePeople("test", {p});
        });
    }
    // All writers must be done before the files are read.
    for (std::thread& t : writers) t.join();

    EidDocument names;
    ASSERT_TRUE(Eid::ReadSection("dat/saves/test/entities/names.eid", "NAMES", names, false));
    std::vector<std::string> listed = Eid::GetList(names, "names");
    // The threads finish in any order, so the list is sorted first; as text this works because all
    // uids have three digits.
    std::sort(listed.begin(), listed.end());
    // The list names the person files (by uid), so a stored person can be found again.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"100", "101", "102", "103", "104", "105", "106", "107"}));

    EidDocument person;
    // Uid 100 is the person of thread 0, the only leader. The file and the section in it both
    // carry the uid.
    ASSERT_TRUE(Eid::ReadSection("dat/saves/test/entities/100.eid", "100", person, false));
    EXPECT_FLOAT_EQ(Eid::GetFloat(person, "health"), 30.5f);
    EXPECT_EQ(Eid::GetInt(person, "behaviour"), 2);
    EXPECT_EQ(Eid::GetString(person, "faction"), "Human_W");
    EXPECT_EQ(Eid::GetInt(person, "damage"), 10);
    EXPECT_EQ(Eid::GetInt(person, "isLeader"), 1);
    EXPECT_FLOAT_EQ(Eid::GetFloat(person, "happy"), 1.5f);
    EXPECT_FLOAT_EQ(Eid::GetFloat(person, "fear"), -2.0f);
    EXPECT_FLOAT_EQ(Eid::GetFloat(person, "trust"), 0.25f);
    // List entries cannot hold blanks or commas: blanks are written as "_".
    EXPECT_EQ(Eid::GetList(person, "memories"),
              (std::vector<std::string>{"1", "3", "Gave_me_bread_and_water"}));
    // A single value keeps its blank, unlike the list entries above.
    EXPECT_EQ(Eid::GetString(person, "entName"), "Ada 0");
}

// The saved-names file is written only when its list changes: saves without a person,
// or with people it lists already, leave it alone; after a load (the list on the disk
// is not what this process wrote) a new person joins the list that is there.
TEST_F(ChunkFileTest, TheNamesFileIsWrittenOnlyWhenItsListChanges) {
    const std::string namesPath = "dat/saves/test/entities/names.eid";
    // A file replaced by a rename has a new inode; one left alone keeps its own.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(namesPath.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto listed = [&] {
        EidDocument names;
        Eid::ReadSection(namesPath, "NAMES", names, false);
        return Eid::GetList(names, "names");
    };
    const auto person = [](int32_t uid) {
        PersonRecord p;
        p.uid = uid;
        p.name = "Bea";
        p.faction = "Human_W";
        return p;
    };
    ASSERT_TRUE(SavePeople("test", {}));
    ASSERT_NE(inode(), 0u) << "the list is there, even empty";
    const struct {
        const char* what;
        std::vector<PersonRecord> people;
        bool rewritten;
        std::vector<std::string> list;
    } steps[] = {
        {"no person", {}, false, {}},
        {"a person met", {person(7)}, true, {"7"}},
        {"the same person again", {person(7)}, false, {"7"}},
        {"no person again", {}, false, {"7"}},
        {"another person", {person(7), person(9)}, true, {"7", "9"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = inode();
        ASSERT_TRUE(SavePeople("test", step.people));
        EXPECT_EQ(inode() != before, step.rewritten);
        EXPECT_EQ(listed(), step.list);
    }
    // A loaded save's list, which this process did not write.
    WriteTextFile(namesPath, "NAMES {\nnames : [3, 9];\n}\n");
    auto before = inode();
    ASSERT_TRUE(SavePeople("test", {person(9)}));
    EXPECT_EQ(inode(), before);
    ASSERT_TRUE(SavePeople("test", {person(7)}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "9", "7"}));
}

TEST_F(ChunkFileTest, MalformedCreatureIdsAreSkipped) {
    // Saves the ground first, so that the chunk is read and not made anew; the creature file is
    // then replaced with the malformed one.
    PutGrassChunk({500, 500})->Save("test");
    world.groundChunks.clear();
    // Only 12 is a usable id. "oops" is no number, and 99999999999 is one but exceeds the
    // 2147483647 that a 32-bit int can hold.
    WriteTextFile(ChunkCreatureFilePath("test", {500, 500}),
                  "NAMES {\n names : [12, oops, 99999999999, end];\n}\n"
                  "12 {\n health : 5;\n behaviour : 1;\n damage : 2;\n}\n");
    // Cleared just before loading, so the messages found below come from this read.
    ClearLogForTesting();
    EXPECT_NO_THROW(world.EnsureChunk({500, 500}));
    EXPECT_TRUE(LogMentions("'oops'", "skipped"));
    EXPECT_TRUE(LogMentions("'99999999999'", "skipped"));
}

} // namespace
