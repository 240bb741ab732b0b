// Terrain: three seeded noise fields (land height, temperature, moisture) decide each
// cell's biome, water and ground; the chunk's own random source scatters the details.

#include <memory>

#include "game.h"
#include "items/tile_registry.h"
#include "map/chunk_seed.h"
#include "map/world.h"
#include "random.h"

namespace {

// Where the fields are sampled: global cell coordinates scaled down by ten.
constexpr double kSampleScale = 0.1;

// Definitions used by generation, looked up once per chunk.
struct TerrainTiles {
    const Tile* grass;
    const Tile* tallGrass;
    const Tile* sand;
    const Tile* mud;
    const Tile* cattail;
    const Tile* treeBase;
    const Tile* cactusBase;
    const Tile* caveEntrance;

    explicit TerrainTiles(TileRegistry& registry)
        : grass(&registry.tiles["TILE_GRASS"]), tallGrass(&registry.tiles["TILE_TALLGRASS"]),
          sand(&registry.tiles["TILE_SAND"]), mud(&registry.tiles["TILE_MUD"]),
          cattail(&registry.tiles["TILE_CATTAIL"]), treeBase(&registry.tiles["TILE_TREE_BASE"]),
          cactusBase(&registry.tiles["TILE_CACTUS_BASE"]),
          caveEntrance(&registry.tiles["TILE_CAVE_ENTRANCE"]) {}
};

// Replaces the item name the tile already had, so the rock roll at the end of generateChunk can
// take the place of a stick or mushroom.
void PutItem(Tile& tile, const char* item) {
    tile.itemName = item;
    tile.hasItem = true;
}

} // namespace

void World::SetSeeds(int32_t land, int32_t temperature, int32_t moisture) {
    if (land == -1) land = D(2147483647) + 1;
    if (temperature == -1) temperature = D(2147483647) + 1;
    if (moisture == -1) moisture = D(2147483647) + 1;
    landSeed = land;
    temperatureSeed = temperature;
    moistureSeed = moisture;
    // The game's draws follow the world: the same seeds give the same people, creatures
    // and weather. A loaded game then takes up the state its save holds.
    GameGenerator().Seed(GameSeedOfWorld(landSeed, temperatureSeed, moistureSeed));

    landNoise.SetNoiseType(NoiseType::OpenSimplex2);
    landNoise.SetFrequency(0.85f);
    landNoise.SetSeed(landSeed);
    temperatureNoise.SetNoiseType(NoiseType::ValueCubic);
    temperatureNoise.SetFrequency(0.035f);
    temperatureNoise.SetSeed(temperatureSeed);
    moistureNoise.SetNoiseType(NoiseType::ValueCubic);
    moistureNoise.SetFrequency(0.035f);
    moistureNoise.SetSeed(moistureSeed);

    // Sun-shadow offsets through the day, morning to evening.
    shadowOffsets = {{0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}};
}

void World::Start(int32_t land, int32_t temperature, int32_t moisture) {
    overworldMap = {};
    effectGrid = {};
    SetSeeds(land, temperature, moisture);
    RefreshAround(currentChunk);
}

float World::LandAt(int64_t gx, int64_t gy) const {
    return landNoise.GetNoise(static_cast<double>(gx) * kSampleScale,
                              static_cast<double>(gy) * kSampleScale);
}

float World::TemperatureAt(int64_t gx, int64_t gy) const {
    return (temperatureNoise.GetNoise(static_cast<double>(gx) * kSampleScale,
                                      static_cast<double>(gy) * kSampleScale) +
            1.0f) /
           2.0f;
}

float World::MoistureAt(int64_t gx, int64_t gy) const {
    return (moistureNoise.GetNoise(static_cast<double>(gx) * kSampleScale,
                                   static_cast<double>(gy) * kSampleScale) +
            1.0f) /
           2.0f;
}

int32_t World::BiomeClass(float temperature, float moisture) const {
    if (temperature >= temperatureMinimum)
        return moisture < moistureMinimum ? Biome::Desert : Biome::Swamp;
    return moisture >= moistureMinimum ? Biome::Grassland : Biome::DryGrassland;
}

int32_t World::BiomeAt(LocalPos local, ChunkCoord chunk) const {
    return BiomeAtCell(GlobalCell(chunk.first, local.first),
                       GlobalCell(chunk.second, local.second));
}

int32_t World::BiomeAtCell(int64_t gx, int64_t gy) const {
    return BiomeClass(TemperatureAt(gx, gy), MoistureAt(gx, gy));
}

