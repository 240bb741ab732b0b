// The save game: "save.eid" written in its fixed section and key order with the
// ground chunks, read back key by key, and the save folders.
#include <filesystem>
#include <string>

#include "crafting/crafting.h"
#include "inventory/inventory.h"
#include "map/chunk_file.h"
#include "player/player.h"
#include "save/save_folder.h"
#include "save/save_game.h"
#include "tembrix/core/log.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

class SaveGameTest : public WorldTest {
  protected:
    Player player;
    Inventory inventory;
    Crafting crafting;
    PlayerSettings settings;

    void SetUp() override {
        WorldTest::SetUp();
        AddItem("BOTTLE", false);
        game.itemRegistry.items["BOTTLE"].holdsLiquid = true;
        AddItem("BACKPACK", false);
        game.itemRegistry.items["BACKPACK"].equipType = EquipType::Back;
        game.itemRegistry.items["BACKPACK"].equipModifier = 5;
        game.itemRegistry.items["KNIFE"].equipType = EquipType::Weapon;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
    }

    Item Make(const std::string& id) { return game.itemRegistry.Make(id); }

    // A game in progress with a bit of everything the save holds.
    void Play() {
        player.health = 87.5f;
        player.thirst = 60;
        player.hunger = 42;
        player.x_pos = 3;
        player.y_pos = 4;
        world.timeOfDay = 1960;
        world.landSeed = 11;
        world.temperatureSeed = 22;
        world.moistureSeed = 33;
        world.weather = 1;
        inventory.colour = {0.5f, 0.25f, 1.0f};

        Item bottle = Make("BOTTLE");
        bottle.heldLiquid = LiquidKind::Water;
        bottle.liquidAmount = 75;
        bottle.durability = -1;
        Item bloodyKnife = Make("KNIFE");
        bloodyKnife.coveredIn = LiquidKind::Blood;
        bloodyKnife.ticksUntilDry = 12;
        bloodyKnife.initialTickTime = 40;
        bloodyKnife.durability = 2;
        Item knife = Make("KNIFE");
        knife.durability = 3;
        Item meat = Make("MEAT");
        meat.amount = 2;
        inventory.items = {bottle, bloodyKnife, meat, knife};
        Item wornKnife = Make("KNIFE");
        wornKnife.durability = 1;
        inventory.equipment[EquipType::Weapon] = wornKnife;
        inventory.equipment[EquipType::Back] = Make("BACKPACK");
        inventory.weightLimit = 15;
        crafting.SaveRecipe("SPEAR");
        crafting.SaveRecipe("CLUB");
    }

    bool Save() { return SaveGame(player, inventory, crafting, settings, world); }
    std::string SaveText() { return ReadFile("dat/saves/test/save.eid"); }
};

