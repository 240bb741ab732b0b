/*
 * Decides which glyph and colour each map cell gets, as functions that keep no state between
 * calls. DescribeCell brings the rules together: it starts from an effect or the tile with its
 * creature, then lets the row below, a lying item and the player override that in turn. Glyph
 * names are chosen first and turned into text by the GlyphCatalogue, while tile and item colours
 * pass through ShadeByLight unless fire replaces them. Random flicker comes from the RandomDraw
 * passed in, so a caller can supply a fixed one. Glyph names and texts are returned by reference
 * or pointer, so the strings behind them must outlive their use.
 */
#include "world_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "entities/creature_kinds.h"
#include "glyph_catalogue.h"
#include "items/tile.h"
#include "random.h"

namespace {

// These names are named constants because functions below return references and pointers to them;
// a temporary string would be gone by the time the caller read it.
const std::string kDoubleTilde = "vfx_double_tilde";
const std::string kRain = "vfx_rain";
const std::string kExclamation = "vfx_exclamation";
const std::string kTreeTop = "tile_tree_top";
const std::string kCactusTop = "tile_cactus_top";
const std::string kCattailTop = "tile_cattail_top";
// Drawn as it stands, without a catalogue lookup, unlike the glyph names around it.
const std::string kMissing = "!";
const std::string kError = "error";
// Indexed by the player's facing, so the order up, down, left, right must match the facing codes 0
// to 3.
const std::string kPlayerGlyphs[4] = {"ent_player_up", "ent_player_down", "ent_player_left",
                                      "ent_player_right"};

constexpr Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgb kBurnt{0.45f, 0.45f, 0.45f};

// Glyph name of a creature kind; null for kinds without one (the tile shows instead).
const std::string* EntityGlyphName(const EntityLook& entity) {
    const CreatureKind* kind = FindCreatureKind(entity.kind);
    if (!kind) return nullptr;
    // The bandit glyph is used only if the kind has one; a bandit of a kind without it looks like
    // any other of its kind.
    return entity.bandit && !kind->banditGlyph.empty() ? &kind->banditGlyph : &kind->glyph;
}

// Base colour of a creature before shading.
Rgb EntityColour(const EntityLook& entity, const RandomDraw& draw) {
    // Death comes first, so a corpse is red even when covered in a liquid; the covering in turn
    // hides the kind's own colour.
    if (!entity.alive) return {1.0f, 0.0f, 0.0f};
    if (entity.coveredIn != LiquidKind::Nothing) {
        const Rgba c = LiquidColor(entity.coveredIn, draw);
        return {c[0], c[1], c[2]};
    }
    const CreatureKind* kind = FindCreatureKind(entity.kind);
    return kind ? kind->colour : Rgb{1.0f, 1.0f, 1.0f};
}

} // namespace

const std::string& TileGlyphName(const Tile& tile, const EntityLook* entity) {
    if (entity) {
        // A creature whose kind is unknown has no glyph name, and control falls through to the
        // tile's own.
        if (const std::string* name = EntityGlyphName(*entity)) return *name;
    }
    if (tile.liquid == LiquidKind::Water && tile.liquidTimer == -1) return kDoubleTilde;
    return tile.sprite;
}

const std::string& TileGlyph(const Tile& tile, const EntityLook* entity, GlyphCatalogue& glyphs) {
    return glyphs.Get(TileGlyphName(tile, entity));
}

const std::string& ItemGlyph(const Tile& tile, const std::map<std::string, std::string>& itemGlyphs,
                             GlyphCatalogue& glyphs) {
    const auto found = itemGlyphs.find(tile.itemName);
    if (found == itemGlyphs.end()) return kMissing;
    return glyphs.Get(found->second);
}

const std::string& PlayerGlyphName(int32_t facing) {
    if (facing < 0 || facing > 3) return kError;
    return kPlayerGlyphs[facing];
}