void World::generateChunk(Chunk& chunk) {
    const TerrainTiles defs(Tiles());
    // Tints shift the green of the base colour by -0.14..+0.15.
    auto tint = [this](Tile& tile) { tile.baseColor[1] += (ChunkD(30) + 1 - 15) / 100.0f; };
    const Rgb swampGrass{0.5f, 0.55f, 0.35f};

    chunkDraw(); // the first draw of every chunk is discarded
    const int deepWater = ChunkD(20) + 80;
    bool caveEntrancePlaced = false;

    for (int32_t x = 0; x < kChunkSize; ++x) {
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& cell = chunk.tiles[x][y];
            const int64_t gx = GlobalCell(chunk.coordinate.first, x);
            const int64_t gy = GlobalCell(chunk.coordinate.second, y);
            const float L = LandAt(gx, gy);
            const float T = TemperatureAt(gx, gy);
            const float M = MoistureAt(gx, gy);
            const int32_t biome = BiomeClass(T, M);

            if (biome == Biome::Swamp) {
                cell.Become(*defs.grass);
                cell.baseColor = swampGrass;
                tint(cell);
                cell.color = cell.baseColor;
                if (T < 0.505f && ChunkD(11) > 6) {
                    cell.Become(*defs.grass);
                    tint(cell);
                    cell.baseColor[2] = 0.35f;
                    cell.color = cell.baseColor;
                }
                if (L < -0.3f) {
                    cell.biome = Biome::Swamp;
                    cell.liquid = LiquidKind::Water;
                    cell.liquidTimer = -1;
                    cell.color = {0.0f, 0.5f, 0.4f};
                    if (ChunkD(26) == 5) PutItem(cell, "LILYPAD");
                } else if (L < 0.1f && ChunkD(3) == 1) {
                    cell.Become(ChunkD(6) == 2 ? *defs.treeBase : *defs.cattail);
                    cell.double_size = true;
                } else if (L < 0.3f) {
                    cell.Become(*defs.mud);
                    cell.SetLiquid(LiquidKind::Mud, false);
                    cell.liquidTimer = -1;
                } else if (ChunkD(36) == 5) {
                    PutItem(cell, ChunkD(36) == 5 ? "GLOWING_MUSHROOM" : "FLAT_MUSHROOM");
                }
            } else if (biome == Biome::Desert) {
                if (ChunkD(501) == 25 && !caveEntrancePlaced) {
                    cell.Become(*defs.caveEntrance);
                    caveEntrancePlaced = true;
                    cell.localPos = {x, y};
                    continue;
                }
                if (ChunkD(36) == 25) {
                    cell.Become(*defs.cactusBase);
                    cell.double_size = true;
                } else {
                    cell.Become(*defs.sand);
                }
                if (T < 0.505f && ChunkD(11) > 6) {
                    cell.Become(*defs.grass);
                    tint(cell);
                }
            } else if (biome == Biome::Grassland) {
                cell.Become(*defs.grass);
                if (T > 0.495f) {
                    if (ChunkD(11) > 6) {
                        cell.Become(*defs.grass);
                        cell.baseColor = swampGrass;
                        tint(cell);
                        cell.color = cell.baseColor;
                    }
                } else if (L < -(deepWater / 100.0f)) {
                    cell.biome = Biome::Grassland;
                    cell.liquid = LiquidKind::Water;
                    cell.liquidTimer = -1;
                    cell.color = {0.0f, 0.5f, 1.0f};
                } else if (L < -0.1f && ChunkD(5) > 1) {
                    cell.Become(*defs.treeBase);
                    cell.double_size = true;
                } else if (L < 0.0f) {
                    cell.Become(*defs.tallGrass);
                } else {
                    tint(cell);
                    cell.baseColor[2] = 0.35f;
                    cell.color = cell.baseColor;
                    if (ChunkD(35) == 33)
                        PutItem(cell, "STICK");
                    else if (ChunkD(175) == 33)
                        PutItem(cell, "BASIC_FLOWER");
                }
            } else { // dry grassland
                cell.Become(*defs.grass);
                tint(cell);
                if (L < -0.1f) cell.Become(*defs.tallGrass);
                if (T > 0.495f && ChunkD(11) > 6) cell.Become(*defs.sand);
            }

            // Common end: the odd rock on dry ground, a random growth time, position
            // and biome.
            if (ChunkD(125) + 1 > 123 && cell.liquid != LiquidKind::Water) PutItem(cell, "ROCK");
            if (cell.growthTime == 1) cell.growthTime = ChunkD(10000) + 1;
            cell.localPos = {x, y};
            cell.biome = static_cast<int16_t>(biome);
        }
    }
}

std::shared_ptr<Chunk> World::CreateChunk(ChunkCoord coordinate) {
    auto chunk = NewChunk(coordinate);
    {
        // The terrain and the structure come from the chunk's own generator, so the
        // chunk is the same whenever it is first visited. A neighbour generated for a
        // structure that spills into it gets its own generator and hands this one back.
        RandomDraw outer = std::move(chunkDraw);
        chunkDraw = ChunkRandom(ChunkSeed(landSeed, temperatureSeed, moistureSeed, coordinate));
        generateChunk(*chunk);
        groundChunks[coordinate] = chunk;
        if (ChunkD(4) == 1) PlaceStructure(coordinate);
        chunkDraw = std::move(outer);
    }
    // Creatures come from the shared source, like everything alive in the world.
    SpawnCreatures(*chunk);
    chunk->SeatEntities(); // the tiles show their creatures from the first frame
    return chunk;
}
