// Man-made places in generated chunks: grids from the structure files and the
// rule-built ruined houses, camps and the new-game shelter. A structure that reaches
// past the chunk edge is completed in the neighbouring chunk when that chunk has to be
// generated for it; a neighbour that already exists on disk is left alone.

#include "map/structures.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "entities/entity.h"
#include "entities/faction.h"
#include "game.h"
#include "items/loot.h"
#include "items/tile_registry.h"
#include "map/world.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr int32_t kIndoorFloorId = 23;
// Larger structures could not be placed: one chunk step per axis is all a cell gets.
constexpr int32_t kMaxStructureSide = 90;

// The shelter's door.
constexpr LocalPos kShelterDoor{15, 17};

const char* const kStructsFile = "structures/structs.eid";

// Makes a cell walkable for good: what the cell leaves behind when it is cleared (a
// tree leaves a sapling, a wall its floor), or what that leaves in turn, when it stays
// open; else the shelter's own plank floor. A sapling would grow back into the tree.
void ClearCell(Tile& cell, TileRegistry& registry) {
    const Tile* left = &cell;
    for (int32_t step = 0; step < 4; ++step) {
        if (StaysOpen(*left, registry)) {
            if (left != &cell) cell.Become(*left);
            return;
        }
        const auto next = registry.tiles.find(left->replacement);
        if (next == registry.tiles.end()) break;
        left = &next->second;
    }
    cell.Become(registry.Make("TILE_WOOD_PLANKS"));
}

const char* const kHousesFile = "structures/houses.eid";

} // namespace

bool StaysOpen(const Tile& cell, const TileRegistry& registry) {
    const Tile* at = &cell;
    // A few steps of growth cover every chain the tile files hold; a loop of walkable
    // tiles stays open.
    for (int32_t step = 0; step < 8; ++step) {
        if (!at->walkable) return false;
        if (!at->changesOverTime || at->id == kPlantedSoilId) return true;
        const auto next = registry.tiles.find(at->timedReplacement);
        if (next == registry.tiles.end()) return false; // grows into a blank: no ground
        at = &next->second;
    }
    return true;
}

bool LeadsToEdge(const Chunk& chunk, LocalPos from, const TileRegistry& registry) {
    if (!InsideChunk(from.first, from.second) || !StaysOpen(chunk.At(from), registry)) return false;
    std::array<std::array<bool, kChunkSize>, kChunkSize> seen{};
    std::vector<LocalPos> open{from};
    seen[static_cast<size_t>(from.first)][static_cast<size_t>(from.second)] = true;
    while (!open.empty()) {
        const LocalPos at = open.back();
        open.pop_back();
        if (at.first == 0 || at.second == 0 || at.first == kChunkSize - 1 ||
            at.second == kChunkSize - 1)
            return true;
        for (const LocalPos& step :
             {LocalPos{1, 0}, LocalPos{-1, 0}, LocalPos{0, 1}, LocalPos{0, -1}}) {
            const LocalPos next{at.first + step.first, at.second + step.second};
            auto& mark = seen[static_cast<size_t>(next.first)][static_cast<size_t>(next.second)];
            if (mark || !StaysOpen(chunk.At(next), registry)) continue;
            mark = true;
            open.push_back(next);
        }
    }
    return false;
}

namespace {

// The player must always be able to leave the shelter: the doorstep is cleared, and
// when the ground still hems it in, the row from it to the chunk's edge. With
// `spareWalls` stone walls stay (one the player built is theirs to take down).
void ClearWayOut(Chunk& chunk, TileRegistry& registry, bool spareWalls) {
    const int32_t stone = registry.tiles["TILE_STONE"].id;
    const auto clear = [&](Tile& cell) {
        if (!spareWalls || cell.id != stone) ClearCell(cell, registry);
    };
    clear(chunk.At(kShelterDoorstep));
    if (LeadsToEdge(chunk, kShelterDoorstep, registry)) return;
    for (int32_t y = kShelterDoorstep.second; y < kChunkSize; ++y)
        clear(chunk.At({kShelterDoorstep.first, y}));
}

} // namespace

