// The world clock's hot paths against generated terrain from the real content: one
// tick over the current chunk and its four neighbours, and the night light pass of
// the current chunk.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game.h"
#include "map/world.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr ChunkCoord kHome{500, 500};

// A working folder whose "dat/eid" is the real content, a save "clock" and a world
// generated around (500, 500).
struct ClockBench {
    TempDir dir;
    ScopedCwd cwd{dir.path};
    Game game;
    World world;

    ClockBench() {
        fs::create_directories("dat");
        fs::create_directory_symlink(fs::absolute(RuntimeDir()) / "dat" / "eid", "dat/eid");
        fs::create_directories("dat/saves/clock/map");
        fs::create_directories("dat/saves/clock/entities");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        world.game = &game;
        world.saveName = "clock";
        GameGenerator().Seed(7);
        world.Start(1234, 5678, 9012);
        // Nothing here may play: the clock's tracks and sounds go nowhere.
        world.clock.tracks.play = [](const std::string&, const std::string&) {};
        world.clock.tracks.stop = [](const std::string&) {};
        world.clock.tracks.volume = [](const std::string&, float) {};
        game.sounds.play = [](const std::string&) {};
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        ClearLogForTesting();
    }

    Tile& At(ChunkCoord chunk, int x, int y) { return world.groundChunks.at(chunk)->At({x, y}); }
};

ClockBench& Shared() {
    static ClockBench bench;
    return bench;
}

// One tick by day with three fires, four puddles and four growing tiles in the
// current chunk and a fire, a puddle and a growing tile in each neighbour. The draw
// never spreads fire or moss and the fires and puddles are renewed before each tick,
// so every iteration sees the same world.
void BM_WorldTick(benchmark::State& state) {
    ClockBench& bench = Shared();
    World& world = bench.world;
    world.currentChunk = kHome;
    world.level = Level::Ground;
    world.weather = 0;
    world.weatherCountdown = 1 << 30;
    world.draw = [] { return 5; };

    std::vector<Tile*> fires, puddles;
    for (LocalPos p : {LocalPos{5, 5}, LocalPos{12, 20}, LocalPos{16, 14}})
        fires.push_back(&bench.At(kHome, p.first, p.second));
    for (LocalPos p : {LocalPos{3, 25}, LocalPos{8, 8}, LocalPos{20, 3}, LocalPos{27, 27}})
        puddles.push_back(&bench.At(kHome, p.first, p.second));
    std::vector<Tile*> growing = {&bench.At(kHome, 1, 1), &bench.At(kHome, 10, 2),
                                  &bench.At(kHome, 22, 11), &bench.At(kHome, 28, 18)};
    for (ChunkCoord c :
         {ChunkCoord{501, 500}, ChunkCoord{499, 500}, ChunkCoord{500, 501}, ChunkCoord{500, 499}}) {
        fires.push_back(&bench.At(c, 14, 14));
        puddles.push_back(&bench.At(c, 4, 9));
        growing.push_back(&bench.At(c, 25, 6));
    }
    for (Tile* tile : growing) {
        tile->changesOverTime = true;
        tile->growthTicks = 0;
        tile->growthTime = 1 << 30;
    }

    for (auto _ : state) {
        world.timeOfDay = 1950;
        for (Tile* fire : fires) {
            fire->liquid = LiquidKind::Fire;
            fire->burnTicks = 0;
        }
        for (Tile* puddle : puddles) {
            puddle->liquid = LiquidKind::Water;
            puddle->liquidTimer = 0;
        }
        world.Tick();
        benchmark::DoNotOptimize(world.clock.tickDuration);
    }
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

// The night light pass of the current chunk with ten fires, a torch in hand and the
// flashlight on.
void BM_LightPass(benchmark::State& state) {
    ClockBench& bench = Shared();
    World& world = bench.world;
    world.currentChunk = kHome;
    world.level = Level::Ground;
    world.timeOfDay = 100;
    world.draw = StdRandom;
    GameGenerator().Seed(3);
    for (int i = 0; i < 10; ++i) bench.At(kHome, 2 + 3 * i, (7 * i) % 30).liquid = LiquidKind::Fire;

    Item torch = bench.game.itemRegistry.Make("TORCH");
    ItemAttribute glow;
    glow.name = "emmissive";
    glow.amount = 5;
    torch.attributes["emmissive"] = glow;
    Player& player = bench.game.player;
    player.flashlightOn = true;
    player.facing = 1;

    for (auto _ : state) {
        world.LightCurrentChunk(player, &torch);
        benchmark::DoNotOptimize(bench.At(kHome, 15, 15).light);
    }
}
BENCHMARK(BM_LightPass)->Unit(benchmark::kMicrosecond);

// A night frame's light work with 100 fires in view: the whole frame's world step
// at night (the light pass, the held light and the flashlight) when no tick is due.
void BM_NightFrameManyFires(benchmark::State& state) {
    ClockBench& bench = Shared();
    World& world = bench.world;
    world.currentChunk = kHome;
    world.level = Level::Ground;
    world.timeOfDay = 100;
    world.draw = StdRandom;
    GameGenerator().Seed(4);
    // 100 burning cells spread over the chunk, one in every ninth cell.
    int fires = 0;
    for (int x = 1; x < 30 && fires < 100; x += 3)
        for (int y = (x % 9) / 3; y < 30 && fires < 100; y += 3, ++fires)
            bench.At(kHome, x, y).liquid = LiquidKind::Fire;
    Player& player = bench.game.player;
    player.flashlightOn = true;
    player.facing = 1;
    world.clock.frameTimeLeft = 0.0;

    for (auto _ : state) {
        world.Step(0.0); // no step of game time: the frame's light only
        benchmark::DoNotOptimize(bench.At(kHome, 15, 15).light);
    }
    state.counters["fires"] = fires;
    for (auto& row : world.groundChunks.at(kHome)->tiles)
        for (Tile& tile : row)
            if (tile.liquid == LiquidKind::Fire) tile.liquid = LiquidKind::Nothing;
}
BENCHMARK(BM_NightFrameManyFires)->Unit(benchmark::kMicrosecond);

} // namespace
