/*
 * Checks tile definitions from their text files through to a placed cell. The loading tests write
 * a list file and the section files it names into a temporary working directory, call Load, then
 * look at the tiles Make returns and at the log. The later tests need no files: they build Tile
 * objects directly and check placement, liquid tints and the stepped fade back to the base colour.
 * The log and the running fades are shared by the whole process, so log tests start by clearing
 * the log and fade tests finish with no fade running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "items/tile_fades.h"
#include "items/tile_registry.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

// Every key of a complete, walkable tile section.
std::string FullTile(const std::string& name, int id, const std::string& extra = "") {
    // The extra text goes in just before the closing brace, so a test can add keys to an otherwise
    // complete section. The booleans are written both as words and as 0 or 1, which puts both
    // spellings through the reader. The name is also built into the sprite, so TILE_A gets
    // tile_TILE_A.
    return name + " {\n id : " + std::to_string(id) +
           ";\n direction : 2;\n liquid : 0;\n collectible : true;\n replacement : \"TILE_DIRT\";\n"
           " itemName : \"STICK\";\n hasItem : 1;\n walkable : true;\n changesOverTime : false;\n"
           " timedReplacement : \"TILE_X\";\n double_size : 0;\n sprite : \"tile_" +
           name +
           "\";\n walkSound : \"movement/sand1.wav\";\n color : [0.1, 0.2, 0.3];\n"
           " collectibleName : \"ROCK\";\n castsShadow : true;\n hasRoof : false;\n" +
           extra + "}\n";
}

// Gives each test its own directory and registry. The relative dat/eid/tiles paths depend on the
// working directory set in SetUp, so files must be written in the test body, before Load reads
// them.
struct TileFiles : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    TileRegistry registry;
    void SetUp() override {
        // Several tests expect an exact number of log lines, so lines left by an earlier test
        // would break them.
        ClearLogForTesting();
        cwd = std::make_unique<ScopedCwd>(dir.path);
    }
    // The directory change must end while dir still exists. Destruction order would also ensure
    // that, because dir is declared first and so destroyed last.
    void TearDown() override { cwd.reset(); }
    // Matches only the end of a line, because log lines begin with a prefix the tests do not want
    // to spell out. Each match adds 1, so a test can tell a missing report from a repeated one.
    int LinesEndingWith(const std::string& text) {
        int n = 0;
        for (const std::string& line : LogSnapshot()) n += EndsWith(line, text);
        return n;
    }
};

TEST_F(TileFiles, LoadsEveryKeyOfACompleteTile) {
    WriteTextFile("dat/eid/tiles/tile_lists.eid", "LISTS {\n ground.eid : 1;\n}\n");
    WriteTextFile("dat/eid/tiles/ground.eid",
                  "SECTIONS {\n sections : [TILE_A];\n}\n" + FullTile("TILE_A", 7));
    registry.Load();
    // This has to come before Make, which registers a blank tile for an unknown name and would
    // make the count 1 even if loading had failed.
    ASSERT_EQ(registry.tiles.count("TILE_A"), 1u);
    const Tile t = registry.Make("TILE_A");
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.direction, 2);
    EXPECT_EQ(t.liquid, 0);
    EXPECT_TRUE(t.collectible);
    EXPECT_EQ(t.replacement, "TILE_DIRT");
    EXPECT_EQ(t.itemName, "STICK");
    EXPECT_TRUE(t.hasItem);
    EXPECT_TRUE(t.walkable);
    EXPECT_FALSE(t.changesOverTime);
    EXPECT_EQ(t.timedReplacement, "TILE_X");
    EXPECT_FALSE(t.double_size);
    EXPECT_EQ(t.sprite, "tile_TILE_A");
    EXPECT_EQ(t.walkSound, "movement/sand1.wav");
    // The comparison is exact: the text 0.1 must parse to the same float as the literal 0.1f.
    EXPECT_EQ(t.color, (Rgb{0.1f, 0.2f, 0.3f}));
    // Loading sets both colours alike. Liquids later change only color, and baseColor is what a
    // drying tile fades back to.
    EXPECT_EQ(t.baseColor, t.color);
    EXPECT_EQ(t.collectibleName, "ROCK");
    EXPECT_TRUE(t.castsShadow);
    EXPECT_FALSE(t.hasRoof);
    EXPECT_EQ(registry.NameOf(7), "TILE_A");
    const auto lines = LogSnapshot();
    // Three lines mean that a complete section produces no content error. The assertion also
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(EndsWith(lines[0], "] Loading Tiles from files..."));
    EXPECT_TRUE(EndsWith(lines[1], "] ground.eid"));
    EXPECT_TRUE(EndsWith(lines[2], "] Loaded Tiles!"));
}

// Where a tile leads, how far it glows and the tool it needs are optional keys: absent
// they lead nowhere, give no light and need nothing; a level change other than one
// step up or down is reported and leads nowhere.
TEST_F(TileFiles, LevelChangeGlowAndToolAreReadWhereTheFileHasThem) {
    WriteTextFile("dat/eid/tiles/tile_lists.eid", "LISTS {\n ground.eid : 1;\n}\n");
    WriteTextFile(
        "dat/eid/tiles/ground.eid",
        "SECTIONS {\n sections : [TILE_PLAIN, TILE_DOWN, TILE_UP, TILE_FAR, TILE_LAMP];\n}\n" +
            FullTile("TILE_PLAIN", 1) + FullTile("TILE_DOWN", 2, " levelChange : -1;\n") +
            FullTile("TILE_UP", 3, " levelChange : 1;\n") +
            FullTile("TILE_FAR", 4, " levelChange : 2;\n") +
            FullTile("TILE_LAMP", 5, " glow : 3;\n collectTool : \"canMine\";\n"));
    registry.Load();
    struct Case {
        const char* name;
        int32_t levelChange, glow;
        const char* tool;
    };
    for (const Case& c :
         {Case{"TILE_PLAIN", 0, 0, ""}, Case{"TILE_DOWN", -1, 0, ""}, Case{"TILE_UP", 1, 0, ""},
          Case{"TILE_FAR", 0, 0, ""}, Case{"TILE_LAMP", 0, 3, "canMine"}}) {
        SCOPED_TRACE(c.name);
        const Tile t = registry.Make(c.name);
        EXPECT_EQ(t.levelChange, c.levelChange);
        EXPECT_EQ(t.glow, c.glow);
        EXPECT_EQ(t.collectTool, c.tool);
    }
    // The first count ties the report to TILE_FAR. The second drops the tile name and still
    // expects 1, which shows that -1, 1 and an absent key are accepted without a report.
    EXPECT_EQ(LinesEndingWith("tile TILE_FAR, key 'levelChange': must be -1 or 1"), 1);
    EXPECT_EQ(LinesEndingWith("key 'levelChange': must be -1 or 1"), 1);
}

TEST_F(TileFiles, AbsentAndMalformedKeysFallBackAndRequiredBoolsAreReported) {
    WriteTextFile("dat/eid/tiles/tile_lists.eid", "LISTS {\n ground.eid : 1;\n}\n");
    // TILE_GONE is listed but has no section, so the three tiles cover a sparse section, a section
    // with wrong values and no section at all.
    WriteTextFile("dat/eid/tiles/ground.eid",
                  "SECTIONS {\n sections : [TILE_X, TILE_WALL, TILE_GONE];\n}\n"
                  "TILE_X {\n walkable : yes;\n collectible : false;\n hasItem : false;\n"
                  " changesOverTime : 0;\n castsShadow : maybe;\n}\n"
                  "TILE_WALL {\n id : 3;\n collectible : 0;\n hasItem : 0;\n walkable : false;\n"
                  " changesOverTime : 0;\n double_size : 1;\n walkSound : \"movement/sand1.wav\";\n"
                  " color : [0.5, 0.5];\n}\n");
    registry.Load();

    const std::string toBool =
        "Error: to_bool requires the string input to be either 'true' or 'false'.";
    // TILE_X: "walkable" malformed, "double_size" missing; the tile is still registered.
    const Tile x = registry.Make("TILE_X");
    EXPECT_EQ(LinesEndingWith("] Content error in tiles/ground.eid, tile TILE_X, key 'walkable': " +
                              toBool + " (found 'yes')"),
              1);
    EXPECT_EQ(LinesEndingWith("] Content error in tiles/ground.eid, tile TILE_X, key "
                              "'double_size': " +
                              toBool + " (key is missing)"),
              1);
    EXPECT_FALSE(x.walkable);
    EXPECT_FALSE(x.double_size);
    // An absent number reads as -1 rather than 0, and 0 is a value the file can really give, as
    // liquid : 0 does in FullTile.
    EXPECT_EQ(x.id, -1);
    EXPECT_EQ(x.direction, -1);
    EXPECT_EQ(x.liquid, -1);
    EXPECT_EQ(x.itemName, "");
    EXPECT_EQ(x.collectibleName, "");
    EXPECT_EQ(x.sprite, "");
    EXPECT_EQ(x.walkSound, "select.wav"); // not walkable after the error
    EXPECT_FALSE(x.castsShadow);          // optional bool: no report
    EXPECT_EQ(LinesEndingWith("key 'castsShadow'"), 0);
    // A missing colour falls back to red, and baseColor follows it, so a tile that dries later
    // fades to red as well.
    EXPECT_EQ(x.color, (Rgb{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(x.baseColor, (Rgb{1.0f, 0.0f, 0.0f}));

    // A wall keeps the menu click whatever its file says; a short colour list is red.
    const Tile wall = registry.Make("TILE_WALL");
    EXPECT_EQ(wall.walkSound, "select.wav");
    EXPECT_TRUE(wall.double_size);
    EXPECT_EQ(wall.color, (Rgb{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(LinesEndingWith("tile TILE_WALL, key 'color': needs 3 numbers (r, g, b), found 2"),
              1);

    // A listed tile without a section: every required bool is reported, once each.
    EXPECT_EQ(registry.tiles.count("TILE_GONE"), 1u);
    // The tile name is part of the searched text because TILE_X reports its missing double_size in
    // the same words.
    for (const char* key : {"collectible", "hasItem", "walkable", "changesOverTime", "double_size"})
        EXPECT_EQ(LinesEndingWith("tile TILE_GONE, key '" + std::string(key) + "': " + toBool +
                                  " (key is missing)"),
                  1)
            << key;
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded Tiles!"));
}

// What tools do to a tile: "tillable" and "worked" groups of (use, item, count), each
// optional; a malformed group is reported and left out, the rest is kept.
TEST_F(TileFiles, ToolWorkKeys) {
    WriteTextFile("dat/eid/tiles/tile_lists.eid", "LISTS {\n ground.eid : 1;\n}\n");
    WriteTextFile(
        "dat/eid/tiles/ground.eid",
        "SECTIONS {\n sections : [TILE_PLAIN, TILE_TREE, TILE_ODD, TILE_SHORT];\n}\n" +
            FullTile("TILE_PLAIN", 1) +
            FullTile("TILE_TREE", 2,
                     " tillable : 1;\n worked : [chopping, STICK, 2, chopping, LOG, 1];\n") +
            FullTile("TILE_ODD", 3,
                     " tillable : perhaps;\n worked : [sawing, STICK, 2, cutting, FIBER, 0,"
                     " cutting, FIBER, 3];\n") +
            FullTile("TILE_SHORT", 4, " worked : [cutting, FIBER];\n"));
    registry.Load();

    // A tile with neither key has no work entry at all, so callers must test the pointer before
    // using it.
    EXPECT_EQ(registry.WorkOf(registry.Make("TILE_PLAIN")), nullptr);
    const TileWork* tree = registry.WorkOf(registry.Make("TILE_TREE"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->tillable);
    // Six values make two groups, (chopping, STICK, 2) and (chopping, LOG, 1), and For returns
    // them in file order. The size is asserted first because the next lines index the result.
    ASSERT_EQ(tree->For("chopping").size(), 2u);
    EXPECT_EQ(tree->For("chopping")[1].item, "LOG");
    EXPECT_EQ(tree->For("chopping")[0].count, 2);
    // Asking for a use the tile has no group for gives an empty list, not an error.
    EXPECT_TRUE(tree->For("cutting").empty());

    const TileWork* odd = registry.WorkOf(registry.Make("TILE_ODD"));
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->tillable);
    // Nine values make three groups. The first names an unknown use and the second has count 0,
    // below the minimum of 1, so only (cutting, FIBER, 3) remains.
    ASSERT_EQ(odd->yields.size(), 1u);
    EXPECT_EQ(odd->yields[0].count, 3);
    EXPECT_EQ(LinesEndingWith("tile TILE_ODD, key 'worked': 'sawing' is not a tool use"), 1);
    EXPECT_EQ(LinesEndingWith("tile TILE_ODD, key 'worked': count '0' is not a whole number in "
                              "1..99"),
              1);
    // The report for this optional key ends right after the to_bool text, without the found value
    // that the report for walkable adds.
    EXPECT_EQ(LinesEndingWith("tile TILE_ODD, key 'tillable': Error: to_bool requires the string "
                              "input to be either 'true' or 'false'."),
              1);
    // Two values cannot form a group of three, so the whole list is dropped. With no tillable key
    // either, nothing is left to store and the lookup gives null.
    EXPECT_EQ(registry.WorkOf(registry.Make("TILE_SHORT")), nullptr);
    EXPECT_EQ(LinesEndingWith("tile TILE_SHORT, key 'worked': needs groups of 3 (tool use, item, "
                              "count), found 2 values"),
              1);
}

TEST_F(TileFiles, DuplicatesAndSharedIds) {
    WriteTextFile("dat/eid/tiles/tile_lists.eid",
                  "LISTS {\n b.eid : 1;\n a.eid : 1;\n missing.eid : 1;\n}\n");
    // Files are read in key order: a.eid before b.eid.
    WriteTextFile("dat/eid/tiles/a.eid",
                  "SECTIONS {\n sections : [TILE_ONE, TILE_ONE];\n}\n" + FullTile("TILE_ONE", 4));
    WriteTextFile("dat/eid/tiles/b.eid",
                  "SECTIONS {\n sections : [TILE_TWO];\n}\n" + FullTile("TILE_TWO", 4));
    registry.Load();
    // TILE_ONE is listed twice but is stored under its name, so the second entry adds no tile: one
    // from a.eid plus one from b.eid.
    EXPECT_EQ(registry.tiles.size(), 2u);
    // Both tiles have id 4, and the id lookup holds one name per id, so the later one wins.
    // Reading in the order of the list file, b.eid first, would give TILE_ONE. Both tiles stay
    // reachable by name.
    EXPECT_EQ(registry.NameOf(4), "TILE_TWO"); // read last
    EXPECT_EQ(registry.Make("TILE_ONE").id, 4);
    // A listed file that does not exist is reported and skipped, and the load still runs to its
    // end.
    EXPECT_TRUE(LogHasLineEndingWith("'dat/eid/tiles/missing.eid', but can't find file."));
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded Tiles!"));
}

TEST_F(TileFiles, ListNameLosesALeadingCarriageReturn) {
    // A carriage return inside a line is not a separator: it starts the next key.
    WriteTextFile("dat/eid/tiles/tile_lists.eid", "LISTS {\n a.eid : 1;\rb.eid : 1;\n}\n");
    WriteTextFile("dat/eid/tiles/b.eid",
                  "SECTIONS {\n sections : [TILE_B];\n}\n" + FullTile("TILE_B", 9));
    WriteTextFile("dat/eid/tiles/a.eid", "SECTIONS {\n sections : [];\n}\n");
    registry.Load();
    // Only b.eid defines a tile, so this name can be found only if the carriage return was removed
    // from the key before it was used as a file name.
    EXPECT_EQ(registry.NameOf(9), "TILE_B");
}

TEST_F(TileFiles, MissingDataFolderStillLoads) {
    registry.Load();
    EXPECT_TRUE(registry.tiles.empty());
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded Tiles!"));
}

TEST(TileRegistryLookups, UnknownNamesAndIdsRegisterBlankTilesSilently) {
    // This test does not use the fixture, so it clears the log itself for the empty check at the
    // end.
    ClearLogForTesting();
    TileRegistry registry;
    const Tile t = registry.Make("TILE_NOWHERE");
    EXPECT_EQ(t.id, -1);
    EXPECT_TRUE(t.walkable);
    EXPECT_EQ(t.walkSound, "movement/grass1.wav");
    EXPECT_EQ(t.itemName, "NULL");
    EXPECT_EQ(t.collectibleName, "NULL");
    EXPECT_EQ(t.growthTime, 1);
    EXPECT_FLOAT_EQ(t.light, 1.0f);
    EXPECT_EQ(t.sprite, "");
    // Make is not a read-only lookup: asking for an unknown name adds an entry to tiles, and
    // NameOf does the same in names for an unknown number.
    EXPECT_EQ(registry.tiles.count("TILE_NOWHERE"), 1u);
    EXPECT_EQ(registry.NameOf(77), "");
    EXPECT_EQ(registry.names.count(77), 1u);
    // The blank tile keeps its own id of -1 and does not take the number that was asked for.
    EXPECT_EQ(registry.MakeById(78).id, -1);
    EXPECT_TRUE(LogSnapshot().empty());
}

TEST(TilePlacement, BecomeKeepsThePositionAndDropsLinks) {
    Tile definition;
    definition.id = 12;
    definition.sprite = "tile_stone";
    definition.walkable = false;
    // Differs from the cell's position, so copying the whole definition over the cell would be
    // noticed.
    definition.localPos = {3, 3};
    Tile cell;
    cell.localPos = {17, 4};
    ItemContainer chest;
    // The chest lives on the stack, so Become may only clear this pointer, not delete what it
    // points to. A caller that wants to keep the items or the entity must save them first, as the
    // timed tile change has to.
    cell.items = &chest;
    cell.entity = reinterpret_cast<Entity*>(&chest); // any non-null address
    cell.liquid = LiquidKind::Blood;
    cell.Become(definition);
    EXPECT_EQ(cell.id, 12);
    EXPECT_EQ(cell.sprite, "tile_stone");
    EXPECT_FALSE(cell.walkable);
    EXPECT_EQ(cell.liquid, LiquidKind::Nothing);
    EXPECT_EQ(cell.localPos, (std::pair<int32_t, int32_t>{17, 4}));
    EXPECT_EQ(cell.items, nullptr);
    EXPECT_EQ(cell.entity, nullptr);
}

struct LiquidCase {
    int liquid;
    bool permanent;
    int16_t biome;
    Rgb expected;
};

TEST(TileLiquid, SetLiquidTintsByLiquidAndBiome) {
    // The base and starting colours differ so that the results show which of them a tint is mixed
    // from.
    const Rgb base{0.2f, 0.4f, 0.6f};
    const Rgb start{0.9f, 0.9f, 0.9f};
    // Rows that expect start leave the colour untouched. A water puddle that can dry is an even
    // mix of baseColor and {0, 0.75, 1.5}: (0.2 + 0) / 2 = 0.1, (0.4 + 0.75) / 2 = 0.575 and (0.6
    // + 1.5) / 2 = 1.05, so a part may exceed 1. Mixing from the current colour would give 0.45
    // for red.
    const LiquidCase cases[] = {
        {LiquidKind::Water, true, Biome::Swamp, {0.0f, 0.5f, 0.4f}},
        {LiquidKind::Water, true, Biome::Grassland, {0.0f, 0.5f, 1.0f}},
        {LiquidKind::Water, true, Biome::Desert, start},
        {LiquidKind::Water, false, Biome::Desert, {0.1f, 0.575f, 1.05f}},
        {LiquidKind::Blood, false, Biome::Grassland, {1.0f, 0.0f, 0.0f}},
        {LiquidKind::Fire, false, Biome::Grassland, start},
        {LiquidKind::Guts, true, Biome::Swamp, {0.45f, 0.0f, 0.0f}},
        {LiquidKind::Mud, false, Biome::Swamp, {0.5f, 0.3f, 0.0f}},
        {LiquidKind::Snow, false, Biome::Swamp, start},
        {LiquidKind::Strange, false, Biome::Swamp, start},
    };
    for (const LiquidCase& c : cases) {
        Tile t;
        t.baseColor = base;
        t.color = start;
        t.biome = c.biome;
        t.SetLiquid(c.liquid, c.permanent);
        EXPECT_EQ(t.liquid, c.liquid);
        // A timer of -1 marks a liquid that does not dry, while 0 starts the count that the world
        // clock raises on its ticks.
        EXPECT_EQ(t.liquidTimer, c.permanent ? -1 : 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(t.color[i], c.expected[i]) << "liquid " << c.liquid << " part " << i;
        // Adding a liquid changes the colour at once. Only a change to Nothing starts a fade.
        EXPECT_FALSE(TileFades::Running()) << "liquid " << c.liquid;
    }
}

TEST(TileFade, DryingFadesBackToTheBaseColourOverTenStepsOfGameTime) {
    Tile t;
    t.baseColor = {0.2f, 0.4f, 0.6f};
    t.SetLiquid(LiquidKind::Blood, false);
    // A count already under way, so the -1 expected below must have been set by the drying call.
    t.liquidTimer = 12;
    t.SetLiquid(LiquidKind::Nothing, true);
    EXPECT_EQ(t.liquid, LiquidKind::Nothing);
    EXPECT_EQ(t.liquidTimer, -1);
    ASSERT_TRUE(TileFades::Running());
    Engine::Instance().StepTimers(600.0); // frame time alone changes nothing
    EXPECT_EQ(t.color, (Rgb{1.0f, 0.0f, 0.0f}));
    for (int step = 0; step < 5; ++step) TileFades::Step();
    // Five of ten steps is halfway from {1, 0, 0} to {0.2, 0.4, 0.6}: red (1 + 0.2) / 2 = 0.6,
    // green 0.4 / 2 = 0.2 and blue 0.6 / 2 = 0.3.
    EXPECT_FLOAT_EQ(t.color[0], 0.6f);
    EXPECT_FLOAT_EQ(t.color[1], 0.2f);
    EXPECT_FLOAT_EQ(t.color[2], 0.3f);
    for (int step = 0; step < 4; ++step) TileFades::Step();
    EXPECT_NE(t.color, t.baseColor) << "after nine steps";
    TileFades::Step();
    // Compared exactly, so the last step must land on baseColor itself with no rounding error left
    // over.
    EXPECT_EQ(t.color, t.baseColor);
    EXPECT_FALSE(TileFades::Running());
}

TEST(TileFade, DryingATileThatNeverHadALiquidStillStartsAFade) {
    Tile t;
    t.color = t.baseColor = {0.3f, 0.3f, 0.3f};
    t.SetLiquid(LiquidKind::Nothing, false);
    // The colours are already equal, yet the fade still runs its full number of steps. Running
    // therefore does not mean that a colour is visibly changing.
    EXPECT_TRUE(TileFades::Running());
    for (int step = 0; step < kTileFadeSteps; ++step) TileFades::Step();
    EXPECT_EQ(t.color, t.baseColor);
    EXPECT_FALSE(TileFades::Running());
}

TEST(TileFade, AFadeEndsWithItsTileButNotWithACopy) {
    auto tile = std::make_unique<Tile>();
    tile->SetLiquid(LiquidKind::Nothing, false);
    {
        // If the copy took the fade with it, its destructor at the closing brace would end the
        // fade of the original and the next check would fail.
        Tile copy = *tile; // does not own the fade
        (void)copy;
    }
    EXPECT_TRUE(TileFades::Running());
    tile.reset();
    EXPECT_FALSE(TileFades::Running());
    TileFades::Step(); // nothing left to write into freed memory
}

TEST(TileFade, ANewFadeOrPlacementReplacesTheRunningOne) {
    Tile t;
    t.SetLiquid(LiquidKind::Nothing, false);
    // The second call must replace the first fade. If both were kept, one would outlive Become and
    // Running would still be true below.
    t.SetLiquid(LiquidKind::Nothing, false);
    EXPECT_TRUE(TileFades::Running());
    Tile stone;
    stone.color = stone.baseColor = {0.5f, 0.5f, 0.5f};
    t.Become(stone);
    EXPECT_FALSE(TileFades::Running()) << "one fade per cell, and placing a tile ends it";
    EXPECT_EQ(t.color, stone.color);
    // Overwriting a cell by plain assignment ends its fade too.
    t.SetLiquid(LiquidKind::Nothing, false);
    EXPECT_TRUE(TileFades::Running());
    // Were the fade left running, its remaining steps would overwrite the colour just assigned.
    t = stone;
    EXPECT_FALSE(TileFades::Running());
}

} // namespace