void World::MendShelterWayOut(Chunk& chunk) {
    if (chunk.coordinate != kStartChunk) return;
    TileRegistry& registry = Tiles();
    const int32_t stone = registry.tiles["TILE_STONE"].id;
    const bool shelterStands =
        chunk.At(kShelterDoor).id == registry.tiles["TILE_WOOD_PLANKS"].id &&
        chunk.At({kShelterDoor.first - 1, kShelterDoor.second}).id == stone &&
        chunk.At({kShelterDoor.first + 1, kShelterDoor.second}).id == stone;
    if (!shelterStands || LeadsToEdge(chunk, kShelterDoorstep, registry)) return;
    LOG("Chunk " + std::to_string(chunk.coordinate.first) + ", " +
            std::to_string(chunk.coordinate.second) +
            ": the shelter's way out had grown over; cleared again.",
        kLogRed);
    ClearWayOut(chunk, registry, true);
}

StructureGrid ReadStructure(const std::string& file, const std::string& name) {
    StructureGrid grid;
    EidDocument doc;
    Eid::ReadSection(file, name, doc, true);
    const int32_t width = Eid::GetInt(doc, "width");
    const int32_t height = Eid::GetInt(doc, "height");
    if (width <= 0 || height <= 0 || width > kMaxStructureSide || height > kMaxStructureSide) {
        LOG("Structure " + name + " in " + file + ": width " + std::to_string(width) +
                " and height " + std::to_string(height) + " must be 1.." +
                std::to_string(kMaxStructureSide) + "; not placed.",
            kLogRed);
        return grid;
    }
    grid.width = width;
    grid.height = height;
    grid.tiles = Eid::GetString(doc, "tiles");
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (grid.tiles.size() < cells)
        LOG("Structure " + name + " in " + file + ": 'tiles' holds " +
                std::to_string(grid.tiles.size()) + " of " + std::to_string(cells) +
                " cells; the rest stay untouched.",
            kLogRed);
    return grid;
}

std::vector<LocalPos> FilledSquare(LocalPos centre, int32_t size) {
    const int32_t h = size / 2;
    std::vector<LocalPos> cells;
    for (int32_t x = centre.first - h; x <= centre.first + h; ++x)
        for (int32_t y = centre.second - h; y <= centre.second + h; ++y) cells.push_back({x, y});
    return cells;
}

std::vector<LocalPos> SquareOutline(LocalPos centre, int32_t size) {
    const int32_t h = size / 2;
    const auto [cx, cy] = centre;
    std::vector<LocalPos> cells;
    for (int32_t x = cx - h; x <= cx + h; ++x) {
        cells.push_back({x, cy - h});
        cells.push_back({x, cy + h});
    }
    for (int32_t y = cy - h + 1; y <= cy + h - 1; ++y) {
        cells.push_back({cx - h, y});
        cells.push_back({cx + h, y});
    }
    return cells;
}

Tile* World::BuilderCell(ChunkCoord chunk, LocalPos cell, int32_t onLevel,
                         std::vector<ChunkCoord>& generated) {
    const auto stepOf = [](int32_t v) { return v >= kChunkSize ? 1 : (v < 0 ? -1 : 0); };
    const ChunkCoord neighbour{chunk.first + stepOf(cell.first),
                               chunk.second + stepOf(cell.second)};
    if (Tile* tile = GetTileOnLevel(cell, chunk, onLevel)) return tile;
    if (neighbour == chunk || groundChunks.count(neighbour) || leftChunks.count(neighbour))
        return nullptr;
    // Reaching into a chunk that is not in memory: a chunk with a file keeps it as it
    // is (it is not even loaded, so none of its cells is written); a chunk that has
    // never existed is generated now and gets the cell.
    std::error_code ec;
    if (std::filesystem::exists(ChunkPath(neighbour), ec)) return nullptr;
    EnsureChunk(neighbour);
    generated.push_back(neighbour);
    return GetTileOnLevel(cell, chunk, onLevel);
}

void World::PutHouseLoot(Tile& cell) {
    const std::string item = LootTable::Roll("house.eid", chunkDraw);
    if (item == "nthng") return; // an empty or missing table gives nothing
    cell.itemName = item;
    cell.hasItem = true;
}

