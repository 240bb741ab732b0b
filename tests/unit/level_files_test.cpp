// Every level keeps what is left in it: an item dropped and a tile changed on the
// ground, in the cave below and in the attic above survive leaving the chunk, saving,
// quitting and loading; a save of the format before the levels were written loads
// with its levels made anew; a save of a newer format is refused before anything of
// it is taken.
#include <filesystem>
#include <string>
#include <vector>

#include "action_log.h"
#include "crafting/crafting.h"
#include "inventory/inventory.h"
#include "player/movement.h"
#include "player/player.h"
#include "player/sound_out.h"
#include "save/save_game.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr ChunkCoord kHome{500, 500};
constexpr ChunkCoord kAway{505, 500};

// Where something was left on a level: an item put down on one cell, a tile changed
// on another.
struct LeftThere {
    int32_t level;
    LocalPos itemCell;
    const char* item;
    LocalPos changedCell;
    int32_t changedTo;
};

class LevelFilesTest : public WorldTest {
  protected:
    Player player;
    Inventory inventory;
    Crafting crafting;
    PlayerSettings settings;
    ActionLog log;
    BackgroundTint tint;
    SoundOut sounds;
    RandomDraw draw = [] { return 0; };

    const std::vector<LeftThere> left = {
        {Level::Ground, {5, 5}, "MEAT", {8, 8}, TileId::Sand},
        {Level::Underground, {5, 5}, "SCRAP", {7, 7}, TileId::Marker},
        {Level::Upstairs, {14, 15}, "KNIFE", {14, 16}, TileId::StoneFloor},
    };

    void SetUp() override {
        WorldTest::SetUp();
        WriteTextFile("dat/eid/structures/houses.eid",
                      "HOUSE_ATTIC {\n    width : 2;\n    height : 1;\n    tiles : \"MM\";\n}\n");
        // The attic is furnished when its first climber finds only air there.
        game.tileRegistry.tiles["TILE_AIR"].walkable = false;
        world.SetSeeds(3, 4, 5);
        for (const ChunkCoord centre : {kHome, kAway})
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    PutGrassChunk({centre.first + dx, centre.second + dy});
        Chunk& ground = *world.groundChunks.at(kHome);
        ground.At({5, 6}).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
        ground.At({14, 15}).Become(game.tileRegistry.tiles["TILE_STAIRS_UP"]);
        world.AddLevelChunks(kHome); // the cave below gets its way back up
        world.currentChunk = kHome;
        world.holdLeftChunks = true; // as while a game is played
        player.x_pos = 5;
        player.y_pos = 5;
    }

    void TearDown() override { ForgetStepTimers(); }

    void Move(int direction) {
        StepContext context{world, inventory, log, tint, sounds, draw};
        player.movePlayer(direction, context);
    }

    Chunk& Home(int32_t level) { return *world.LevelTable(level).at(kHome); }

    void Leave(const LeftThere& what) {
        Chunk& chunk = Home(what.level);
        Tile& cell = chunk.At(what.itemCell);
        cell.items = chunk.NewContainer();
        cell.items->Put(game.itemRegistry.Make(what.item), 1);
        chunk.At(what.changedCell)
            .Become(game.tileRegistry.tiles[game.tileRegistry.NameOf(what.changedTo)]);
    }

    void ExpectAsLeft() {
        for (const LeftThere& what : left) {
            SCOPED_TRACE("level " + std::to_string(what.level));
            ASSERT_TRUE(world.LevelTable(what.level).count(kHome));
            const Chunk& chunk = Home(what.level);
            const Tile& cell = chunk.At(what.itemCell);
            ASSERT_NE(cell.items, nullptr);
            ASSERT_EQ(cell.items->items.size(), 1u);
            EXPECT_EQ(cell.items->items[0].id, what.item);
            EXPECT_EQ(chunk.At(what.changedCell).id, what.changedTo);
        }
    }

