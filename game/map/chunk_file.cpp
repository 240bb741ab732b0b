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
#include <type_traits>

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
// What follows the records of a file that has appended fields (see chunk_file.h).
constexpr char kAppendedTag[8] = {'+', 'F', 'I', 'E', 'L', 'D', 'S', '\n'};
// Most bytes of appended fields one record may have in a file.
constexpr uint32_t kMostAppendedBytes = 1024;

// The shade of tinted grass read from a file written before tiles kept their base
// colour: fixed for each cell of the world, so that reading the file twice gives the
// same ground and draws nothing from the game's generator. 1..30, as the terrain draws it.
int32_t OldFileShade(ChunkCoord chunk, int32_t x, int32_t y) {
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(chunk.first)) << 32) ^
                 static_cast<uint32_t>(chunk.second);
    h ^= static_cast<uint64_t>(x * kChunkSize + y) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<int32_t>(h % 30) + 1;
}

// Person files and "names.eid" are shared by every chunk saved in a batch.
std::mutex peopleFilesMutex;

// Little-endian stores appended to a buffer.
class ByteWriter {
  public:
    explicit ByteWriter(std::string& out) : out_(out) {}
    void Bytes(uint64_t value, int count) {
        char bytes[8];
        for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        out_.append(bytes, static_cast<size_t>(count));
    }
    void I32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    void I16(int16_t v) { Bytes(static_cast<uint16_t>(v), 2); }
    void U64(uint64_t v) { Bytes(v, 8); }
    void Flag(bool v) { out_ += v ? '\1' : '\0'; }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Bytes(bits, 4);
    }
    void Text(const std::string& text) {
        U64(text.size());
        out_ += text;
    }

  private:
    std::string& out_;
};

// Sequential little-endian reads from a file through a buffer of our own.
class RecordReader {
  public:
    explicit RecordReader(std::FILE* file) : file_(file) {}
    // Reads from `bytes` (at most the size of the buffer) instead of a file.
    explicit RecordReader(const std::string& bytes) : file_(nullptr) {
        len_ = std::min(bytes.size(), sizeof buffer_);
        std::memcpy(buffer_, bytes.data(), len_);
    }

