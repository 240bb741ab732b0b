#pragma once
// The benchmarks' world: the 3 x 3 ground chunks around a coordinate as plain grass,
// so what a benchmark places there is all there is.

#include <memory>

#include "game.h"
#include "map/world.h"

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
