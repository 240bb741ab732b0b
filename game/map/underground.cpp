// The caves: open cells from the world seed (cavern regions, a seeded fill and a
// cellular automaton over the chunk plus a margin), landings under every way down,
// and what the caves hold.

#include "map/underground.h"

#include <algorithm>
#include <cmath>

#include "game.h"
#include "items/loot.h"
#include "items/tile_registry.h"
#include "map/chunk_seed.h"
#include "map/structures.h"
#include "map/world.h"
#include "noise/noise.h"

namespace {

// Cavern regions: a smooth field; below the threshold lies solid rock.
constexpr double kRegionFrequency = 0.035;
constexpr float kRegionThreshold = -0.25f;
// Inside a region a cell starts open this many times in a hundred.
constexpr uint64_t kOpenPercent = 56;
// Pools: a finer field; open cells above the threshold hold water.
constexpr double kPoolFrequency = 0.09;
constexpr float kPoolThreshold = 0.68f;
// A landing's disc: cells within this squared distance of its centre (69 cells), and
// how far the centre stays from the chunk's edges so the disc fits.
constexpr int32_t kLandingRadiusSquared = 22;
constexpr int32_t kLandingInset = 4;
// Salts that keep the fields of one seed apart.
constexpr uint64_t kFillSalt = 0x66696c6cULL;
constexpr uint64_t kRegionSalt = 0x7265676eULL;
constexpr uint64_t kPoolSalt = 0x706f6f6cULL;
constexpr uint64_t kBelowSalt = 0x62656c6fULL;

// The hand-made rooms, one of which a chunk below may hold.
constexpr const char* kRoomsFile = "structures/caves.eid";
constexpr const char* kRooms[] = {"CAVE_SHRINE", "CAVE_CAMP", "CAVE_VAULT"};
// One chunk in this many holds a room, one in this many a cache.
constexpr int kRoomOdds = 6;
constexpr int kCacheOdds = 5;
constexpr int kCacheItems = 3;
constexpr const char* kCacheTable = "cave.eid";

int32_t NoiseSeed(uint64_t seed, uint64_t salt) {
    return static_cast<int32_t>(CellHash(seed ^ salt, 0, 0) & 0x7fffffff);
}

// The open cells of a rectangle grown by the margin, smoothed; only cells at least
// kMargin from its border are exact. [row][column] over (rows + 2m) x (columns + 2m).
std::vector<std::vector<bool>> Smoothed(uint64_t seed, int64_t gx, int64_t gy, int32_t rows,
                                        int32_t columns) {
    const int32_t h = rows + 2 * Underground::kMargin;
    const int32_t w = columns + 2 * Underground::kMargin;
    const int32_t regionSeed = NoiseSeed(seed, kRegionSalt);
    // rock: never opens (outside a region); open: the state being smoothed.
    std::vector<std::vector<uint8_t>> rock(h, std::vector<uint8_t>(w, 0));
    std::vector<std::vector<uint8_t>> open(h, std::vector<uint8_t>(w, 0));
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const int64_t x = gx - Underground::kMargin + r;
            const int64_t y = gy - Underground::kMargin + c;
            const float region =
                OpenSimplex2At(regionSeed, static_cast<double>(x) * kRegionFrequency,
                               static_cast<double>(y) * kRegionFrequency);
            if (region < kRegionThreshold) {
                rock[r][c] = 1;
                continue;
            }
            open[r][c] = CellHash(seed ^ kFillSalt, x, y) % 100 < kOpenPercent;
        }
    // A cell turns to rock with five or more rock cells in its 3 x 3, else opens;
    // cells beyond the border count as rock.
    std::vector<std::vector<uint8_t>> next = open;
    for (int32_t round = 0; round < Underground::kRounds; ++round) {
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                if (rock[r][c]) continue;
                int32_t walls = 0;
                for (int32_t dr = -1; dr <= 1; ++dr)
                    for (int32_t dc = -1; dc <= 1; ++dc) {
                        const int32_t rr = r + dr;
                        const int32_t cc = c + dc;
                        if (rr < 0 || cc < 0 || rr >= h || cc >= w || !open[rr][cc]) ++walls;
                    }
                next[r][c] = walls < 5;
            }
        open.swap(next);
    }
    std::vector<std::vector<bool>> out(h, std::vector<bool>(w, false));
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) out[r][c] = open[r][c] != 0;
    return out;
}

} // namespace