const std::string* TallTopGlyphName(int32_t tileId) {
    switch (tileId) {
    case TallTileId::TreeBase: return &kTreeTop;
    case TallTileId::CactusBase: return &kCactusTop;
    case TallTileId::Cattail: return &kCattailTop;
    default: return nullptr;
    }
}

Rgba ShadeByLight(const Rgb& colour, float darkness, float light) {
    if (darkness <= 1.0f) return {colour[0], colour[1], colour[2], 1.0f};
    // With darkness 4 and light 0.5 the divisor is 2 and a channel of 0.8 becomes 0.4. With light
    // 0.1 the divisor is 0.4 and the same channel becomes 2.0: results are not capped at 1 here.
    const float divisor = std::clamp(light, 0.0f, 1.0f) * darkness;
    // Dividing by nothing brightens without bound: the cell saturates to white.
    if (divisor <= 0.0f) return {1.0f, 1.0f, 1.0f, 1.0f};
    return {colour[0] / divisor, colour[1] / divisor, colour[2] / divisor, 1.0f};
}

Rgba ShimmerGrey(const RandomDraw& draw) {
    static constexpr float greys[4] = {0.5f, 0.55f, 0.6f, 0.35f};
    // The remainder must lie in 0..3 to be a valid index, hence PositiveMod: a plain % keeps the
    // sign of a negative number.
    const float g = greys[PositiveMod(draw(), 4)];
    return {g, g, g, 1.0f};
}

Rgba TileDisplayColour(const Tile& tile, const EntityLook* entity, bool shadowed, float darkness,
                       const RandomDraw& draw) {
    // Fire is tested before the creature, so a creature standing in it keeps its glyph but takes
    // the flickering fire colour.
    if (tile.liquid == LiquidKind::Fire) return FireColor(draw);
    Rgb base;
    if (entity) {
        base = EntityColour(*entity, draw);
    } else if (tile.liquid != LiquidKind::Nothing) {
        const Rgba c = LiquidColor(tile.liquid, draw);
        base = {c[0], c[1], c[2]};
    } else {
        base = tile.burnTicks < 1 ? tile.color : kBurnt;
    }
    Rgba shaded = ShadeByLight(base, darkness, tile.light);
    // Must follow the shading, which sets alpha to 1 and would wipe out the 0.8.
    if (shadowed && !tile.double_size) shaded[3] = 0.8f;
    return shaded;
}

Rgba ItemDisplayColour(const Tile& tile, const std::map<std::string, Rgb>& itemColours,
                       float darkness, const RandomDraw& draw) {
    if (tile.liquid == LiquidKind::Fire) return FireColor(draw);
    const auto found = itemColours.find(tile.itemName);
    const Rgb colour = found == itemColours.end() ? Rgb{1.0f, 1.0f, 1.0f} : found->second;
    return ShadeByLight(colour, darkness, tile.light);
}

Rgba PlayerDisplayColour(const Rgb& colour, int32_t coveredIn) {
    const float r = colour[0], g = colour[1], b = colour[2];
    // Averages the colour with a blue of (0, 0, 0.8): white turns into (0.5, 0.5, 0.9). Blood does
    // the same with (0.45, 0, 0), and any other covering leaves the colour as it is.
    if (coveredIn == LiquidKind::Water) return {r / 2.0f, g / 2.0f, (b + 0.8f) / 2.0f, 1.0f};
    if (coveredIn == LiquidKind::Blood) return {(r + 0.45f) / 2.0f, g / 2.0f, b / 2.0f, 1.0f};
    return {r, g, b, 1.0f};
}

float VignetteAlpha(int32_t row, int32_t column, int32_t centreRow, int32_t centreColumn,
                    float start, float strength) {
    // Distance is counted in rows plus columns, so the clear area is a diamond and not a circle.
    const float distance =
        static_cast<float>(std::abs(row - centreRow) + std::abs(column - centreColumn));
    const float span = 30.0f - start;
    // With the vignette starting at 30 or beyond, everything before it is clear and
    // everything from it on is gone.
    float d = span > 0.0f ? (distance - start) / span : (distance < start ? 0.0f : 1.0f);
    d = std::clamp(d, 0.0f, 1.0f);
    if (strength == 0.0f) return 1.0f;
    // With start 10 and strength 2, a cell at distance 20 has d = 10 / 20 = 0.5 and alpha 0.25; at
    // distance 30 it is gone.
    return std::pow(1.0f - d, strength);
}

