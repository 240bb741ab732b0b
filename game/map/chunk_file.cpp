// Chunk files and the files of a chunk's people: writing on any thread, reading on
// the game thread. Readers never trust a length or count from a file beyond a fixed
// bound, and a damaged file gives what could be read and a report in the engine log.

#include "map/chunk_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "entities/entity_file.h"
#include "game.h"
#include "items/item_registry.h"
#include "items/tile_registry.h"
#include "map/world.h"
#include "people/person_file.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr int kRecordsPerChunk = kChunkSize * kChunkSize;
constexpr int32_t kRetintedGrassId = 1;

// Person files and "names.eid" are shared by every chunk saved in a batch.
std::mutex peopleFilesMutex;

// Little-endian stores into a buffer already sized for them.
class ByteWriter {
  public:
    explicit ByteWriter(char* at) : at_(at) {}
    void Bytes(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) *at_++ = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void I32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    void I16(int16_t v) { Bytes(static_cast<uint16_t>(v), 2); }
    void U64(uint64_t v) { Bytes(v, 8); }
    void Flag(bool v) { *at_++ = v ? 1 : 0; }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Bytes(bits, 4);
    }
    void Text(const std::string& text) {
        U64(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }

  private:
    char* at_;
};

// Sequential little-endian reads from a file through a buffer of our own.
class RecordReader {
  public:
    explicit RecordReader(std::FILE* file) : file_(file) {}

    bool Bytes(void* dst, size_t n) {
        auto* out = static_cast<unsigned char*>(dst);
        while (n > 0) {
            if (pos_ == len_) {
                len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
                pos_ = 0;
                if (len_ == 0) return false;
            }
            const size_t take = std::min(n, len_ - pos_);
            std::memcpy(out, buffer_ + pos_, take);
            pos_ += take;
            out += take;
            n -= take;
        }
        return true;
    }
    bool U(uint64_t& value, int count) {
        unsigned char b[8];
        if (!Bytes(b, count)) return false;
        value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(b[i]) << (8 * i);
        return true;
    }
    bool I32(int32_t& v) {
        uint64_t u;
        if (!U(u, 4)) return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(u));
        return true;
    }
    bool I16(int16_t& v) {
        uint64_t u;
        if (!U(u, 2)) return false;
        v = static_cast<int16_t>(static_cast<uint16_t>(u));
        return true;
    }
    bool F32(float& v) {
        uint64_t u;
        if (!U(u, 4)) return false;
        const uint32_t bits = static_cast<uint32_t>(u);
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool Flag(bool& v) {
        unsigned char b;
        if (!Bytes(&b, 1)) return false;
        v = b != 0;
        return true;
    }
    bool AtEnd() {
        unsigned char b;
        return !Bytes(&b, 1);
    }

  private:
    std::FILE* file_;
    unsigned char buffer_[1 << 16];
    size_t pos_ = 0;
    size_t len_ = 0;
};

// Records why reading stopped; always false, for `return Damaged(...)`.
bool Damaged(std::string& damage, const std::string& why) {
    damage = why;
    return false;
}

// Reads a length-prefixed text no longer than the bound; false (and a reason) when the
// file ends or the length is out of bounds.
bool ReadText(RecordReader& in, std::string& text, std::string& damage) {
    uint64_t length;
    if (!in.U(length, 8)) return Damaged(damage, "the file ends early");
    if (length > kMaxRecordText)
        return Damaged(damage, "a text of length " + std::to_string(length) + " is too long");
    std::string value(static_cast<size_t>(length), '\0');
    if (length > 0 && !in.Bytes(value.data(), value.size()))
        return Damaged(damage, "the file ends early");
    text = std::move(value);
    return true;
}

