// World seeds: the typed seed and its code, and the same seed giving the same world
// whatever order its chunks are first visited in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "game.h"
#include "map/chunk_file.h"
#include "map/chunk_seed.h"
#include "map/world.h"
#include "map/world_seed.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

bool InSeedRange(const WorldSeeds& s) {
    for (int32_t v : {s.land, s.temperature, s.moisture})
        if (v < 1) return false; // int32 cannot exceed 2147483647
    return true;
}

TEST(WorldSeedTest, TypedSeedsStandForFixedSeeds) {
    EXPECT_FALSE(ParseWorldSeed(""));
    EXPECT_FALSE(ParseWorldSeed("  \t "));

    // Texts that name the same world, and texts that must not.
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"42", " 42 ", true},
        {"42", "042", true},
        {"42", "+42", true},
        {"42", "43", false},
        {"42", "-42", false},
        {"Vellowmere", "Vellowmere", true},
        {"Vellowmere", "vellowmere", false},
        {"Vellowmere", "Vellowmere ", true},
        {"a b", "ab", false},
        {"99999999999999999999999", "99999999999999999999998", false}, // too long for a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto a = ParseWorldSeed(c.a);
        const auto b = ParseWorldSeed(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(InSeedRange(*a));
        EXPECT_EQ(*a == *b, c.same);
    }
}

TEST(WorldSeedTest, SeedCodeReadsBackToItsSeeds) {
    for (const WorldSeeds seeds : {WorldSeeds{1, 2, 3}, WorldSeeds{2147483647, 77, 123456789}}) {
        const std::string code = WorldSeedCode(seeds);
        const auto back = ParseWorldSeed(" " + code + " ");
        ASSERT_TRUE(back) << code;
        EXPECT_EQ(*back, seeds) << code;
    }
    EXPECT_EQ(WorldSeedCode({12, 345, 6789}), "12-345-6789");
    // Out of range or malformed codes are just text: hashed, still valid seeds.
    for (const char* text : {"0-1-2", "1-2", "1-2-3-4", "1--3", "2147483648-1-1"}) {
        const auto seeds = ParseWorldSeed(text);
        ASSERT_TRUE(seeds) << text;
        EXPECT_TRUE(InSeedRange(*seeds)) << text;
        EXPECT_NE(WorldSeedCode(*seeds), text);
    }
}

TEST(ChunkSeedTest, EachChunkAndWorldHasItsOwnSequence) {
    const auto firstDraws = [](uint64_t seed) {
        ChunkRandom random(seed);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) {
            draws.push_back(random());
            EXPECT_GE(draws.back(), 0);
        }
        return draws;
    };
    const auto base = firstDraws(ChunkSeed(1, 2, 3, {500, 500}));
    EXPECT_EQ(firstDraws(ChunkSeed(1, 2, 3, {500, 500})), base);
    for (uint64_t other : {ChunkSeed(1, 2, 3, {501, 500}), ChunkSeed(1, 2, 3, {500, 501}),
                           ChunkSeed(2, 1, 3, {500, 500}), ChunkSeed(1, 2, 4, {500, 500})})
        EXPECT_NE(firstDraws(other), base);
}

