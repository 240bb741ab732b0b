#pragma once
// The binary chunk file: 900 tile records, x outer and y inner, nothing else.
// Little-endian; lengths and counts are unsigned 64-bit. Per record: id, liquid,
// burn ticks, growth ticks, growth time, liquid timer (int32 each), biome (int16),
// has-container (1 byte) [count, then per item a length and its id bytes, then the
// cell's x and y as int32], has-colour (1 byte) [r, g, b as float32], then the
// length and bytes of the loose item's name ("_" for none).
// Fields added since follow the 900 records: the 8 bytes "+FIELDS\n", the number of
// bytes each record has there (uint32), then those bytes for every record in order.
// Each is a value a cell may hold as its own instead of its definition's: a byte
// (1: the cell's own) and the value, which a reader takes only when it is the cell's
// own, so that a changed definition still reaches every other cell. They are the
// base colour (r, g, b as float32: the shade of grass), what the tile turns into when
// burnt (int32) and whether it can be collected from (1 byte). Files without them
// (written before) are read as they always were.

#include <cstdint>
#include <string>
#include <vector>

#include "color.h"
#include "map/chunk.h"

class TileRegistry;

// Longest item id or item name a record may carry, and most ids in one container
// (one per unit: no container holds more units than this).
constexpr uint64_t kMaxRecordText = 1024;
constexpr uint64_t kMaxContainerItems = kMaxContainerUnits;

// A value a cell holds as its own, or (`own` false) the one its definition gives.
template <class T> struct OwnValue {
    bool own = false;
    T value{};
};

struct TileRecord {
    int32_t id = -1;
    int32_t liquid = 0;
    int32_t burnTicks = 0;
    int32_t growthTicks = 0;
    int32_t growthTime = 1;
    int32_t liquidTimer = 0;
    int16_t biome = 0;
    bool hasContainer = false;
    std::vector<std::string> containerItems; // one id per unit held
    LocalPos position{0, 0};
    bool hasColor = false;
    Rgb color{0.0f, 0.0f, 0.0f};
    std::string item = "_"; // the loose item's name; "_" for none
    // Appended fields (see above); `appended` is false for a file without them.
    bool appended = false;
    OwnValue<Rgb> baseColor;
    OwnValue<int32_t> burntReplacement;
    OwnValue<bool> collectible;
};

// The record a tile is saved as; its appended values are its own where they differ
// from `definition` (all of them without one).
TileRecord RecordFromTile(const Tile& tile, const Tile* definition = nullptr);
// Appends a record's bytes, without its appended fields.
void AppendTileRecord(std::string& out, const TileRecord& record);
// Appends a whole chunk file: the records, then their appended fields.
void AppendChunkRecords(std::string& out, const std::vector<TileRecord>& records);
// The chunk file of a chunk, as every save writes it (see Chunk::WriteFiles for
// `definitions`).
std::string ChunkFileBytes(const Chunk& chunk, const TileRegistry* definitions);

// What reading a chunk file gave: 900 records (those past any damage keep their
// initial values), whether the file opened and, if it was damaged, how.
struct ChunkFileContents {
    std::vector<TileRecord> records;
    bool opened = false;
    int wholeRecords = 0; // records read in full; 900 when none is missing
    std::string damage;   // empty when the file was whole
};
ChunkFileContents ReadChunkFile(const std::string& path);

// Rebuilds a cell from its record: the saved fields from the record, everything
// else from the definition registered for the id; liquid, containers and colour are
// applied by the caller.
void TileFromRecord(Tile& cell, const TileRecord& record, const Tile& definition);
