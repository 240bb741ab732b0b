#include "map/world.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>

#include "entities/entity.h"
#include "game.h"
#include "items/tile_registry.h"
#include "save/save_folder.h"

namespace {

// One chunk step towards a position outside 0..29 on one axis; the position moves
// with it. Only one step is taken, however far out the position lies. False when the
// step would leave the range of chunk coordinates (there is no chunk there).
bool StepAxis(int32_t& local, int32_t& chunk) {
    int64_t stepped = chunk;
    if (local >= kChunkSize) {
        local -= kChunkSize;
        stepped += 1;
    } else if (local < 0) {
        local += kChunkSize;
        stepped -= 1;
    }
    if (stepped > std::numeric_limits<int32_t>::max() ||
        stepped < std::numeric_limits<int32_t>::min())
        return false;
    chunk = static_cast<int32_t>(stepped);
    return true;
}

int32_t ClampLocal(int32_t v) {
    return std::clamp(v, 0, kChunkSize - 1);
}

} // namespace

TileRegistry& World::Tiles() {
    static TileRegistry empty;
    return game ? game->tileRegistry : empty;
}

ChunkTable& World::LevelTable(int32_t onLevel) {
    if (onLevel == Level::Upstairs) return upstairsChunks;
    if (onLevel == Level::Underground) return undergroundChunks;
    return groundChunks;
}

std::shared_ptr<Chunk> World::CurrentChunk() {
    ChunkTable& table = LevelTable(level);
    const auto found = table.find(currentChunk);
    return found == table.end() ? nullptr : found->second;
}

Tile* World::GetTileOnLevel(LocalPos local, ChunkCoord chunk, int32_t onLevel) {
    if (!StepAxis(local.first, chunk.first) || !StepAxis(local.second, chunk.second))
        return nullptr;
    ChunkTable& table = LevelTable(onLevel);
    const auto found = table.find(chunk);
    if (found == table.end()) return nullptr;
    return &found->second->tiles[ClampLocal(local.first)][ClampLocal(local.second)];
}

Tile* World::GetTile(LocalPos local, ChunkCoord chunk) {
    return GetTileOnLevel(local, chunk, level);
}

Tile* World::GetTile(LocalPos local) {
    return GetTileOnLevel(local, currentChunk, level);
}

std::string World::ChunkPath(ChunkCoord coordinate) const {
    return ChunkFilePath(saveName, coordinate);
}

bool World::EnsureChunk(ChunkCoord coordinate) {
    if (groundChunks.count(coordinate)) return true;
    // Walked back before the save that would have written it.
    const auto held = leftChunks.find(coordinate);
    if (held != leftChunks.end()) {
        groundChunks[coordinate] = std::move(held->second);
        leftChunks.erase(held);
        leftStamps.erase(coordinate);
        AddLevelChunks(coordinate);
        return true;
    }
    // No wait for a save being written: it only writes chunks that are in memory
    // (held ones included), and a chunk leaves memory only once a save holding it has
    // been made, so the file of a chunk read here is never being written.
    const std::string path = ChunkPath(coordinate);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        CreateChunk(coordinate);
        AddLevelChunks(coordinate);
        return false;
    }
    // A damaged file is set aside and the chunk made anew, as if it had no file.
    const bool read = ReadChunk(coordinate, path);
    if (!read) CreateChunk(coordinate);
    AddLevelChunks(coordinate);
    return read;
}

std::shared_ptr<Chunk> World::NewChunk(ChunkCoord coordinate) {
    if (spareChunks.empty()) return std::make_shared<Chunk>(coordinate);
    std::shared_ptr<Chunk> chunk = std::move(spareChunks.back());
    spareChunks.pop_back();
    chunk->coordinate = coordinate;
    return chunk;
}

std::shared_ptr<Chunk> World::TakeChunk(ChunkTable& table, ChunkCoord coordinate) {
    const auto found = table.find(coordinate);
    if (found == table.end()) return nullptr;
    std::shared_ptr<Chunk> chunk = std::move(found->second);
    table.erase(found);
    return chunk;
}