    // Walks the 3 x 3 block to be around `centre` (the chunks left are held).
    void GoTo(ChunkCoord centre) {
        world.currentChunk = centre;
        world.RefreshAround(centre);
    }

    // Down into the cave, something left there, back up; up the stairs, something left
    // in the attic; the player stays upstairs.
    void LeaveSomethingOnEveryLevel() {
        Leave(left[0]);
        Move(Direction::Right); // onto the cave entrance
        ASSERT_EQ(world.level, Level::Underground);
        Home(Level::Underground).At({5, 5}).Become(game.tileRegistry.tiles["TILE_CAVE_FLOOR"]);
        Leave(left[1]);
        Move(Direction::Left);
        Move(Direction::Right); // back onto the way up
        ASSERT_EQ(world.level, Level::Ground);
        player.x_pos = 14;
        player.y_pos = 14;
        Move(Direction::Right); // up the stairs
        ASSERT_EQ(world.level, Level::Upstairs);
        ASSERT_EQ(Home(Level::Upstairs).At({14, 16}).id, TileId::Marker); // furnished
        Leave(left[2]);
    }

    bool Save() { return SaveGame(player, inventory, crafting, settings, world).made; }

    // Leaves the game as the menu does and loads the save again.
    LoadedGame QuitAndLoad() {
        world.UnloadAll();
        world.undergroundChunks.clear();
        world.upstairsChunks.clear();
        world.level = Level::Ground;
        player = Player();
        LoadedGame loaded =
            LoadGame("test", player, inventory, crafting, settings, world, game.itemRegistry);
        if (!loaded.found || !loaded.refusal.empty()) return loaded;
        world.saveName = "test";
        world.holdLeftChunks = true;
        world.RefreshAround(world.currentChunk);
        ResumeSavedWorld(loaded, world);
        return loaded;
    }

    std::string SavePath(const std::string& relative) { return "dat/saves/test/" + relative; }
};

TEST_F(LevelFilesTest, AnItemAndAChangedTileOnEveryLevelSurviveLeavingSavingAndLoading) {
    LeaveSomethingOnEveryLevel();

    // Walked away (the chunks are held for the next save) and back.
    GoTo(kAway);
    EXPECT_EQ(world.undergroundChunks.count(kHome), 0u);
    EXPECT_EQ(world.leftUnderground.count(kHome), 1u);
    EXPECT_EQ(world.leftUpstairs.count(kHome), 1u);
    GoTo(kHome);
    ExpectAsLeft();

    // Walked away and saved: the held chunks are written and let go; back, they are read
    // from their files.
    GoTo(kAway);
    ASSERT_TRUE(Save());
    EXPECT_TRUE(world.leftChunks.empty());
    EXPECT_TRUE(world.leftUnderground.empty());
    EXPECT_TRUE(world.leftUpstairs.empty());
    for (const char* file : {"map/underground/500500.chunk", "map/upstairs/500500.chunk",
                             "entities/underground_500500.eid", "entities/upstairs_500500.eid"})
        EXPECT_TRUE(fs::exists(SavePath(file))) << file;
    // Only the levels the player was on are written: up here, not below.
    EXPECT_TRUE(fs::exists(SavePath("map/upstairs/505500.chunk")));
    EXPECT_FALSE(fs::exists(SavePath("map/underground/505500.chunk")));
    GoTo(kHome);
    ExpectAsLeft();

    // Saved upstairs, quit and loaded: the attic is the one left, not furnished again.
    ASSERT_TRUE(Save());
    const LoadedGame loaded = QuitAndLoad();
    ASSERT_TRUE(loaded.found);
    ASSERT_EQ(loaded.refusal, "");
    EXPECT_EQ(loaded.saveVersion, kSaveFormatVersion);
    EXPECT_EQ(world.level, Level::Upstairs);
    ExpectAsLeft();
    EXPECT_EQ(Home(Level::Upstairs).At({14, 15}).id, TileId::Marker);
}

