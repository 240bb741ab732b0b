#pragma once
// How the world view draws a cell: which glyph and which colour a tile, the creature
// on it, the item lying on it, an effect or the player get, shaded by light and
// darkness and faded by the vignette. Free functions over plain values, so the rules
// can be checked without a window.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "color.h"
#include "entities/entity.h"
#include "items/liquids.h"
#include "random.h"

struct Tile;
struct Entity;
struct Item;
class GlyphCatalogue;

// What the view needs to know about the creature standing on a tile.
struct EntityLook {
    int32_t kind = -1;
    bool alive = true;
    bool bandit = false; // a person of the faction "Bandit"
    int32_t coveredIn = LiquidKind::Nothing;
    bool alert = false;       // fighting something or chasing the player
    bool threatening = false; // alive and hostile or hunting the player: framed in red
    std::string name;         // for the debug window's creature list and "Selected Block"
    float health = 0.0f;
    int32_t x = 0, y = 0;
};

// Tile ids whose cell above shows the upper half of the plant.
namespace TallTileId {
constexpr int32_t TreeBase = 11;
constexpr int32_t CactusBase = 12;
constexpr int32_t Cattail = 18;
} // namespace TallTileId

// --- glyphs -------------------------------------------------------------------------------
// Glyph name of a tile: the creature on it, else permanent water as a double tilde,
// else the tile's own sprite.
const std::string& TileGlyphName(const Tile& tile, const EntityLook* entity);
// The glyph text of TileGlyphName.
const std::string& TileGlyph(const Tile& tile, const EntityLook* entity, GlyphCatalogue& glyphs);
// Glyph text of the item lying on the tile, or "!" when the item has no glyph entry.
const std::string& ItemGlyph(const Tile& tile, const std::map<std::string, std::string>& itemGlyphs,
                             GlyphCatalogue& glyphs);
// Glyph name of the player for a facing 0..3; "error" for any other value.
const std::string& PlayerGlyphName(int32_t facing);
// Glyph name of the upper half drawn above a tall tile id, or null for other ids.
const std::string* TallTopGlyphName(int32_t tileId);

// --- colours ------------------------------------------------------------------------------
// Colour darkened by night: unchanged by day (darkness 1 or less), otherwise each
// channel divided by light x darkness (light clamped to 0..1). A fully lit cell
// (product 0) is full white. Alpha 1.
Rgba ShadeByLight(const Rgb& colour, float darkness, float light);
// The shimmer of smoke: a grey chosen anew at each call.
Rgba ShimmerGrey(const RandomDraw& draw = CosmeticRandom);
// Colour of a tile cell: fire flickers unshaded; otherwise the creature's, the
// liquid's or the tile's colour (grey once burnt), shaded by light. `shadowed` says
// that shadows are shown and the cell lies in its chunk's shadow; a tall tile never
// takes the shadow alpha.
Rgba TileDisplayColour(const Tile& tile, const EntityLook* entity, bool shadowed, float darkness,
                       const RandomDraw& draw = CosmeticRandom);
// Colour of the item lying on a tile: fire flickers, otherwise the item's colour
// shaded by the tile's light.
Rgba ItemDisplayColour(const Tile& tile, const std::map<std::string, Rgb>& itemColours,
                       float darkness, const RandomDraw& draw = CosmeticRandom);
// The player's colour, tinted blue when wet and red when bloody.
Rgba PlayerDisplayColour(const Rgb& colour, int32_t coveredIn);
// Alpha of a cell at (row, column) for the vignette around the view centre.
float VignetteAlpha(int32_t row, int32_t column, int32_t centreRow, int32_t centreColumn,
                    float start, float strength);

// --- one cell of the grid -----------------------------------------------------------------
// Everything one cell is drawn from.
struct CellInput {
    const Tile* tile = nullptr;         // null: not in memory
    const EntityLook* entity = nullptr; // on the tile
    bool shadowed = false;              // shadows shown and the tile in its chunk's shadow
    const Tile* below = nullptr;        // the tile one row down; null when missing
    const EntityLook* belowEntity = nullptr;
    bool belowShadowed = false;
    bool belowCounts = false; // row + 1 < 30: the row below may lend a top or a mark
    int32_t effect = 0;       // effect-grid code of the cell
    bool isPlayer = false;
};

// What the rest of a frame's cells share.
struct CellRules {
    GlyphCatalogue* glyphs = nullptr;
    const std::map<std::string, std::string>* itemGlyphs = nullptr;
    const std::map<std::string, Rgb>* itemColours = nullptr;
    float darkness = 1.0f;
    int32_t playerFacing = 1;
    Rgba playerColour{1.0f, 1.0f, 1.0f, 1.0f};
    RandomDraw draw = CosmeticRandom;
};

struct CellLook {
    const std::string* text = nullptr; // glyph text to draw
    Rgba colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The glyph shown is a creature out for a fight with the player: the cell gets a
    // red frame, so a hostile creature tells itself from a calm one at a glance while
    // its glyph keeps the colour of its kind.
    bool threat = false;
};

// The frame drawn around a threatening creature's cell.
constexpr Rgba kThreatFrameColour{1.0f, 0.1f, 0.1f, 1.0f};

// Glyph and colour of a cell before the vignette: missing tile, effect or tile, tall
// tops and alert marks from the row below, the item lying on it, the player; each
// later rule overrides the earlier ones. `threat` is set while the glyph shown is that
// of a threatening creature.
CellLook DescribeCell(const CellInput& cell, const CellRules& rules);

// --- the creature system's side (screen_creatures.cpp) ------------------------------------
// What the view shows of a creature.
EntityLook LookAt(const Entity& entity);
// The items a creature carries (left on its corpse); never null.
std::vector<Item>* CarriedItems(Entity& entity);
