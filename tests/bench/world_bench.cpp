// The world's hot paths: generating a chunk and the cave below one, writing and reading a chunk
// file, and a step over a chunk edge (three chunks generated, three written on worker threads).
// They run against the real content in a temporary folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "entities/entity.h"
#include "game.h"
#include "map/chunk_file.h"
#include "map/world.h"
#include "save/autosave.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// A working folder whose "dat/eid" is the real content and which holds a save "bench".
struct BenchWorld {
    TempDir dir;
    ScopedCwd cwd{dir.path};
    Game game;

    BenchWorld() {
        fs::create_directories("dat");
        fs::create_directory_symlink(fs::absolute(RuntimeDir()) / "dat" / "eid", "dat/eid");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        ResetSave();
        ClearLogForTesting();
    }

    void ResetSave() {
        fs::remove_all("dat/saves/bench");
        fs::create_directories("dat/saves/bench/map");
        fs::create_directories("dat/saves/bench/entities");
    }

    std::unique_ptr<World> MakeWorld() {
        auto world = std::make_unique<World>();
        world->game = &game;
        world->saveName = "bench";
        world->SetSeeds(1234, 5678, 9012);
        return world;
    }
};

BenchWorld& Shared() {
    static BenchWorld bench;
    return bench;
}

void BM_GenerateChunk(benchmark::State& state) {
    auto world = Shared().MakeWorld();
    GameGenerator().Seed(1);
    int32_t y = 0;
    for (auto _ : state) {
        auto chunk = std::make_shared<Chunk>(ChunkCoord{500, 400 + (y++ % 200)});
        world->generateChunk(*chunk);
        benchmark::DoNotOptimize(chunk->tiles[15][15].id);
    }
}
BENCHMARK(BM_GenerateChunk)->Unit(benchmark::kMicrosecond);