    bool Bytes(void* dst, size_t n) {
        auto* out = static_cast<unsigned char*>(dst);
        while (n > 0) {
            if (pos_ == len_) {
                len_ = file_ ? std::fread(buffer_, 1, sizeof buffer_, file_) : 0;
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
    // True when nothing follows; reads nothing.
    bool AtEnd() {
        if (pos_ < len_) return false;
        len_ = file_ ? std::fread(buffer_, 1, sizeof buffer_, file_) : 0;
        pos_ = 0;
        return len_ == 0;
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

// Every field of a tile record, once, in the file's order: where the record holds it
// and where the tile does. `io` writes a record, reads one, takes one from a tile or
// gives one back to a tile; the liquid, the container, the colour and the loose item
// are its own steps. False when a read stops (the fields read so far stay).
template <class Io> bool TileRecordFields(Io& io) {
    return io.Field(&TileRecord::id, &Tile::id) && io.Liquid() &&
           io.Field(&TileRecord::burnTicks, &Tile::burnTicks) &&
           io.Field(&TileRecord::growthTicks, &Tile::growthTicks) &&
           io.Field(&TileRecord::growthTime, &Tile::growthTime) &&
           io.Field(&TileRecord::liquidTimer, &Tile::liquidTimer) &&
           io.Field(&TileRecord::biome, &Tile::biome) && io.Container() && io.Colour() &&
           io.Item();
}

// Fields added to the record since files were first written, once, in their order.
// They follow the 900 records (see chunk_file.h), so that the records keep the layout
// every file has had; each must have a fixed size. A new field is one more line here.
template <class Io> bool AppendedTileFields(Io& io) {
    return io.Own(&TileRecord::baseColor, &Tile::baseColor) &&
           io.Own(&TileRecord::burntReplacement, &Tile::burntReplacement) &&
           io.Own(&TileRecord::collectible, &Tile::collectible);
}

// A record's bytes.
struct RecordWriter {
    ByteWriter& w;
    const TileRecord& r;

    template <class T> bool Field(T TileRecord::*from, T Tile::*) {
        if constexpr (std::is_same_v<T, int16_t>)
            w.I16(r.*from);
        else if constexpr (std::is_same_v<T, Rgb>)
            for (const float c : r.*from) w.F32(c);
        else if constexpr (std::is_same_v<T, bool>)
            w.Flag(r.*from);
        else
            w.I32(r.*from);
        return true;
    }
    bool Liquid() { return Field(&TileRecord::liquid, &Tile::liquid); }
    template <class T> bool Own(OwnValue<T> TileRecord::*from, T Tile::*) {
        w.Flag((r.*from).own);
        if constexpr (std::is_same_v<T, Rgb>)
            for (const float c : (r.*from).value) w.F32(c);
        else if constexpr (std::is_same_v<T, bool>)
            w.Flag((r.*from).value);
        else
            w.I32((r.*from).value);
        return true;
    }
    bool Container() {
        w.Flag(r.hasContainer);
        if (!r.hasContainer) return true;
        w.U64(r.containerItems.size());
        for (const std::string& id : r.containerItems) w.Text(id);
        w.I32(r.position.first);
        w.I32(r.position.second);
        return true;
    }
    bool Colour() {
        w.Flag(r.hasColor);
        if (r.hasColor)
            for (const float c : r.color) w.F32(c);
        return true;
    }
    bool Item() {
        w.Text(r.item);
        return true;
    }
};

// A record read from a file; on damage, why (`damage`).
struct RecordFileReader {
    RecordReader& in;
    TileRecord& r;
    std::string& damage;

    bool Early() { return Damaged(damage, "the file ends early"); }
    template <class T> bool Field(T TileRecord::*to, T Tile::*) {
        if constexpr (std::is_same_v<T, int16_t>)
            return in.I16(r.*to) || Early();
        else if constexpr (std::is_same_v<T, Rgb>)
            return (in.F32((r.*to)[0]) && in.F32((r.*to)[1]) && in.F32((r.*to)[2])) || Early();
        else if constexpr (std::is_same_v<T, bool>)
            return in.Flag(r.*to) || Early();
        else
            return in.I32(r.*to) || Early();
    }
    bool Liquid() { return Field(&TileRecord::liquid, &Tile::liquid); }
    template <class T> bool Own(OwnValue<T> TileRecord::*to, T Tile::*) {
        OwnValue<T>& v = r.*to;
        if (!in.Flag(v.own)) return Early();
        if constexpr (std::is_same_v<T, Rgb>)
            return (in.F32(v.value[0]) && in.F32(v.value[1]) && in.F32(v.value[2])) || Early();
        else if constexpr (std::is_same_v<T, bool>)
            return in.Flag(v.value) || Early();
        else
            return in.I32(v.value) || Early();
    }
    bool Container() {
        bool hasContainer;
        if (!in.Flag(hasContainer)) return Early();
        if (!hasContainer) return true;
        uint64_t count;
        if (!in.U(count, 8)) return Early();
        if (count > kMaxContainerItems)
            return Damaged(damage, "a container of " + std::to_string(count) + " items");
        r.hasContainer = true;
        for (uint64_t i = 0; i < count; ++i) {
            std::string id;
            if (!ReadText(in, id, damage)) return false;
            r.containerItems.push_back(std::move(id));
        }
        return (in.I32(r.position.first) && in.I32(r.position.second)) || Early();
    }
    bool Colour() {
        bool hasColor;
        if (!in.Flag(hasColor)) return Early();
        if (!hasColor) return true;
        Rgb color;
        if (!in.F32(color[0]) || !in.F32(color[1]) || !in.F32(color[2])) return Early();
        r.hasColor = true;
        r.color = color;
        return true;
    }
    bool Item() {
        std::string item;
        if (!ReadText(in, item, damage)) return false;
        r.item = std::move(item);
        return true;
    }
};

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

namespace {

// The record of a tile.
struct RecordTaker {
    const Tile& tile;
    TileRecord& r;
    const Tile* definition;

    template <class T> bool Field(T TileRecord::*to, T Tile::*from) {
        r.*to = tile.*from;
        return true;
    }
    bool Liquid() { return Field(&TileRecord::liquid, &Tile::liquid); }
    template <class T> bool Own(OwnValue<T> TileRecord::*to, T Tile::*from) {
        (r.*to).own = !definition || tile.*from != definition->*from;
        (r.*to).value = tile.*from;
        return true;
    }
    bool Container() {
        if (!tile.items) return true;
        r.hasContainer = true;
        // One id per unit, so a stack keeps its amount. A container never holds more
        // units than the reader accepts; the bound here only keeps a file readable.
        for (const ::Item& item : tile.items->items) {
            for (int unit = 0; unit < std::max(item.amount, 1); ++unit) {
                if (r.containerItems.size() >= kMaxContainerItems) break;
                r.containerItems.push_back(item.id);
            }
        }
        r.position = tile.localPos;
        return true;
    }
    bool Colour() {
        r.hasColor = tile.color != tile.baseColor && tile.liquid == LiquidKind::Nothing;
        r.color = tile.color;
        return true;
    }
    bool Item() {
        r.item = tile.hasItem && !NoItem(tile.itemName) ? tile.itemName : "_";
        return true;
    }
};

// A record's saved fields given back to a cell; the liquid, container and colour are
// the caller's (they need the chunk and the registries).
struct RecordGiver {
    const TileRecord& r;
    Tile& cell;

    template <class T> bool Field(T TileRecord::*from, T Tile::*to) {
        cell.*to = r.*from;
        return true;
    }
    bool Liquid() {
        cell.liquid = LiquidKind::Nothing;
        return true;
    }
    template <class T> bool Own(OwnValue<T> TileRecord::*from, T Tile::*to) {
        if ((r.*from).own) cell.*to = (r.*from).value;
        return true;
    }
    bool Container() { return true; }
    bool Colour() { return true; }
    bool Item() {
        cell.hasItem = r.item != "_";
        cell.itemName = cell.hasItem ? r.item : "NULL";
        return true;
    }
};

} // namespace

TileRecord RecordFromTile(const Tile& tile, const Tile* definition) {
    TileRecord r;
    RecordTaker taker{tile, r, definition};
    TileRecordFields(taker);
    AppendedTileFields(taker);
    r.appended = true;
    return r;
}

void AppendTileRecord(std::string& out, const TileRecord& r) {
    ByteWriter w(out);
    RecordWriter writer{w, r};
    TileRecordFields(writer);
}

std::string ChunkFileBytes(const Chunk& chunk, const TileRegistry* definitions) {
    // Looked up without changing the registry: this may run on a worker thread.
    auto definitionOf = [definitions](int32_t id) -> const Tile* {
        if (!definitions) return nullptr;
        const auto name = definitions->names.find(id);
        if (name == definitions->names.end()) return nullptr;
        const auto tile = definitions->tiles.find(name->second);
        return tile == definitions->tiles.end() ? nullptr : &tile->second;
    };
    std::vector<TileRecord> records;
    records.reserve(kRecordsPerChunk);
    for (const auto& row : chunk.tiles)
        for (const Tile& tile : row) records.push_back(RecordFromTile(tile, definitionOf(tile.id)));
    std::string bytes;
    bytes.reserve(kRecordsPerChunk * 64);
    AppendChunkRecords(bytes, records);
    return bytes;
}

void AppendChunkRecords(std::string& out, const std::vector<TileRecord>& records) {
    for (const TileRecord& r : records) AppendTileRecord(out, r);
    std::string appended;
    ByteWriter w(appended);
    for (const TileRecord& r : records) {
        RecordWriter writer{w, r};
        AppendedTileFields(writer);
    }
    out.append(kAppendedTag, sizeof kAppendedTag);
    ByteWriter(out).Bytes(records.empty() ? 0 : appended.size() / records.size(), 4);
    out += appended;
}

void TileFromRecord(Tile& cell, const TileRecord& record, const Tile& definition) {
    // Everything a record does not carry comes from the tile's definition, so a
    // reloaded tree is still tall and planted soil still grows.
    cell.Become(definition);
    RecordGiver giver{record, cell};
    TileRecordFields(giver);
    if (record.appended) AppendedTileFields(giver);
}

namespace {


// The appended fields of every record: the tag, the bytes each record has, then each
// record's bytes. A file of a later version may have more per record than this one
// reads (the rest is skipped); one with fewer gives records without them.
bool ReadAppendedFields(RecordReader& in, std::vector<TileRecord>& records, std::string& damage) {
    char tag[8];
    uint64_t each = 0;
    if (!in.Bytes(tag, sizeof tag) || std::memcmp(tag, kAppendedTag, sizeof tag) != 0)
        return Damaged(damage, "bytes that are not appended fields follow");
    if (!in.U(each, 4) || each > kMostAppendedBytes)
        return Damaged(damage, "the appended fields have no usable size");
    std::string bytes(static_cast<size_t>(each), '\0');
    for (TileRecord& record : records) {
        if (each > 0 && !in.Bytes(bytes.data(), bytes.size()))
            return Damaged(damage, "the appended fields end early");
        RecordReader fields(bytes);
        std::string unused;
        RecordFileReader reader{fields, record, unused};
        record.appended = AppendedTileFields(reader);
    }
    if (!in.AtEnd()) return Damaged(damage, "bytes follow the appended fields");
    return true;
}

} // namespace

ChunkFileContents ReadChunkFile(const std::string& path) {
    ChunkFileContents contents;
    contents.records.resize(kRecordsPerChunk);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return contents;
    contents.opened = true;
    auto reader = std::make_unique<RecordReader>(file);
    int read = 0;
    for (; read < kRecordsPerChunk; ++read) {
        RecordFileReader in{*reader, contents.records[read], contents.damage};
        if (!TileRecordFields(in)) break;
    }
    contents.wholeRecords = read;
    if (read < kRecordsPerChunk)
        contents.damage = "record " + std::to_string(read) + ": " + contents.damage;
    else if (!reader->AtEnd() && !ReadAppendedFields(*reader, contents.records, contents.damage))
        contents.damage = "after the last record: " + contents.damage;
    std::fclose(file);
    return contents;
}

bool Chunk::WriteFiles(const std::string& saveName, const TileRegistry* definitions,
                       int32_t onLevel) const {
    SavePeople(saveName, PeopleToSave());
    if (!WriteCreatureFile(saveName, *this, onLevel))
        LOG("Could not write the creature file of chunk " + ChunkFileStem(coordinate), kLogRed);

    const std::string bytes = ChunkFileBytes(*this, definitions);

    const std::string path = ChunkFilePath(saveName, coordinate, onLevel);
    MakeFoldersDurably(std::filesystem::path(path).parent_path().string());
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

bool World::ReadCreatureFile(Chunk& chunk, int32_t onLevel) {
    const std::string path = ChunkCreatureFilePath(saveName, chunk.coordinate, onLevel);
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

bool World::ReadChunk(ChunkCoord coordinate, const std::string& path, int32_t onLevel) {
    LOG("Reading Chunk from " + path, kLogGreen);
    const ChunkFileContents file = ReadChunkFile(path);
    if (!file.opened || file.wholeRecords < kRecordsPerChunk) {
        SetAsideDamagedChunk(coordinate, path,
                             file.opened ? file.damage : std::string("it cannot be opened"),
                             onLevel);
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
            // Files from before tiles kept their base colour: the grass of swamps and
            // grasslands gets its biome's tint and a shade of its own.
            if (!record.appended && cell.id == kRetintedGrassId &&
                (cell.biome == Biome::Swamp || cell.biome == Biome::Grassland)) {
                if (cell.biome == Biome::Swamp)
                    cell.baseColor = {0.5f, 0.55f, 0.35f};
                else
                    cell.baseColor[2] = 0.35f;
                cell.baseColor[1] += (OldFileShade(coordinate, x, y) - 15) / 100.0f;
            }
            cell.color = cell.baseColor;
            if (record.liquid != LiquidKind::Nothing) {
                cell.SetLiquid(record.liquid, record.liquidTimer == -1);
                cell.liquidTimer = record.liquidTimer; // a puddle dries when it would have
            }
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
    // A ground chunk whose creatures were saved gets them back instead of a new
    // population; the other levels were populated when first made, and their file
    // holds what lives there now.
    if (!ReadCreatureFile(*chunk, onLevel) && onLevel == Level::Ground) SpawnCreatures(*chunk);
    if (onLevel != Level::Ground) {
        // A chunk read back stays written with every save, whatever happens to it.
        chunk->kept = true;
        StoreChunk(LevelTable(onLevel), coordinate, chunk);
    } else {
        groundChunks[coordinate] = chunk;
    }
    // A file that puts a creature outside the chunk, on another or on the player is
    // mended: that creature moves to the nearest free cell.
    SettleCreatures(*chunk);
    if (onLevel == Level::Ground) MendShelterWayOut(*chunk);
    chunk->SeatEntities(); // the tiles show their creatures from the first frame
    return true;
}

void World::SetAsideDamagedChunk(ChunkCoord coordinate, const std::string& path,
                                 const std::string& damage, int32_t onLevel) {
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
    const char* what = onLevel == Level::Underground ? "The saved cave below chunk "
                       : onLevel == Level::Upstairs  ? "The saved rooms above chunk "
                                                     : "The saved ground of chunk ";
    std::string message = what + std::to_string(coordinate.first) + ", " +
                          std::to_string(coordinate.second) + " was damaged and has been made anew";
    message +=
        moved ? "; the damaged file was kept as " + fs::path(aside).filename().string() + "." : ".";
    game->actionLog.Append(message, LogTone::Warning);
}
