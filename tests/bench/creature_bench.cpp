// The creatures' hot paths: an A* search through a maze that forces the longest
// detour a chunk allows, the creature turn of one tick over the player's chunk and its
// four neighbours, and reading back a chunk's creature file at the most it may list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "entities/entity.h"
#include "entities/entity_file.h"
#include "entities/pathfinding.h"
#include "game.h"
#include "grass_block.h"
#include "map/world.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

constexpr ChunkCoord kHome{500, 500};

// A chunk whose odd rows are walls with one gap, at the right end and the left end
// in turn: the way from corner to corner snakes through all fifteen corridors.
void BuildMaze(Chunk& chunk) {
    for (int x = 0; x < kChunkSize; ++x)
        for (int y = 0; y < kChunkSize; ++y) chunk.tiles[x][y].walkable = true;
    for (int x = 1; x < kChunkSize; x += 2) {
        const int gap = (x / 2) % 2 == 0 ? kChunkSize - 1 : 0;
        for (int y = 0; y < kChunkSize; ++y)
            if (y != gap) chunk.tiles[x][y].walkable = false;
    }
}

void BM_FindPath(benchmark::State& state) {
    Chunk chunk(kHome);
    BuildMaze(chunk);
    size_t length = 0;
    for (auto _ : state) {
        const Path path = FindPath(chunk, {0, 0}, {kChunkSize - 1, kChunkSize - 1});
        length = path.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["path_length"] = static_cast<double>(length);
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

// The real content, and the 3 x 3 chunks around (500, 500) as plain grass.
struct CreatureBench : GrassBench {
    CreatureBench() : GrassBench("creatures", kHome) {}
};

// Each of the five ticked chunks holds two zombies hunting the player and two
// wandering chickens; everyone is put back in place before each tick, so every
// iteration sees the same scene.
void BM_CreatureTick(benchmark::State& state) {
    CreatureBench bench;
    World& world = bench.world;
    GameGenerator().Seed(11);
    const std::vector<ChunkCoord> ticked = {kHome,
                                            {kHome.first + 1, kHome.second},
                                            {kHome.first - 1, kHome.second},
                                            {kHome.first, kHome.second + 1},
                                            {kHome.first, kHome.second - 1}};
    struct Placed {
        Entity* entity;
        LocalPos at;
    };
    std::vector<Placed> placed;
    for (const ChunkCoord& c : ticked) {
        Chunk& chunk = *world.groundChunks.at(c);
        const LocalPos spots[4] = {{5, 5}, {24, 8}, {9, 22}, {20, 20}};
        for (int i = 0; i < 4; ++i) {
            Entity* e = i < 2 ? new Entity(15, "Zombie", 1, 4, true, 7, 8, spots[i].first,
                                           spots[i].second, bench.game.factions.Find("Zombie"))
                              : new Entity(10, "Chicken", 2, 0, false, 5, 1, spots[i].first,
                                           spots[i].second, bench.game.factions.Find("Wildlife"));
            if (i < 2) {
                e->chasingPlayer = true;
                e->sightRange = 40; // sees the player from anywhere in its chunk
            }
            chunk.AddEntity(e);
            placed.push_back({e, spots[i]});
        }
    }
    std::vector<std::vector<Entity*>> lists;
    for (const ChunkCoord& c : ticked) lists.push_back(world.groundChunks.at(c)->entities);

    for (auto _ : state) {
        for (size_t i = 0; i < ticked.size(); ++i) {
            Chunk& chunk = *world.groundChunks.at(ticked[i]);
            chunk.entities = lists[i];
            for (size_t k = 0; k < chunk.entities.size(); ++k) chunk.entities[k]->listIndex = k;
        }
        for (const Placed& p : placed) {
            p.entity->x = p.at.first;
            p.entity->y = p.at.second;
            p.entity->health = p.entity->kind == 1 ? 15.0f : 10.0f;
            p.entity->chasingPlayer = p.entity->kind == 1;
            p.entity->fightTarget = nullptr;
        }
        for (const ChunkCoord& c : ticked) world.TickChunkEntities(*world.groundChunks.at(c));
    }
    // The entities are owned by their first chunk again, so each is freed once.
    for (auto& [at, chunk] : world.groundChunks) chunk->entities.clear();
    for (size_t i = 0; i < ticked.size(); ++i)
        world.groundChunks.at(ticked[i])->entities = lists[i];
}
BENCHMARK(BM_CreatureTick)->Unit(benchmark::kMicrosecond);

// A chunk's creature file at the most it may list (200 zombies carrying their items),
// read back into a fresh chunk as a chunk load does.
void BM_CreatureFileRead(benchmark::State& state) {
    CreatureBench bench;
    World& world = bench.world;
    const size_t count = static_cast<size_t>(state.range(0));
    Chunk written(kHome);
    for (size_t i = 0; i < count; ++i) {
        auto* z = new Entity(15, "Zombie", 1, 4, true, 7, 8, static_cast<int32_t>(i % 30),
                             static_cast<int32_t>(i / 30), bench.game.factions.Find("Zombie"));
        z->items = {bench.game.itemRegistry.Make("OLD_CLOTH"),
                    bench.game.itemRegistry.Make("GUTS")};
        written.AddEntity(z);
    }
    WriteCreatureFile(world.saveName, written);
    const std::string path = ChunkCreatureFilePath(world.saveName, kHome);
    size_t read = 0;
    for (auto _ : state) {
        Chunk chunk(kHome);
        for (const SavedCreature& saved : ReadCreatureFileAt(path).creatures)
            world.AddSavedCreature(chunk, saved);
        read = chunk.entities.size();
        benchmark::DoNotOptimize(read);
    }
    ClearLogForTesting();
    state.counters["creatures"] = static_cast<double>(read);
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}
BENCHMARK(BM_CreatureFileRead)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
