// Loads the shipped data folder the way the game does at start-up and checks that it
// loads cleanly and that every name the program refers to resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "entities/creature_kinds.h"
#include "game.h"
#include "inventory/inventory.h"
#include "player/entity_contact.h"
#include "settings.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"
#include "test_support.h"

namespace {

// The text of a log line after its source prefix.
std::string TextOf(const std::string& line) {
    // Two prefix styles are cut off, one ending in "] " and one in "]: ", and whichever comes
    // first wins, so brackets later in the message stay. "[a]: text" contains no "] ", and
    // skipping 3 characters from the bracket leaves "text". A line with neither is returned whole.
    const auto end = line.find("] ");
    const auto at = line.find("]: ");
    if (at != std::string::npos && (end == std::string::npos || at < end))
        return line.substr(at + 3);
    return end == std::string::npos ? line : line.substr(end + 2);
}

// True for every kind of line the loaders write when content is wrong.
bool IsErrorLine(const std::string& text) {
    // These phrases count at the very start of the text, which is what rfind from position 0
    // tests; those in the second list count anywhere in it. A new kind of loader complaint has to
    // be added to one of the two, or the loading test will not notice it.
    const char* starts[] = {"Content error", "ERROR:", "Attempting to read", "Failed to open",
                            "Glyph '"};
    for (const char* s : starts)
        if (text.rfind(s, 0) == 0) return true;
    const char* contains[] = {"size is invalid", "size is too large", "not found!"};
    for (const char* s : contains)
        if (text.find(s) != std::string::npos) return true;
    return false;
}

// Loads the data once for the whole suite and keeps it in static members that the tests read. As
// the tests share them, one that changed the game or the lists would alter what later tests see.
struct RuntimeContent : ::testing::Test {
    static std::unique_ptr<Game> game;
    static std::vector<Background> backgrounds;
    // What was logged during loading, in order, with the source prefixes cut off by TextOf.
    static std::vector<std::string> log;
    static std::string root;

    static void SetUpTestSuite() {
        // Made absolute before ScopedCwd changes the folder, because absolute() resolves against
        // the current one. FileThere then works from whatever folder a test is in.
        root = std::filesystem::absolute(RuntimeDir()).string();
        // Emptied first, so that the snapshot below holds the lines of this loading alone.
        ClearLogForTesting();
        ScopedCwd cwd(root);
        game = std::make_unique<Game>();
        // Items come before tiles, and both before LoadContent, because the first test looks for
        // their log lines in that order.
        game->itemRegistry.Load();
        game->tileRegistry.Load();
        backgrounds = LoadBackgrounds();
        game->LoadContent();
        game->crafting.LoadRecipes();
        for (const std::string& line : LogSnapshot()) log.push_back(TextOf(line));
        ClearLogForTesting();
    }
    // Frees the game when the suite ends, rather than leaving it to the destruction of static
    // objects at program exit, whose order across source files is not fixed.
    static void TearDownTestSuite() { game.reset(); }