namespace Underground {

std::vector<std::vector<bool>> OpenCellsOver(uint64_t seed, int64_t gx, int64_t gy, int32_t rows,
                                             int32_t columns) {
    const auto grown = Smoothed(seed, gx, gy, rows, columns);
    std::vector<std::vector<bool>> out(rows, std::vector<bool>(columns, false));
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) out[r][c] = grown[r + kMargin][c + kMargin];
    return out;
}

OpenGrid OpenCells(uint64_t seed, ChunkCoord chunk) {
    const auto cells = OpenCellsOver(seed, GlobalCell(chunk.first, 0), GlobalCell(chunk.second, 0),
                                     kChunkSize, kChunkSize);
    OpenGrid grid{};
    for (int32_t x = 0; x < kChunkSize; ++x)
        for (int32_t y = 0; y < kChunkSize; ++y) grid[x][y] = cells[x][y];
    return grid;
}

bool PoolAt(uint64_t seed, int64_t gx, int64_t gy) {
    return OpenSimplex2At(NoiseSeed(seed, kPoolSalt), static_cast<double>(gx) * kPoolFrequency,
                          static_cast<double>(gy) * kPoolFrequency) > kPoolThreshold;
}

std::vector<LocalPos> LandingPatch(LocalPos at) {
    const LocalPos centre{std::clamp(at.first, kLandingInset, kChunkSize - 1 - kLandingInset),
                          std::clamp(at.second, kLandingInset, kChunkSize - 1 - kLandingInset)};
    std::vector<LocalPos> cells;
    for (int32_t dx = -kLandingInset - 1; dx <= kLandingInset + 1; ++dx)
        for (int32_t dy = -kLandingInset - 1; dy <= kLandingInset + 1; ++dy)
            if (dx * dx + dy * dy <= kLandingRadiusSquared) {
                const LocalPos cell{centre.first + dx, centre.second + dy};
                if (InsideChunk(cell.first, cell.second)) cells.push_back(cell);
            }
    // The way from the centre to the cell below the way down: rows, then columns.
    LocalPos walk = centre;
    while (walk != at) {
        if (walk.first != at.first)
            walk.first += walk.first < at.first ? 1 : -1;
        else
            walk.second += walk.second < at.second ? 1 : -1;
        cells.push_back(walk);
    }
    return cells;
}

} // namespace Underground

uint64_t World::CaveSeed() const {
    return WorldSeed(landSeed, temperatureSeed, moistureSeed);
}

