/*
 * Tests how item definitions are read from text files, and how items behave with liquids,
 * coverings and containers. The file-based tests share a fixture that works in a temporary
 * directory: a test writes small definition files, calls the registry's Load, then checks both the
 * stored items and the log lines. The other tests build items, tiles and containers directly in
 * memory. Where chance plays a part they pass in a fixed draw, or check ranges over many draws
 * from the shared generator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/item_registry.h"
#include "items/tile.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

// A draw source that hands out a fixed sequence, then repeats its last value.
RandomDraw Sequence(std::vector<int> values) {
    // The position lives behind a shared pointer, so copies of the returned draw continue one
    // sequence instead of each starting again. `values` must not be empty, because the fallback
    // index is size - 1.
    auto state = std::make_shared<std::pair<std::vector<int>, size_t>>(std::move(values), 0);
    return [state]() {
        auto& [v, i] = *state;
        return v[i < v.size() ? i++ : v.size() - 1];
    };
}

// Every key of an item section, with `overrides` appended (a later key wins).
std::string ItemSection(const std::string& id, const std::string& overrides = "") {
    // The id also goes into the name, so an error line that quotes the name, such as 'Thing FIVE',
    // can be traced to one section. Overrides go in before the closing brace, which leaves a key
    // written twice in the same section.
    return id + " {\n name : \"Thing " + id +
           "\";\n description : \"Some thing.\";\n weight : 1.25;\n stackable : true;\n"
           " holdsLiquid : 0;\n consumable : 1;\n amount : 3;\n consumeTxt : \"Yum.\";\n"
           " useTxt : \"Ouch.\";\n equipType : 1;\n sprite : \"item_thing\";\n durability : 40;\n"
           " attributes : [emmissive, true, 4, nthng, isWaterproof, 0, 0, x];\n"
           " spriteColor : [0.5, 0.25, 0.75];\n equipModifier : 6;\n effects : [2, 30, 4, 5];\n" +
           overrides + "}\n";
}

// Gives each test an empty registry and its own working directory, since the item files are
// written under relative paths. The log is shared by the process, so SetUp clears it; otherwise
// lines from an earlier test would upset the exact counts.
struct ItemFiles : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    ItemRegistry registry;
    void SetUp() override {
        ClearLogForTesting();
        cwd = std::make_unique<ScopedCwd>(dir.path);
    }
    // Ends the ScopedCwd while `dir`, whose path it was given, still exists.
    void TearDown() override { cwd.reset(); }
    // One item file "items/things.eid" holding `sections`.
    void WriteItems(const std::string& ids, const std::string& sections) {
        // Loading goes through two levels: the list file names the item files, and the SECTIONS
        // block in an item file names the ids to read. An id can therefore be listed without
        // having a section, which the GONE case relies on.
        WriteTextFile("dat/eid/items/item_lists.eid", "LISTS {\n things.eid : 1;\n}\n");
        WriteTextFile("dat/eid/items/things.eid",
                      "SECTIONS {\n sections : [" + ids + "];\n}\n" + sections);
    }
    int LinesEndingWith(const std::string& text) {
        // Compares only the end of a line, so whatever stands before the given text does not
        // matter. Returning a count lets a test show that an error was reported exactly once, or
        // not at all.
        int n = 0;
        for (const std::string& line : LogSnapshot()) n += EndsWith(line, text);
        return n;
    }
};

TEST_F(ItemFiles, LoadsEveryKeyAndFillsTheColourAndGlyphTables) {
    WriteItems("THING", ItemSection("THING"));
    registry.Load();
    const Item item = registry.Make("THING");
    EXPECT_EQ(item.name, "Thing THING");
    EXPECT_EQ(item.id, "THING");
    EXPECT_EQ(item.description, "Some thing.");
    EXPECT_FLOAT_EQ(item.weight, 1.25f);
    EXPECT_TRUE(item.stackable);
    EXPECT_FALSE(item.holdsLiquid);
    EXPECT_TRUE(item.consumable);
    EXPECT_EQ(item.amount, 3);
    EXPECT_EQ(item.consumeTxt, "Yum.");
    EXPECT_EQ(item.useTxt, "Ouch.");
    EXPECT_EQ(item.equipType, EquipType::Weapon);
    EXPECT_EQ(item.equipModifier, 6);
    EXPECT_EQ(item.sprite, "item_thing");
    // One `durability` key sets both the maximum and the current value, so a new item starts
    // unworn.
    EXPECT_FLOAT_EQ(item.maxDurability, 40.0f);
    EXPECT_FLOAT_EQ(item.durability, 40.0f);
    EXPECT_EQ(item.spriteColor, (Rgb{0.5f, 0.25f, 0.75f}));
    // The four `effects` numbers are two pairs: [2, 30, 4, 5] gives consume effect 2 with amount
    // 30, then use effect 4 with amount 5.
    EXPECT_EQ(item.consumeEffect, 2);
    EXPECT_FLOAT_EQ(item.consumeAmount, 30.0f);
    EXPECT_EQ(item.useEffect, 4);
    EXPECT_FLOAT_EQ(item.useAmount, 5.0f);
    // The flat `attributes` list is cut into groups of four: name, active, amount, extra info. Its
    // eight values make two attributes, and a name that is not listed gives a null pointer.
    ASSERT_NE(item.GetAttribute("emmissive"), nullptr);
    EXPECT_TRUE(item.GetAttribute("emmissive")->active);
    EXPECT_EQ(item.GetAttribute("emmissive")->amount, 4);
    EXPECT_EQ(item.GetAttribute("emmissive")->extraInfo, "nthng");
    ASSERT_NE(item.GetAttribute("isWaterproof"), nullptr);
    EXPECT_FALSE(item.GetAttribute("isWaterproof")->active);
    EXPECT_EQ(item.GetAttribute("isWaterproof")->extraInfo, "x");
    EXPECT_EQ(item.GetAttribute("canBurnThings"), nullptr);
    // Load also fills two side tables keyed by item id, which must agree with the item's own
    // colour and sprite.
    EXPECT_EQ(registry.colors.at("THING"), item.spriteColor);
    EXPECT_EQ(registry.glyphs.at("THING"), "item_thing");
    const auto lines = LogSnapshot();
    // Exactly three lines also proves that no key of the full section was reported as an error.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(EndsWith(lines[0], "] Loading Items from files..."));
    EXPECT_TRUE(EndsWith(lines[1], "] items/things.eid"));
    EXPECT_TRUE(EndsWith(lines[2], "] Loaded Items!"));
}

TEST_F(ItemFiles, KeyRulesAndErrorLines) {
    // One Load reads twelve ids, each showing a different rule. NO_COL is written out by hand
    // because ItemSection can add or override keys but cannot leave one out.
    WriteItems(
        "NO_DUR, TOOL0, FIVE, TWICE, TWO_COL, NO_COL, BAD_COL, BAD_BOOL, NO_AMOUNT, "
        "SHORT_FX, HUGE, GONE",
        ItemSection("NO_DUR", "durability : none;\n") +
            ItemSection("TOOL0", "equipType : 0;\n equipModifier : 9;\n") +
            ItemSection("FIVE", "attributes : [a, true, 1, x, b];\n") +
            ItemSection("TWICE", "attributes : [a, true, 1, first, a, false, 2, second];\n") +
            ItemSection("TWO_COL", "spriteColor : [0.1, 0.2];\n") +
            "NO_COL {\n name : \"No Colour\";\n stackable : 0;\n holdsLiquid : 0;\n"
            " consumable : 0;\n amount : 1;\n equipType : 0;\n effects : [0,0,0,0];\n}\n" +
            ItemSection("BAD_COL", "spriteColor : [red, 0.2, 0.3];\n") +
            ItemSection("BAD_BOOL", "stackable : yes;\n") +
            ItemSection("NO_AMOUNT", "amount : lots;\n equipType : 2;\n equipModifier : \"\";\n") +
            ItemSection("SHORT_FX", "effects : [2.5, 7];\n") +
            ItemSection("HUGE", "attributes : [emmissive, 1, 2000000000, x, a, 1, z, x];\n"));
    registry.Load();

    // A durability that is not a number gives -1 for both values, not the 40 written earlier in
    // the section.
    EXPECT_FLOAT_EQ(registry.Get("NO_DUR").maxDurability, -1.0f);
    EXPECT_FLOAT_EQ(registry.Get("NO_DUR").durability, -1.0f);
    // With equip type 0 the modifier is dropped: the section says 9, the item gets 0.
    EXPECT_EQ(registry.Get("TOOL0").equipModifier, 0);

    // Five values do not divide into groups of four, so the whole list is rejected, including the
    // complete first group.
    EXPECT_TRUE(registry.Get("FIVE").attributes.empty());
    EXPECT_EQ(LinesEndingWith("] ERROR: attributes for item 'Thing FIVE' need to be in groups of 4 "
                              "(name, active, amount, extraInfo)."),
              1);
    // Repeated attribute names follow the opposite rule to repeated keys: the first one is kept,
    // so the amount is 1 and not 2.
    ASSERT_EQ(registry.Get("TWICE").attributes.size(), 1u);
    EXPECT_EQ(registry.Get("TWICE").GetAttribute("a")->extraInfo, "first");
    EXPECT_EQ(registry.Get("TWICE").GetAttribute("a")->amount, 1);

    // A colour is taken whole or not at all. Two values, a missing key or a word among the numbers
    // each give white, but the wrong count has its own message, while the unreadable value shares
    // the one for a missing key.
    EXPECT_EQ(registry.Get("TWO_COL").spriteColor, (Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(LinesEndingWith("] ERROR: spriteColor for item 'Thing TWO_COL' needs 3 values."), 1);
    EXPECT_EQ(registry.Get("NO_COL").spriteColor, (Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(LinesEndingWith("] ERROR: Couldn't find spriteColor parameter for item 'No Colour'."),
              1);
    EXPECT_EQ(registry.Get("NO_COL").sprite, "");
    EXPECT_FLOAT_EQ(registry.Get("NO_COL").weight, -1.0f);
    EXPECT_EQ(registry.Get("BAD_COL").spriteColor, (Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(LinesEndingWith("] ERROR: Couldn't find spriteColor parameter for item "
                              "'Thing BAD_COL'."),
              1);

    // The unreadable 'yes' replaces the `true` earlier in the section, and the result is false. A
    // bad later value does not bring the earlier one back.
    EXPECT_FALSE(registry.Get("BAD_BOOL").stackable);
    EXPECT_EQ(LinesEndingWith("] Content error in items/things.eid, item BAD_BOOL, key "
                              "'stackable': Error: to_bool requires the string input to be either "
                              "'true' or 'false'. (found 'yes')"),
              1);
    // The bad amount becomes 1, not the 3 given earlier. The equip type after it is still read as
    // Hat, so one bad key does not stop the rest of the section.
    EXPECT_EQ(registry.Get("NO_AMOUNT").amount, 1);
    EXPECT_EQ(registry.Get("NO_AMOUNT").equipType, EquipType::Hat);
    EXPECT_EQ(registry.Get("NO_AMOUNT").equipModifier, 0);
    EXPECT_EQ(LinesEndingWith("item NO_AMOUNT, key 'amount': 'lots' is not a whole number"), 1);
    EXPECT_EQ(LinesEndingWith("item NO_AMOUNT, key 'equipModifier': a whole number is required but "
                              "the key is missing"),
              0); // present but empty: not a number
    EXPECT_EQ(LinesEndingWith("item NO_AMOUNT, key 'equipModifier': '' is not a whole number"), 1);

    const Item& fx = registry.Get("SHORT_FX");
    EXPECT_EQ(fx.consumeEffect, 2); // leading digits only
    EXPECT_FLOAT_EQ(fx.consumeAmount, 7.0f);
    // Entries missing from a short list read as 0, while those present are still used: [2.5, 7]
    // becomes 2, 7, 0, 0 along with one error line.
    EXPECT_EQ(fx.useEffect, 0);
    EXPECT_FLOAT_EQ(fx.useAmount, 0.0f);
    EXPECT_EQ(LinesEndingWith("item SHORT_FX, key 'effects': needs 4 whole numbers, found 2"), 1);

    // Attribute amounts size things later: out of range or not a number reads as 0.
    ASSERT_EQ(registry.Get("HUGE").attributes.size(), 2u);
    // Only the amount falls back to 0; both attributes stay in the list.
    EXPECT_EQ(registry.Get("HUGE").GetAttribute("emmissive")->amount, 0);
    EXPECT_EQ(registry.Get("HUGE").GetAttribute("a")->amount, 0);
    EXPECT_EQ(LinesEndingWith("item HUGE, key 'attributes': attribute 'emmissive': amount "
                              "'2000000000' is not a whole number in -999..999"),
              1);
    EXPECT_EQ(LinesEndingWith("item HUGE, key 'attributes': attribute 'a': amount 'z' is not a "
                              "whole number in -999..999"),
              1);

    // Listed without a section: registered with the absent-key values, errors reported.
    const Item& gone = registry.Get("GONE");
    // The id comes from the list of sections, so it is set even though no section supplies a name
    // or any other key.
    EXPECT_EQ(gone.id, "GONE");
    EXPECT_EQ(gone.name, "");
    EXPECT_EQ(gone.amount, 1);
    EXPECT_EQ(LinesEndingWith("item GONE, key 'amount': a whole number is required but the key is "
                              "missing"),
              1);
    EXPECT_EQ(LinesEndingWith("item GONE, key 'equipType': a whole number is required but the key "
                              "is missing"),
              1);
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded Items!"));
}

// The rule keys are optional: absent, an item does nothing special; present, each sets
// its field; a malformed value is reported and keeps the default.
TEST_F(ItemFiles, RuleKeysAndTheirFallbacks) {
    WriteItems(
        "PLAIN, ALL, BAD",
        ItemSection("PLAIN") +
            ItemSection("ALL",
                        "growsInto : \"RIPE\";\n spreads : true;\n"
                        " keepsFire : 1;\n burnsOutInto : \"SPENT\";\n"
                        " springsInto : \"SHUT\";\n springDamage : 12;\n"
                        " keepsFooting : true;\n putsOffTraders : true;\n"
                        " holdsItems : true;\n buildsWall : \"TILE_W\";\n"
                        " buildsFloor : \"TILE_F\";\n buildCost : 3;\n"
                        " placesDoor : true;\n toolUse : [cutting, chopping];\n butcherYield : 2;\n"
                        " harvestSeeds : \"PIPS\";\n") +
            ItemSection("BAD", "spreads : often;\n springDamage : -4;\n"
                               " buildCost : 0;\n holdsItems : 2;\n"
                               " toolUse : [cutting, sawing];\n"));
    registry.Load();

    // PLAIN is the baseline: its section has none of the rule keys, so these are the defaults.
    // Build cost starts at 1, while spring damage and butcher yield start at 0.
    const ItemRules& plain = registry.Get("PLAIN").rules;
    EXPECT_TRUE(plain.growsInto.empty() && plain.burnsOutInto.empty() &&
                plain.springsInto.empty() && plain.buildsWall.empty() && plain.buildsFloor.empty());
    EXPECT_FALSE(plain.spreads || plain.keepsFire || plain.keepsFooting || plain.putsOffTraders ||
                 plain.holdsItems || plain.Builds() || plain.placesDoor);
    EXPECT_EQ(plain.springDamage, 0);
    EXPECT_EQ(plain.buildCost, 1);
    EXPECT_TRUE(plain.toolUses.empty());
    EXPECT_EQ(plain.butcherYield, 0);
    EXPECT_TRUE(plain.harvestSeeds.empty());

    const ItemRules& all = registry.Get("ALL").rules;
    EXPECT_EQ(all.growsInto, "RIPE");
    EXPECT_TRUE(all.spreads && all.keepsFire && all.keepsFooting && all.putsOffTraders &&
                all.holdsItems && all.Builds() && all.placesDoor);
    EXPECT_EQ(all.burnsOutInto, "SPENT");
    EXPECT_EQ(all.springsInto, "SHUT");
    EXPECT_EQ(all.springDamage, 12);
    EXPECT_EQ(all.buildsWall, "TILE_W");
    EXPECT_EQ(all.buildsFloor, "TILE_F");
    EXPECT_EQ(all.buildCost, 3);
    EXPECT_EQ(all.toolUses, (std::vector<std::string>{"cutting", "chopping"}));
    EXPECT_TRUE(all.Does("chopping"));
    EXPECT_FALSE(plain.Does("chopping"));
    EXPECT_EQ(all.butcherYield, 2);
    EXPECT_EQ(all.harvestSeeds, "PIPS");

    // Numbers below their minimum are refused, not clamped: -4 spring damage gives the default 0,
    // and build cost 0 gives the default 1. A flag may be written as 1, as ALL does with
    // `keepsFire`, but 2 is an error.
    const ItemRules& bad = registry.Get("BAD").rules;
    EXPECT_FALSE(bad.spreads);
    EXPECT_FALSE(bad.holdsItems);
    EXPECT_EQ(bad.springDamage, 0);
    EXPECT_EQ(bad.buildCost, 1);
    EXPECT_EQ(bad.toolUses, std::vector<std::string>{"cutting"}) << "an unknown use is left out";
    EXPECT_EQ(LinesEndingWith("item BAD, key 'toolUse': 'sawing' is not a tool use"), 1);
    EXPECT_EQ(LinesEndingWith("item BAD, key 'spreads': Error: to_bool requires the string input "
                              "to be either 'true' or 'false'. (found 'often')"),
              1);
    EXPECT_EQ(LinesEndingWith("item BAD, key 'springDamage': '-4' is not a whole number of at "
                              "least 0"),
              1);
    EXPECT_EQ(LinesEndingWith("item BAD, key 'buildCost': '0' is not a whole number of at least 1"),
              1);
    EXPECT_EQ(LinesEndingWith("item BAD, key 'holdsItems': Error: to_bool requires the string "
                              "input to be either 'true' or 'false'. (found '2')"),
              1);
    // Nothing else about the plain entries was reported.
    for (const std::string& line : LogSnapshot())
        EXPECT_TRUE(line.find("item BAD") != std::string::npos ||
                    line.find("Content error") == std::string::npos)
            << line;
}

// Both a.eid and b.eid define X, and the file listed later wins in the item and in the glyph table
// alike. The listed file that does not exist costs one log line, and loading still runs to its
// end.
TEST_F(ItemFiles, LaterDefinitionReplacesEarlierAndMissingFilesStillLoad) {
    WriteTextFile("dat/eid/items/item_lists.eid",
                  "LISTS {\n a.eid : 1;\n b.eid : 1;\n lost.eid : 1;\n}\n");
    WriteTextFile("dat/eid/items/a.eid", "SECTIONS {\n sections : [X];\n}\n" + ItemSection("X"));
    WriteTextFile("dat/eid/items/b.eid",
                  "SECTIONS {\n sections : [X];\n}\n" +
                      ItemSection("X", "name : \"Second\";\n sprite : \"two\";\n"));
    registry.Load();
    EXPECT_EQ(registry.Get("X").name, "Second");
    EXPECT_EQ(registry.glyphs.at("X"), "two");
    EXPECT_TRUE(LogHasLineEndingWith("'dat/eid/items/lost.eid', but can't find file."));
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded Items!"));
}

// Runs without the fixture or a Load, so the registry knows no ids. Asking for one stores a blank
// item under that key, though the item's own id stays empty.
TEST(ItemRegistryLookups, UnknownIdRegistersABlankItem) {
    ItemRegistry registry;
    const Item item = registry.Make("NOT_AN_ITEM");
    EXPECT_EQ(item.id, "");
    EXPECT_EQ(item.name, "");
    EXPECT_EQ(item.sprite, "#");
    EXPECT_EQ(item.amount, 1);
    EXPECT_EQ(item.spriteColor, (Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(item.maxDurability, -1.0f);
    EXPECT_EQ(item.cookingTicks, 16);
    EXPECT_EQ(registry.items.count("NOT_AN_ITEM"), 1u);
    EXPECT_EQ(registry.glyphs.count("NOT_AN_ITEM"), 0u); // drawn as "!" on tiles
    // The same address twice shows that the second lookup finds the entry made by the first
    // instead of adding another.
    EXPECT_EQ(&registry.Get("OTHER"), &registry.Get("OTHER"));
}

TEST(ItemNames, SlotNames) {
    const char* names[] = {"None",  "Weapon", "Hat",  "Shirt", "Pants",
                           "Boots", "Gloves", "Neck", "Back",  "None"};
    // Slot 9 is one past the last named slot, Back at 8, so it reads as "None", just as slot 0 and
    // the negative slot do.
    for (int slot = 0; slot <= 9; ++slot) EXPECT_EQ(EquipSlotName(slot), names[slot]);
    EXPECT_EQ(EquipSlotName(-1), "None");
}

// Plain integer codes let the table include values that stand for no liquid, such as 7 and -2,
// which must give empty names.
struct LiquidRow {
    int code;
    const char* name;
    const char* covering;
};

TEST(Liquids, NamesCoveringsAndDisplayNames) {
    const LiquidRow rows[] = {
        {0, "", ""},
        {1, "Water", "Wet"},
        {2, "Blood", "Bloody"},
        {3, "Fire", "Burning"},
        {4, "Guts", "Bloody"},
        {5, "Mud", "Muddy"},
        {6, "Snow", "Snow-Covered"},
        {-1, "Strange Liquid", "Strange"},
        {7, "", ""},
        {-2, "", ""},
    };
    for (const LiquidRow& row : rows) {
        EXPECT_EQ(LiquidName(row.code), row.name) << row.code;
        EXPECT_EQ(CoveringName(row.code), row.covering) << row.code;
    }
    Item item;
    item.name = "Stick";
    EXPECT_EQ(item.DisplayName(), "Stick");
    item.coveredIn = LiquidKind::Water;
    EXPECT_EQ(item.DisplayName(), "Wet Stick");
    // The prefix is the covering's name, not the liquid's, so guts show as "Bloody" just like
    // blood.
    item.coveredIn = LiquidKind::Guts;
    EXPECT_EQ(item.DisplayName(), "Bloody Stick");
}

TEST(Liquids, FixedColours) {
    const std::pair<int, Rgba> colours[] = {
        {0, {1, 1, 1, 1}},        {1, {0, 0.6f, 1, 1}},       {2, {1, 0.15f, 0, 1}},
        {4, {0.65f, 0.1f, 0, 1}}, {5, {0.6f, 0.4f, 0.3f, 1}}, {6, {0.85f, 0.85f, 0.85f, 1}},
        {9, {1, 1, 1, 1}},
    };
    // Fire and strange liquid are left out here because their colours depend on a draw. The
    // unknown code 9 gives the same white as no liquid.
    for (const auto& [code, colour] : colours) EXPECT_EQ(LiquidColor(code), colour) << code;
}

TEST(Liquids, FireAndStrangeColoursFollowTheDraw) {
    const float greens[] = {0.65f, 0.15f, 1.0f, 0.35f, 0.35f};
    const Rgba strange[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};
    // Ten draws go through the five remainders twice. Draw 7, for example, leaves 2, which gives
    // fire a green of 1.0 and makes strange liquid blue. Remainders 3 and 4 share a colour in both
    // tables.
    for (int draw = 0; draw < 10; ++draw) {
        const Rgba fire{1.0f, greens[draw % 5], 0.0f, 1.0f};
        EXPECT_EQ(FireColor([draw] { return draw; }), fire) << draw;
        EXPECT_EQ(LiquidColor(LiquidKind::Fire, [draw] { return draw; }), fire) << draw;
        EXPECT_EQ(LiquidColor(LiquidKind::Strange, [draw] { return draw; }), strange[draw % 5]);
    }
    // The process-wide generator only ever gives those colours.
    std::set<float> seen;
    // Index 1 is the green channel, the one part of fire's colour that varies. The set must match
    // exactly, so all four greens have to turn up within the 200 draws.
    for (int i = 0; i < 200; ++i) seen.insert(FireColor()[1]);
    EXPECT_EQ(seen, (std::set<float>{0.15f, 0.35f, 0.65f, 1.0f}));
}

TEST(Liquids, LiquidLabelNamesOnlyWaterBloodAndFire) {
    const std::pair<int, const char*> labels[] = {{0, "Nothing"}, {1, "Water"},   {2, "Blood"},
                                                  {3, "Fire"},    {4, "Nothing"}, {5, "Nothing"},
                                                  {6, "Nothing"}, {-1, "Nothing"}};
    for (const auto& [code, label] : labels) {
        Item held;
        held.heldLiquid = code;
        held.coveredIn = LiquidKind::Blood; // the held liquid comes first
        // The covering counts only when nothing is held. Held mud, code 5, gives "Nothing" even
        // though the item is covered in blood.
        EXPECT_EQ(held.LiquidLabel(), code == 0 ? "Blood" : label) << code;
        Item covered;
        covered.coveredIn = code;
        EXPECT_EQ(covered.LiquidLabel(), label) << code;
    }
}

TEST(Coverings, CoveredBodyCoversItemsAndCleanItemsDry) {
    Item item;
    // One in seven draws (remainder 4) covers the item for 30 + draw % 91 ticks; the
    // same tick already counts one down.
    StepItemCovering(item, LiquidKind::Mud, Sequence({11, 90}));
    EXPECT_EQ(item.coveredIn, LiquidKind::Mud);
    EXPECT_EQ(item.initialTickTime, 120);
    EXPECT_EQ(item.ticksUntilDry, 119);

    Item other;
    // 5 leaves remainder 5 when divided by 7, not 4, so the item stays uncovered.
    StepItemCovering(other, LiquidKind::Mud, Sequence({5}));
    EXPECT_EQ(other.coveredIn, LiquidKind::Nothing);

    Item drying;
    drying.coveredIn = LiquidKind::Water;
    drying.ticksUntilDry = 2;
    // A draw of 4 would cover the item if the body had a covering; with none, the call only counts
    // down. Reaching 0 does not yet remove the covering, the next call does, so a count of 2 takes
    // three calls.
    StepItemCovering(drying, LiquidKind::Nothing, Sequence({4}));
    EXPECT_EQ(drying.ticksUntilDry, 1);
    StepItemCovering(drying, LiquidKind::Nothing, Sequence({4}));
    EXPECT_EQ(drying.ticksUntilDry, 0);
    EXPECT_EQ(drying.coveredIn, LiquidKind::Water);
    StepItemCovering(drying, LiquidKind::Nothing, Sequence({4}));
    EXPECT_EQ(drying.coveredIn, LiquidKind::Nothing);
    EXPECT_EQ(drying.DisplayName(), drying.name);
}

TEST(Coverings, RandomDryingTimesStayInRange) {
    // The fixed seed makes the run repeatable. Each tick uses a new item, so an item covered
    // earlier cannot affect the count.
    GameGenerator().Seed(99);
    int covered = 0;
    for (int tick = 0; tick < 7000; ++tick) {
        Item item;
        StepItemCovering(item, LiquidKind::Blood);
        if (item.coveredIn == LiquidKind::Blood) {
            ++covered;
            EXPECT_GE(item.initialTickTime, 30);
            EXPECT_LE(item.initialTickTime, 120);
            EXPECT_EQ(item.ticksUntilDry, item.initialTickTime - 1);
        }
    }
    // 7000 draws at one in seven give about 1000, with a standard deviation near 29, so the limits
    // lie almost seven deviations away.
    EXPECT_GT(covered, 800); // about one in seven
    EXPECT_LT(covered, 1200);
}

// A container's contents before filling, the liquid on the tile, and whether the container should
// accept it.
struct ContainerCase {
    int held;
    float amount;
    int tileLiquid;
    bool takes;
};

TEST(Containers, FillingFromATile) {
    // The engine is a single shared instance, so its stack is emptied before and after to keep
    // entries from passing between tests.
    Engine::Instance().lerpStack.clear();
    const ContainerCase cases[] = {
        {LiquidKind::Nothing, 0, LiquidKind::Water, true},
        {LiquidKind::Water, 75, LiquidKind::Water, true},
        {LiquidKind::Water, 75, LiquidKind::Blood, false},
        {LiquidKind::Water, 100, LiquidKind::Water, false},
        {LiquidKind::Nothing, 0, LiquidKind::Nothing, false},
    };
    for (const ContainerCase& c : cases) {
        Item bottle;
        bottle.holdsLiquid = true;
        bottle.heldLiquid = c.held;
        bottle.liquidAmount = c.amount;
        Tile tile;
        tile.SetLiquid(c.tileLiquid, false);
        // This has to come before the fill, which changes the answer: a bottle at 75 accepts
        // water, but after gaining 25 it is full at 100 and would refuse.
        EXPECT_EQ(CanTakeLiquid(bottle, c.tileLiquid), c.takes);
        EXPECT_EQ(FillFromTile(bottle, tile), c.takes);
        if (c.takes) {
            EXPECT_EQ(bottle.heldLiquid, c.tileLiquid);
            EXPECT_FLOAT_EQ(bottle.liquidAmount, c.amount + 25);
            EXPECT_EQ(tile.liquid, LiquidKind::Nothing);
        } else {
            // A refused fill must leave both sides as they were, so no liquid is lost.
            EXPECT_EQ(bottle.heldLiquid, c.held);
            EXPECT_FLOAT_EQ(bottle.liquidAmount, c.amount);
            EXPECT_EQ(tile.liquid, c.tileLiquid);
        }
    }
    Item rock; // not a container
    EXPECT_FALSE(CanTakeLiquid(rock, LiquidKind::Water));
    Engine::Instance().lerpStack.clear();
}

TEST(Containers, TileContainerPutLabelsAndErase) {
    ItemContainer chest;
    chest.capacity = 2;
    Item stick;
    stick.name = "Stick";
    Item rock;
    rock.name = "Rock";
    rock.coveredIn = LiquidKind::Water;
    EXPECT_TRUE(chest.Put(stick, 5));
    EXPECT_TRUE(chest.Put(rock, 1));
    // Capacity counts entries, not pieces: five sticks and one rock fill two places. One more
    // stick is refused even though a stick entry is already there.
    EXPECT_FALSE(chest.Put(stick, 1)); // full
    EXPECT_EQ(chest.Labels(), (std::vector<std::string>{"Stick x 5", "Wet Rock"}));
    // An index past the end is ignored, while index 0 removes the whole entry of five sticks, not
    // one piece.
    chest.Erase(7);
    chest.Erase(0);
    EXPECT_EQ(chest.Labels(), (std::vector<std::string>{"Wet Rock"}));
}

} // namespace
