// A game killed while saving: a child process saves over and over and is killed at a
// random moment; each time the save folder must still load completely, its map and
// its player of one and the same moment.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "crafting/crafting.h"
#include "inventory/inventory.h"
#include "map/chunk_file.h"
#include "player/player.h"
#include "save/save_game.h"
#include "tembrix/objects/tokenizer.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

class CrashSaveTest : public WorldTest {
  protected:
    Player player;
    Inventory inventory;
    Crafting crafting;
    PlayerSettings settings;

    void SetUp() override {
        WorldTest::SetUp();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
    }

    bool Save() { return SaveGame(player, inventory, crafting, settings, world).made; }

    // Saves for ever, changing the game between saves so that consecutive files differ
    // in size and content; each child starts from its own `first` state. Never returns.
    [[noreturn]] void SaveUntilKilled(int first) {
        for (int round = first;; ++round) {
            player.health = static_cast<float>(round % 100);
            inventory.Clear();
            inventory.AddItemById(round % 2 ? "KNIFE" : "MEAT", 1 + round % 40, game.itemRegistry);
            for (auto& entry : world.groundChunks) {
                Tile& cell = entry.second->At({round % 30, (round / 30) % 30});
                cell.hasItem = !cell.hasItem;
                cell.itemName = cell.hasItem ? "SCRAP" : "NULL";
            }
            Save();
        }
    }
};

TEST_F(CrashSaveTest, KilledWhileSavingTheFolderStillLoads) {
    ASSERT_TRUE(Save());
    std::string previous = ReadFile("dat/saves/test/save.eid");
    int roundsWithNewSaves = 0;
    int lastWriter = -1; // the first round of the child whose save is on disk; -1: this one
    std::mt19937 rng(12345);
    // Microseconds; long enough for whole saves to land (save.eid is written last).
    std::uniform_int_distribution<int> pause(1000, 150000);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveUntilKilled(1 + round * 7);
        usleep(static_cast<useconds_t>(pause(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // Loading first finishes a save the kill interrupted after it was made.
        Player loadedPlayer;
        Inventory loadedInventory;
        Crafting loadedCrafting;
        PlayerSettings loadedSettings;
        World loadedWorld;
        const LoadedGame loaded = LoadGame("test", loadedPlayer, loadedInventory, loadedCrafting,
                                           loadedSettings, loadedWorld, game.itemRegistry);
        ASSERT_TRUE(loaded.found) << "round " << round;

        // save.eid is whole: it ends where the writer ends, and loads with every entry.
        const std::string text = ReadFile("dat/saves/test/save.eid");
        ASSERT_GE(text.size(), 3u) << "round " << round;
        EXPECT_EQ(text.substr(text.size() - 3), "}\n\n") << "round " << round;
        EidDocument stats;
        ASSERT_TRUE(Eid::ReadSection("dat/saves/test/save.eid", "STATS", stats, false));
        for (const char* key : {"health", "x_pos", "global_y", "weather", "items"})
            EXPECT_TRUE(Eid::HasKey(stats, key)) << key << " round " << round;
        if (text != previous) ++roundsWithNewSaves;
        previous = text;
        EXPECT_EQ(loadedInventory.items.size(), Eid::GetList(stats, "items").size());

        // Every chunk file reads whole.
        int chunkFiles = 0;
        for (const auto& entry : fs::directory_iterator("dat/saves/test/map")) {
            if (entry.path().extension() != ".chunk") continue;
            ++chunkFiles;
            const ChunkFileContents file = ReadChunkFile(entry.path().string());
            EXPECT_TRUE(file.opened) << entry.path();
            EXPECT_TRUE(file.damage.empty()) << entry.path() << ": " << file.damage;
        }
        EXPECT_EQ(chunkFiles, 9) << "round " << round;

        // The map and the player are of one moment: the scrap lying in the start chunk
        // is what the child that wrote "save.eid" had laid down by the round the
        // player's health and inventory tell.
        const int first = 1 + round * 7;
        const ChunkFileContents home = ReadChunkFile("dat/saves/test/map/500500.chunk");
        std::set<std::pair<int, int>> scrap;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y)
                if (home.records[x * 30 + y].item == "SCRAP") scrap.insert({x, y});
        const auto writtenBy = [&](int childFirst) {
            if (childFirst < 0) return scrap.empty() && loadedPlayer.health == player.health;
            const int health = static_cast<int>(loadedPlayer.health);
            const int last = childFirst + ((health - childFirst) % 100 + 100) % 100;
            std::set<std::pair<int, int>> laid;
            for (int r = childFirst; r <= last; ++r) laid.insert({r % 30, (r / 30) % 30});
            // A knife does not stack: it comes as one entry per knife.
            const std::string id = last % 2 ? "KNIFE" : "MEAT";
            int carried = 0;
            for (const Item& item : loadedInventory.items)
                carried += item.id == id ? item.amount : 1000;
            return laid == scrap && carried == 1 + last % 40;
        };
        if (writtenBy(first)) {
            lastWriter = first;
        } else {
            EXPECT_TRUE(writtenBy(lastWriter))
                << "round " << round << ": " << scrap.size() << " scrap cells, health "
                << loadedPlayer.health << ", " << loadedInventory.items.size() << " entries";
        }
    }
    // The children did get to save, so the kills fell amid their saving.
    EXPECT_GT(roundsWithNewSaves, 5);
}

} // namespace