    // The path counts from the data folder, so callers add parts such as dat/sounds/ themselves. A
    // folder of that name gives false.
    static bool FileThere(const std::string& relative) {
        return std::filesystem::is_regular_file(root + "/" + relative);
    }
    static bool HasItem(const std::string& id) { return game->itemRegistry.items.count(id) > 0; }
    static bool HasTile(const std::string& name) {
        return game->tileRegistry.tiles.count(name) > 0;
    }
    static bool HasGlyph(const std::string& name) {
        return game->glyphCatalogue.glyphs.count(name) > 0;
    }
    // The list read is the one named `items`; the section tells apart several such lists in one
    // file, such as the loot tiers. Callers test separately that it is not empty.
    static std::vector<std::string> ReadList(const std::string& file, const std::string& section) {
        ScopedCwd cwd(root);
        EidDocument doc;
        Eid::ReadSection(file, section, doc, true);
        return Eid::GetList(doc, "items");
    }
};
// Static members that are not inline need one definition outside the class.
std::unique_ptr<Game> RuntimeContent::game;
std::vector<Background> RuntimeContent::backgrounds;
std::vector<std::string> RuntimeContent::log;
std::string RuntimeContent::root;

TEST_F(RuntimeContent, LoadsWithEveryLoadingLineAndNoErrorLine) {
    const std::vector<std::string> steps = {
        "Loading Items from files...", "Loaded Items!",
        "Loading Tiles from files...", "Loaded Tiles!",
        "Loading sounds...",           "Sounds Loaded!",
        "Loading dialogue...",         "Finished loading dialogue!",
        "Loading glyphs...",           "Finished loading glyphs!",
    };
    // `at` moves forward and never back, so each step has to appear after the one before it, with
    // other lines allowed between. When a step is missing, `at` runs to the end of the log and the
    // steps after it are reported too.
    size_t at = 0;
    for (const std::string& step : steps) {
        while (at < log.size() && log[at] != step) ++at;
        EXPECT_LT(at, log.size()) << "missing or out of order: " << step;
    }
    for (const std::string& text : log) EXPECT_FALSE(IsErrorLine(text)) << text;
    EXPECT_FALSE(game->itemRegistry.items.empty());
    EXPECT_FALSE(game->tileRegistry.tiles.empty());
    EXPECT_FALSE(backgrounds.empty());
    for (const auto& [list, lines] : game->dialogue.lists) EXPECT_FALSE(lines.empty()) << list;
}

TEST_F(RuntimeContent, NamesTheProgramUsesResolve) {
    for (const char* tile :
         {"TILE_AIR", "TILE_GRASS", "TILE_TALLGRASS", "TILE_SAND", "TILE_MUD", "TILE_CATTAIL",
          "TILE_TREE_BASE", "TILE_CACTUS_BASE", "TILE_CAVE_ENTRANCE", "TILE_STONE",
          "TILE_STONE_FLOOR", "TILE_WOOD_PLANKS"})
        EXPECT_TRUE(HasTile(tile)) << tile;
    for (int id : {1, 11, 12, 14, 18, 23, 25, 33, 35}) {
        // Two lookups: the number gives a name, and the name must be a loaded tile. The test for
        // end() comes first because it->second may not be read there.
        const auto it = game->tileRegistry.names.find(id);
        EXPECT_TRUE(it != game->tileRegistry.names.end() && HasTile(it->second))
            << "tile id " << id;
    }
    // Items world generation places by name (the rules read item entries instead).
    for (const char* item : {"LILYPAD", "GLOWING_MUSHROOM", "FLAT_MUSHROOM", "STICK",
                             "BASIC_FLOWER", "ROCK", "TOMATO_SEEDS", "CAMPFIRE", "LIVING_MOSS",
                             "CHEST", kHandDrinkVessel})
        EXPECT_TRUE(HasItem(item)) << item;
    for (const char* glyph :
         {"ent_player_up",   "ent_player_down", "ent_player_left",  "ent_player_right",
          "error",           "ent_zombie",      "ent_chicken",      "ent_bandit",
          "ent_human",       "ent_frog",        "ent_cat",          "ent_cow",
          "ent_finder",      "ent_taker",       "vfx_double_tilde", "vfx_rain",
          "vfx_exclamation", "tile_tree_top",   "tile_cactus_top",  "tile_cattail_top"})
        EXPECT_TRUE(HasGlyph(glyph)) << glyph;
    // Goes over what was loaded and not over a fixed list, so a newly shipped tile or item is
    // checked without touching the test.
    for (const auto& [name, tile] : game->tileRegistry.tiles)
        EXPECT_TRUE(HasGlyph(tile.sprite)) << name << " sprite '" << tile.sprite << "'";
    for (const auto& [id, item] : game->itemRegistry.items)
        EXPECT_TRUE(HasGlyph(item.sprite)) << id << " sprite '" << item.sprite << "'";
    for (const BaseFaction& base : kBaseFactions)
        EXPECT_NE(game->factions.Find(base.name), nullptr);
    // What every kind of creature is made of and drawn with.
    for (const CreatureKind& kind : CreatureKinds()) {
        EXPECT_TRUE(HasGlyph(kind.glyph)) << kind.name << " glyph " << kind.glyph;
        // A kind may have no bandit glyph, and further down no angry sound, so an empty name
        // passes while a filled one has to resolve.
        EXPECT_TRUE(kind.banditGlyph.empty() || HasGlyph(kind.banditGlyph)) << kind.name;
        EXPECT_NE(game->factions.Find(kind.faction), nullptr) << kind.name << " " << kind.faction;
        for (const std::string& item : kind.carries) EXPECT_TRUE(HasItem(item)) << kind.name;
        // Creature sounds carry their whole path from the data folder, unlike walk sounds, which
        // are given relative to dat/sounds/.
        for (const std::string& sound : kind.idleSounds)
            EXPECT_TRUE(FileThere(sound)) << kind.name << " " << sound;
        EXPECT_TRUE(kind.angrySound.empty() || FileThere(kind.angrySound)) << kind.name;
    }
}

TEST_F(RuntimeContent, SoundAndFontFilesExist) {
    for (const auto& [name, path] : MakeSoundRegistry()) EXPECT_TRUE(FileThere(path)) << name;
    EXPECT_TRUE(FileThere(game->dayMusicPath)) << game->dayMusicPath;
    EXPECT_TRUE(FileThere(game->nightMusicPath)) << game->nightMusicPath;
    std::set<std::string> walkSounds;
    // The set folds tiles that share a sound into one check. A tile with an empty walkSound fails
    // below, since "dat/sounds/" is then a folder and not a regular file.
    for (const auto& [name, tile] : game->tileRegistry.tiles) walkSounds.insert(tile.walkSound);
    for (const std::string& sound : walkSounds)
        EXPECT_TRUE(FileThere("dat/sounds/" + sound)) << "walkSound " << sound;

    ScopedCwd cwd(root);
    const FontSettings fonts = ReadFontSettings();
    EXPECT_TRUE(FileThere("dat/fonts/" + fonts.glyphFont)) << fonts.glyphFont;
    EXPECT_TRUE(FileThere("dat/eid/" + fonts.glyphDataFile)) << fonts.glyphDataFile;
    EXPECT_TRUE(FileThere("dat/fonts/VGA437.ttf"));
}

// What each shipped item does by the world's rules, in one line: the items that grow,
// spread, keep a fire, burn (and how often), spring, protect a worn slot, put traders
// off, hold items or build. Every item not in the table does none of these.
std::string RulesLine(const Item& item) {
    // The parts are added in a fixed order and the result is compared as a whole string, so moving
    // a line here changes the expected texts as well: CAMPFIRE has to read "keeps a fire burning
    // holds items", with the fire first.
    const ItemRules& r = item.rules;
    std::string line;
    // Puts a space before each part except the first, so an item with no rules gives an empty
    // string.
    const auto add = [&line](const std::string& part) { line += (line.empty() ? "" : " ") + part; };
    if (!r.growsInto.empty()) add("grows into " + r.growsInto);
    if (r.spreads) add("spreads");
    if (r.keepsFire) add("keeps a fire burning");
    // LIGHTER is expected to give "burns 15 times", from a durability of 15 with any fraction
    // dropped by the cast. TORCH and MATCHES are expected to take the consumable branch and give
    // "burns once".
    if (item.GetAttribute("canBurnThings")) {
        // A consumable burner is used up by one fire; another lasts its durability.
        add(item.consumable
                ? "burns once"
                : "burns " + std::to_string(static_cast<int>(item.maxDurability)) + " times");
    }
    if (!r.burnsOutInto.empty()) add("burns out into " + r.burnsOutInto);
    if (!r.springsInto.empty())
        add("springs into " + r.springsInto + " for " + std::to_string(r.springDamage));
    if (r.keepsFooting) add("keeps footing in " + EquipSlotName(item.equipType));
    // The slot comes from the item's own equipType, so the same rule reads "in Boots" for
    // RUBBER_BOOTS and "in Shirt" for RAIN_COAT.
    if (item.GetAttribute("isWaterproof")) add("keeps dry in " + EquipSlotName(item.equipType));
    if (r.putsOffTraders) add("puts traders off in " + EquipSlotName(item.equipType));
    if (r.holdsItems) add("holds items");
    // Both names are printed even when one is empty. LOG builds a wall and no floor, so its line
    // is "builds TILE_WOOD_WALL /  for 1", with two spaces after the slash.
    if (r.Builds())
        add("builds " + r.buildsWall + " / " + r.buildsFloor + " for " +
            std::to_string(r.buildCost));
    if (r.placesDoor) add("places a door");
    // Uses appear in the order toolUses gives them, and the table depends on it: STONE_AXE has
    // chopping before breaking.
    for (const std::string& use : r.toolUses) add("does " + use);
    if (r.butcherYield > 0) add("butchers " + std::to_string(r.butcherYield) + " more");
    if (!r.harvestSeeds.empty()) add("harvested gives " + r.harvestSeeds);
    return line;
}

// What tools do to a shipped tile, in one line.
std::string WorkLine(const TileWork& work) {
    // Each yield adds its use, count and item, so the two yields of TILE_TREE_BASE read "chopping
    // 2 STICK chopping 1 LOG". Work with no yields on a tile that cannot be tilled gives an empty
    // string.
    std::string line = work.tillable ? "tillable" : "";
    for (const TileYield& y : work.yields)
        line += (line.empty() ? "" : " ") + y.use + " " + std::to_string(y.count) + " " + y.item;
    return line;
}

TEST_F(RuntimeContent, ShippedItemsKeepTheirRules) {
    const std::map<std::string, std::string> expected = {
        {"TOMATO_SEEDS", "grows into TOMATO"},
        {"LIVING_MOSS", "spreads"},
        {"CAMPFIRE", "keeps a fire burning holds items"},
        {"CHEST", "holds items"},
        {"TORCH", "burns once"},
        {"MATCHES", "burns once"},
        {"LIGHTER", "burns 15 times burns out into LIGHTER_EMPTY"},
        {"BEAR_TRAP", "springs into BEAR_TRAP_C for 35"},
        {"LEATHER_BOOTS", "keeps footing in Boots"},
        {"RUBBER_BOOTS", "keeps dry in Boots"},
        {"RAIN_COAT", "keeps dry in Shirt"},
        {"TOOTH_NECKLACE", "puts traders off in Neck"},
        {"ROCK", "builds TILE_STONE / TILE_STONE_FLOOR for 1"},
        {"LOG", "builds TILE_WOOD_WALL /  for 1"},
        {"STONE_KNIFE", "does cutting"},
        {"STONE_AXE", "does chopping does breaking"},
        {"CLUB", "does breaking"},
        {"HOE", "does breaking"},
        {"DOOR", "places a door"},
        {"MEAT", "butchers 1 more"},
        {"LEATHER", "butchers 1 more"},
        {"TOMATO", "harvested gives TOMATO_SEEDS"},
    };
    // The next loop goes over the shipped items, so it would never look at a row whose item is
    // gone; this line catches that.
    for (const auto& [id, line] : expected) EXPECT_TRUE(HasItem(id)) << id;
    for (const auto& [id, item] : game->itemRegistry.items) {
        const auto row = expected.find(id);
        // An item without a row must give an empty line, so giving a rule to another shipped item
        // means adding a row above.
        EXPECT_EQ(RulesLine(item), row == expected.end() ? "" : row->second) << id;
    }
    // What tools do to the shipped tiles; every other tile is left alone by them.
    const std::map<std::string, std::string> worked = {
        {"TILE_GRASS", "tillable"},
        {"TILE_TALLGRASS", "tillable cutting 2 PLANT_FIBER"},
        {"TILE_TREE_BASE", "chopping 2 STICK chopping 1 LOG"},
    };
    // The three tiles in the table are also looked up by name in NamesTheProgramUsesResolve, so
    // one that disappears is caught there.
    for (const auto& [name, tile] : game->tileRegistry.tiles) {
        const auto work = game->tileRegistry.work.find(name);
        const auto row = worked.find(name);
        // A tile with no entry in `work` counts the same as one whose entry does nothing.
        EXPECT_EQ(work == game->tileRegistry.work.end() ? "" : WorkLine(work->second),
                  row == worked.end() ? "" : row->second)
            << name;
    }
    // Every tool use is had by a shipped tool and serves: it gets something from a
    // shipped tile, or (breaking) takes walls down; chopping a tree gives more than
    // collecting it by hand.
    for (const ToolUse& use : kToolUses) {
        // Breaking may have no tile that yields to it, so `tile` starts true for that use; for the
        // others the loop over `work` has to find a yield. Making a std::string compares the text
        // and not pointers.
        bool tool = false, tile = std::string(use.name) == kWallBreakingUse;
        for (const auto& [id, item] : game->itemRegistry.items)
            tool = tool || item.rules.Does(use.name);
        for (const auto& [name, work] : game->tileRegistry.work)
            tile = tile || !work.For(use.name).empty();
        EXPECT_TRUE(tool && tile) << use.name;
    }
    // Collecting by hand names STICK alone, while the row above has chopping give 2 STICK and 1
    // LOG.
    EXPECT_EQ(game->tileRegistry.tiles.at("TILE_TREE_BASE").collectibleName, "STICK");
    // The buttons name the shipped building material as they always have.
    const Item& rock = game->itemRegistry.items.at("ROCK");
    // true asks for the wall label and false for the floor label. The 1 agrees with the cost in
    // ROCK's row above.
    EXPECT_EQ(BuildLabel(true, rock), "Place Wall ( 1 x Rock )");
    EXPECT_EQ(BuildLabel(false, rock), "Place Floor ( 1 x Rock )");
}

// Content files name each other: every such name must be defined.
TEST_F(RuntimeContent, CrossReferencesResolve) {
    // An empty string, "NULL" and "nthng" all stand for no name in these fields, so they are not
    // looked up.
    auto realName = [](const std::string& s) { return !s.empty() && s != "NULL" && s != "nthng"; };
    for (const auto& [name, tile] : game->tileRegistry.tiles) {
        // The checks have the form "no name, or the name is defined", so an unset field passes.
        EXPECT_TRUE(!realName(tile.replacement) || HasTile(tile.replacement))
            << name << " replacement " << tile.replacement;
        EXPECT_TRUE(!realName(tile.timedReplacement) || HasTile(tile.timedReplacement))
            << name << " timedReplacement " << tile.timedReplacement;
        EXPECT_TRUE(!realName(tile.collectibleName) || HasItem(tile.collectibleName))
            << name << " collectibleName " << tile.collectibleName;
        EXPECT_TRUE(!realName(tile.itemName) || HasItem(tile.itemName))
            << name << " itemName " << tile.itemName;
        // This check and the next run the other way: a flag that is set demands a name. They catch
        // a tile that claims an item while its itemName is "NULL", which the check above lets
        // through.
        EXPECT_TRUE(!tile.hasItem || realName(tile.itemName)) << name << " has an item but no name";
        EXPECT_TRUE(!tile.changesOverTime || realName(tile.timedReplacement))
            << name << " changes over time into nothing";
    }
    for (const auto& [id, item] : game->itemRegistry.items) {
        const ItemRules& rules = item.rules;
        // Pointers to the fields let one check serve the three names. Here an empty string alone
        // means none, so "NULL" would be looked up as an item.
        for (const std::string* named : {&rules.growsInto, &rules.burnsOutInto, &rules.springsInto})
            EXPECT_TRUE(named->empty() || HasItem(*named)) << id << " names item " << *named;
        for (const std::string* named : {&rules.buildsWall, &rules.buildsFloor})
            EXPECT_TRUE(named->empty() || HasTile(*named)) << id << " names tile " << *named;
        for (const char* attribute : {"giveItemOnConsume", "cookable"}) {
            // GetAttribute gives null when the item lacks the attribute, so !a has to come first,
            // before extraInfo is read.
            const ItemAttribute* a = item.GetAttribute(attribute);
            EXPECT_TRUE(!a || !realName(a->extraInfo) || HasItem(a->extraInfo))
                << id << " " << attribute << " " << (a ? a->extraInfo : "");
        }
    }
    for (const char* tier : {"COMMON", "RARE", "VERY_RARE"}) {
        const auto items = ReadList("loot_tables/house.eid", tier);
        // An empty list would pass the loop below without a single check, so emptiness is tested
        // on its own.
        EXPECT_FALSE(items.empty()) << tier;
        for (const std::string& id : items)
            EXPECT_TRUE(HasItem(id)) << "house " << tier << " " << id;
    }
    for (const char* section : {"WANTS", "REWARDS"}) {
        const auto items = ReadList("loot_tables/trade.eid", section);
        EXPECT_FALSE(items.empty()) << section;
        for (const std::string& id : items)
            EXPECT_TRUE(HasItem(id)) << "trade " << section << " " << id;
    }
    ASSERT_GE(backgrounds.size(), 7u); // the seventh background draws random items
    for (const Background& b : backgrounds) {
        EXPECT_FALSE(b.name.empty());
        // The two lists run side by side, an amount for each item, so their lengths must agree.
        EXPECT_EQ(b.items.size(), b.itemAmounts.size()) << b.name;
        for (const std::string& id : b.items) EXPECT_TRUE(HasItem(id)) << b.name << " " << id;
    }
}

} // namespace