TEST_F(SaveGameTest, SaveFileHoldsItsSectionsAndKeysInTheirFixedOrder) {
    Play();
    ASSERT_TRUE(Save());
    EXPECT_EQ(SaveText(), "BOTTLE {\n"
                          "count : 1;\n"
                          "coveredIn : 0;\n"
                          "ticksUntilDry : 0;\n"
                          "initialTickTime : 0;\n"
                          "heldLiquid : 1;\n"
                          "durability : -1.000000;\n"
                          "liquidAmount : 75.000000;\n"
                          "}\n"
                          "Back {\n"
                          "name : \"BACKPACK\";\n"
                          "durability : 0.000000;\n"
                          "}\n"
                          "KNIFE {\n"
                          "count : 1;\n"
                          "coveredIn : 2;\n"
                          "ticksUntilDry : 12;\n"
                          "initialTickTime : 40;\n"
                          "heldLiquid : 0;\n"
                          "count : 1;\n"
                          "coveredIn : 0;\n"
                          "ticksUntilDry : 0;\n"
                          "initialTickTime : 0;\n"
                          "heldLiquid : 0;\n"
                          "durability : 2.000000;\n"
                          "durability : 3.000000;\n"
                          "}\n"
                          "MEAT {\n"
                          "count : 2;\n"
                          "coveredIn : 0;\n"
                          "ticksUntilDry : 0;\n"
                          "initialTickTime : 0;\n"
                          "heldLiquid : 0;\n"
                          "durability : 0.000000;\n"
                          "}\n"
                          "SETTINGS {\n"
                          "ySep : 4;\n"
                          "xDist : 15;\n"
                          "yDist : 15;\n"
                          "autosaveMinutes : 5;\n"
                          "uiFontSize : 16.000000;\n"
                          "sfxSound : 1.000000;\n"
                          "musicSound : 1.000000;\n"
                          "}\n"
                          "STATS {\n"
                          "time : 1960;\n"
                          "x_pos : 3;\n"
                          "y_pos : 4;\n"
                          "biomes : 22;\n"
                          "seed : 11;\n"
                          "moisture : 33;\n"
                          "global_x : 500;\n"
                          "global_y : 500;\n"
                          "weather : 1;\n"
                          "color_r : 0.500000;\n"
                          "color_g : 0.250000;\n"
                          "color_b : 1.000000;\n"
                          "health : 87.500000;\n"
                          "thirst : 60.000000;\n"
                          "hunger : 42.000000;\n"
                          "items : [BOTTLE,KNIFE,MEAT,KNIFE];\n"
                          "savedRecipes : [CLUB,SPEAR];\n"
                          "}\n"
                          "Weapon {\n"
                          "name : \"KNIFE\";\n"
                          "durability : 1.000000;\n"
                          "}\n"
                          "\n");
    EXPECT_TRUE(LogHasLineEndingWith("Wrote to file dat/saves/test/save.eid"));

    // Every ground chunk in memory is written too, and saving unloads nothing.
    EXPECT_EQ(world.groundChunks.size(), 9u);
    for (const auto& entry : world.groundChunks) {
        const ChunkFileContents file = ReadChunkFile(world.ChunkPath(entry.first));
        EXPECT_TRUE(file.opened);
        EXPECT_TRUE(file.damage.empty());
    }
}

TEST_F(SaveGameTest, EmptyInventoryAndRecipeSetWriteEmptyLists) {
    ASSERT_TRUE(Save());
    const std::string text = SaveText();
    EXPECT_NE(text.find("items : [];\n"), std::string::npos);
    EXPECT_NE(text.find("savedRecipes : [];\n"), std::string::npos);
    EXPECT_EQ(text.find("Weapon"), std::string::npos);
}