void World::PlaceStructureTiles(ChunkCoord chunk, const std::string& tiles, int32_t width,
                                int32_t height, LocalPos first) {
    PlaceStructureTilesOnLevel(chunk, tiles, width, height, first, level);
}

void World::PlaceStructureTilesOnLevel(ChunkCoord chunk, const std::string& tiles, int32_t width,
                                       int32_t height, LocalPos first, int32_t onLevel) {
    if (width <= 0 || height <= 0) return;
    TileRegistry& registry = Tiles();
    std::vector<ChunkCoord> generated;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t k = 0; k < width; ++k) {
            const size_t index = static_cast<size_t>(r) * static_cast<size_t>(width) + k;
            if (index >= tiles.size()) break;
            const unsigned char code = static_cast<unsigned char>(tiles[index]);
            if (code == '~') continue;
            const LocalPos pos{first.first + r, first.second + k};
            Tile* cell = BuilderCell(chunk, pos, onLevel, generated);
            // A cell in a neighbour that keeps its file is built on a scratch tile and
            // thrown away: it takes the same draws, so the rest of the structure comes
            // out the same whether or not the neighbour existed.
            Tile scratch;
            const bool skipped = cell == nullptr;
            if (skipped) cell = &scratch;

            if (code == '+') {
                if (skipped) continue;
                cell->Become(registry.tiles["TILE_STONE_FLOOR"]);
                // The person belongs to the structure's own chunk, wherever the cell lies.
                Entity* person = CreatePerson(pos, Behaviour::Calm, FactionName::kHuman, false);
                const auto owner = groundChunks.find(chunk);
                if (owner != groundChunks.end())
                    owner->second->AddEntity(person);
                else
                    delete person;
                continue;
            }
            const int32_t previous = cell->id;
            cell->Become(registry.tiles[registry.NameOf(code)]);
            if (code == kIndoorFloorId) {
                if (chunkDraw() % 16 == 4) PutHouseLoot(*cell);
                // A burnt indoor floor turns back into what was there before.
                cell->burntReplacement = previous;
            } else if (code == kPlantedSoilId) {
                cell->growthTicks = 0;
                cell->growthTime = 200;
                if (ChunkD(11) == 3) {
                    cell->itemName = "TOMATO_SEEDS";
                    cell->hasItem = true;
                }
            }
        }
    }
    UnloadChunks(generated);
}

void World::BuildRuinedHouse(ChunkCoord chunk) {
    TileRegistry& registry = Tiles();
    const Tile& stoneFloor = registry.tiles["TILE_STONE_FLOOR"];
    const Tile& stone = registry.tiles["TILE_STONE"];
    const int32_t cx = ChunkD(30);
    const int32_t cy = ChunkD(30);
    const LocalPos centre{cx, cy};
    const int32_t size = ChunkD(6) + 4;
    std::vector<ChunkCoord> generated;

    // Every floor cell takes the same draws whichever chunks exist around: a cell in a
    // neighbour that keeps its file is built on a scratch tile (its loot counts all
    // the same) and holes fall wherever the draw says, so the house inside its own
    // chunk does not depend on the order the chunks were visited in.
    int lootPlaced = 0;
    for (const LocalPos& pos : FilledSquare(centre, size)) {
        Tile scratch;
        Tile* cell = BuilderCell(chunk, pos, Level::Ground, generated);
        if (!cell) cell = &scratch;
        if (ChunkD(6) == 3) continue; // a hole in the old floor
        cell->Become(stoneFloor);
        if (lootPlaced < 4 && chunkDraw() % 16 == 12) {
            PutHouseLoot(*cell);
            if (cell->hasItem) ++lootPlaced;
        }
    }

    const std::vector<LocalPos> outline = SquareOutline(centre, size);
    int32_t g = chunkDraw() % static_cast<int32_t>(outline.size() + 1);
    bool doorLeft = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i) + 1;
        if (ChunkD(8) == 5) continue; // a gap in the wall
        if (g <= 1 && !doorLeft && n % size == 0) {
            doorLeft = true; // the door: the cell stays as it is
        } else if (Tile* cell = BuilderCell(chunk, outline[i], Level::Ground, generated)) {
            cell->Become(stone);
        }
        g -= 1;
    }
    UnloadChunks(generated);
}