// Reads one record into `r`, field by field; on damage the fields read so far stay.
bool ReadRecord(RecordReader& in, TileRecord& r, std::string& damage) {
    const char* early = "the file ends early";
    if (!in.I32(r.id) || !in.I32(r.liquid) || !in.I32(r.burnTicks) || !in.I32(r.growthTicks) ||
        !in.I32(r.growthTime) || !in.I32(r.liquidTimer) || !in.I16(r.biome))
        return Damaged(damage, early);
    bool hasContainer;
    if (!in.Flag(hasContainer)) return Damaged(damage, early);
    if (hasContainer) {
        uint64_t count;
        if (!in.U(count, 8)) return Damaged(damage, early);
        if (count > kMaxContainerItems)
            return Damaged(damage, "a container of " + std::to_string(count) + " items");
        r.hasContainer = true;
        for (uint64_t i = 0; i < count; ++i) {
            std::string id;
            if (!ReadText(in, id, damage)) return false;
            r.containerItems.push_back(std::move(id));
        }
        if (!in.I32(r.position.first) || !in.I32(r.position.second)) return Damaged(damage, early);
    }
    bool hasColor;
    if (!in.Flag(hasColor)) return Damaged(damage, early);
    if (hasColor) {
        Rgb color;
        if (!in.F32(color[0]) || !in.F32(color[1]) || !in.F32(color[2]))
            return Damaged(damage, early);
        r.hasColor = true;
        r.color = color;
    }
    std::string item;
    if (!ReadText(in, item, damage)) return false;
    r.item = std::move(item);
    return true;
}

// Text as the EID format carries it: a double quote or a closing bracket would end
// the value, so they become a single quote and a closing parenthesis; list entries
// lose their blanks (the reader drops them) and, with `escape`, get their commas
// escaped.
std::string EidSafe(const std::string& text, bool listEntry, bool escape = true) {
    std::string out;
    for (char c : text) {
        if (c == '"') c = '\'';
        if (c == ']') c = ')';
        if (c == '\n' || c == '\r') c = ' ';
        if (listEntry && (c == ' ' || c == '\t' || c == '\n')) continue;
        if (listEntry && escape && c == ',') out += '\\';
        out += c;
    }
    return out;
}

// True when the text names no item.
bool NoItem(const std::string& name) {
    return name.empty() || name == "NULL" || name == "nthng" || name == "_";
}

} // namespace

TileRecord RecordFromTile(const Tile& tile) {
    TileRecord r;
    r.id = tile.id;
    r.liquid = tile.liquid;
    r.burnTicks = tile.burnTicks;
    r.growthTicks = tile.growthTicks;
    r.growthTime = tile.growthTime;
    r.liquidTimer = tile.liquidTimer;
    r.biome = tile.biome;
    if (tile.items) {
        r.hasContainer = true;
        // One id per unit, so a stack keeps its amount. A container never holds more
        // units than the reader accepts; the bound here only keeps a file readable.
        for (const Item& item : tile.items->items) {
            for (int unit = 0; unit < std::max(item.amount, 1); ++unit) {
                if (r.containerItems.size() >= kMaxContainerItems) break;
                r.containerItems.push_back(item.id);
            }
        }
        r.position = tile.localPos;
    }
    r.color = tile.SavedColor();
    r.hasColor = r.color != tile.baseColor && tile.liquid == LiquidKind::Nothing;
    r.item = tile.hasItem && !NoItem(tile.itemName) ? tile.itemName : "_";
    return r;
}

void AppendTileRecord(std::string& out, const TileRecord& r) {
    size_t size = 6 * 4 + 2 + 1 + 1 + 8 + r.item.size();
    if (r.hasContainer) {
        size += 8 + 8;
        for (const std::string& id : r.containerItems) size += 8 + id.size();
    }
    if (r.hasColor) size += 12;
    const size_t start = out.size();
    out.resize(start + size);
    ByteWriter w(&out[start]);
    w.I32(r.id);
    w.I32(r.liquid);
    w.I32(r.burnTicks);
    w.I32(r.growthTicks);
    w.I32(r.growthTime);
    w.I32(r.liquidTimer);
    w.I16(r.biome);
    w.Flag(r.hasContainer);
    if (r.hasContainer) {
        w.U64(r.containerItems.size());
        for (const std::string& id : r.containerItems) w.Text(id);
        w.I32(r.position.first);
        w.I32(r.position.second);
    }
    w.Flag(r.hasColor);
    if (r.hasColor) {
        w.F32(r.color[0]);
        w.F32(r.color[1]);
        w.F32(r.color[2]);
    }
    w.Text(r.item);
}

ChunkFileContents ReadChunkFile(const std::string& path) {
    ChunkFileContents contents;
    contents.records.resize(kRecordsPerChunk);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return contents;
    contents.opened = true;
    auto reader = std::make_unique<RecordReader>(file);
    int read = 0;
    for (; read < kRecordsPerChunk; ++read) {
        if (!ReadRecord(*reader, contents.records[read], contents.damage)) break;
    }
    contents.wholeRecords = read;
    if (read < kRecordsPerChunk)
        contents.damage = "record " + std::to_string(read) + ": " + contents.damage;
    else if (!reader->AtEnd())
        contents.damage = "bytes follow the last record";
    std::fclose(file);
    return contents;
}

