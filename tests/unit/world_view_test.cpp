// The world view's glyph and colour rules: which glyph and colour a cell gets from its
// tile, the creature and item on it, effects, the row below and the player, shaded by
// light and faded by the vignette.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyph_catalogue.h"
#include "items/tile.h"
#include "world_view.h"

namespace {

// A draw source that always returns the same value.
RandomDraw Always(int value) {
    // The value is captured by copy, so the returned source stays usable after this call ends.
    return [value] { return value; };
}

// Glyph texts that are easy to read back: "<name>".
GlyphCatalogue NamedGlyphs() {
    GlyphCatalogue catalogue;
    // A glyph can be shown by name only if it is listed here. "error" has to be among them,
    // because the odd facing case below expects its text.
    for (const char* name :
         {"error", "tile_grass", "tile_tree_base", "tile_tree_top", "tile_cactus_top",
          "tile_cattail_top", "vfx_double_tilde", "vfx_rain", "vfx_exclamation", "ent_zombie",
          "ent_human", "ent_bandit", "ent_chicken", "ent_player_up", "ent_player_down",
          "ent_player_left", "ent_player_right", "item_knife"})
        catalogue.glyphs[name] = std::string("<") + name + ">";
    return catalogue;
}

// The common starting point of the cases: a short tile with its own sprite and colour, on which a
// test then changes just the fields it is about.
Tile Grass() {
    Tile tile;
    tile.id = 1;
    tile.sprite = "tile_grass";
    tile.color = {0.2f, 0.6f, 0.2f};
    return tile;
}

// The tolerance absorbs float rounding in shaded colours. EXPECT rather than ASSERT lets one
// failure report every wrong channel, including alpha, which carries the shadow.
void ExpectColour(const Rgba& actual, const Rgba& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
}

// The alert and threatening marks are not parameters; tests that need them set them on the
// returned look.
EntityLook Creature(int kind, bool alive = true, int coveredIn = 0, bool bandit = false) {
    EntityLook look;
    look.kind = kind;
    look.alive = alive;
    look.coveredIn = coveredIn;
    look.bandit = bandit;
    return look;
}

// The name is chosen in steps: a creature of a known kind first, then permanent water, then the
// tile's own sprite. An unknown kind falls through to the later steps, so kind 99 on grass shows
// the grass and kind 0 over a lake shows the water.
TEST(WorldViewRules, TileGlyphNameByCreatureWaterAndSprite) {
    struct Case {
        const char* what;
        std::optional<EntityLook> entity;
        int liquid;
        int liquidTimer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain tile", std::nullopt, LiquidKind::Nothing, 0, "tile_grass"},
        {"zombie", Creature(1), 0, 0, "ent_zombie"},
        {"chicken", Creature(2), 0, 0, "ent_chicken"},
        {"person", Creature(3), 0, 0, "ent_human"},
        {"bandit", Creature(3, true, 0, true), 0, 0, "ent_bandit"},
        {"frog", Creature(4), 0, 0, "ent_frog"},
        {"cat", Creature(5), 0, 0, "ent_cat"},
        {"bull", Creature(6), 0, 0, "ent_cow"},
        {"finder", Creature(7), 0, 0, "ent_finder"},
        {"taker", Creature(8), 0, 0, "ent_taker"},
        {"unknown kind shows the tile", Creature(99), 0, 0, "tile_grass"},
        {"unknown kind over a lake", Creature(0), LiquidKind::Water, -1, "vfx_double_tilde"},
        {"lake water", std::nullopt, LiquidKind::Water, -1, "vfx_double_tilde"},
        {"a puddle that dries keeps the tile", std::nullopt, LiquidKind::Water, 12, "tile_grass"},
        {"permanent blood is not water", std::nullopt, LiquidKind::Blood, -1, "tile_grass"},
        {"creature over a lake", Creature(1), LiquidKind::Water, -1, "ent_zombie"},
    };
    for (const Case& c : cases) {
        Tile tile = Grass();
        tile.liquid = c.liquid;
        tile.liquidTimer = c.liquidTimer;
        // A null pointer stands for "no creature". Otherwise the pointer leads into the case
        // itself, which outlives the call.
        EXPECT_EQ(TileGlyphName(tile, c.entity ? &*c.entity : nullptr), c.expected) << c.what;
    }
}

// Pins two stages: where the base colour comes from, and how it is then shaded. A creature's
// colour goes before the liquid on its tile, as the zombie on mud shows, and a liquid the creature
// is covered in goes before its kind's colour.
TEST(WorldViewRules, TileDisplayColourBySourceLightAndShadow) {
    struct Case {
        const char* what;
        std::optional<EntityLook> entity;
        int liquid;
        int burnTicks;
        float light;
        float darkness;
        bool shadowed;
        bool tall;
        Rgba expected;
    };
    // Light works as a divisor together with darkness, so a smaller value is brighter. At darkness
    // 4, light 1 gives 0.2 / 4 = 0.05 and light 0.5 gives 0.2 / (4 * 0.5) = 0.1. Light 3 is cut to
    // 1 and gives 0.05 again, and light 0 must end in white instead of an infinite or invalid
    // colour. At darkness 1 even light 0 leaves the colour alone. A shadow changes just the alpha,
    // to 0.8.
    const std::vector<Case> cases = {
        {"tile colour by day", std::nullopt, 0, 0, 1.0f, 1.0f, false, false, {0.2f, 0.6f, 0.2f, 1}},
        {"burnt tile is grey",
         std::nullopt,
         0,
         1,
         1.0f,
         1.0f,
         false,
         false,
         {0.45f, 0.45f, 0.45f, 1}},
        {"liquid on tile",
         std::nullopt,
         LiquidKind::Mud,
         0,
         1.0f,
         1.0f,
         false,
         false,
         {0.6f, 0.4f, 0.3f, 1}},
        {"fire ignores light and shadow",
         std::nullopt,
         LiquidKind::Fire,
         0,
         0.0f,
         4.0f,
         true,
         false,
         {1.0f, 0.15f, 0.0f, 1}},
        {"dead creature is red", Creature(1, false), 0, 0, 1.0f, 1.0f, false, false, {1, 0, 0, 1}},
        {"covered creature takes its liquid",
         Creature(1, true, LiquidKind::Water),
         0,
         0,
         1.0f,
         1.0f,
         false,
         false,
         {0.0f, 0.6f, 1.0f, 1}},
        {"zombie", Creature(1), LiquidKind::Mud, 0, 1.0f, 1.0f, false, false, {0, 1, 0, 1}},
        {"frog", Creature(4), 0, 0, 1.0f, 1.0f, false, false, {0, 0.7f, 0, 1}},
        {"bull", Creature(6), 0, 0, 1.0f, 1.0f, false, false, {0.57f, 0.3f, 0, 1}},
        {"cat is white", Creature(5), 0, 0, 1.0f, 1.0f, false, false, {1, 1, 1, 1}},
        {"unlit at night", std::nullopt, 0, 0, 1.0f, 4.0f, false, false, {0.05f, 0.15f, 0.05f, 1}},
        {"half lit at night", std::nullopt, 0, 0, 0.5f, 4.0f, false, false, {0.1f, 0.3f, 0.1f, 1}},
        {"light above 1 counts as 1",
         std::nullopt,
         0,
         0,
         3.0f,
         4.0f,
         false,
         false,
         {0.05f, 0.15f, 0.05f, 1}},
        {"fully lit saturates to white",
         std::nullopt,
         0,
         0,
         0.0f,
         4.0f,
         false,
         false,
         {1, 1, 1, 1}},
        {"light ignored by day",
         std::nullopt,
         0,
         0,
         0.0f,
         1.0f,
         false,
         false,
         {0.2f, 0.6f, 0.2f, 1}},
        {"shadowed", std::nullopt, 0, 0, 1.0f, 1.0f, true, false, {0.2f, 0.6f, 0.2f, 0.8f}},
        {"tall tiles take no shadow",
         std::nullopt,
         0,
         0,
         1.0f,
         1.0f,
         true,
         true,
         {0.2f, 0.6f, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        Tile tile = Grass();
        tile.liquid = c.liquid;
        tile.burnTicks = c.burnTicks;
        tile.light = c.light;
        tile.double_size = c.tall;
        // The fixed draw holds the fire's flicker still, so the burning case can expect one exact
        // colour.
        ExpectColour(TileDisplayColour(tile, c.entity ? &*c.entity : nullptr, c.shadowed,
                                       c.darkness, Always(1)),
                     c.expected, c.what);
    }
}

TEST(WorldViewRules, SmallColourRules) {
    // Smoke shimmers between four greys.
    const float greys[4] = {0.5f, 0.55f, 0.6f, 0.35f};
    // Eight draws go through the four greys twice, which shows that draws above 3 wrap round: draw
    // 5 gives the same 0.55 as draw 1.
    for (int draw = 0; draw < 8; ++draw) {
        const float g = greys[draw % 4];
        ExpectColour(ShimmerGrey(Always(draw)), {g, g, g, 1.0f}, "shimmer");
    }
    // The player: wet tints blue, bloody tints red, anything else leaves the colour.
    ExpectColour(PlayerDisplayColour({1.0f, 0.5f, 0.2f}, LiquidKind::Water), {0.5f, 0.25f, 0.5f, 1},
                 "wet player");
    // Both tints halve the player's colour and add to one channel. Water gives blue 0.2 / 2 + 0.4
    // = 0.5, and blood gives red 1.0 / 2 + 0.225 = 0.725; the other channels are simply halved.
    ExpectColour(PlayerDisplayColour({1.0f, 0.5f, 0.2f}, LiquidKind::Blood),
                 {0.725f, 0.25f, 0.1f, 1}, "bloody player");
    ExpectColour(PlayerDisplayColour({1.0f, 0.5f, 0.2f}, LiquidKind::Mud), {1.0f, 0.5f, 0.2f, 1},
                 "muddy player");
    // Items: fire flickers, otherwise the item's colour shaded by the tile's light.
    Tile tile = Grass();
    tile.hasItem = true;
    tile.itemName = "KNIFE";
    tile.light = 0.5f;
    const std::map<std::string, Rgb> colours = {{"KNIFE", {0.8f, 0.8f, 0.4f}}};
    // Light 0.5 times darkness 2 is a divisor of 1, so the knife comes out exactly as in the
    // table.
    ExpectColour(ItemDisplayColour(tile, colours, 2.0f), {0.8f, 0.8f, 0.4f, 1}, "item at night");
    tile.itemName = "UNKNOWN";
    // A name without an entry in the colour table is drawn white, not refused.
    ExpectColour(ItemDisplayColour(tile, colours, 1.0f), {1, 1, 1, 1}, "unknown item");
    tile.liquid = LiquidKind::Fire;
    // Fire on the tile goes before the item's own colour, and draw 2 picks yellow.
    ExpectColour(ItemDisplayColour(tile, colours, 1.0f, Always(2)), {1, 1, 0, 1}, "burning item");
}

TEST(WorldViewRules, VignetteFadesWithDistanceFromTheCentre) {
    struct Case {
        int row, column;
        float start, strength, expected;
    };
    // Distance is the row gap plus the column gap, not a straight line: 20,25 is 5 + 10 = 15 from
    // the centre 15,15. The fade runs from the start to distance 30, so distance 22 with start 15
    // gives 1 - (22 - 15) / (30 - 15) = 0.5333, which is then raised to the strength. A start of
    // 30 leaves a span of zero width, and the last two cases require a clean step there, not a
    // division by zero.
    const std::vector<Case> cases = {
        {15, 15, 15.0f, 0.5f, 1.0f},       // the centre
        {20, 25, 15.0f, 0.5f, 1.0f},       // distance 15: where it begins
        {30, 30, 15.0f, 0.5f, 0.0f},       // distance 30: gone
        {45, 45, 15.0f, 0.5f, 0.0f},       // beyond: still gone
        {15, 37, 15.0f, 1.0f, 0.5333333f}, // distance 22: (1 - 7/15)
        {15, 37, 15.0f, 2.0f, 0.2844444f}, // squared
        {45, 45, 15.0f, 0.0f, 1.0f},       // strength 0 leaves everything opaque
        {15, 17, 0.0f, 3.0f, 0.8130370f},  // storm: from the centre, (1 - 2/30)^3
        {15, 20, 30.0f, 1.0f, 1.0f},       // starting at 30: clear before it
        {15, 45, 30.0f, 1.0f, 0.0f},       // and gone from it on
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VignetteAlpha(c.row, c.column, 15, 15, c.start, c.strength), c.expected, 1e-5f)
            << c.row << "," << c.column << " start " << c.start << " strength " << c.strength;
}

// One cell of the grid and what it must show.
struct CellCase {
    std::string what;
    std::string text;
    Rgba colour;
    bool missing = false;
    // An effect code; 0 means no effect on the cell.
    int effect = 0;
    std::optional<EntityLook> entity;
    bool hasItem = false;
    int belowId = -2; // -2: no tile below
    std::optional<EntityLook> belowEntity;
    // False makes the rules ignore the tile below although it is still handed over.
    bool belowCounts = true;
    bool isPlayer = false;
    int facing = 1;

    CellCase(std::string w, std::string t, Rgba c)
        : what(std::move(w)), text(std::move(t)), colour(c) {}
    // The setters return the object itself, so a case is written as one chain; the vector copies
    // the finished value before the temporary is gone.
    CellCase& Missing() {
        missing = true;
        return *this;
    }
    CellCase& Effect(int code) {
        effect = code;
        return *this;
    }
    CellCase& On(EntityLook look) {
        entity = look;
        return *this;
    }
    CellCase& Item() {
        hasItem = true;
        return *this;
    }
    CellCase& Below(int id) {
        belowId = id;
        return *this;
    }
    // Sets the creature alone. Combine it with Below, since belowId otherwise stays at -2 and the
    // cell has no tile below.
    CellCase& BelowOn(EntityLook look) {
        belowEntity = look;
        return *this;
    }
    CellCase& AtRow29() {
        belowCounts = false;
        return *this;
    }
    CellCase& Player(int face) {
        isPlayer = true;
        facing = face;
        return *this;
    }
};

// Pins which layer wins when several claim one cell. The player covers effects and items. Smoke
// covers a creature, but rain falls behind a living or dead one. A creature hides an item, an item
// covers an effect, and a tree top gives way to an effect yet beats the alert mark. A change in
// the order of the rules shows up here as a wrong glyph.
TEST(WorldViewRules, CellRulesOverrideInOrder) {
    GlyphCatalogue glyphs = NamedGlyphs();
    // An item's glyph takes two lookups: its name gives a glyph name here, and the catalogue turns
    // that into text, so KNIFE becomes item_knife and then "<item_knife>".
    const std::map<std::string, std::string> itemGlyphs = {{"KNIFE", "item_knife"}};
    const std::map<std::string, Rgb> itemColours = {{"KNIFE", {0.7f, 0.7f, 0.7f}}};
    EntityLook alert = Creature(1);
    alert.alert = true;
    // The alert mark stays set on this dead creature, so its case passes only if the rules look at
    // alive as well.
    EntityLook deadAlert = Creature(1, false);
    deadAlert.alert = true;
    const Rgba grass{0.2f, 0.6f, 0.2f, 1.0f};
    // A top belongs to the tile below and is expected in that tile's colour, not in the cell's
    // grass. With a zombie standing below, the top takes the zombie's green instead, as the case
    // with both shows.
    const Rgba tree{0.1f, 0.4f, 0.1f, 1.0f};
    const Rgba red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, white{1, 1, 1, 1};
    const Rgba water{0, 0.6f, 1, 1}, knife{0.7f, 0.7f, 0.7f, 1};
    const Rgba player{1.0f, 0.9f, 0.2f, 1.0f};

    // Below ids 11, 12 and 18 bring up the tree, cactus and cattail tops. Effects 20 and 23 show
    // the bolt and 24 already shows the tile, which fixes the end of the bolt's range.
    const std::vector<CellCase> cases = {
        CellCase("missing tile", "!", red).Missing(),
        CellCase("plain tile", "<tile_grass>", grass),
        CellCase("smoke", "<vfx_double_tilde>", {0.55f, 0.55f, 0.55f, 1}).Effect(1),
        CellCase("rain", "<vfx_rain>", water).Effect(2),
        CellCase("aim line", "<vfx_exclamation>", red).Effect(15),
        CellCase("bolt", "<vfx_exclamation>", yellow).Effect(20),
        CellCase("fading bolt", "<vfx_exclamation>", yellow).Effect(23),
        CellCase("last bolt step shows the tile", "<tile_grass>", grass).Effect(24),
        CellCase("unknown effect shows the tile", "<tile_grass>", grass).Effect(7),
        CellCase("tree top", "<tile_tree_top>", tree).Below(11),
        CellCase("cactus top", "<tile_cactus_top>", tree).Below(12),
        CellCase("cattail top", "<tile_cattail_top>", tree).Below(18),
        CellCase("no top at chunk row 29", "<tile_grass>", grass).Below(11).AtRow29(),
        CellCase("no top over an effect", "<vfx_rain>", water).Effect(2).Below(11),
        CellCase("alert mark", "<vfx_exclamation>", red).Below(1).BelowOn(alert),
        CellCase("no alert mark at chunk row 29", "<tile_grass>", grass)
            .Below(1)
            .BelowOn(alert)
            .AtRow29(),
        CellCase("dead creatures raise no alarm", "<tile_grass>", grass)
            .Below(1)
            .BelowOn(deadAlert),
        CellCase("calm creature below", "<tile_grass>", grass).Below(1).BelowOn(Creature(1)),
        CellCase("a top wins over the alert mark", "<tile_tree_top>", {0, 1, 0, 1})
            .Below(11)
            .BelowOn(alert),
        CellCase("item on the tile", "<item_knife>", knife).Item(),
        CellCase("item over an effect", "<item_knife>", knife).Effect(2).Item(),
        CellCase("creature hides the item", "<ent_chicken>", white).On(Creature(2)).Item(),
        CellCase("rain falls behind a creature", "<ent_zombie>", {0, 1, 0, 1})
            .Effect(2)
            .On(Creature(1)),
        CellCase("a bolt behind a creature", "<ent_chicken>", white).Effect(21).On(Creature(2)),
        CellCase("rain behind a corpse", "<ent_chicken>", red).Effect(2).On(Creature(2, false)),
        CellCase("smoke still hides it", "<vfx_double_tilde>", {0.55f, 0.55f, 0.55f, 1})
            .Effect(1)
            .On(Creature(1)),
        CellCase("player over an effect", "<ent_player_up>", player).Effect(20).Player(0),
        CellCase("player over an item", "<ent_player_right>", player).Item().Player(3),
        CellCase("odd facing", "<error>", player).Player(7),
    };
    for (const CellCase& c : cases) {
        Tile tile = Grass();
        tile.hasItem = c.hasItem;
        // The name is set in every case, also where no item lies there, so hasItem alone must
        // decide whether the knife is drawn.
        tile.itemName = "KNIFE";
        Tile below = Grass();
        below.id = c.belowId;
        below.color = {0.1f, 0.4f, 0.1f};
        CellInput cell;
        cell.tile = c.missing ? nullptr : &tile;
        cell.entity = c.entity ? &*c.entity : nullptr;
        // For -2 the pointer is null, so the odd id stored in the local tile above never reaches
        // the rules.
        cell.below = c.belowId == -2 ? nullptr : &below;
        cell.belowEntity = c.belowEntity ? &*c.belowEntity : nullptr;
        cell.belowCounts = c.belowCounts;
        cell.effect = c.effect;
        cell.isPlayer = c.isPlayer;
        CellRules rules;
        // The rules hold pointers to these tables, which are declared outside the loop and so stay
        // alive through every case.
        rules.glyphs = &glyphs;
        rules.itemGlyphs = &itemGlyphs;
        rules.itemColours = &itemColours;
        rules.playerFacing = c.facing;
        rules.playerColour = player;
        // Draw 1 gives smoke the grey 0.55 that the cases expect.
        rules.draw = Always(1);
        const CellLook look = DescribeCell(cell, rules);
        // ASSERT ends the test here, because the next check dereferences the pointer.
        ASSERT_NE(look.text, nullptr) << c.what;
        EXPECT_EQ(*look.text, c.text) << c.what;
        ExpectColour(look.colour, c.colour, c.what);
    }
}

// The frame goes with the creature's glyph: it must vanish when the tile is shown in its place, as
// for kind 42, or when a tree top covers the cell.
TEST(WorldViewRules, AThreateningCreatureIsFramedWhileItsGlyphShows) {
    GlyphCatalogue glyphs = NamedGlyphs();
    auto threatening = [](int kind, bool alive = true) {
        EntityLook look = Creature(kind, alive);
        // The mark follows alive, so threatening(1, false) builds a dead zombie with the mark off.
        look.threatening = alive;
        return look;
    };
    struct Case {
        const char* what;
        std::optional<EntityLook> entity;
        // As in CellCase, -2 means no tile below, and 11 puts a tree there whose top covers the
        // cell.
        int belowId;
        bool isPlayer;
        bool framed;
    };
    const std::vector<Case> cases = {
        {"hostile zombie", threatening(1), -2, false, true},
        {"calm person", Creature(3), -2, false, false},
        {"dead creature", threatening(1, false), -2, false, false},
        {"a kind without a glyph shows the tile", threatening(42), -2, false, false},
        {"a tree top hides it", threatening(1), 11, false, false},
        {"no creature", std::nullopt, -2, false, false},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure in this pass, since the check of the frame carries
        // no message of its own.
        SCOPED_TRACE(c.what);
        Tile tile = Grass();
        Tile below = Grass();
        below.id = c.belowId;
        CellInput cell;
        cell.tile = &tile;
        cell.entity = c.entity ? &*c.entity : nullptr;
        cell.below = c.belowId == -2 ? nullptr : &below;
        cell.belowCounts = true;
        cell.isPlayer = c.isPlayer;
        // The item tables are left unset, as no case here puts an item on the tile.
        CellRules rules;
        rules.glyphs = &glyphs;
        rules.draw = Always(1);
        const CellLook look = DescribeCell(cell, rules);
        EXPECT_EQ(look.threat, c.framed);
        // The frame is the cue: a hostile zombie keeps its kind's colour.
        if (c.framed) ExpectColour(look.colour, {0, 1, 0, 1}, c.what);
    }
}

TEST(WorldViewRules, ItemGlyphFallsBackToExclamation) {
    GlyphCatalogue glyphs = NamedGlyphs();
    Tile tile = Grass();
    tile.itemName = "ROCK";
    const std::map<std::string, std::string> itemGlyphs = {{"KNIFE", "item_knife"}};
    // A name missing from the item table gives the bare text "!", not the catalogue's
    // "<vfx_exclamation>". The tile's hasItem is never set in this test, so the lookup has to go
    // by itemName alone.
    EXPECT_EQ(ItemGlyph(tile, itemGlyphs, glyphs), "!");
    tile.itemName = "KNIFE";
    EXPECT_EQ(ItemGlyph(tile, itemGlyphs, glyphs), "<item_knife>");
}

} // namespace