void World::BuildCamp(ChunkCoord chunk) {
    const int32_t cx = ChunkD(26);
    const int32_t cy = ChunkD(26);
    const LocalPos centre{cx, cy};
    const std::vector<LocalPos> cells = FilledSquare(centre, 4);
    const int32_t count = static_cast<int32_t>(cells.size());
    LocalPos seats[2];
    for (LocalPos& seat : seats) {
        seat.first = cells[chunkDraw() % count].first;
        seat.second = cells[chunkDraw() % count].second;
    }
    Entity* first = CreatePerson(seats[0], Behaviour::Still, FactionName::kHuman, false);
    Entity* second = CreatePerson(seats[1], Behaviour::Still, FactionName::kHuman, false);
    if (first && second) IntroduceCampers(*first, *second);
    const auto owner = groundChunks.find(chunk);
    if (owner != groundChunks.end()) {
        // The seats around a fire by the chunk's edge may lie beyond it, or be one seat.
        for (Entity* camper : {first, second}) {
            owner->second->AddEntity(camper);
            if (camper) SettleCreature(*owner->second, *camper);
        }
    } else {
        delete first;
        delete second;
    }

    if (Tile* fire = GetTileOnLevel(centre, chunk, Level::Ground)) {
        fire->itemName = "CAMPFIRE";
        fire->hasItem = true;
        fire->liquid = LiquidKind::Fire; // a campfire never goes out
        fire->liquidTimer = 0;
    }
}

void World::PlaceGridStructure(ChunkCoord chunk, const char* file, const char* name) {
    const StructureGrid grid = ReadStructure(file, name);
    PlaceStructureTilesOnLevel(chunk, grid.tiles, grid.width, grid.height, {15, 15}, Level::Ground);
}

void World::PlaceStructure(ChunkCoord chunk) {
    const int b = ChunkD(7);
    const int a = chunkDraw();
    if (a % 31 == 2) {
        PlaceGridStructure(chunk, kStructsFile, b <= 1 ? "MONKEY_BAR" : "RADIO_SHACK");
        return;
    }
    switch (b) {
    case 1:
    case 2: BuildRuinedHouse(chunk); break;
    case 3: PlaceGridStructure(chunk, kHousesFile, "HOUSE_STAIRS"); break;
    case 5:
    case 6: {
        PlaceGridStructure(chunk, kHousesFile, "GARDEN_HOUSE");
        if (Entity* farmer = CreatePerson({17, 19}, Behaviour::Work, FactionName::kHuman, false)) {
            GiveFarmerTasks(*farmer, FilledSquare({17, 21}, 3));
            const auto owner = groundChunks.find(chunk);
            if (owner != groundChunks.end())
                owner->second->AddEntity(farmer);
            else
                delete farmer;
        }
        break;
    }
    default: BuildCamp(chunk); break; // 0 or 4
    }
}

LocalPos World::BuildShelter() {
    const LocalPos middle{15, 15};
    const std::shared_ptr<Chunk> chunk = CurrentChunk();
    if (!chunk) return middle;
    TileRegistry& registry = Tiles();

    const std::vector<LocalPos> floor = FilledSquare(middle, 5);
    for (const LocalPos& pos : floor) {
        Tile& cell = chunk->At(pos);
        const int32_t previous = cell.id;
        cell.Become(registry.tiles["TILE_WOOD_PLANKS"]);
        cell.burntReplacement = previous;
    }
    const std::vector<LocalPos> walls = SquareOutline(middle, 5);
    for (size_t i = 0; i < walls.size(); ++i) {
        if (walls[i] == kShelterDoor) continue; // the sixth outline cell stays planks
        chunk->At(walls[i]).Become(registry.tiles["TILE_STONE"]);
    }
    ClearWayOut(*chunk, registry, false);

    Tile& campfire = chunk->At({14, 14});
    campfire.itemName = "CAMPFIRE";
    campfire.hasItem = true;
    campfire.items = chunk->NewContainer(999);
    // The player starts on the middle cell: whoever the chunk put there makes room.
    const LocalPos start = floor[floor.size() / 2];
    for (Entity* creature : chunk->entities) SettleCreature(*chunk, *creature, &start);
    ReseatEntities();
    return start;
}
