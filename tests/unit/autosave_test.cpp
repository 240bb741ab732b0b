// Autosaving and backups: when the clock says a save is due, what a background save
// writes and in which order, and the rolling backups of "save.eid".
#include <cerrno>
#include <filesystem>
#include <string>

#include "autosaver.h"
#include "entities/entity.h"
#include "entities/entity_file.h"
#include "file_date.h"
#include "map/chunk_file.h"
#include "save/autosave.h"
#include "save/backups.h"
#include "save/save_commit.h"
#include "save/save_game.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(AutosaveClockTest, DueAfterTheIntervalOrTheStairs) {
    struct Case {
        int minutes;
        double playedMs;
        bool stairs;
        bool due;
    };
    const Case cases[] = {
        {0, 1e9, false, false},      {0, 0.0, true, false}, // off means off
        {2, 119999.0, false, false}, {2, 120000.0, false, true},   {5, 299999.0, false, false},
        {5, 300000.0, false, true},  {10, 599000.0, false, false}, {10, 600000.0, false, true},
        {5, 0.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " min, " + std::to_string(c.playedMs) + " ms");
        AutosaveClock clock;
        // Played in frames of 16 ms and one remainder, as the game steps it.
        double left = c.playedMs;
        for (; left >= 16.0 && left < 1e8; left -= 16.0) clock.Advance(16.0);
        clock.Advance(left);
        if (c.stairs) clock.Request();
        EXPECT_EQ(clock.Due(c.minutes), c.due);
        clock.Restart();
        EXPECT_FALSE(clock.Due(c.minutes));
    }
    for (int stored : {0, 2, 5, 10}) EXPECT_EQ(AutosaveClock::ValidMinutes(stored), stored);
    for (int stored : {-1, 1, 3, 7, 1000}) EXPECT_EQ(AutosaveClock::ValidMinutes(stored), 5);
}

class AutosaveTest : public WorldTest {
  protected:
    std::string folder = "dat/saves/test/";

    void SetUp() override {
        WorldTest::SetUp();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
        // The game's own world plays the same chunks.
        game.world.saveName = "test";
        game.world.groundChunks = world.groundChunks;
        game.world.landSeed = 7;
    }

    std::string Read(const std::string& path) { return fs::exists(path) ? ReadFile(path) : ""; }
};

// The game saves itself after the interval of play or after stairs, in the
// background, and only then; the interval counts again from each save.
TEST_F(AutosaveTest, AutosaverSavesWhenDue) {
    Autosaver autosaver;
    game.settings.autosaveMinutes = 2;
    int saves = 0;
    for (int frame = 0; frame < 2 * 7500; ++frame) {
        if (!autosaver.Frame(game, 16.0)) continue;
        ++saves;
        game.saveWriter.Wait(); // a disk as fast as the frames
    }
    EXPECT_EQ(saves, 2); // at 120 s and at 240 s
    ASSERT_TRUE(fs::exists(folder + "save.eid"));
    EXPECT_TRUE(fs::exists(ChunkFilePath("test", {501, 501})));

    autosaver.StairsTaken();
    EXPECT_TRUE(autosaver.Frame(game, 16.0));
    EXPECT_FALSE(autosaver.Frame(game, 16.0));
    autosaver.Saved(); // a manual save restarts the interval
    for (int frame = 0; frame < 7499; ++frame) EXPECT_FALSE(autosaver.Frame(game, 16.0));

    game.settings.autosaveMinutes = 0;
    autosaver.StairsTaken();
    for (int frame = 0; frame < 20000; ++frame) EXPECT_FALSE(autosaver.Frame(game, 16.0));
    game.saveWriter.Wait();
}

// "Autosaved" shows once the save has been made, not when it starts; a save that
// fails shows why instead, and the note stays until a save is made.
TEST_F(AutosaveTest, TheNoteTellsHowTheSaveWent) {
    Autosaver autosaver;
    autosaver.StairsTaken();
    ASSERT_TRUE(autosaver.Frame(game, 16.0));
    EXPECT_FALSE(autosaver.NoteShown()); // still being written
    game.saveWriter.Wait();
    EXPECT_FALSE(autosaver.Frame(game, 16.0));
    EXPECT_TRUE(autosaver.NoteShown());
    EXPECT_EQ(autosaver.Failure(), "");

    SaveCommit::InjectFault([](const char*, const std::string&) { return ENOSPC; });
    autosaver.StairsTaken();
    ASSERT_TRUE(autosaver.Frame(game, 16.0));
    game.saveWriter.Wait();
    autosaver.Frame(game, 16.0);
    SaveCommit::InjectFault(nullptr);
    EXPECT_FALSE(autosaver.NoteShown());
    EXPECT_EQ(autosaver.Failure(), "Could not save: the disk is full. Your last save is kept.");
    for (int frame = 0; frame < 1000; ++frame) autosaver.Frame(game, 16.0); // no interval due
    EXPECT_NE(autosaver.Failure(), "");

    autosaver.StairsTaken();
    ASSERT_TRUE(autosaver.Frame(game, 16.0));
    game.saveWriter.Wait();
    autosaver.Frame(game, 16.0);
    EXPECT_EQ(autosaver.Failure(), "");
    EXPECT_TRUE(autosaver.NoteShown());
}