// A save from before the levels were written (no format key, no level files) loads:
// the cave is made anew from the seed and the attic furnished again.
TEST_F(LevelFilesTest, AnOlderSaveWithoutLevelFilesLoadsWithItsLevelsMadeAnew) {
    LeaveSomethingOnEveryLevel();
    ASSERT_TRUE(Save());
    fs::remove_all(SavePath("map/underground"));
    fs::remove_all(SavePath("map/upstairs"));
    for (const auto& entry : fs::directory_iterator(SavePath("entities")))
        if (entry.path().filename().string().rfind("underground_", 0) == 0 ||
            entry.path().filename().string().rfind("upstairs_", 0) == 0)
            fs::remove(entry.path());
    std::string text = ReadFile(SavePath("save.eid"));
    const size_t key = text.find("saveVersion : 2;\n");
    ASSERT_NE(key, std::string::npos);
    WriteTextFile(SavePath("save.eid"), text.erase(key, std::string("saveVersion : 2;\n").size()));

    const LoadedGame loaded = QuitAndLoad();
    ASSERT_TRUE(loaded.found);
    ASSERT_EQ(loaded.refusal, "");
    EXPECT_EQ(loaded.saveVersion, kFirstSaveFormatVersion);
    EXPECT_EQ(world.level, Level::Upstairs);
    const Chunk& ground = Home(Level::Ground);
    ASSERT_NE(ground.At({5, 5}).items, nullptr);
    EXPECT_EQ(ground.At({8, 8}).id, TileId::Sand);
    const Chunk& below = Home(Level::Underground);
    EXPECT_EQ(below.At({5, 6}).id, TileId::CaveExit);
    EXPECT_EQ(below.At({5, 5}).items, nullptr);
    EXPECT_NE(below.At({7, 7}).id, TileId::Marker);
    const Chunk& attic = Home(Level::Upstairs);
    EXPECT_EQ(attic.At({14, 15}).items, nullptr);
    EXPECT_EQ(attic.At({14, 16}).id, TileId::Marker);
}

// The save's format decides whether it is read at all: a newer or unreadable one is
// refused before anything of it is taken.
TEST_F(LevelFilesTest, ASaveOfANewerOrUnreadableFormatIsRefusedWhole) {
    struct Case {
        const char* value;   // the key's value; "" for none
        const char* refusal; // part of the refusal; "" when it loads
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"1", ""},
        {"2", ""},
        {"3", "newer version of Vellowmere (save format 3; this version reads formats up to 2)"},
        {"2147483647", "newer version"},
        {"two", "does not say which format"},
        {"0", "does not say which format"},
    };
    player.health = 55.0f;
    ASSERT_TRUE(Save());
    std::string text = ReadFile(SavePath("save.eid"));
    const std::string line = "saveVersion : 2;\n";
    const size_t key = text.find(line);
    ASSERT_NE(key, std::string::npos);
    text.erase(key, line.size());
    const size_t stats = text.find("STATS {\n") + std::string("STATS {\n").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string edited = text;
        if (*c.value) edited.insert(stats, std::string("saveVersion : ") + c.value + ";\n");
        WriteTextFile(SavePath("save.eid"), edited);
        Player fresh;
        fresh.health = 99.0f;
        Inventory carried;
        carried.items.push_back(game.itemRegistry.Make("KNIFE"));
        const LoadedGame loaded =
            LoadGame("test", fresh, carried, crafting, settings, world, game.itemRegistry);
        ASSERT_TRUE(loaded.found);
        if (!*c.refusal) {
            EXPECT_EQ(loaded.refusal, "");
            EXPECT_EQ(fresh.health, 55.0f);
            continue;
        }
        EXPECT_NE(loaded.refusal.find(c.refusal), std::string::npos) << loaded.refusal;
        EXPECT_NE(loaded.refusal.find("It cannot be loaded"), std::string::npos);
        // Nothing of it was taken.
        EXPECT_EQ(fresh.health, 99.0f);
        ASSERT_EQ(carried.items.size(), 1u);
        EXPECT_EQ(carried.items[0].id, "KNIFE");
    }
}

} // namespace
