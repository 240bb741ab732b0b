// The underground and upstairs chunks of each coordinate: made with their ground chunk,
// kept once the player has been on their level while they were around, held with the
// ground chunk after leaving the 3 x 3 block until a save holds them, and read back
// from their own files when the ground chunk comes back.

#include <filesystem>

#include "items/tile_registry.h"
#include "map/world.h"
#include "save/save_folder.h"

namespace {

// True when the chunk lies in the 3 x 3 block around `centre`.
bool InBlock(ChunkCoord chunk, ChunkCoord centre) {
    const int64_t dx = int64_t{chunk.first} - centre.first;
    const int64_t dy = int64_t{chunk.second} - centre.second;
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

} // namespace

ChunkTable& World::LeftLevelTable(int32_t onLevel) {
    return onLevel == Level::Upstairs ? leftUpstairs : leftUnderground;
}

void World::KeepCurrentLevel() {
    if (level != Level::Underground && level != Level::Upstairs) return;
    for (auto& [coordinate, chunk] : LevelTable(level))
        if (InBlock(coordinate, currentChunk)) chunk->kept = true;
}

std::vector<std::pair<int32_t, std::shared_ptr<Chunk>>>
World::KeptLevelChunks(ChunkCoord coordinate, bool held) const {
    std::vector<std::pair<int32_t, std::shared_ptr<Chunk>>> kept;
    for (const int32_t onLevel : {Level::Underground, Level::Upstairs}) {
        const bool up = onLevel == Level::Upstairs;
        const ChunkTable& table = held ? (up ? leftUpstairs : leftUnderground)
                                       : (up ? upstairsChunks : undergroundChunks);
        const auto found = table.find(coordinate);
        if (found == table.end()) continue;
        const bool here = !held && onLevel == level && InBlock(coordinate, currentChunk);
        if (found->second->kept || here) kept.push_back({onLevel, found->second});
    }
    return kept;
}

void World::AddLevelChunks(ChunkCoord coordinate) {
    const Tile& air = Tiles().tiles["TILE_AIR"];
    const auto ground = groundChunks.find(coordinate);
    const bool saved = Saves::IsValidSaveName(saveName);
    for (const int32_t onLevel : {Level::Underground, Level::Upstairs}) {
        ChunkTable& table = LevelTable(onLevel);
        // Walked back before the save that would have written it.
        if (std::shared_ptr<Chunk> waiting = TakeChunk(LeftLevelTable(onLevel), coordinate)) {
            StoreChunk(table, coordinate, std::move(waiting));
            continue;
        }
        // Written by an earlier save; a damaged file is set aside and the chunk made anew.
        const std::string path = saved ? ChunkFilePath(saveName, coordinate, onLevel) : "";
        std::error_code ec;
        if (saved && std::filesystem::exists(path, ec) && ReadChunk(coordinate, path, onLevel))
            continue;
        auto chunk = NewChunk(coordinate);
        chunk->kept = false;
        // The cave below is made from the seed under its ground chunk; everything else
        // starts as air.
        const bool cave = onLevel == Level::Underground && ground != groundChunks.end();
        for (int32_t x = 0; x < kChunkSize && !cave; ++x)
            for (int32_t y = 0; y < kChunkSize; ++y) {
                Tile& cell = chunk->tiles[x][y];
                cell.Become(air);
                cell.localPos = {x, y};
            }
        StoreChunk(table, coordinate, chunk);
        if (cave) GenerateUnderground(*chunk, *ground->second);
    }
}
