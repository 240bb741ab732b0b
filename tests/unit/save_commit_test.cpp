// A save made in one step: what a load finds after a crash at each point of writing
// a save, and the chunks that leave memory during play waiting for the next save.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <thread>

#include "map/chunk_file.h"
#include "save/autosave.h"
#include "save/save_commit.h"
#include "save/save_game.h"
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

    // The save takes the held chunks with the ones in memory; once it is made they go.
    const SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world);
    EXPECT_EQ(snapshot.chunks.size(), 12u);
    ASSERT_TRUE(WriteSnapshot(snapshot));
    world.ReleaseLeftChunks(snapshot.held);
    EXPECT_TRUE(world.leftChunks.empty());
    EXPECT_TRUE(fs::exists(ChunkFilePath("test", {502, 501})));
    EXPECT_EQ(ReadChunkFile(ChunkFilePath("test", {499, 500})).records[4 * 30 + 5].item, "MEAT");

    // Leaving the game writes nothing more: it was saved just before, or the player died
    // and the last save stands.
    world.groundChunks.at({500, 500})->At({1, 1}).itemName = "KNIFE";
    world.UnloadAll();
    EXPECT_NE(ReadChunkFile(ChunkFilePath("test", {500, 500})).records[1 * 30 + 1].item, "KNIFE");
}

// The fault a test makes the disk report, and where.
struct InjectedFault {
    static inline std::string step;
    static inline std::string file; // staged file that fails; "" for every one
    static inline int error = 0;
    static int Hook(const char* at, const std::string& relative) {
        if (at != step || (!file.empty() && relative != file)) return 0;
        return error;
    }
};

// A save that fails, at staging or at the commit, however often in a row, keeps every
// held chunk and the player's items in memory and the old save whole on disk; the
// next save that is made writes them all.
TEST_F(HeldChunksTest, FailedSavesKeepTheHeldChunksUntilOneIsMade) {
    struct Case {
        const char* name;
        const char* step;
        const char* file;
        int error;
        const char* told;
    };
    const Case cases[] = {
        {"the disk fills while staging a chunk", "stage", "map/499500.chunk", ENOSPC,
         "Could not save: the disk is full. Your last save is kept."},
        {"the disk is read-only at save.eid", "stage", "save.eid", EROFS,
         "Could not save: the disk is read-only. Your last save is kept."},
        {"the rename that makes the save fails", "commit", "", EIO,
         "Could not save: the disk reported an error. Your last save is kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("dat/saves/test");
        fs::create_directories("dat/saves/test/map");
        world.UnloadAll();
        world.saveName = "test";
        world.currentChunk = {500, 500};
        world.Start(3, 4, 5);
        game.player.x_pos = 15;
        ASSERT_TRUE(SaveGame(game.player, game.inventory, game.crafting, game.settings, world));
        const std::string before = ReadFile("dat/saves/test/save.eid");

        // An item dropped, then two chunks walked on: rows 499 and 500 leave the block.
        world.groundChunks.at({499, 500})->At({4, 5}).itemName = "MEAT";
        world.groundChunks.at({499, 500})->At({4, 5}).hasItem = true;
        LocalPos player{30, 3};
        world.StepIntoNextChunk(player);
        player = {30, 3};
        world.StepIntoNextChunk(player); // to 502: rows 499 and 500 are held
        ASSERT_EQ(world.leftChunks.size(), 6u);
        game.player.x_pos = 3;

        InjectedFault::step = c.step;
        InjectedFault::file = c.file;
        InjectedFault::error = c.error;
        SaveCommit::InjectFault(&InjectedFault::Hook);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const SaveResult failed =
                SaveGame(game.player, game.inventory, game.crafting, game.settings, world);
            EXPECT_FALSE(failed);
            EXPECT_EQ(SaveFailureText(failed.error), c.told);
            EXPECT_EQ(world.leftChunks.size(), 6u) << "attempt " << attempt;
            EXPECT_EQ(ReadFile("dat/saves/test/save.eid"), before);
            EXPECT_FALSE(fs::exists("dat/saves/test/" + std::string(SaveCommit::kStaging)));
        }
        // Walking back finds the dropped item where it lies.
        EXPECT_EQ(world.leftChunks.at({499, 500})->At({4, 5}).itemName, "MEAT");

        SaveCommit::InjectFault(nullptr);
        ASSERT_TRUE(SaveGame(game.player, game.inventory, game.crafting, game.settings, world));
        EXPECT_TRUE(world.leftChunks.empty());
        EXPECT_EQ(ReadChunkFile(ChunkFilePath("test", {499, 500})).records[4 * 30 + 5].item,
                  "MEAT");
        EXPECT_NE(ReadFile("dat/saves/test/save.eid").find("x_pos : 3;"), std::string::npos);
    }
}