// The cave below a ground chunk with a way down in it: rock and cave from the seed,
// the landing, what the caves hold and their creatures.
void BM_GenerateUndergroundChunk(benchmark::State& state) {
    auto world = Shared().MakeWorld();
    GameGenerator().Seed(1);
    auto ground = std::make_shared<Chunk>(ChunkCoord{500, 500});
    ground->tiles[12][7].Become(Shared().game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
    auto below = std::make_shared<Chunk>(ChunkCoord{500, 500});
    int32_t y = 0;
    for (auto _ : state) {
        const ChunkCoord at{500, 400 + (y++ % 200)};
        ground->coordinate = at;
        below->coordinate = at;
        world->undergroundChunks[at] = below;
        world->GenerateUnderground(*below, *ground);
        benchmark::DoNotOptimize(below->tiles[15][15].id);
        state.PauseTiming();
        world->undergroundChunks.erase(at);
        for (Entity* creature : below->entities) delete creature;
        below->entities.clear();
        below->entitiesByKind.clear();
        below->containers.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateUndergroundChunk)->Unit(benchmark::kMicrosecond);

void BM_ChunkWrite(benchmark::State& state) {
    auto world = Shared().MakeWorld();
    auto chunk = world->CreateChunk({500, 500});
    for (auto _ : state) benchmark::DoNotOptimize(chunk->Save("bench"));
    state.SetBytesProcessed(state.iterations() * fs::file_size(ChunkFilePath("bench", {500, 500})));
}
BENCHMARK(BM_ChunkWrite)->Unit(benchmark::kMicrosecond);

void BM_ChunkRead(benchmark::State& state) {
    auto world = Shared().MakeWorld();
    world->CreateChunk({500, 500})->Save("bench");
    const std::string path = ChunkFilePath("bench", {500, 500});
    int64_t reads = 0;
    for (auto _ : state) {
        world->ReadChunk({500, 500}, path);
        benchmark::DoNotOptimize(world->groundChunks.at({500, 500})->tiles[3][3].id);
        state.PauseTiming();
        world->groundChunks.clear();
        if (++reads % 1000 == 0) ClearLogForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChunkRead)->Unit(benchmark::kMicrosecond);

// The player walks right across chunk after chunk, on the level of the argument (0 the
// ground, -1 below, where every chunk made is kept); each step generates the new column
// of three chunks (each with its levels) and writes the column left behind.
void BM_CrossChunkEdge(benchmark::State& state) {
    BenchWorld& bench = Shared();
    bench.ResetSave();
    auto world = bench.MakeWorld();
    GameGenerator().Seed(2);
    world->Start(1234, 5678, 9012);
    world->level = static_cast<int32_t>(state.range(0));
    world->KeepCurrentLevel();
    int64_t steps = 0;
    for (auto _ : state) {
        LocalPos player{12, 30};
        world->StepIntoNextChunk(player);
        if (++steps % 200 == 0) {
            state.PauseTiming();
            bench.ResetSave();
            ClearLogForTesting();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrossChunkEdge)
    ->Arg(Level::Ground)
    ->Arg(Level::Underground)
    ->Unit(benchmark::kMillisecond);

// Loading a save of 100 chunks on each level: the per-chunk time of reading a chunk
// file and its creature file of the level of the argument (0 the ground, -1 below, 1
// upstairs), cycling through 100 chunks generated and written beforehand.
void BM_LevelChunkRead(benchmark::State& state) {
    BenchWorld& bench = Shared();
    bench.ResetSave();
    auto world = bench.MakeWorld();
    GameGenerator().Seed(3);
    const int32_t onLevel = static_cast<int32_t>(state.range(0));
    std::vector<ChunkCoord> chunks;
    for (int32_t i = 0; i < 100; ++i) chunks.push_back({600 + i % 10, 600 + i / 10});
    for (const ChunkCoord& at : chunks) {
        world->EnsureChunk(at);
        for (const int32_t written : {Level::Ground, Level::Underground, Level::Upstairs})
            world->LevelTable(written).at(at)->WriteFiles("bench", &bench.game.tileRegistry,
                                                          written);
    }
    ChunkTable& table = world->LevelTable(onLevel);
    table.clear();
    int64_t reads = 0;
    for (auto _ : state) {
        const ChunkCoord at = chunks[reads % chunks.size()];
        if (!world->ReadChunk(at, ChunkFilePath("bench", at, onLevel), onLevel))
            state.SkipWithError("a chunk file was not read");
        benchmark::DoNotOptimize(table.at(at)->tiles[3][3].id);
        state.PauseTiming();
        table.clear();
        if (++reads % 1000 == 0) ClearLogForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelChunkRead)
    ->Arg(Level::Ground)
    ->Arg(Level::Underground)
    ->Arg(Level::Upstairs)
    ->Unit(benchmark::kMicrosecond);

// The part of an autosave the game thread waits for: the snapshot of "save.eid" and of
// the nine chunks around the player, with an inventory holding one of every item, and
// handing it to the writer thread. The writing itself is left out of the time; it
// runs beside the game.
void BM_Autosave(benchmark::State& state) {
    BenchWorld& bench = Shared();
    bench.ResetSave();
    Game& game = bench.game;
    game.world.saveName = "bench";
    game.world.Start(1234, 5678, 9012);
    game.inventory.Clear();
    for (const auto& entry : game.itemRegistry.items) game.inventory.AddItem(entry.second, 1);
    int64_t saves = 0;
    for (auto _ : state) {
        game.saveWriter.Start(
            TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, game.world));
        state.PauseTiming();
        game.saveWriter.Wait();
        if (++saves % 200 == 0) ClearLogForTesting();
        state.ResumeTiming();
    }
    state.counters["chunks"] = static_cast<double>(game.world.groundChunks.size());
    state.counters["items"] = static_cast<double>(game.inventory.items.size());
    game.world.UnloadAll();
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMillisecond);

// The writer thread's part of a save: staging the nine chunk files, their creature
// files and "save.eid", the backup rotation and the commit with every sync it makes.
void BM_WriteSnapshot(benchmark::State& state) {
    BenchWorld& bench = Shared();
    bench.ResetSave();
    Game& game = bench.game;
    game.world.saveName = "bench";
    game.world.Start(1234, 5678, 9012);
    const SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, game.world);
    int64_t saves = 0;
    for (auto _ : state) {
        if (!WriteSnapshot(snapshot)) state.SkipWithError("the save was not made");
        if (++saves % 200 == 0) {
            state.PauseTiming();
            ClearLogForTesting();
            state.ResumeTiming();
        }
    }
    state.counters["chunks"] = static_cast<double>(snapshot.chunks.size());
    game.world.UnloadAll();
}
BENCHMARK(BM_WriteSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