// The snapshot is the moment it was taken: changes made while it is being written do
// not leak into the files.
TEST_F(AutosaveTest, SnapshotIsTheMomentItWasTaken) {
    Player player;
    player.x_pos = 3;
    world.groundChunks[{500, 500}]->At({1, 1}).itemName = "MEAT";
    world.groundChunks[{500, 500}]->At({1, 1}).hasItem = true;
    SaveSnapshot snapshot =
        TakeSnapshot(player, game.inventory, game.crafting, game.settings, world);
    player.x_pos = 20;
    world.groundChunks[{500, 500}]->At({1, 1}).hasItem = false;
    game.saveWriter.Start(std::move(snapshot));
    game.saveWriter.Wait();
    EXPECT_TRUE(game.saveWriter.LastSucceeded());
    EXPECT_NE(Read(folder + "save.eid").find("x_pos : 3;"), std::string::npos);
    const ChunkFileContents chunk = ReadChunkFile(ChunkFilePath("test", {500, 500}));
    EXPECT_EQ(chunk.records[1 * 30 + 1].item, "MEAT");
    size_t chunkFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder + "map"))
        chunkFiles += entry.is_regular_file();
    EXPECT_EQ(chunkFiles, 9u);
}

// A save writes the creatures of every chunk with it: a zombie taken in the snapshot
// is in its chunk's creature file, so it is still there when the game is loaded.
TEST_F(AutosaveTest, SnapshotWritesTheCreatureFiles) {
    Chunk& home = *world.groundChunks[{500, 500}];
    home.AddEntity(new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 4, 6,
                              game.factions.Add("Zombie")));
    ASSERT_TRUE(WriteSnapshot(
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, world)));
    const CreatureFileContents read = ReadCreatureFileAt(ChunkCreatureFilePath("test", {500, 500}));
    ASSERT_TRUE(read.opened);
    ASSERT_EQ(read.creatures.size(), 1u);
    EXPECT_EQ(read.creatures[0].displayName, "Zombie");
    EXPECT_EQ(read.creatures[0].position, (LocalPos{4, 6}));
    // An empty chunk gets its (empty) file too, so loading does not populate it anew.
    EXPECT_TRUE(ReadCreatureFileAt(ChunkCreatureFilePath("test", {501, 501})).opened);
}

// When a chunk cannot be written the old "save.eid" stays: the new one must never
// point at a map that is not on disk.
TEST_F(AutosaveTest, FailedChunkKeepsTheOldSave) {
    Player player;
    player.x_pos = 3;
    ASSERT_TRUE(
        WriteSnapshot(TakeSnapshot(player, game.inventory, game.crafting, game.settings, world)));
    const std::string before = Read(folder + "save.eid");
    fs::remove_all(folder + "map");
    fs::create_directories(folder + "map/" +
                           fs::path(ChunkFilePath("test", {499, 499})).filename().string());
    player.x_pos = 9;
    EXPECT_FALSE(
        WriteSnapshot(TakeSnapshot(player, game.inventory, game.crafting, game.settings, world)));
    EXPECT_EQ(Read(folder + "save.eid"), before);
    EXPECT_FALSE(fs::exists(Backups::BackupPath(folder, 2)));
}

// Each save keeps the one before as backup 1, shifting older ones; three are kept.
// A "save.eid" that is not a save is not kept. A backup restores over a damaged save.
TEST_F(AutosaveTest, BackupsRollAndRestore) {
    Player player;
    for (int n = 1; n <= 5; ++n) {
        player.x_pos = n;
        ASSERT_TRUE(WriteSnapshot(
            TakeSnapshot(player, game.inventory, game.crafting, game.settings, world)));
    }
    const auto xOf = [&](const std::string& path) {
        const std::string text = Read(path);
        const size_t at = text.find("x_pos : ");
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 8));
    };
    EXPECT_EQ(xOf(folder + "save.eid"), 5);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(xOf(Backups::BackupPath(folder, n)), 5 - n) << n;
    EXPECT_FALSE(fs::exists(Backups::BackupPath(folder, 4)));

    const std::vector<Backups::Backup> listed = Backups::List(folder);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].number, 1);
    EXPECT_NE(listed[0].written, std::filesystem::file_time_type{});
    EXPECT_EQ(FileDate(listed[0].written).size(), 16u); // "YYYY-MM-DD HH:MM"

    // A damaged save: loading finds nothing, a save over it does not keep it.
    WriteTextFile(folder + "save.eid", "\x01garbage");
    Backups::Rotate(folder);
    EXPECT_EQ(xOf(Backups::BackupPath(folder, 1)), 4);
    ASSERT_TRUE(Backups::Restore(folder, 2));
    EXPECT_EQ(xOf(folder + "save.eid"), 3);
    EXPECT_EQ(Read(folder + "save.eid.damaged"), "\x01garbage");
    EXPECT_FALSE(Backups::Restore(folder, 4));
    EXPECT_FALSE(Backups::Restore(folder, 0));

    Player loaded;
    PlayerSettings settings;
    EXPECT_TRUE(
        LoadGame("test", loaded, game.inventory, game.crafting, settings, world, game.itemRegistry)
            .found);
    EXPECT_EQ(loaded.x_pos, 3);
}

// The interval is saved with the game; older saves and stray values get the default.
TEST_F(AutosaveTest, IntervalIsSavedWithTheGame) {
    struct Case {
        const char* stored; // the SETTINGS line, or "" for none
        int loaded;
    };
    const Case cases[] = {{"autosaveMinutes : 10;", 10},
                          {"autosaveMinutes : 0;", 0},
                          {"autosaveMinutes : 7;", 5},
                          {"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteTextFile(folder + "save.eid",
                      std::string("STATS {\n items : [];\n}\nSETTINGS {\n ") + c.stored + "\n}\n");
        Player player;
        PlayerSettings settings;
        settings.autosaveMinutes = 2;
        LoadGame("test", player, game.inventory, game.crafting, settings, world, game.itemRegistry);
        EXPECT_EQ(settings.autosaveMinutes, c.loaded);
    }
}

} // namespace