namespace {

// What a craftable item can do that a player sees, each with its test on the item and
// the recipes (an item that only goes into other recipes counts as doing that).
struct Purpose {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they need comes in as arguments.
    bool (*does)(const Item& item, const Crafting& crafting);
};
bool Attribute(const Item& item, const char* name) { return item.GetAttribute(name) != nullptr; }
// The order decides what is printed: an item that fits several purposes is shown with the
// earliest. Adding a purpose here also requires a shipped recipe that serves it, as the end of the
// test checks.
const Purpose kPurposes[] = {
    {"goes into another recipe",
     [](const Item& item, const Crafting& crafting) {
         // The item's own recipe is skipped, so listing itself as a component does not count as a
         // use.
         for (const auto& [result, recipe] : crafting.recipes)
             if (result != item.id && recipe.components.count(item.id)) return true;
         return false;
     }},
    {"hits harder than a fist",
     [](const Item& item, const Crafting&) {
         // Strictly greater, so a weapon that merely equals the bare hand does not count.
         // equipModifier is read as damage here and as carrying room for back items below.
         return item.equipType == EquipType::Weapon && item.equipModifier > kBareHandDamage;
     }},
    {"lights the dark", [](const Item& item, const Crafting&) {
         return Attribute(item, "emmissive");
     }},
    {"warms or keeps dry while worn",
     [](const Item& item, const Crafting&) {
         // Rests on the order of EquipType's values: those from Hat onwards count as worn. Adding
         // or moving a value in that enum can change which items pass.
         return item.equipType >= EquipType::Hat &&
                (item.warmth > 0 || Attribute(item, "isWaterproof") || item.rules.keepsFooting);
     }},
    {"carries more on the back",
     [](const Item& item, const Crafting&) {
         return item.equipType == EquipType::Back && item.equipModifier > 0;
     }},
    {"is eaten, drunk or used on the body",
     [](const Item& item, const Crafting&) {
         // Compared with 0 in both directions, so a harmful effect counts as well as a helpful
         // one.
         return item.consumeEffect != 0 || item.useEffect != 0;
     }},
    {"holds a liquid", [](const Item& item, const Crafting&) { return item.holdsLiquid; }},
    {"holds items, keeps a fire, springs or builds",
     [](const Item& item, const Crafting&) {
         // A wall or a floor alone is enough, so LOG counts although it builds no floor.
         const ItemRules& r = item.rules;
         return r.holdsItems || r.keepsFire || !r.springsInto.empty() || r.placesDoor ||
                !r.buildsWall.empty() || !r.buildsFloor.empty();
     }},
    {"works tiles or corpses",
     [](const Item& item, const Crafting&) {
         // The attributes bring in items without toolUses, such as TORCH, which burns things but
         // has no "does" part in its rules line.
         return !item.rules.toolUses.empty() || Attribute(item, "canTillTiles") ||
                Attribute(item, "canMine") || Attribute(item, "canBurnThings");
     }},
};

} // namespace

