// Crafting: loading the recipe file, searching by material, component lines and
// crafting from the inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crafting/crafting.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "player/sound_out.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

using Ids = std::vector<std::string>;

// Each test starts with the same recipe file, item registry and empty inventory. The file must be
// written before LoadRecipes runs, and BROKEN is never defined as an item because its recipe is
// expected to be skipped.
class CraftingTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Declared after dir because it needs the path. Members are destroyed in reverse order, so the
    // working directory is released before the folder.
    ScopedCwd cwd{dir.path};
    ItemRegistry items;
    Inventory inventory;
    Crafting crafting;
    SoundOut sounds;
    std::vector<std::string> played;

    void SetUp() override {
        // Records the paths of the sounds, so a test can tell a successful craft from a failed one
        // by what was played.
        sounds.play = [this](const std::string& path) { played.push_back(path); };
        // CORDAGE is listed twice; SPEAR names STICK twice (the later count holds);
        // BROKEN has a count that is not a number.
        WriteTextFile("dat/eid/items/crafting_recipes.eid",
                      "SECTIONS {\n"
                      "    sections : [CORDAGE, STONE_KNIFE, SPEAR, BROKEN, CLUB, CORDAGE];\n"
                      "}\n\n"
                      "CORDAGE {\n    recipe : [PLANT_FIBER, 3];\n}\n\n"
                      "STONE_KNIFE {\n    recipe : [STICK, 1, ROCK, 1, CORDAGE, 1];\n}\n\n"
                      "SPEAR {\n    recipe : [ROCK, 1, STICK, 2, CORDAGE, 2, STICK, 3];\n}\n\n"
                      "BROKEN {\n    recipe : [ROCK, two];\n}\n\n"
                      "CLUB {\n    recipe : [STICK, 3];\n}\n");
        Define("PLANT_FIBER", "Plant Fiber", true);
        Define("CORDAGE", "Cordage", false);
        Define("ROCK", "Rock", true);
        Define("STICK", "Stick", true);
        Define("STONE_KNIFE", "Stone Knife", false);
        Define("SPEAR", "Spear", false);
        Define("CLUB", "Club", false);
        crafting.LoadRecipes();
    }

    // Replaces an existing definition with the same id. Every item weighs 0.5, which the carried
    // weight check in the crafting test relies on.
    void Define(const std::string& id, const std::string& name, bool stackable) {
        Item item;
        item.id = id;
        item.name = name;
        item.stackable = stackable;
        item.weight = 0.5f;
        items.items[id] = item;
    }

    // Adds up all entries with the id, unlike the crafting code, which looks at the first entry
    // alone. The difference shows when two single items lie in separate entries.
    int Count(const std::string& id) const {
        int n = 0;
        for (const Item& item : inventory.items)
            if (item.id == id) n += item.amount;
        return n;
    }
};

// This search takes an exact item id: "stick" and "STI" find nothing. Recipes follow the order of
// the sections list, and CORDAGE appears once although it is listed twice.
TEST_F(CraftingTest, SearchListsTheResultItselfThenTheRecipesUsingIt) {
    struct Case {
        const char* material;
        Ids found;
    };
    const Case cases[] = {
        {"CORDAGE", {"CORDAGE", "STONE_KNIFE", "SPEAR"}},
        {"STICK", {"STONE_KNIFE", "SPEAR", "CLUB"}},
        {"ROCK", {"STONE_KNIFE", "SPEAR"}},
        {"CLUB", {"CLUB"}},
        {"stick", {}},
        {"STI", {}},
        {"BROKEN", {}},
    };
    // The second pass runs after a reload, so recipes that piled up instead of being replaced
    // would show as duplicates.
    for (int load = 0; load < 2; ++load) {
        for (const Case& c : cases)
            EXPECT_EQ(crafting.SearchRecipes(c.material), c.found) << c.material << " " << load;
        // A new game start reads the file again; every recipe is still listed once.
        crafting.LoadRecipes();
    }
    EXPECT_TRUE(LogHasLineEndingWith("is not a positive number; recipe skipped."));
}