void TileFromRecord(Tile& cell, const TileRecord& record, const Tile& definition) {
    // Everything a record does not carry comes from the tile's definition, so a
    // reloaded tree is still tall and planted soil still grows.
    cell.Become(definition);
    cell.id = record.id;
    cell.liquid = LiquidKind::Nothing;
    cell.burnTicks = record.burnTicks;
    cell.growthTicks = record.growthTicks;
    cell.growthTime = record.growthTime;
    cell.liquidTimer = record.liquidTimer;
    cell.biome = record.biome;
    cell.hasItem = record.item != "_";
    cell.itemName = cell.hasItem ? record.item : "NULL";
}

bool Chunk::WriteFiles(const std::string& saveName) const {
    SavePeople(saveName, PeopleToSave());
    if (!WriteCreatureFile(saveName, *this))
        LOG("Could not write the creature file of chunk " + ChunkFileStem(coordinate), kLogRed);

    std::string bytes;
    bytes.reserve(kRecordsPerChunk * 48);
    for (const auto& row : tiles)
        for (const Tile& tile : row) AppendTileRecord(bytes, RecordFromTile(tile));

    const std::string path = ChunkFilePath(saveName, coordinate);
    // Chunk files are rewritten often: the rename alone keeps them whole.
    if (!WriteFileAtomically(path, bytes, false)) {
        LOG("Could not write chunk file " + path, kLogRed);
        return false;
    }
    return true;
}

bool SavePeople(const std::string& saveName, const std::vector<PersonRecord>& people) {
    const std::lock_guard<std::mutex> lock(peopleFilesMutex);
    // What this process last wrote to each person file: a person who has not changed
    // since is not written again (unloads write the same people over and over).
    static std::map<std::string, std::string> lastWritten;
    const std::string folder = EntitiesFolder(saveName);
    const std::string namesPath = folder + "names.eid";

    std::vector<std::string> names;
    std::error_code ec;
    const bool namesExist = std::filesystem::exists(namesPath, ec);
    if (namesExist) {
        EidDocument doc;
        Eid::ReadSection(namesPath, "NAMES", doc, false);
        names = Eid::GetList(doc, "names");
    }
    const size_t listed = names.size();

    bool ok = true;
    for (const PersonRecord& p : people) {
        const std::string section = std::to_string(p.uid);
        const std::string path = folder + section + ".eid";
        const std::string text = Eid::Serialize(PersonFileData(p));
        auto& last = lastWritten[path];
        if (last != text || !std::filesystem::exists(path, ec)) {
            // Like chunk files, person files are rewritten with every unload: the
            // rename alone keeps them whole, and the worker does not wait for the disk.
            const bool wrote = WriteFileAtomically(path, text, false);
            last = wrote ? text : std::string();
            ok = wrote && ok;
        }
        // The list names the files, so a stored person can be found again.
        if (std::find(names.begin(), names.end(), section) == names.end()) names.push_back(section);
    }

    // The list is always there, even empty, and rewritten only when it grew.
    if (namesExist && names.size() == listed) return ok;
    std::vector<std::string> written;
    for (const std::string& n : names) written.push_back(EidSafe(n, true));
    EidData list;
    Eid::AddList(list, "NAMES", "names", written);
    return WriteFileAtomically(namesPath, Eid::Serialize(list), false) && ok;
}

bool World::ReadCreatureFile(Chunk& chunk) {
    const std::string path = ChunkCreatureFilePath(saveName, chunk.coordinate);
    const CreatureFileContents file = ReadCreatureFileAt(path);
    for (const std::string& problem : file.problems)
        LOG("Creature file " + path + ": " + problem + ".", kLogRed);
    for (SavedCreature creature : file.creatures) {
        if (!creature.hasPosition) {
            creature.position.first = D(28) + 2;
            creature.position.second = D(28) + 2;
        }
        AddSavedCreature(chunk, creature);
    }
    return file.opened;
}

