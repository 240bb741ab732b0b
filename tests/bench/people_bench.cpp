// People's hot paths: the creature turn of a tick when half of the creatures are
// people with ten memories each (their memories fade, their mood is weighed), and a
// chunk with four people written as the unload workers write it (person files,
// "names.eid", the creature file and the chunk file).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "entities/entity.h"
#include "game.h"
#include "grass_block.h"
#include "map/world.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

constexpr ChunkCoord kHome{500, 500};

// The real content and the 3 x 3 chunks around (500, 500) as plain grass; people
// and zombies are enemies.
struct PeopleBench : GrassBench {
    PeopleBench() : GrassBench("people", kHome) {
        game.factions.Add("Human_W")->enemies.insert({"Zombie", "Bandit"});
        game.factions.Add("Zombie")->enemies.insert({"Human_W", "Wildlife"});
    }

    // A named person of "Human_W" with ten memories of the player, half of them fading.
    Entity* Person(int x, int y, int n) {
        auto* p = new Entity(35, "Person" + std::to_string(n), EntityKind::Person, Behaviour::Calm,
                             false, 10, 10, x, y, game.factions.Find("Human_W"));
        p->isPerson = true;
        for (int m = 0; m < 10; ++m)
            p->Remember(m % 5, m % 3 == 0 ? 0 : EntityKind::Zombie, Mood{0.1f, 0.0f, 0.5f},
                        "Canned Beans", m % 2 == 0);
        return p;
    }
};

// Each of the five ticked chunks holds two zombies hunting the player and two people
// with ten memories; everyone is put back in place before each tick.
void BM_CreatureTickWithPeople(benchmark::State& state) {
    PeopleBench bench;
    World& world = bench.world;
    GameGenerator().Seed(11);
    const std::vector<ChunkCoord> ticked = {kHome,
                                            {kHome.first + 1, kHome.second},
                                            {kHome.first - 1, kHome.second},
                                            {kHome.first, kHome.second + 1},
                                            {kHome.first, kHome.second - 1}};
    struct Placed {
        Entity* entity;
        Entity start;
    };
    std::vector<Placed> placed;
    int n = 0;
    for (const ChunkCoord& c : ticked) {
        Chunk& chunk = *world.groundChunks.at(c);
        const LocalPos spots[4] = {{5, 5}, {24, 8}, {9, 22}, {20, 20}};
        for (int i = 0; i < 4; ++i) {
            Entity* e = i < 2 ? new Entity(15, "Zombie", 1, 4, true, 7, 8, spots[i].first,
                                           spots[i].second, bench.game.factions.Find("Zombie"))
                              : bench.Person(spots[i].first, spots[i].second, n++);
            if (i < 2) {
                e->chasingPlayer = true;
                e->sightRange = 40;
            }
            chunk.AddEntity(e);
            placed.push_back({e, *e});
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
        for (Placed& p : placed) {
            Entity& e = *p.entity;
            e.x = p.start.x;
            e.y = p.start.y;
            e.health = p.start.health;
            e.chasingPlayer = p.start.chasingPlayer;
            e.behaviour = p.start.behaviour;
            e.fightTarget = nullptr;
            if (e.isPerson) e.memories = p.start.memories;
        }
        for (const ChunkCoord& c : ticked) world.TickChunkEntities(*world.groundChunks.at(c));
    }
    for (auto& [at, chunk] : world.groundChunks) chunk->entities.clear();
    for (size_t i = 0; i < ticked.size(); ++i)
        world.groundChunks.at(ticked[i])->entities = lists[i];
}
BENCHMARK(BM_CreatureTickWithPeople)->Unit(benchmark::kMicrosecond);

// A chunk with four people who have feelings about the player, written as an unload
// worker writes it: four person files, "names.eid", the creature file, the chunk file.
void BM_ChunkWriteWithPeople(benchmark::State& state) {
    PeopleBench bench;
    Chunk& chunk = *bench.world.groundChunks.at(kHome);
    for (int i = 0; i < 4; ++i) {
        Entity* p = bench.Person(5 + i, 5, i);
        p->uid = 1000 + i;
        chunk.AddEntity(p);
    }
    // Arg 1: every person has a new memory since the last write (four files written);
    // arg 0: nobody changed (the steady state of walking back and forth).
    const bool changing = state.range(0) == 1;
    int round = 0;
    for (auto _ : state) {
        if (changing)
            for (Entity* p : chunk.entities) p->memories.back().text = std::to_string(round);
        ++round;
        benchmark::DoNotOptimize(chunk.WriteFiles("people"));
    }
}
BENCHMARK(BM_ChunkWriteWithPeople)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