// Every item a recipe makes does something a player can see: printed per item, with
// the first purpose found; a craftable item with none fails.
TEST_F(RuntimeContent, EveryCraftableItemDoesSomething) {
    // Without recipes the loop would be skipped, and the failures at the end would blame the
    // purposes instead.
    ASSERT_FALSE(game->crafting.recipes.empty());
    std::set<std::string> purposesSeen;
    for (const auto& [result, recipe] : game->crafting.recipes) {
        // Asserted because at() on the next line throws for an id that is not there.
        ASSERT_TRUE(HasItem(result)) << result;
        const Item& item = game->itemRegistry.items.at(result);
        const char* found = nullptr;
        for (const Purpose& purpose : kPurposes)
            if (purpose.does(item, game->crafting)) {
                // The loop goes on after the first match: `found` keeps that one for printing,
                // while purposesSeen gathers them all. Stopping early would make a purpose that
                // always comes second look as if no recipe served it.
                if (!found) found = purpose.what;
                purposesSeen.insert(purpose.what);
            }
        std::printf("%-16s %s\n", result.c_str(), found ? found : "NOTHING");
        EXPECT_NE(found, nullptr) << result << " is crafted but does nothing a player sees";
    }
    // Every purpose of the table is one some shipped recipe makes.
    for (const Purpose& purpose : kPurposes) EXPECT_TRUE(purposesSeen.count(purpose.what)) << purpose.what;
}
