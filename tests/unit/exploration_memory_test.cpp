// Walking into new ground for a long time: every step over a chunk edge generates
// three chunks and writes three, and memory must level off instead of growing with
// the distance walked. Runs over the real content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game.h"
#include "map/world.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Resident memory of this process in bytes, from /proc/self/statm.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

TEST(ExplorationMemoryTest, ResidentMemoryLevelsOffOverFiveHundredChunkCrossings) {
    TempDir dir;
    ScopedCwd cwd(dir.path);
    fs::create_directories("dat/saves/walk/map");
    fs::create_directories("dat/saves/walk/entities");
    fs::create_directory_symlink(fs::absolute(RuntimeDir()) / "dat" / "eid", "dat/eid");
    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    World& world = game.world;
    world.saveName = "walk";
    GameGenerator().Seed(11);
    world.Start(1234, 5678, 9012);

    // East in a straight line, then the log as a player's game would keep it.
    auto walk = [&](int crossings) {
        for (int i = 0; i < crossings; ++i) {
            LocalPos player{12, 30};
            world.StepIntoNextChunk(player);
        }
    };
    walk(50);
    const long long after50 = ResidentBytes();
    walk(450);
    const long long after500 = ResidentBytes();
    EXPECT_EQ(world.groundChunks.size(), 9u);
    EXPECT_LT(after500 - after50, 10LL * 1024 * 1024)
        << "resident memory after 50 crossings " << after50 << ", after 500 " << after500;
}

} // namespace