// Two games of one seed, walked in opposite directions so their chunks are generated
// in different orders and with different neighbours already saved.
class SameSeedWorldTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    Game game;

    void SetUp() override {
        cwd = std::make_unique<ScopedCwd>(dir.path);
        fs::create_directories("dat");
        fs::create_directory_symlink(fs::absolute(fs::path(cwd->old) / RuntimeDir()) / "dat/eid",
                                     "dat/eid");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
    }

    // Starts a world in its own save at `start`, takes the steps (one chunk each) and
    // writes every chunk it holds.
    void Explore(const std::string& save, WorldSeeds seeds, ChunkCoord start,
                 const std::vector<LocalPos>& steps, unsigned sharedSeed) {
        fs::create_directories("dat/saves/" + save + "/map");
        fs::create_directories("dat/saves/" + save + "/entities");
        GameGenerator().Seed(sharedSeed); // the shared source must not matter
        World world;
        world.game = &game;
        world.saveName = save;
        world.currentChunk = start;
        world.Start(seeds.land, seeds.temperature, seeds.moisture);
        for (LocalPos step : steps) world.StepIntoNextChunk(step);
        world.UnloadAll();
    }

    // The chunk files of a save, by coordinate.
    std::map<ChunkCoord, ChunkFileContents> Chunks(const std::string& save) {
        std::map<ChunkCoord, ChunkFileContents> out;
        for (int x = 495; x <= 510; ++x)
            for (int y = 495; y <= 510; ++y) {
                const std::string path = ChunkFilePath(save, {x, y});
                if (fs::exists(path)) out[{x, y}] = ReadChunkFile(path);
            }
        return out;
    }

    // Cells that differ between two saves, except where a ruined house of a
    // neighbouring chunk reaches in (stone or stone floor within four cells of the
    // edge): there one game may have built it and the other found the chunk saved.
    int DifferingCells(const std::string& a, const std::string& b, int* compared,
                       bool report = true) {
        const int stone = game.tileRegistry.tiles["TILE_STONE"].id;
        const int floor = game.tileRegistry.tiles["TILE_STONE_FLOOR"].id;
        const auto isBuilt = [&](const TileRecord& r) { return r.id == stone || r.id == floor; };
        const auto first = Chunks(a), second = Chunks(b);
        int differing = 0;
        *compared = 0;
        for (const auto& [coord, left] : first) {
            const auto found = second.find(coord);
            if (found == second.end()) continue;
            ++*compared;
            const ChunkFileContents& right = found->second;
            for (int i = 0; i < 900; ++i) {
                const TileRecord &l = left.records[i], &r = right.records[i];
                const int x = i / 30, y = i % 30;
                const bool nearEdge = x < 4 || x > 25 || y < 4 || y > 25;
                const bool same = l.id == r.id && l.liquid == r.liquid && l.biome == r.biome &&
                                  l.growthTime == r.growthTime && l.item == r.item &&
                                  l.color == r.color && l.liquidTimer == r.liquidTimer;
                if (same || (nearEdge && (isBuilt(l) || isBuilt(r)))) continue;
                ++differing;
                if (!report) continue;
                ADD_FAILURE() << "chunk " << coord.first << "," << coord.second << " cell " << x
                              << "," << y << ": " << l.id << "/" << l.item << " vs " << r.id << "/"
                              << r.item;
                if (differing > 5) return differing;
            }
        }
        return differing;
    }
};

TEST_F(SameSeedWorldTest, SameSeedSameChunksInAnyOrder) {
    const std::vector<LocalPos> east = {{5, 30}, {5, 30}, {5, 30}, {30, 5}, {30, 5}};
    const std::vector<LocalPos> west = {{5, -1}, {5, -1}, {5, -1}, {-1, 5}, {-1, 5}};
    for (const char* typed : {"42", "Vellowmere", "1337-7-2024"}) {
        SCOPED_TRACE(typed);
        const WorldSeeds seeds = *ParseWorldSeed(typed);
        const std::string a = std::string("a_") + typed, b = std::string("b_") + typed;
        Explore(a, seeds, {500, 500}, east, 1);
        Explore(b, seeds, {502, 503}, west, 2);
        int compared = 0;
        EXPECT_EQ(DifferingCells(a, b, &compared), 0);
        EXPECT_EQ(compared, 18); // the chunks both walks passed near
    }
}

// The comparison above can fail: another seed gives other chunks.
TEST_F(SameSeedWorldTest, OtherSeedOtherChunks) {
    const std::vector<LocalPos> none;
    Explore("one", *ParseWorldSeed("42"), {500, 500}, none, 1);
    Explore("two", *ParseWorldSeed("43"), {500, 500}, none, 1);
    int compared = 0;
    EXPECT_GT(DifferingCells("one", "two", &compared, false), 100);
    EXPECT_EQ(compared, 9);
}

} // namespace