TEST_F(CraftingTest, TypedSearchFindsRecipesByNameThenByTheirComponents) {
    // Both ids match when "stick" is typed, and the expected lists show that a recipe is still
    // found once.
    Define("STICK_BUNDLE", "Stick", true); // a second id shown with the same name
    struct Case {
        const char* typed;
        Ids found;
    };
    // Names match on any part, without regard to case or outer spaces, while an id has to be typed
    // in full. "e" occurs in Cordage, Spear and Stone Knife but not in Club or in its component
    // Stick, so Club is left out.
    const Case cases[] = {
        {"stick", {"STONE_KNIFE", "SPEAR", "CLUB"}},
        {"  Stick ", {"STONE_KNIFE", "SPEAR", "CLUB"}},
        {"sti", {"STONE_KNIFE", "SPEAR", "CLUB"}},
        {"plant fiber", {"CORDAGE"}},
        {"Plant_Fiber", {"CORDAGE"}}, // an id typed in full
        {"plant_f", {}},              // but not a piece of one
        {"cordage", {"CORDAGE", "STONE_KNIFE", "SPEAR"}},
        {"Stone Knife", {"STONE_KNIFE"}},
        {"knife", {"STONE_KNIFE"}},
        // Recipes named so come first, by name; then those using a component named so.
        {"e", {"CORDAGE", "SPEAR", "STONE_KNIFE"}},
        {"", {}},
        {"broken", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crafting.SearchRecipesByName(c.typed, items), c.found) << '"' << c.typed << '"';
}

// Suggestions come in two groups, first what can be made now and then what lacks one component,
// each in order of name.
TEST_F(CraftingTest, SuggestionsAreWhatCanBeMadeNowThenWithOneThingMore) {
    struct Case {
        const char* carried;
        std::vector<std::pair<std::string, int>> items;
        Ids lines;
    };
    // With 3 fibre, 3 sticks and 1 rock, Club and Cordage can be made, while Spear and Stone Knife
    // lack nothing but Cordage. With one stick, Stone Knife lacks both rock and cordage and is not
    // suggested.
    const Case cases[] = {
        {"nothing", {}, {}},
        // A one-component recipe is not "one thing" away while none of it is carried.
        {"one fibre", {{"PLANT_FIBER", 1}}, {"Cordage (needs 2 x Plant Fiber)"}},
        {"fibre, sticks and a rock",
         {{"PLANT_FIBER", 3}, {"STICK", 3}, {"ROCK", 1}},
         {"Club", "Cordage", "Spear (needs 2 x Cordage)", "Stone Knife (needs 1 x Cordage)"}},
        // Two components short is more than one thing.
        {"one stick", {{"STICK", 1}}, {"Club (needs 2 x Stick)"}},
    };
    for (const Case& c : cases) {
        // Starts from an empty inventory so that items from the previous row do not add up.
        inventory = Inventory();
        for (const auto& [id, amount] : c.items) inventory.AddItemById(id, amount, items);
        Ids lines;
        for (const RecipeSuggestion& s : crafting.Suggestions(inventory, items))
            lines.push_back(Crafting::SuggestionLabel(s, items));
        EXPECT_EQ(lines, c.lines) << c.carried;
    }
}

// The list of what is missing must follow the same counting rule as TryCraft, or the player would
// be told a recipe is ready that then fails.
TEST_F(CraftingTest, MissingComponentsAreCountedLikeTheCraft) {
    EXPECT_EQ(crafting.MissingComponents("SPEAR", inventory, items),
              (Ids{"2 x Cordage", "1 x Rock", "3 x Stick"}));
    inventory.AddItemById("STICK", 2, items);
    inventory.AddItemById("CORDAGE", 2, items); // two separate entries: only one counts
    inventory.AddItemById("ROCK", 4, items);
    // The first Cordage entry holds 1 of the 2 needed and there are 2 of 3 sticks, so one of each
    // is missing. Four rocks cover the one needed.
    EXPECT_EQ(crafting.MissingComponents("SPEAR", inventory, items),
              (Ids{"1 x Cordage", "1 x Stick"}));
    EXPECT_EQ(crafting.TryCraft("SPEAR", inventory), "none");
    EXPECT_TRUE(crafting.MissingComponents("STONE_KNIFE", inventory, items).empty());
    EXPECT_EQ(crafting.TryCraft("STONE_KNIFE", inventory), "STONE_KNIFE");
    // An unknown recipe also gives an empty list, so an empty answer alone does not prove that the
    // recipe exists.
    EXPECT_TRUE(crafting.MissingComponents("UNKNOWN", inventory, items).empty());
}

// SPEAR names STICK with 2 and later with 3; the line shows 3, so the counts are replaced and not
// added up.
TEST_F(CraftingTest, ComponentLinesNameEachComponentWithItsCount) {
    EXPECT_EQ(crafting.RecipeComponents("SPEAR", items),
              (Ids{"Cordage x 2", "Rock x 1", "Stick x 3"}));
    EXPECT_TRUE(crafting.RecipeComponents("NOTHING", items).empty());
}

TEST_F(CraftingTest, OnlyTheFirstEntryOfEachComponentCounts) {
    inventory.AddItemById("CORDAGE", 2, items); // two separate entries of one
    inventory.AddItemById("ROCK", 1, items);
    inventory.AddItemById("STICK", 3, items);
    // The second Cordage lies in its own entry and is not counted, so the craft fails. A failed
    // craft must take nothing, as the unchanged counts below show.
    EXPECT_EQ(crafting.TryCraft("SPEAR", inventory), "none");
    EXPECT_EQ(Count("CORDAGE"), 2);
    EXPECT_EQ(Count("STICK"), 3);

    EXPECT_EQ(crafting.TryCraft("STONE_KNIFE", inventory), "STONE_KNIFE");
    EXPECT_EQ(Count("STICK"), 2);
    EXPECT_EQ(Count("ROCK"), 0);
    // Two Cordage entries, Rock and Stick make four. TryCraft lowers the amounts but neither
    // removes the entries that reached 0 nor adds the knife; CraftItem does the rest.
    EXPECT_EQ(inventory.items.size(), 4u) << "used-up entries wait for the compaction";

    EXPECT_EQ(crafting.TryCraft("UNKNOWN", inventory), "none");
    EXPECT_EQ(crafting.TryCraft("BROKEN", inventory), "none");
}

TEST_F(CraftingTest, CraftingAddsTheResultAndCompacts) {
    inventory.AddItemById("PLANT_FIBER", 4, items);
    inventory.AddItemById("ROCK", 1, items);
    // The selection is on the second entry, and a successful craft is expected to move it back to
    // 0.
    int selected = 1;
    // CraftItem is the full action: it takes 3 of the 4 fibres, adds the result, removes used-up
    // entries and plays a sound.
    EXPECT_TRUE(crafting.CraftItem("CORDAGE", inventory, items, sounds, selected));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(Count("PLANT_FIBER"), 1);
    EXPECT_EQ(Count("CORDAGE"), 1);
    EXPECT_EQ(played, Ids{sounds.registry.at("craft")});

    // One fibre is left where three are needed, so the failure sound plays and the fibre stays.
    EXPECT_FALSE(crafting.CraftItem("CORDAGE", inventory, items, sounds, selected));
    EXPECT_EQ(played.back(), sounds.registry.at("fail"));
    EXPECT_EQ(Count("PLANT_FIBER"), 1);

    inventory.AddItemById("STICK", 1, items);
    ASSERT_TRUE(crafting.CraftItem("STONE_KNIFE", inventory, items, sounds, selected));
    EXPECT_EQ(Count("ROCK"), 0);
    EXPECT_EQ(Count("STICK"), 0);
    // No entry with amount 0 may remain after the craft, unlike after TryCraft alone.
    for (const Item& item : inventory.items) EXPECT_GE(item.amount, 1) << item.id;
    // One fibre and one knife are left, at 0.5 each. The weight has to be updated for used-up
    // components as well as for the new item.
    EXPECT_FLOAT_EQ(inventory.carriedWeight, 1.0f);
}

// A recipe may ask for a tool by what it does: some carried or worn item must do it,
// and it stays; a recipe asking for a use no tool has is reported and left out.
TEST_F(CraftingTest, RecipesAskForToolsByWhatTheyDoAndKeepThem) {
    // Replaces the fixture's recipe file. The log is cleared before loading it, so the message
    // found below comes from this load.
    WriteTextFile("dat/eid/items/crafting_recipes.eid",
                  "SECTIONS {\n    sections : [BOOTS, ODD];\n}\n\n"
                  "BOOTS {\n    recipe : [HIDE, 2];\n    tools : [cutting];\n}\n\n"
                  "ODD {\n    recipe : [HIDE, 1];\n    tools : [sawing];\n}\n");
    ClearLogForTesting();
    crafting.LoadRecipes();
    EXPECT_EQ(crafting.recipes.count("ODD"), 0u);
    EXPECT_TRUE(LogHasLineEndingWith("Recipe 'ODD' in items/crafting_recipes.eid: tool 'sawing' "
                                     "is not a tool use; recipe skipped."));
    Define("HIDE", "Hide", true);
    Define("BOOTS", "Boots", false);
    Define("FLINT", "Flint", false);
    items.items["FLINT"].rules.toolUses = {"cutting"};
    // Makes the flint wearable, which the row with the tool in hand needs for Equip.
    items.items["FLINT"].equipType = EquipType::Weapon;
    Define("AXE", "Axe", false);
    items.items["AXE"].rules.toolUses = {"chopping"};
    // Tools are listed after the components and marked as kept, since they are not consumed.
    EXPECT_EQ(crafting.RecipeComponents("BOOTS", items),
              (Ids{"Hide x 2", "A cutting tool (kept)"}));

    const struct {
        const char* what;
        const char* tool; // "" = none
        bool worn;
        Ids missing;
    } cases[] = {
        {"a cutting tool carried", "FLINT", false, {}},
        {"a cutting tool in hand", "FLINT", true, {}},
        {"a tool that does something else", "AXE", false, {"a cutting tool"}},
        {"no tool", "", false, {"a cutting tool"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory = Inventory();
        inventory.AddItemById("HIDE", 2, items);
        // An empty string starts with the terminating zero, so this skips the row without a tool.
        if (*c.tool) inventory.AddItemById(c.tool, 1, items);
        // Equip takes an index, and the tool was added last, so it is the last entry.
        if (c.worn) inventory.Equip(static_cast<int>(inventory.items.size()) - 1);
        EXPECT_EQ(crafting.MissingComponents("BOOTS", inventory, items), c.missing);
        const bool crafts = c.missing.empty();
        EXPECT_EQ(crafting.TryCraft("BOOTS", inventory), crafts ? "BOOTS" : kCraftNone);
        // A missing tool must also leave the hides alone, so the count is either 0 or still 2.
        EXPECT_EQ(Count("HIDE"), crafts ? 0 : 2);
        // An equipped tool leaves the item list for its slot, so both places are added up and must
        // give exactly one.
        if (*c.tool)
            EXPECT_EQ(Count(c.tool) + (inventory.IsSlotFilled(EquipType::Weapon) ? 1 : 0), 1)
                << "the tool is not used up";
        // Short only of the tool, the recipe is suggested with what it needs.
        const std::vector<RecipeSuggestion> suggested = crafting.Suggestions(inventory, items);
        if (!crafts && Count("HIDE") == 2) {
            ASSERT_EQ(suggested.size(), 1u);
            EXPECT_EQ(Crafting::SuggestionLabel(suggested[0], items),
                      "Boots (needs a cutting tool)");
        }
    }
}

// Runs on the game's real data, so a recipe edited there with a misspelt item id fails here.
TEST(CraftingContentTest, EveryShippedRecipeUsesKnownItems) {
    ScopedCwd cwd(RuntimeDir());
    ItemRegistry items;
    items.Load();
    Crafting crafting;
    crafting.LoadRecipes();
    // Without any recipe the loop would check nothing and pass.
    ASSERT_FALSE(crafting.recipes.empty());
    for (const auto& [result, recipe] : crafting.recipes) {
        EXPECT_TRUE(items.items.count(result)) << result;
        EXPECT_FALSE(recipe.components.empty()) << result;
        for (const auto& component : recipe.components)
            EXPECT_TRUE(items.items.count(component.first)) << result << ": " << component.first;
        // Leather is cut to shape: those recipes need a cutting tool, and a craftable
        // item does the cutting.
        const bool leather = recipe.components.count("LEATHER") > 0;
        // Compares the whole tool list, so a recipe without leather that asks for a tool fails
        // too. The rule has to be changed here when such a recipe is added.
        EXPECT_EQ(recipe.tools, leather ? Ids{"cutting"} : Ids{}) << result;
        for (const std::string& use : recipe.tools) {
            // Looks for an item that does the job and has a recipe of its own, so players are not
            // left with a recipe whose tool they cannot craft.
            bool craftableTool = false;
            for (const auto& [id, item] : items.items)
                craftableTool =
                    craftableTool || (item.rules.Does(use) && crafting.recipes.count(id));
            EXPECT_TRUE(craftableTool) << result << " needs " << use;
        }
    }
}

} // namespace