// A background save lets go of the held chunks only once it has been made, and only of
// those it saw: a chunk walked into and left again since is newer than its snapshot.
TEST_F(HeldChunksTest, BackgroundSaveReleasesOnlyWhatItMade) {
    LocalPos player{30, 3};
    world.StepIntoNextChunk(player); // the 499 row is held
    SaveCommit::InjectFault([](const char* step, const std::string&) {
        return std::string(step) == "commit" ? ENOSPC : 0;
    });
    game.saveWriter.Start(
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world));
    game.saveWriter.Wait();
    std::optional<FinishedSave> done = SettleBackgroundSave(world, game.saveWriter);
    SaveCommit::InjectFault(nullptr);
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->result);
    EXPECT_EQ(done->result.error, ENOSPC);
    EXPECT_EQ(world.leftChunks.size(), 3u);
    EXPECT_FALSE(SettleBackgroundSave(world, game.saveWriter)); // reported once

    const SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world);
    player = {-1, 3};
    world.StepIntoNextChunk(player); // back: 499 returns, 502 is held
    player = {30, 3};
    world.StepIntoNextChunk(player); // and on again: 499 is held anew, 502 comes back
    game.saveWriter.Start(snapshot);
    game.saveWriter.Wait();
    done = SettleBackgroundSave(world, game.saveWriter);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->result);
    // 499 left again after the snapshot, with what was done there in between.
    EXPECT_EQ(world.leftChunks.size(), 3u);
    for (int dy = -1; dy <= 1; ++dy) EXPECT_TRUE(world.leftChunks.count({499, 500 + dy}));
}

// A writer stuck on a slow disk until released (or for at most five seconds).
struct StuckDisk {
    static inline std::atomic<bool> released{false};
    static int Hook(const char*, const std::string&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        released = true; // stuck once, not for every file
        return 0;
    }
};

// The game thread never waits for the writer: while a save hangs on the disk, the
// player walks back into chunks that come from their files, and on again.
TEST_F(HeldChunksTest, CrossingsNeverWaitForTheWriter) {
    world.groundChunks.at({499, 500})->At({4, 5}).itemName = "MEAT";
    world.groundChunks.at({499, 500})->At({4, 5}).hasItem = true;
    LocalPos player{30, 3};
    world.StepIntoNextChunk(player); // the 499 row is held ...
    ASSERT_TRUE(SaveGame(game.player, game.inventory, game.crafting, game.settings, world));
    ASSERT_TRUE(world.leftChunks.empty()); // ... and now only on disk

    StuckDisk::released = false;
    SaveCommit::InjectFault(&StuckDisk::Hook);
    game.saveWriter.Start(
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world));
    const auto began = std::chrono::steady_clock::now();
    player = {-1, 3};
    world.StepIntoNextChunk(player); // back: the 499 row is read from its files
    player = {30, 3};
    world.StepIntoNextChunk(player);
    const double tookMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count();
    EXPECT_TRUE(game.saveWriter.Busy());
    StuckDisk::released = true;
    game.saveWriter.Wait();
    SaveCommit::InjectFault(nullptr);
    EXPECT_LT(tookMs, 1000.0);
    EXPECT_EQ(world.leftChunks.at({499, 500})->At({4, 5}).itemName, "MEAT");
}

} // namespace
