#pragma once
// The benchmarks' world: the real content and the 3 x 3 ground chunks around a
// coordinate as plain grass, so what a benchmark places there is all there is.

#include <filesystem>
#include <memory>
#include <string>

#include "game.h"
#include "map/world.h"
#include "tembrix/core/log.h"
#include "test_support.h"

inline void PutGrassBlock(Game& game, World& world, ChunkCoord center) {
    const Tile grass = game.tileRegistry.Make("TILE_GRASS");
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            auto chunk = std::make_shared<Chunk>(ChunkCoord{center.first + dx, center.second + dy});
            for (int x = 0; x < kChunkSize; ++x)
                for (int y = 0; y < kChunkSize; ++y) {
                    chunk->tiles[x][y].Become(grass);
                    chunk->tiles[x][y].localPos = {x, y};
                }
            world.groundChunks[chunk->coordinate] = chunk;
        }
}

// A game in a scratch folder with the real content and the five built-in factions,
// its save folder `saveName`, the grass block around `home` and the player at its
// middle, late in the afternoon and unharmed by blows.
struct GrassBench {
    TempDir dir;
    ScopedCwd cwd{dir.path};
    Game game;
    World world;

    GrassBench(const std::string& saveName, ChunkCoord home) {
        namespace fs = std::filesystem;
        fs::create_directories("dat");
        fs::create_directory_symlink(fs::absolute(RuntimeDir()) / "dat" / "eid", "dat/eid");
        fs::create_directories("dat/saves/" + saveName + "/map");
        fs::create_directories("dat/saves/" + saveName + "/entities");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        for (const char* name : {"Human_W", "Zombie", "Wildlife", "Bandit", "Takers"})
            game.factions.Add(name);
        game.sounds.play = [](const std::string&) {};
        world.game = &game;
        world.saveName = saveName;
        world.currentChunk = home;
        world.timeOfDay = 1950;
        PutGrassBlock(game, world, home);
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        game.player.immortalityMode = 2; // the zombies' blows change nothing
        ClearLogForTesting();
    }
};