void World::StoreChunk(ChunkTable& table, ChunkCoord coordinate, std::shared_ptr<Chunk> chunk) {
    std::shared_ptr<Chunk>& slot = table[coordinate];
    std::shared_ptr<Chunk> replaced = std::move(slot);
    slot = std::move(chunk);
    RetireChunk(std::move(replaced));
}

void World::RetireChunk(std::shared_ptr<Chunk> chunk) {
    constexpr size_t kMaxSpareChunks = 12;
    if (!chunk || chunk.use_count() != 1 || spareChunks.size() >= kMaxSpareChunks)
        return; // dropped for good when `chunk` goes
    // Its creatures were written with it (or, on the other levels, are not kept).
    for (Entity* creature : chunk->entities) delete creature;
    chunk->entities.clear();
    chunk->StopColorTweens();
    for (auto& row : chunk->tiles)
        for (Tile& tile : row) {
            tile.items = nullptr;
            tile.entity = nullptr;
        }
    chunk->containers.clear();
    chunk->entitiesByKind.clear();
    chunk->shadowed.clear();
    spareChunks.push_back(std::move(chunk));
}

void World::RefreshAround(ChunkCoord center) {
    visitedChunks.insert(currentChunk);
    KeepCurrentLevel(); // before any of them leaves
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            EnsureChunk({currentChunk.first + dx, currentChunk.second + dy});
    KeepCurrentLevel();

    std::vector<ChunkCoord> far;
    for (const auto& entry : groundChunks) {
        const ChunkCoord& c = entry.first;
        const int64_t dx = static_cast<int64_t>(c.first) - currentChunk.first;
        const int64_t dy = static_cast<int64_t>(c.second) - currentChunk.second;
        if (dx > 1 || dx < -1 || dy > 1 || dy < -1) far.push_back(c);
    }
    if (holdLeftChunks)
        HoldChunks(far);
    else
        UnloadChunks(far);

    // One sample per chunk at its first cell, 15 chunks to each side.
    for (int32_t i = 0; i < kChunkSize; ++i)
        for (int32_t j = 0; j < kChunkSize; ++j)
            overworldMap[i][j] = BiomeAtCell(GlobalCell(int64_t{center.first} - 15 + i, 0),
                                             GlobalCell(int64_t{center.second} - 15 + j, 0));
}

void World::UnloadChunks(const std::vector<ChunkCoord>& coordinates) {
    // While a game is played every chunk file is written by the saves, through their
    // one-step commit: a chunk unloaded now (a neighbour generated for a structure)
    // is held for the next save like one the player left, and nothing waits.
    if (holdLeftChunks) {
        HoldChunks(coordinates);
        return;
    }
    // An autosave being written holds older copies of these chunks: let it land first.
    if (game) game->saveWriter.Wait();
    std::vector<std::pair<int32_t, std::shared_ptr<Chunk>>> leaving;
    for (const ChunkCoord& c : coordinates) {
        const auto found = groundChunks.find(c);
        if (found == groundChunks.end()) continue;
        leaving.push_back({Level::Ground, found->second});
        for (auto& level : KeptLevelChunks(c, false)) leaving.push_back(std::move(level));
    }
    // The engine's colour timers are game-thread state: stop them before the workers
    // start, so the workers only read their chunk and write its files.
    for (const auto& entry : leaving) entry.second->StopColorTweens();

    std::vector<std::thread> workers;
    workers.reserve(leaving.size());
    const std::string save = saveName;
    // A world that belongs to no save (the structure editor's) is never written: its
    // files would land in the saves folder itself.
    if (!Saves::IsValidSaveName(save)) leaving.clear();
    const TileRegistry* definitions = &Tiles();
    for (const auto& [onLevel, chunk] : leaving)
        workers.emplace_back([onLevel = onLevel, chunk = chunk, save, definitions] {
            chunk->WriteFiles(save, definitions, onLevel);
        });
    for (std::thread& worker : workers) worker.join();

    leaving.clear(); // the workers' references are gone: the tables hold the last ones
    for (const ChunkCoord& c : coordinates)
        for (ChunkTable* table : {&groundChunks, &undergroundChunks, &upstairsChunks})
            RetireChunk(TakeChunk(*table, c));
}

