#pragma once
// A chunk: 30 x 30 cells of one level at one chunk coordinate, with the item
// containers its cells point at and the creatures living in it. Chunks are always
// held through shared pointers, so a chunk being written on a worker thread stays
// alive while the world drops it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entities/quest_kind.h"
#include "items/item_container.h"
#include "items/tile.h"

struct Entity;
class TileRegistry;

// Chunk coordinate (x, y); ordered by x, then y.
using ChunkCoord = std::pair<int32_t, int32_t>;
// Position inside a chunk: x is the row (outer index), y the column; 0..29 inside.
using LocalPos = std::pair<int32_t, int32_t>;
// Ground chunks held in memory after leaving the 3 x 3 block, each with the number of
// its hand-over (a chunk that left, came back and left again has a newer one).
using HeldChunkList = std::vector<std::pair<ChunkCoord, uint64_t>>;

constexpr int32_t kChunkSize = 30;

// The world's chunk coordinates run from -kMaxChunkCoordinate to kMaxChunkCoordinate on
// each axis: far beyond where anyone walks (the game starts at chunk 500), and small
// enough that a global cell (chunk x 30 + local) and the overworld map's reach
// around a chunk stay well inside 32 bits.
constexpr int32_t kMaxChunkCoordinate = 1000000;
// The global cell of a local coordinate in a chunk, per axis (chunk x 30 + local), in
// 64 bits so that no chunk coordinate can overflow it.
inline int64_t GlobalCell(int64_t chunk, int32_t local) {
    return chunk * kChunkSize + local;
}
inline bool IsWorldChunk(ChunkCoord c) {
    return c.first >= -kMaxChunkCoordinate && c.first <= kMaxChunkCoordinate &&
           c.second >= -kMaxChunkCoordinate && c.second <= kMaxChunkCoordinate;
}

// True for a local position inside a chunk (both coordinates in 0..29).
inline bool InsideChunk(int32_t x, int32_t y) {
    return x >= 0 && x < kChunkSize && y >= 0 && y < kChunkSize;
}
// Levels a chunk coordinate exists on.
namespace Level {
constexpr int32_t Underground = -1;
constexpr int32_t Ground = 0;
constexpr int32_t Upstairs = 1;
} // namespace Level

using ChunkTiles = std::array<std::array<Tile, kChunkSize>, kChunkSize>;

// What a saved person file holds (the people of a chunk are written with it).
struct PersonRecord {
    int32_t uid = 0;
    float health = 0.0f;
    int32_t behaviour = 0;
    std::string faction;
    int32_t damage = 0;
    bool isLeader = false;
    float happy = 0.0f;
    float fear = 0.0f;
    float trust = 0.0f;
    std::vector<std::string> memories;     // three entries per memory: subject, type, text
    std::string name;                      // display name
    QuestKind questType = QuestKind::Kill; // the quest keys that older files lack
    std::string questTarget = "nthng";
    int32_t questKills = 0;
};

struct Chunk {
    std::vector<std::unique_ptr<ItemContainer>> containers; // every container a cell points at
    ChunkCoord coordinate{0, 0};
    ChunkTiles tiles;                          // tiles[x][y]; a new chunk holds blank tiles
    std::vector<Entity*> entities;             // owned: the creatures living here
    std::map<int32_t, Entity*> entitiesByKind; // the first creature of each kind
    std::set<LocalPos> shadowed;               // cells in sun shadow this tick
    // An underground or upstairs chunk that is written with the saves: it was entered
    // (the player stood on its level while it was around) or read from its file. The
    // others are made again from the seed (the caves) or as air when next needed.
    bool kept = false;

    Chunk() = default;
    explicit Chunk(ChunkCoord at) : coordinate(at) {}
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    // Frees the chunk's creatures.
    ~Chunk();

    Tile& At(LocalPos pos) { return tiles[pos.first][pos.second]; }
    const Tile& At(LocalPos pos) const { return tiles[pos.first][pos.second]; }

    // A new empty container of the given capacity, owned by this chunk.
    ItemContainer* NewContainer(int capacity = 999);

    // Appends the creature to the entity list and enters it in the by-kind map when
    // no creature of its kind is there yet.
    void AddEntity(Entity* entity);
    // Points the tile under every creature standing inside 0..29 at that creature.
    void SeatEntities();
    // The people of this chunk that are written to person files when it is saved:
    // faction leaders, and anyone named whose feelings towards the player are not all 0.
    std::vector<PersonRecord> PeopleToSave() const;

    // Ends every colour change still animating a cell. Game thread only: the timers
    // belong to the engine.
    void StopColorTweens();
    // Writes the chunk's people, then its chunk file, each through a temporary file
    // renamed into place. Safe on a worker thread (touches no engine timers, only reads
    // `definitions`: the tiles' definitions, which cells keep as their own where they
    // differ; without them every cell keeps its own).
    // `onLevel` says which level's files they are (the chunk does not know its level).
    bool WriteFiles(const std::string& saveName, const TileRegistry* definitions = nullptr,
                    int32_t onLevel = Level::Ground) const;
    // StopColorTweens, then WriteFiles.
    bool Save(const std::string& saveName, const TileRegistry* definitions = nullptr);
};

// The chunk file's name part for a coordinate: the two numbers run together
// ("500501") when both lie in 100..999, otherwise joined by "_" ("12_3", "-1_500"),
// so that no two chunks share a file.
std::string ChunkFileStem(ChunkCoord coordinate);
// Where a chunk's files lie inside a save folder: "map/" + stem + ".chunk" and
// "entities/" + stem + ".eid" on the ground; the other levels' chunk files lie in a
// folder of their own ("map/underground/", "map/upstairs/") and their creature files
// beside the ground's, their stem led by the level's name ("entities/underground_" +
// stem + ".eid"), so that no creature file is taken for a person's (named by a uid).
std::string ChunkFileRelative(ChunkCoord coordinate, int32_t onLevel = Level::Ground);
std::string CreatureFileRelative(ChunkCoord coordinate, int32_t onLevel = Level::Ground);
// The save folder + ChunkFileRelative.
std::string ChunkFilePath(const std::string& saveName, ChunkCoord coordinate,
                          int32_t onLevel = Level::Ground);
// The save folder + CreatureFileRelative (creatures of a chunk, read only).
std::string ChunkCreatureFilePath(const std::string& saveName, ChunkCoord coordinate,
                                  int32_t onLevel = Level::Ground);
// the save folder + "entities/".
std::string EntitiesFolder(const std::string& saveName);

// Writes one person file ("entities/" + uid + ".eid") per person and adds the uid
// (the name of the file) to "entities/names.eid", which is always written. Serialised
// with every other writer of those files, so no worker loses another's entry.
bool SavePeople(const std::string& saveName, const std::vector<PersonRecord>& people);