CellLook DescribeCell(const CellInput& cell, const CellRules& rules) {
    CellLook look;
    // A missing tile ends the matter here: no later rule applies, not even the player's.
    if (!cell.tile) {
        look.text = &kMissing;
        look.colour = kRed;
        return look;
    }
    // The catalogue must be set once there is a tile, whereas the item glyph and colour maps may
    // be null.
    GlyphCatalogue& glyphs = *rules.glyphs;
    const Tile& tile = *cell.tile;

    // Rain and lightning fall behind creatures: the weather never hides one.
    const bool weather = cell.effect == 2 || (cell.effect >= 20 && cell.effect <= 23);
    // A creature without a glyph would leave the bare tile showing, so it does not push the
    // weather aside.
    const bool creatureShown = cell.entity && EntityGlyphName(*cell.entity) != nullptr;
    bool effectShown = true;
    // Code 0 leads to the default branch, which draws the creature. Effects 1 and 15 are not
    // weather and do cover it.
    switch (weather && creatureShown ? 0 : cell.effect) {
    case 1:
        look.text = &glyphs.Get(kDoubleTilde);
        look.colour = ShimmerGrey(rules.draw);
        break;
    case 2:
        look.text = &glyphs.Get(kRain);
        look.colour = LiquidColor(LiquidKind::Water, rules.draw);
        break;
    case 15:
        look.text = &glyphs.Get(kExclamation);
        look.colour = kRed;
        break;
    case 20:
    case 21:
    case 22:
    case 23:
        look.text = &glyphs.Get(kExclamation);
        look.colour = kYellow;
        break;
    default:
        effectShown = false;
        look.text = &TileGlyph(tile, cell.entity, glyphs);
        look.colour =
            TileDisplayColour(tile, cell.entity, cell.shadowed, rules.darkness, rules.draw);
        look.threat =
            cell.entity && cell.entity->threatening && EntityGlyphName(*cell.entity) != nullptr;
        break;
    }

    // A shown effect keeps out anything lent by the row below. The tall top is tested after the
    // alert mark and so replaces it.
    if (!effectShown && cell.belowCounts && cell.below) {
        if (cell.belowEntity && cell.belowEntity->alive && cell.belowEntity->alert) {
            look.text = &glyphs.Get(kExclamation);
            look.colour = kRed;
        }
        if (const std::string* top = TallTopGlyphName(cell.below->id)) {
            look.threat = false;
            look.text = &glyphs.Get(*top);
            // The top is coloured from the tile below, with that tile's light, creature and
            // shadow, so both halves of the plant match.
            look.colour = TileDisplayColour(*cell.below, cell.belowEntity, cell.belowShadowed,
                                            rules.darkness, rules.draw);
        }
    }

    if (tile.hasItem && !cell.entity) {
        look.text = rules.itemGlyphs ? &ItemGlyph(tile, *rules.itemGlyphs, glyphs) : &kMissing;
        // One lasting empty map lets both sides of the choice below be references, so the real
        // colour map is not copied for each cell.
        static const std::map<std::string, Rgb> noColours;
        look.colour = ItemDisplayColour(tile, rules.itemColours ? *rules.itemColours : noColours,
                                        rules.darkness, rules.draw);
    }

    if (cell.isPlayer) {
        look.threat = false;
        look.text = &glyphs.Get(PlayerGlyphName(rules.playerFacing));
        // The player comes last and overrides everything above. The colour is taken as given,
        // without shading by the cell's light.
        look.colour = rules.playerColour;
    }
    return look;
}