TEST_F(SaveGameTest, LoadingGivesBackWhatWasSaved) {
    Play();
    ASSERT_TRUE(Save());

    Player loadedPlayer;
    Inventory loadedInventory;
    loadedInventory.AddItemById("SCRAP", 1, game.itemRegistry); // from an earlier game
    Crafting loadedCrafting;
    loadedCrafting.SaveRecipe("OLD");
    PlayerSettings loadedSettings;
    loadedSettings.ySep = 9;
    World fresh;
    const LoadedGame loaded = LoadGame("test", loadedPlayer, loadedInventory, loadedCrafting,
                                       loadedSettings, fresh, game.itemRegistry);
    ASSERT_TRUE(loaded.found);
    EXPECT_EQ(loaded.landSeed, 11);
    EXPECT_EQ(loaded.temperatureSeed, 22);
    EXPECT_EQ(loaded.moistureSeed, 33);
    EXPECT_EQ(loaded.weather, 1);
    EXPECT_FLOAT_EQ(loadedPlayer.health, 87.5f);
    EXPECT_FLOAT_EQ(loadedPlayer.thirst, 60);
    EXPECT_FLOAT_EQ(loadedPlayer.hunger, 42);
    EXPECT_EQ(loadedPlayer.x_pos, 3);
    EXPECT_EQ(loadedPlayer.y_pos, 4);
    EXPECT_EQ(fresh.currentChunk, (ChunkCoord{500, 500}));
    EXPECT_EQ(loadedInventory.colour, (Rgb{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(loadedSettings.ySep, 4);
    EXPECT_EQ(loadedCrafting.savedRecipes, (std::set<std::string>{"CLUB", "SPEAR"}));

    ASSERT_EQ(loadedInventory.items.size(), 4u);
    const Item& bottle = loadedInventory.items[0];
    EXPECT_EQ(bottle.heldLiquid, LiquidKind::Water);
    EXPECT_FLOAT_EQ(bottle.liquidAmount, 75);
    // The two knives share a section and still keep their own state.
    const Item& first = loadedInventory.items[1];
    const Item& second = loadedInventory.items[3];
    EXPECT_EQ(first.coveredIn, LiquidKind::Blood);
    EXPECT_EQ(first.ticksUntilDry, 12);
    EXPECT_EQ(first.initialTickTime, 40);
    EXPECT_FLOAT_EQ(first.durability, 2);
    EXPECT_EQ(second.coveredIn, LiquidKind::Nothing);
    EXPECT_FLOAT_EQ(second.durability, 3);
    EXPECT_EQ(loadedInventory.items[2].amount, 2);
    EXPECT_EQ(loadedInventory.labels[1], "Bloody KNIFE");

    ASSERT_TRUE(loadedInventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_FLOAT_EQ(loadedInventory.Equipped(EquipType::Weapon)->durability, 1);
    EXPECT_TRUE(loadedInventory.SlotHoldsItem(EquipType::Back, "BACKPACK"));
    EXPECT_FLOAT_EQ(loadedInventory.weightLimit, 15) << "the worn pack still carries";
    loadedInventory.Unequip(EquipType::Back);
    EXPECT_FLOAT_EQ(loadedInventory.weightLimit, 10);
}

TEST_F(SaveGameTest, DamagedValuesKeepWhatWasThereAndAreReported) {
    WriteTextFile("dat/saves/test/save.eid", "STATS {\n"
                                             "health : lots;\n"
                                             "thirst : 12.5;\n"
                                             "x_pos : 99;\n"
                                             "weather : 7;\n"
                                             "items : [MEAT,NO_SUCH_THING];\n"
                                             "}\n"
                                             "MEAT {\n"
                                             "count : 3;\n"
                                             "}\n"
                                             "SETTINGS {\n"
                                             "xDist : 400;\n"
                                             "uiFontSize : 30.000000;\n"
                                             "}\n");
    World fresh;
    const LoadedGame loaded =
        LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry);
    ASSERT_TRUE(loaded.found);
    EXPECT_FLOAT_EQ(player.health, 100);
    EXPECT_FLOAT_EQ(player.thirst, 12.5f);
    EXPECT_EQ(player.x_pos, 29);
    EXPECT_EQ(loaded.weather, 0);
    EXPECT_EQ(loaded.landSeed, -1) << "a missing seed is drawn anew";
    EXPECT_EQ(settings.xDist, 40);
    EXPECT_FLOAT_EQ(settings.uiFontSize, 30);
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].amount, 3);
    EXPECT_EQ(game.itemRegistry.items.count("NO_SUCH_THING"), 0u);
    EXPECT_TRUE(LogHasLineEndingWith(
        "section STATS, key health is missing or not a number; kept the current value."));

    Player untouched;
    EXPECT_FALSE(
        LoadGame("missing", untouched, inventory, crafting, settings, fresh, game.itemRegistry)
            .found);
    EXPECT_FLOAT_EQ(untouched.health, 100);
}

TEST_F(SaveGameTest, SaveNamesMustBeSingleFolderNames) {
    for (const char* name : {"", ".", "..", "a/b", "../test", "x\\y"}) {
        EXPECT_FALSE(Saves::IsValidSaveName(name)) << name;
        world.saveName = name;
        EXPECT_FALSE(Save()) << name;
        EXPECT_FALSE(Saves::CreateSaveFolder(name)) << name;
    }
    EXPECT_FALSE(fs::exists("dat/saves/save.eid"));
    EXPECT_FALSE(fs::exists("dat/save.eid"));

    EXPECT_TRUE(Saves::CreateSaveFolder("fresh"));
    for (const char* sub : {"map", "entities", "entities/unique", "entities/leaders"})
        EXPECT_TRUE(fs::is_directory(std::string("dat/saves/fresh/") + sub)) << sub;
    EXPECT_FALSE(Saves::CreateSaveFolder("fresh")) << "an existing save is not made again";
    EXPECT_EQ(Saves::SaveFolderPath("fresh"), "dat/saves/fresh/");
    EXPECT_GT(Saves::RemoveAll("dat/saves/fresh"), 4u);
    EXPECT_FALSE(Saves::PathExists("dat/saves/fresh"));
}

} // namespace
