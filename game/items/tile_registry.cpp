#include "items/tile_registry.h"

#include <algorithm>
#include <vector>

#include "content_error.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

// The "color" list: three numbers. A missing list means red; a list of another
// length or with a non-number is reported and also gives red.
Rgb ReadTileColor(const EidDocument& doc, const ContentSource& source) {
    const Rgb red{1.0f, 0.0f, 0.0f};
    const std::vector<std::string> parts = Eid::GetList(doc, "color");
    if (parts.empty()) return red;
    if (parts.size() != 3) {
        ReportContentError(source, "color",
                           "needs 3 numbers (r, g, b), found " + std::to_string(parts.size()));
        return red;
    }
    // A local, so a bad third number discards the first two and the tile is plain red.
    Rgb color{};
    for (int i = 0; i < 3; ++i) {
        if (!ParseLeadingFloat(parts[i], color[i])) {
            ReportContentError(source, "color", "'" + parts[i] + "' is not a number");
            return red;
        }
    }
    return color;
}

} // namespace

Tile ReadTile(const std::string& file, const std::string& name) {
    const ContentSource source{file, "tile", name};
    Tile tile;
    EidDocument doc;
    Eid::ReadSection(file, name, doc, true);

    tile.id = Eid::GetInt(doc, "id");
    tile.direction = Eid::GetInt(doc, "direction");
    tile.liquid = Eid::GetInt(doc, "liquid");
    tile.collectible = ReadRequiredBool(doc, "collectible", source);
    tile.replacement = Eid::GetString(doc, "replacement");
    tile.itemName = Eid::GetString(doc, "itemName");
    tile.hasItem = ReadRequiredBool(doc, "hasItem", source);
    tile.walkable = ReadRequiredBool(doc, "walkable", source);
    tile.changesOverTime = ReadRequiredBool(doc, "changesOverTime", source);
    tile.timedReplacement = Eid::GetString(doc, "timedReplacement");
    tile.double_size = ReadRequiredBool(doc, "double_size", source);
    tile.sprite = Eid::GetString(doc, "sprite");
    // A tile nobody can step on never plays a footstep; it keeps the menu click.
    tile.walkSound = tile.walkable ? Eid::GetString(doc, "walkSound") : "select.wav";
    tile.color = ReadTileColor(doc, source);
    tile.collectibleName = Eid::GetString(doc, "collectibleName");
    tile.castsShadow = ReadOptionalBool(doc, "castsShadow");
    tile.hasRoof = ReadOptionalBool(doc, "hasRoof");
    tile.baseColor = tile.color;
    // Optional keys: a level change, a glow and a tool are only where the file says so.
    // A level change other than one step up or down is content damage.
    if (Eid::HasKey(doc, "levelChange")) {
        const int32_t change = Eid::GetInt(doc, "levelChange");
        if (change == -1 || change == 1)
            tile.levelChange = change;
        else
            ReportContentError(source, "levelChange", "must be -1 or 1");
    }
    if (Eid::HasKey(doc, "glow")) tile.glow = std::clamp(Eid::GetInt(doc, "glow"), 0, 12);
    if (Eid::HasKey(doc, "collectTool")) tile.collectTool = Eid::GetString(doc, "collectTool");
    return tile;
}

void TileRegistry::Load() {
    LOG("Loading Tiles from files...", kLogYellow);
    EidDocument lists;
    Eid::ReadSection("tiles/tile_lists.eid", "LISTS", lists, true);
    for (const auto& entry : lists.values) {
        std::string listName = entry.first;
        if (!listName.empty() && listName.front() == '\r') listName.erase(0, 1);
        LOG(listName, kLogGrey);
        const std::string file = "tiles/" + listName;
        EidDocument sections;
        Eid::ReadSection(file, "SECTIONS", sections, true);
        for (const std::string& name : Eid::GetList(sections, "sections")) {
            Tile tile = ReadTile(file, name);
            names[tile.id] = name;
            tiles[name] = tile;
            EidDocument doc;
            Eid::ReadSection(file, name, doc, true);
            TileWork tools = ReadTileWork(doc, ContentSource{file, "tile", name});
            if (tools.tillable || !tools.yields.empty())
                work[name] = std::move(tools);
            else
                work.erase(name);
        }
    }
    LOG("Loaded Tiles!", kLogGreen);
}

Tile TileRegistry::Make(const std::string& name) {
    // operator[] registers a blank tile for a name no file defined.
    return tiles[name];
}

const std::string& TileRegistry::NameOf(int32_t id) {
    return names[id];
}

// An unknown id yields an empty name, so Make then looks up the empty name and registers a blank
// tile under it if there is none.
Tile TileRegistry::MakeById(int32_t id) {
    return Make(NameOf(id));
}

const TileWork* TileRegistry::WorkOf(const Tile& tile) const {
    const auto name = names.find(tile.id);
    if (name == names.end()) return nullptr;
    const auto found = work.find(name->second);
    return found == work.end() ? nullptr : &found->second;
}