bool World::ReadChunk(ChunkCoord coordinate, const std::string& path) {
    LOG("Reading Chunk from " + path, kLogGreen);
    const ChunkFileContents file = ReadChunkFile(path);
    if (!file.opened || file.wholeRecords < kRecordsPerChunk) {
        SetAsideDamagedChunk(coordinate, path,
                             file.opened ? file.damage : std::string("it cannot be opened"));
        return false;
    }
    // Whole records followed by stray bytes: every cell is there, so the cells are kept.
    if (!file.damage.empty())
        LOG("Chunk file " + path + " is damaged (" + file.damage + "); its 900 cells are used.",
            kLogRed);
    auto chunk = NewChunk(coordinate);

    TileRegistry& registry = Tiles();
    ItemRegistry* items = game ? &game->itemRegistry : nullptr;
    // A chunk holds few kinds of tile: look each definition up once.
    std::vector<std::pair<int32_t, const Tile*>> definitions;
    auto definitionOf = [&](int32_t id) -> const Tile& {
        for (const auto& [known, def] : definitions)
            if (known == id) return *def;
        const Tile* def = &registry.tiles[registry.NameOf(id)];
        definitions.push_back({id, def});
        return *def;
    };
    for (int32_t x = 0; x < kChunkSize; ++x) {
        for (int32_t y = 0; y < kChunkSize; ++y) {
            const TileRecord& record = file.records[x * kChunkSize + y];
            Tile& cell = chunk->tiles[x][y];
            TileFromRecord(cell, record, definitionOf(record.id));
            cell.localPos = {x, y};
            if (cell.id == kRetintedGrassId &&
                (cell.biome == Biome::Swamp || cell.biome == Biome::Grassland)) {
                if (cell.biome == Biome::Swamp)
                    cell.baseColor = {0.5f, 0.55f, 0.35f};
                else
                    cell.baseColor[2] = 0.35f;
                cell.baseColor[1] += (D(30) + 1 - 15) / 100.0f;
            }
            cell.color = cell.baseColor;
            if (record.liquid != LiquidKind::Nothing)
                cell.SetLiquid(record.liquid, record.liquidTimer == -1);
            if (record.hasContainer) {
                ItemContainer* container = chunk->NewContainer(999);
                cell.items = container;
                for (const std::string& id : record.containerItems) {
                    // Consecutive units of a stackable item were one stack when saved.
                    if (items && !container->items.empty() && container->items.back().id == id &&
                        container->items.back().stackable) {
                        container->items.back().amount += 1;
                        continue;
                    }
                    if (static_cast<int>(container->items.size()) >= container->capacity) break;
                    Item item = items ? items->Make(id) : Item{};
                    item.id = id; // an id no item file defines still round-trips
                    item.amount = 1;
                    container->Put(item, 1);
                }
            }
            if (record.hasColor) cell.color = record.color;
        }
    }
    // A chunk whose creatures were saved gets them back instead of a new population.
    if (!ReadCreatureFile(*chunk)) SpawnCreatures(*chunk);
    groundChunks[coordinate] = chunk;
    // A file that puts a creature outside the chunk, on another or on the player is
    // mended: that creature moves to the nearest free cell.
    SettleCreatures(*chunk);
    MendShelterWayOut(*chunk);
    chunk->SeatEntities(); // the tiles show their creatures from the first frame
    return true;
}

void World::SetAsideDamagedChunk(ChunkCoord coordinate, const std::string& path,
                                 const std::string& damage) {
    namespace fs = std::filesystem;
    // Next to the file, under the first free name, so nothing earlier set aside is
    // overwritten.
    std::string aside;
    std::error_code ec;
    for (int n = 1; n <= 1000 && aside.empty(); ++n) {
        const std::string candidate = path + ".damaged" + (n == 1 ? "" : std::to_string(n));
        if (!fs::exists(fs::symlink_status(candidate, ec))) aside = candidate;
    }
    const bool moved = !aside.empty() && (fs::rename(path, aside, ec), !ec);
    LOG("Chunk file " + path + " is damaged (" + damage + "); " +
            (moved ? "moved to " + aside : std::string("it could not be moved aside")) +
            ", and the chunk is generated anew from the world's seeds.",
        kLogRed);
    if (!game) return;
    std::string message = "The saved ground of chunk " + std::to_string(coordinate.first) + ", " +
                          std::to_string(coordinate.second) + " was damaged and has been made anew";
    message +=
        moved ? "; the damaged file was kept as " + fs::path(aside).filename().string() + "." : ".";
    game->actionLog.Append(message, LogTone::Warning);
}
