// A save made in one step: what a load finds after a crash at each point of writing
// a save, and the chunks that leave memory during play waiting for the next save.
#include <filesystem>
#include <fstream>
#include <string>

#include "map/chunk_file.h"
#include "save/autosave.h"
#include "save/save_commit.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Get(const fs::path& path) {
    return fs::exists(path) ? ReadFile(path.string()) : "(missing)";
}

// The save folder as a crash left it, and what a load then reads: the whole old save
// or the whole new one.
TEST(SaveCommitTest, RecoverLoadsTheOldOrTheNewSaveWhole) {
    struct Case {
        const char* name;
        bool staged;    // "commit.new/" holds the new files
        bool committed; // "commit/" holds them (the rename happened)
        bool movedMap;  // the new chunk file was already moved into place
        const char* saveAfter;
        const char* chunkAfter;
    };
    const Case cases[] = {
        {"killed while staging", true, false, false, "old save", "old chunk"},
        {"killed after the commit", false, true, false, "new save", "new chunk"},
        {"killed while moving into place", false, true, true, "new save", "new chunk"},
        {"nothing interrupted", false, false, false, "old save", "old chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = fs::path(dir.path) / "save";
        Put(folder / "save.eid", "old save");
        Put(folder / "map" / "500500.chunk", "old chunk");
        const char* pending = c.committed ? SaveCommit::kCommitted : SaveCommit::kStaging;
        if (c.staged || c.committed) {
            Put(folder / pending / "save.eid", "new save");
            Put(folder / pending / "map" / "500500.chunk", "new chunk");
        }
        if (c.movedMap)
            fs::rename(folder / pending / "map" / "500500.chunk", folder / "map" / "500500.chunk");
        EXPECT_EQ(SaveCommit::HoldsCommittedSave(folder.string() + "/"), c.committed);
        SaveCommit::Recover(folder.string() + "/");
        EXPECT_EQ(Get(folder / "save.eid"), c.saveAfter);
        EXPECT_EQ(Get(folder / "map" / "500500.chunk"), c.chunkAfter);
        EXPECT_FALSE(fs::exists(folder / SaveCommit::kStaging));
        EXPECT_FALSE(fs::exists(folder / SaveCommit::kCommitted));
    }
}

TEST(SaveCommitTest, CommitPutsEveryStagedFileInPlace) {
    TempDir dir;
    const std::string folder = dir.path + "/save/";
    Put(folder + "save.eid", "old save");
    {
        SaveCommit::Transaction save(folder);
        EXPECT_TRUE(save.Stage("save.eid", "new save"));
        EXPECT_TRUE(save.Stage("map/500500.chunk", "new chunk"));
        EXPECT_TRUE(save.Stage("entities/500500.eid", "creatures"));
        // Nothing is in place before the commit.
        EXPECT_EQ(Get(folder + "save.eid"), "old save");
        EXPECT_TRUE(save.Commit());
    }
    EXPECT_EQ(Get(folder + "save.eid"), "new save");
    EXPECT_EQ(Get(folder + "map/500500.chunk"), "new chunk");
    EXPECT_EQ(Get(folder + "entities/500500.eid"), "creatures");
    EXPECT_FALSE(fs::exists(folder + SaveCommit::kStaging));
    EXPECT_FALSE(fs::exists(folder + SaveCommit::kCommitted));

    // A file that cannot be staged (a folder stands in its way) keeps the old save.
    fs::create_directories(folder + SaveCommit::kStaging + "/map/500501.chunk");
    {
        SaveCommit::Transaction save(folder); // clears the stale staging first
        EXPECT_TRUE(save.Stage("save.eid", "newer save"));
        fs::create_directories(folder + SaveCommit::kStaging + "/map/500501.chunk");
        EXPECT_FALSE(save.Stage("map/500501.chunk", "chunk"));
        EXPECT_FALSE(save.Commit());
    }
    EXPECT_EQ(Get(folder + "save.eid"), "new save");
    EXPECT_FALSE(fs::exists(folder + SaveCommit::kStaging));
}

class HeldChunksTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world.holdLeftChunks = true;
        world.Start(3, 4, 5);
    }
};

// During play a chunk leaving the 3 x 3 block is not written alone: it waits for the
// next save, which writes it with the player; walking back before that save finds it
// as it was left.
TEST_F(HeldChunksTest, LeftChunksWaitForTheNextSave) {
    Tile& dropped = world.groundChunks.at({499, 500})->At({4, 5});
    dropped.itemName = "MEAT";
    dropped.hasItem = true;
    LocalPos player{30, 3};
    world.StepIntoNextChunk(player); // to 501: the 499 row leaves
    for (int dy = -1; dy <= 1; ++dy) {
        EXPECT_TRUE(world.leftChunks.count({499, 500 + dy}));
        EXPECT_FALSE(fs::exists(ChunkFilePath("test", {499, 500 + dy})));
        EXPECT_FALSE(world.undergroundChunks.count({499, 500 + dy}));
    }
    player = {-1, 3};
    world.StepIntoNextChunk(player); // back to 500: 499 comes back from memory
    EXPECT_TRUE(world.leftChunks.count({502, 500}));
    EXPECT_FALSE(world.leftChunks.count({499, 500}));
    EXPECT_EQ(world.groundChunks.at({499, 500})->At({4, 5}).itemName, "MEAT");
    EXPECT_TRUE(world.undergroundChunks.count({499, 500}));

    // The save takes the held chunks with the ones in memory, then lets them go.
    const SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world);
    world.ReleaseLeftChunks();
    EXPECT_TRUE(world.leftChunks.empty());
    EXPECT_EQ(snapshot.chunks.size(), 12u);
    ASSERT_TRUE(WriteSnapshot(snapshot));
    EXPECT_TRUE(fs::exists(ChunkFilePath("test", {502, 501})));
    EXPECT_EQ(ReadChunkFile(ChunkFilePath("test", {499, 500})).records[4 * 30 + 5].item, "MEAT");

    // Leaving the game writes nothing more: it was saved just before, or the player died
    // and the last save stands.
    world.groundChunks.at({500, 500})->At({1, 1}).itemName = "KNIFE";
    world.UnloadAll();
    EXPECT_NE(ReadChunkFile(ChunkFilePath("test", {500, 500})).records[1 * 30 + 1].item, "KNIFE");
}

} // namespace