void World::HoldChunks(const std::vector<ChunkCoord>& coordinates) {
    for (const ChunkCoord& c : coordinates) {
        auto found = leftChunks.end();
        const auto live = groundChunks.find(c);
        if (live != groundChunks.end()) {
            // The engine's colour timers are game-thread state; a held chunk is frozen.
            live->second->StopColorTweens();
            leftChunks[c] = std::move(live->second);
            leftStamps[c] = ++lastHandOver;
            groundChunks.erase(live);
            found = leftChunks.find(c);
        }
        for (const int32_t onLevel : {Level::Underground, Level::Upstairs}) {
            std::shared_ptr<Chunk> dropped = TakeChunk(LevelTable(onLevel), c);
            // What was done there waits for the save with its ground chunk.
            if (dropped && dropped->kept && found != leftChunks.end()) {
                dropped->StopColorTweens();
                LeftLevelTable(onLevel)[c] = std::move(dropped);
                continue;
            }
            RetireChunk(std::move(dropped));
        }
    }
}

HeldChunkList World::HeldList() const {
    return HeldChunkList(leftStamps.begin(), leftStamps.end());
}

void World::ReleaseLeftChunks(const HeldChunkList& saved) {
    for (const auto& [coordinate, stamp] : saved) {
        const auto found = leftStamps.find(coordinate);
        if (found == leftStamps.end() || found->second != stamp) continue;
        leftStamps.erase(found);
        for (ChunkTable* table : {&leftChunks, &leftUnderground, &leftUpstairs})
            RetireChunk(TakeChunk(*table, coordinate));
    }
}

void World::SaveAllChunks() {
    if (game) game->saveWriter.Wait();
    if (!Saves::IsValidSaveName(saveName)) return;
    // The chunks stay in memory, so a colour still fading on a cell goes on fading.
    for (auto& entry : groundChunks) entry.second->WriteFiles(saveName, &Tiles());
    for (auto& entry : groundChunks)
        for (const auto& [onLevel, chunk] : KeptLevelChunks(entry.first, false))
            chunk->WriteFiles(saveName, &Tiles(), onLevel);
}

void World::UnloadAll() {
    if (!holdLeftChunks) SaveAllChunks();
    if (game) game->saveWriter.Wait();
    groundChunks.clear();
    leftChunks.clear();
    leftUnderground.clear();
    leftUpstairs.clear();
    leftStamps.clear();
    weather = Weather::Clear;
    saveName.clear();
    visitedChunks.clear();
}

void World::MarkCells(const std::vector<LocalPos>& cells, int32_t code) {
    for (const LocalPos& cell : cells) {
        markedCells.push_back(cell);
        if (cell.first >= 0 && cell.first < kChunkSize && cell.second >= 0 &&
            cell.second < kChunkSize)
            effectGrid[cell.first][cell.second] = code;
    }
}

void World::ReseatEntities() {
    const std::shared_ptr<Chunk> chunk = CurrentChunk();
    if (!chunk) return;
    for (auto& row : chunk->tiles)
        for (Tile& tile : row) tile.entity = nullptr;
    chunk->SeatEntities();
}

void World::StepIntoNextChunk(LocalPos& playerPos) {
    ReseatEntities();
    if (playerPos.first >= kChunkSize) {
        currentChunk.first += 1;
        playerPos.first = 0;
    } else if (playerPos.first < 0) {
        currentChunk.first -= 1;
        playerPos.first = kChunkSize - 1;
    }
    if (playerPos.second >= kChunkSize) {
        currentChunk.second += 1;
        playerPos.second = 0;
    } else if (playerPos.second < 0) {
        currentChunk.second -= 1;
        playerPos.second = kChunkSize - 1;
    }
    RefreshAround(currentChunk);
    playerPos.first = ClampLocal(playerPos.first);
    playerPos.second = ClampLocal(playerPos.second);
}