void World::GenerateUnderground(Chunk& below, const Chunk& ground) {
    TileRegistry& registry = Tiles();
    const Tile& floor = registry.tiles["TILE_CAVE_FLOOR"];
    const Tile& wall = registry.tiles["TILE_CAVE_WALL"];
    const Tile& exit = registry.tiles["TILE_CAVE_EXIT"];
    const Tile& ore = registry.tiles["TILE_ORE_VEIN"];
    const Tile& crystal = registry.tiles["TILE_CRYSTAL"];
    const uint64_t seed = CaveSeed();
    const ChunkCoord at = below.coordinate;
    Underground::OpenGrid open = Underground::OpenCells(seed, at);

    // Landings: every ground tile that leads down opens a patch below it.
    CellMask landing{};
    std::vector<LocalPos> exits;
    for (int32_t x = 0; x < kChunkSize; ++x)
        for (int32_t y = 0; y < kChunkSize; ++y)
            if (ground.tiles[x][y].levelChange < 0) exits.push_back({x, y});
    for (const LocalPos& way : exits)
        for (const LocalPos& cell : Underground::LandingPatch(way)) {
            open[cell.first][cell.second] = true;
            landing[cell.first][cell.second] = true;
        }

    RandomDraw outer = std::move(chunkDraw);
    chunkDraw = ChunkRandom(CellHash(seed ^ kBelowSalt, at.first, at.second));
    for (int32_t x = 0; x < kChunkSize; ++x)
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& cell = below.tiles[x][y];
            cell.localPos = {x, y};
            if (!open[x][y]) {
                // Rock beside the open cave may show a vein of ore or a crystal.
                const bool face =
                    (x > 0 && open[x - 1][y]) || (x < kChunkSize - 1 && open[x + 1][y]) ||
                    (y > 0 && open[x][y - 1]) || (y < kChunkSize - 1 && open[x][y + 1]);
                const int roll = ChunkD(1000);
                cell.Become(!face ? wall : roll < 45 ? ore : roll < 70 ? crystal : wall);
                continue;
            }
            cell.Become(floor);
            const int32_t shade = ChunkD(9) - 4; // a little grain in the floor
            cell.color[0] = cell.baseColor[0] = floor.color[0] + 0.01f * static_cast<float>(shade);
            cell.color[1] = cell.baseColor[1] = floor.color[1] + 0.01f * static_cast<float>(shade);
            if (landing[x][y]) continue;
            if (Underground::PoolAt(seed, GlobalCell(at.first, x), GlobalCell(at.second, y))) {
                cell.liquid = LiquidKind::Water;
                cell.liquidTimer = -1;
                cell.color = {0.05f, 0.25f, 0.55f};
                continue;
            }
            const int roll = ChunkD(1000);
            const char* item = roll < 14   ? "GLOWING_MUSHROOM"
                               : roll < 26 ? "FLAT_MUSHROOM"
                               : roll < 33 ? "LIVING_MOSS"
                               : roll < 40 ? "SCRAP"
                               : roll < 43 ? "CRYSTAL"
                               : roll < 50 ? "ROCK"
                                           : nullptr;
            if (item) {
                cell.itemName = item;
                cell.hasItem = true;
            }
        }

    // Now and then a cache: a chest with a few things from the cave loot table.
    if (ChunkD(kCacheOdds) == 0) {
        const int32_t x = ChunkD(kChunkSize);
        const int32_t y = ChunkD(kChunkSize);
        Tile& cell = below.tiles[x][y];
        if (open[x][y] && !landing[x][y] && cell.liquid == LiquidKind::Nothing) {
            cell.itemName = "CHEST";
            cell.hasItem = true;
            cell.collectible = true;
            cell.items = below.NewContainer();
            for (int i = 0; i < kCacheItems; ++i) {
                const std::string id = LootTable::Roll(kCacheTable, chunkDraw);
                if (id != "nthng" && game) cell.items->Put(game->itemRegistry.Make(id), 1);
            }
        }
    }

    // Now and then a hand-made room, kept clear of the landings and opened to the cave.
    if (ChunkD(kRoomOdds) == 0) {
        const char* name = kRooms[ChunkD(static_cast<int>(std::size(kRooms)))];
        const StructureGrid room = ReadStructure(kRoomsFile, name);
        if (room.width > 0 && room.height > 0 && room.height <= kChunkSize - 2 &&
            room.width <= kChunkSize - 2) {
            const LocalPos first{1 + ChunkD(kChunkSize - 1 - room.height),
                                 1 + ChunkD(kChunkSize - 1 - room.width)};
            bool clear = true;
            for (int32_t r = -1; r <= room.height && clear; ++r)
                for (int32_t k = -1; k <= room.width && clear; ++k) {
                    const int32_t x = first.first + r;
                    const int32_t y = first.second + k;
                    if (InsideChunk(x, y) && landing[x][y]) clear = false;
                }
            if (clear) {
                PlaceStructureTilesOnLevel(at, room.tiles, room.width, room.height, first,
                                           Level::Underground);
                // A way from the room's middle row out of its left side into the cave.
                const int32_t row = first.first + room.height / 2;
                for (int32_t y = first.second - 1; y >= 0 && !open[row][y]; --y) {
                    if (landing[row][y]) break;
                    below.tiles[row][y].Become(floor);
                    open[row][y] = true;
                }
            }
        }
    }

    // The way back up, on the very cell below each way down.
    for (const LocalPos& way : exits) {
        Tile& cell = below.tiles[way.first][way.second];
        cell.Become(exit);
        cell.items = nullptr;
    }
    // Its creatures, none on a landing: whoever climbs down has a moment to look.
    SpawnCreaturesBelow(below, &landing);
    chunkDraw = std::move(outer);
    below.SeatEntities();
}
