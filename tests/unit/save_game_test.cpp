// The save game: "save.eid" written in its fixed section and key order with the
// ground chunks, read back key by key, and the save folders.
#include <filesystem>
#include <string>
#include <vector>

#include "crafting/crafting.h"
#include "inventory/inventory.h"
#include "map/chunk_file.h"
#include "player/player.h"
#include "random.h"
#include "save/save_folder.h"
#include "save/save_game.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Round trips of a game through its save file, on a real folder below the working directory. The
// fixture adds its own player, inventory, recipes and settings to the world and item registry of
// WorldTest. A test usually fills them with Play, writes them with Save, edits or compares the
// text of "save.eid", and loads it into fresh objects so that nothing left in memory can pass for
// a loaded value. Other tests write the file by hand, to show what a load makes of old or damaged
// content.
class SaveGameTest : public WorldTest {
  protected:
    Player player;
    Inventory inventory;
    Crafting crafting;
    PlayerSettings settings;

    // WorldTest::SetUp has to run first: it prepares the registry and world that are extended
    // here, and KNIFE and MEAT are used below without being added. The back slot's modifier of 5
    // is what lifts a weight limit of 10 to 15 in the tests.
    void SetUp() override {
        WorldTest::SetUp();
        AddItem("BOTTLE", false);
        game.itemRegistry.items["BOTTLE"].holdsLiquid = true;
        AddItem("BACKPACK", false);
        game.itemRegistry.items["BACKPACK"].equipType = EquipType::Back;
        game.itemRegistry.items["BACKPACK"].equipModifier = 5;
        game.itemRegistry.items["KNIFE"].equipType = EquipType::Weapon;
        // Nine chunks, 499 to 501 both ways around the start chunk 500, 500, are in memory, so
        // that saving has ground chunks to write.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
    }

    Item Make(const std::string& id) { return game.itemRegistry.Make(id); }

    // A game in progress with a bit of everything the save holds.
    void Play() {
        // The values differ from what a new Player holds (health 87.5 against 100, for instance),
        // so a key that is not read back shows up in the comparison.
        player.health = 87.5f;
        player.thirst = 60;
        player.hunger = 42;
        player.x_pos = 3;
        player.y_pos = 4;
        world.timeOfDay = 1960;
        // Three different seeds, because the file names them otherwise than the world does:
        // landSeed goes to "seed", temperatureSeed to "biomes" and moistureSeed to "moisture". Two
        // keys swapped on the way out or in would then give wrong numbers.
        world.landSeed = 11;
        world.temperatureSeed = 22;
        world.moistureSeed = 33;
        world.weather = 1;
        // These three fractions are exact in binary and in six decimals, so the colour can be
        // compared with plain equality after its trip through text.
        inventory.colour = {0.5f, 0.25f, 1.0f};

        Item bottle = Make("BOTTLE");
        bottle.heldLiquid = LiquidKind::Water;
        bottle.liquidAmount = 75;
        bottle.durability = -1;
        // Two knives in different states, with the meat between them in the list, test that items
        // sharing one id keep apart. The worn knife further down is a third one, with durability
        // 1, and is written to the "Weapon" section rather than to "KNIFE".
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
        // The equipment map is filled directly above, so the limit is set by hand to what the worn
        // pack gives: 10 + 5 = 15.
        inventory.weightLimit = 15;
        // The recipes are saved in the order SPEAR, CLUB but live in a std::set, so the file lists
        // them sorted as [CLUB,SPEAR].
        crafting.SaveRecipe("SPEAR");
        crafting.SaveRecipe("CLUB");
    }

    // Writes to the folder named by world.saveName, while SaveText below reads the fixed folder
    // "test". A test that changes the name must not expect SaveText to follow it.
    bool Save() { return SaveGame(player, inventory, crafting, settings, world).made; }
    std::string SaveText() { return ReadFile("dat/saves/test/save.eid"); }
    // Loads "test" into `fresh` and a body, bag, recipes and settings of its own.
    LoadedGame LoadInto(World& fresh) {
        // These four are dropped on return. The caller sees what the load put into `fresh` and
        // what it handed back in LoadedGame, which suits tests that don't look at the body or the
        // bag.
        Player back;
        Inventory carried;
        Crafting recipes;
        PlayerSettings chosen;
        return LoadGame("test", back, carried, recipes, chosen, fresh, game.itemRegistry);
    }
};

// Compares the whole file as one text, so an added key, a changed default or a different order
// fails here. Keys Play leaves alone appear with their start values, such as coverDuration 50 and
// bodyTemperature 98.5. A change to the format that is meant needs this text changed with it, and
// a thought for the saves already written in the old one.
TEST_F(SaveGameTest, SaveFileHoldsItsSectionsAndKeysInTheirFixedOrder) {
    Play();
    // The generator gets a known state just before the save, or the "randomState" line could not
    // be predicted. The state is written as 16 hex digits, with the leading zero kept.
    GameGenerator().SetState(0x0123456789abcdefULL);
    ASSERT_TRUE(Save());
    // Sections stand in byte order of their names, which puts "BOTTLE" before "Back" because 'O'
    // sorts before 'a'. Within a section whole numbers come first, then quoted text, then
    // fractions with six decimals, then lists. That is why the two knives in "KNIFE" show two runs
    // of whole numbers followed by both durabilities, 2 and 3: the first value of a repeated key
    // belongs to the first knife in "items", the second to the next.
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
                          "coveredIn : 0;\n"
                          "ticksUntilDry : 0;\n"
                          "initialTickTime : 0;\n"
                          "heldLiquid : 0;\n"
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
                          "keyRepeat : 1;\n"
                          "startPaused : 0;\n"
                          "pauseOnDanger : 1;\n"
                          "autosaveMinutes : 5;\n"
                          "frameRateCap : 60;\n"
                          "hints : 1;\n"
                          "hintsShown : 0;\n"
                          "}\n"
                          "STATS {\n"
                          "saveVersion : 2;\n"
                          "time : 1960;\n"
                          "x_pos : 3;\n"
                          "y_pos : 4;\n"
                          "biomes : 22;\n"
                          "seed : 11;\n"
                          "moisture : 33;\n"
                          "global_x : 500;\n"
                          "global_y : 500;\n"
                          "weather : 1;\n"
                          "bleeding : 0;\n"
                          "sickness : 0;\n"
                          "coveredIn : 0;\n"
                          "coverElapsed : 0;\n"
                          "coverDuration : 50;\n"
                          "bleedTicks : 0;\n"
                          "regenTicks : 0;\n"
                          "thirstTicks : 0;\n"
                          "hungerTicks : 0;\n"
                          "facing : 1;\n"
                          "flashlightOn : 0;\n"
                          "insideBuilding : 0;\n"
                          "level : 0;\n"
                          "daysPassed : 0;\n"
                          "storm : 0;\n"
                          "weatherCountdown : 0;\n"
                          "step : 0;\n"
                          "randomState : \"0123456789abcdef\";\n"
                          "color_r : 0.500000;\n"
                          "color_g : 0.250000;\n"
                          "color_b : 1.000000;\n"
                          "health : 87.500000;\n"
                          "thirst : 60.000000;\n"
                          "hunger : 42.000000;\n"
                          "bodyTemperature : 98.500000;\n"
                          "items : [BOTTLE,KNIFE,MEAT,KNIFE];\n"
                          "savedRecipes : [CLUB,SPEAR];\n"
                          "visitedChunks : [];\n"
                          "}\n"
                          "Weapon {\n"
                          "coveredIn : 0;\n"
                          "ticksUntilDry : 0;\n"
                          "initialTickTime : 0;\n"
                          "heldLiquid : 0;\n"
                          "name : \"KNIFE\";\n"
                          "durability : 1.000000;\n"
                          "}\n"
                          "\n");
    EXPECT_TRUE(LogHasLineEndingWith("Wrote to file dat/saves/test/save.eid"));

    // Every ground chunk in memory is written too, and saving unloads nothing.
    EXPECT_EQ(world.groundChunks.size(), 9u);
    // Each path is made from the chunk's own key, so a chunk written under another's name would
    // show as a file that does not open.
    for (const auto& entry : world.groundChunks) {
        const ChunkFileContents file = ReadChunkFile(world.ChunkPath(entry.first));
        EXPECT_TRUE(file.opened);
        EXPECT_TRUE(file.damage.empty());
    }
}

// Saves without calling Play. Empty lists are still written as "[]", so the keys exist for the
// reader, while an empty equipment slot gets no section at all.
TEST_F(SaveGameTest, EmptyInventoryAndRecipeSetWriteEmptyLists) {
    ASSERT_TRUE(Save());
    const std::string text = SaveText();
    EXPECT_NE(text.find("items : [];\n"), std::string::npos);
    EXPECT_NE(text.find("savedRecipes : [];\n"), std::string::npos);
    EXPECT_EQ(text.find("Weapon"), std::string::npos);
}

TEST_F(SaveGameTest, LoadingGivesBackWhatWasSaved) {
    Play();
    // Each of these settings is the opposite of, or different from, its default (repeat on, not
    // paused, pause on danger, cap 60), so a load that fell back to defaults would fail the checks
    // below.
    settings.keyRepeat = false;
    settings.startPaused = true;
    settings.pauseOnDanger = false;
    settings.frameRateCap = 120;
    ASSERT_TRUE(Save());

    // The receiving objects already hold things from another game: SCRAP in the bag, the recipe
    // OLD and a ySep of 9. A load has to replace them, not add to them, which the exact item count
    // of 4 and the exact recipe set check.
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
    // Seeds and weather come back in LoadedGame, for the caller to hand to the world when it
    // starts. The current chunk, by contrast, is put straight into `fresh`.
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
    EXPECT_FALSE(loadedSettings.keyRepeat);
    EXPECT_TRUE(loadedSettings.startPaused);
    EXPECT_FALSE(loadedSettings.pauseOnDanger);
    EXPECT_EQ(loadedSettings.frameRateCap, 120);
    EXPECT_EQ(loadedCrafting.savedRecipes, (std::set<std::string>{"CLUB", "SPEAR"}));

    ASSERT_EQ(loadedInventory.items.size(), 4u);
    const Item& bottle = loadedInventory.items[0];
    EXPECT_EQ(bottle.heldLiquid, LiquidKind::Water);
    EXPECT_FLOAT_EQ(bottle.liquidAmount, 75);
    // The two knives share a section and still keep their own state.
    const Item& first = loadedInventory.items[1];
    // Index 3 is the second KNIFE in "items", so it takes the second value of each repeated key in
    // the "KNIFE" section: clean, with durability 3. The MEAT at index 2 has a section of its own
    // and must not shift that count.
    const Item& second = loadedInventory.items[3];
    EXPECT_EQ(first.coveredIn, LiquidKind::Blood);
    EXPECT_EQ(first.ticksUntilDry, 12);
    EXPECT_EQ(first.initialTickTime, 40);
    EXPECT_FLOAT_EQ(first.durability, 2);
    EXPECT_EQ(second.coveredIn, LiquidKind::Nothing);
    EXPECT_FLOAT_EQ(second.durability, 3);
    EXPECT_EQ(loadedInventory.items[2].amount, 2);
    // Labels are not in the file. The load has to build them again from the loaded items, one for
    // each index, after the blood on the knife is known.
    EXPECT_EQ(loadedInventory.labels[1], "Bloody KNIFE");

    ASSERT_TRUE(loadedInventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_FLOAT_EQ(loadedInventory.Equipped(EquipType::Weapon)->durability, 1);
    EXPECT_TRUE(loadedInventory.SlotHoldsItem(EquipType::Back, "BACKPACK"));
    // The weight limit is not in the file either, so the load must work it out from the worn pack:
    // 10 + 5 = 15. Taking the pack off afterwards gives 10, which shows that its 5 was added once
    // and not twice.
    EXPECT_FLOAT_EQ(loadedInventory.weightLimit, 15) << "the worn pack still carries";
    loadedInventory.Unequip(EquipType::Back);
    EXPECT_FLOAT_EQ(loadedInventory.weightLimit, 10);
}

// Saved at night, sick, bleeding, cold and wet, with wet things carried and a full
// bottle in hand, on the ninth day of the storm: all of it comes back.
TEST_F(SaveGameTest, TheBodyAndTheClockComeBackAsTheyWereLeft) {
    Play();
    world.timeOfDay = 3300;
    world.clock.daysPassed = 9;
    world.clock.activeEvents.insert(kStormEvent);
    world.clock.stormTicksLeft = 1234;
    world.weather = Weather::Thunder;
    world.weatherCountdown = 321;
    // The step number counts finer than the time of day. It needs its own key, since a step worked
    // out from the time alone would fall on the start of a tick and lose the seven.
    world.clock.stepNumber = 1234567; // seven steps into a tick
    player.sickness = 2;
    player.bleeding = 1;
    player.bleedTicks = 17;
    player.regenTicks = 33;
    player.thirstTicks = 44;
    player.hungerTicks = 55;
    player.bodyTemperature = 95.25f;
    player.coveredIn = LiquidKind::Water;
    player.coverElapsed = 4;
    player.coverDuration = 15;
    player.facing = Facing::Left;
    player.flashlightOn = true;
    player.insideBuilding = true;
    // The bottle takes the place of Play's knife in the weapon slot, so that a worn item with a
    // liquid inside and another outside goes through the save. The bottle in the bag stays at 75,
    // which keeps the two amounts apart.
    game.itemRegistry.items["BOTTLE"].equipType = EquipType::Weapon;
    Item bottle = Make("BOTTLE");
    bottle.heldLiquid = LiquidKind::Water;
    bottle.liquidAmount = 100;
    bottle.coveredIn = LiquidKind::Water;
    bottle.ticksUntilDry = 25;
    bottle.initialTickTime = 60;
    inventory.equipment[EquipType::Weapon] = bottle;
    inventory.items[2].coveredIn = LiquidKind::Water; // the meat got wet
    inventory.items[2].ticksUntilDry = 70;
    inventory.items[2].initialTickTime = 90;
    ASSERT_TRUE(Save());

    Player back;
    Inventory carried;
    Crafting recipes;
    PlayerSettings chosen;
    World fresh;
    fresh.game = &game;
    std::vector<std::string> tracks;
    // Records the second argument of each call instead of playing a sound, so the test can ask
    // which tracks the resumed clock started. The lambda holds `tracks` by reference and may be
    // called as long as `fresh` is in use.
    fresh.clock.tracks.play = [&](const std::string&, const std::string& t) {
        tracks.push_back(t);
    };
    fresh.clock.tracks.volume = [](const std::string&, float) {};
    const LoadedGame loaded =
        LoadGame("test", back, carried, recipes, chosen, fresh, game.itemRegistry);
    ASSERT_TRUE(loaded.found);
    ASSERT_TRUE(loaded.refusal.empty());
    fresh.StartClock(); // what starting the world does, then the saved clock resumes
    // The order matters. StartClock sets day 0 and no storm, as the end of this test shows, so
    // calling it after this line would wipe out the saved clock.
    ResumeSavedWorld(loaded, fresh);

    EXPECT_EQ(fresh.timeOfDay, 3300);
    EXPECT_EQ(fresh.clock.daysPassed, 9);
    EXPECT_TRUE(fresh.clock.StormActive());
    EXPECT_EQ(fresh.clock.stormTicksLeft, 1234);
    // The strength of the vignette has no key in the file. It follows from the storm: 3.0 while
    // one is active and 0.5 after a plain start.
    EXPECT_FLOAT_EQ(fresh.clock.vignetteStrength, 3.0f);
    EXPECT_EQ(fresh.weatherCountdown, 321);
    EXPECT_EQ(fresh.clock.stepNumber, 1234567);
    EXPECT_EQ(loaded.weather, Weather::Thunder);
    EXPECT_TRUE(fresh.clock.night);
    EXPECT_FLOAT_EQ(fresh.clock.darkness, 10.0f) << "dark from the first frame";
    // Exactly one track may start. A second entry would mean that resuming at night had started
    // the sound twice or had played another track as well.
    EXPECT_EQ(tracks, std::vector<std::string>{"crickets"});

    EXPECT_EQ(back.sickness, 2);
    EXPECT_EQ(back.bleeding, 1);
    EXPECT_EQ(back.bleedTicks, 17);
    EXPECT_EQ(back.regenTicks, 33);
    EXPECT_EQ(back.thirstTicks, 44);
    EXPECT_EQ(back.hungerTicks, 55);
    EXPECT_FLOAT_EQ(back.bodyTemperature, 95.25f);
    EXPECT_EQ(back.coveredIn, LiquidKind::Water);
    EXPECT_EQ(back.coverElapsed, 4);
    EXPECT_EQ(back.coverDuration, 15);
    EXPECT_EQ(back.facing, Facing::Left);
    EXPECT_TRUE(back.flashlightOn);
    EXPECT_TRUE(back.insideBuilding);

    EXPECT_EQ(carried.items.at(2).coveredIn, LiquidKind::Water);
    EXPECT_EQ(carried.items.at(2).ticksUntilDry, 70);
    // The label joins what the load restored: "Wet" from the water on the meat and "x 2" from its
    // amount.
    EXPECT_EQ(carried.labels.at(2), "Wet MEAT x 2");
    const Item* held = carried.Equipped(EquipType::Weapon);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->heldLiquid, LiquidKind::Water);
    EXPECT_FLOAT_EQ(held->liquidAmount, 100);
    EXPECT_EQ(held->coveredIn, LiquidKind::Water);
    EXPECT_EQ(held->ticksUntilDry, 25);
    EXPECT_EQ(held->initialTickTime, 60);

    // A game started afterwards in the same run begins on day 0 without the storm.
    fresh.StartClock();
    // The same World object is started again without a load between, so these checks show that
    // nothing of the loaded storm stays behind in the clock.
    EXPECT_EQ(fresh.clock.daysPassed, 0);
    EXPECT_FALSE(fresh.clock.StormActive());
    EXPECT_FLOAT_EQ(fresh.clock.vignetteStrength, 0.5f);
}

// A save of the start chunk with no items or recipes and these keys in STATS, as an
// older game wrote it.
void WriteOlderSave(const std::string& statsKeys) {
    // The keys are pasted as they are, so each must bring its own ";" and line end. The empty
    // "SETTINGS" section stands for a game that wrote none of today's settings.
    WriteTextFile("dat/saves/test/save.eid", "STATS {\nglobal_x : 500;\nglobal_y : 500;\n" + statsKeys +
                                                 "items : [];\nsavedRecipes : [];\n}\nSETTINGS {\n}\n");
}

// The storm's end comes back with a save: one saved halfway ends on time; one saved
// before storms ended (no end with it), or with an end out of range, lasts a whole day
// from the load; an end without a storm is no storm.
TEST_F(SaveGameTest, TheStormsEndComesBackAndAnOldStormGetsOne) {
    const struct Case {
        const char* what;
        const char* keys;
        bool storm;
        int ticksLeft;
    } cases[] = {
        {"saved halfway", "storm : 1;\nstormTicksLeft : 1234;\n", true, 1234},
        {"an old save's storm", "storm : 1;\n", true, kStormTicks},
        {"an end out of range", "storm : 1;\nstormTicksLeft : 99999;\n", true, kStormTicks},
        {"an end without a storm", "storm : 0;\nstormTicksLeft : 50;\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteOlderSave(std::string("time : 1000;\nweather : 2;\n") + c.keys);
        World fresh;
        fresh.game = &game;
        fresh.clock.tracks.play = [](const std::string&, const std::string&) {};
        fresh.clock.tracks.stop = [](const std::string&) {};
        fresh.clock.tracks.volume = [](const std::string&, float) {};
        // The fixture's own player, bag and settings are reused for each row, as the checks look
        // at the clock and weather of the new world alone.
        const LoadedGame loaded =
            LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry);
        ASSERT_TRUE(loaded.found);
        fresh.StartClock();
        ResumeSavedWorld(loaded, fresh);
        // The weather is handed over last, from LoadedGame, as the step after starting and
        // resuming the clock. The storm's end is then seen to turn it to Clear.
        fresh.SetWeather(loaded.weather);
        EXPECT_EQ(fresh.clock.StormActive(), c.storm);
        EXPECT_EQ(fresh.clock.stormTicksLeft, c.ticksLeft);
        // A row without a storm has no ticks left to count, so the checks on the storm's last tick
        // do not apply to it.
        if (!c.storm) continue;
        // It ends on the tick its end names, and not before.
        for (int i = 1; i < c.ticksLeft; ++i) fresh.Tick();
        // The loop begins at 1 and so stops one tick short: with 1234 ticks left it runs 1233
        // times and the storm is still on. The single Tick below is number 1234 and ends it. An
        // end that came one tick early or late would fail one of the two checks.
        EXPECT_TRUE(fresh.clock.StormActive());
        fresh.Tick();
        EXPECT_FALSE(fresh.clock.StormActive());
        EXPECT_EQ(fresh.weather, Weather::Clear);
        // The engine is a single instance shared by all rows, while `fresh` dies at the end of
        // this one. Fades left on the stack would go on writing through pointers into a destroyed
        // world.
        Engine::Instance().lerpStack.clear(); // the fades pointed into this world
    }
}

// A save written before the body and clock keys existed loads as it always did:
// start values, no complaints about the keys it lacks. Values out of their range are
// refused and reported.
TEST_F(SaveGameTest, OlderSavesLoadWithStartValuesAndBadNewValuesAreRefused) {
    // Gauges out of range are brought to the nearer end and not refused: 170 becomes 100, -300
    // becomes 0 and 250 becomes 100. The second file below shows the other treatment, where a bad
    // value is dropped and the start value stays.
    WriteOlderSave("time : 3000;\n"
                   "health : 170.000000;\n"
                   "thirst : -300.000000;\n"
                   "hunger : 250.000000;\n");
    World fresh;
    LoadedGame loaded =
        LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry);
    ASSERT_TRUE(loaded.found);
    EXPECT_EQ(loaded.timeOfDay, 3000) << "the time was always written";
    EXPECT_EQ(loaded.daysPassed, 0);
    EXPECT_FALSE(loaded.storm);
    EXPECT_EQ(loaded.level, Level::Ground);
    EXPECT_EQ(player.sickness, 0);
    EXPECT_FLOAT_EQ(player.bodyTemperature, 98.5f);
    EXPECT_FLOAT_EQ(player.health, 100.0f) << "health above full is brought down to it";
    EXPECT_FLOAT_EQ(player.thirst, 0.0f) << "the gauges run from empty to full";
    EXPECT_FLOAT_EQ(player.hunger, 100.0f);
    EXPECT_FALSE(LogHasLineEndingWith(
        "section STATS, key sickness is missing or not a number; kept the current value."));
    // Without a step number the clock goes on from the saved time, at a tick.
    fresh.StartClock();
    ResumeSavedWorld(loaded, fresh);
    // With no step in the file the number is made from the time, 3000 ticks times the steps in a
    // tick. That is the exact start of a tick, so a whole tick of steps lies ahead.
    EXPECT_EQ(fresh.clock.stepNumber, 3000 * kStepsPerTick);
    EXPECT_EQ(fresh.clock.StepsToNextTick(), kStepsPerTick);

    // Each value here is readable as text but has no meaning in the game. The "nan" matters most:
    // comparisons with it are false, so a range check written the wrong way round would let it
    // through, and it would spread to whatever is computed from it.
    WriteTextFile("dat/saves/test/save.eid", "STATS {\n"
                                             "time : 99999;\n"
                                             "sickness : 12;\n"
                                             "facing : 7;\n"
                                             "level : 5;\n"
                                             "bodyTemperature : nan;\n"
                                             "step : -4;\n"
                                             "}\n");
    // A new Player, because the first load has already changed the fixture's one and the checks
    // below ask for start values.
    Player other;
    loaded = LoadGame("test", other, inventory, crafting, settings, fresh, game.itemRegistry);
    EXPECT_EQ(loaded.timeOfDay, kStartTimeOfDay);
    EXPECT_EQ(loaded.stepNumber, -1) << "a step number below 0 is refused";
    EXPECT_EQ(loaded.level, Level::Ground);
    EXPECT_EQ(other.sickness, 0);
    EXPECT_EQ(other.facing, Facing::Down);
    EXPECT_FLOAT_EQ(other.bodyTemperature, 98.5f);
    // The report names the section, the key, the text found and the range, so that a player's log
    // is enough to find the bad line. Sickness 12 is above the upper bound of 3.
    EXPECT_TRUE(LogHasLineEndingWith(
        "section STATS, key sickness holds '12', not a whole number in -2147483647..3; kept "
        "the current value."));
}

// The game generator's place is saved: after a load the game draws what it would have
// drawn had it never been saved. A save without it (an older one) or with a damaged
// one starts the draws from the world seeds, as a new world of those seeds does.
TEST_F(SaveGameTest, TheGameGeneratorGoesOnFromWhereTheSaveLeftIt) {
    // Takes the generator by value, so the eight draws come from a copy. Looking ahead this way
    // does not move the game's own generator, which would spoil the comparison.
    const auto nextDraws = [](Pcg32 generator) {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(generator.Next());
        return draws;
    };
    const struct {
        const char* name;
        const char* replaced; // the save's "randomState" line becomes this ("" keeps it)
        bool fromSave;
    } cases[] = {
        {"as saved", "", true},
        {"older save", "\n", false},
        {"damaged", "randomState : \"12zz\";\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        // After a seed of 5 and three draws the generator is at a place that the world seeds do
        // not lead to. The save therefore has to hold the state itself.
        GameGenerator().Seed(5);
        for (int i = 0; i < 3; ++i) StdRandom();
        ASSERT_TRUE(Save());
        // What the game would draw next, noted before the fifty draws below. Those move the
        // generator on, so a load that left it alone would not match this list.
        const std::vector<uint32_t> saved = nextDraws(GameGenerator());
        for (int i = 0; i < 50; ++i) StdRandom(); // the game plays on after the save

        std::string text = SaveText();
        const size_t at = text.find("randomState : \"");
        ASSERT_NE(at, std::string::npos);
        // Cuts from the key up to and including its line end. "\n" as the new text leaves a blank
        // line, which removes the key, and "" leaves the file as it was saved.
        if (*c.replaced) text.replace(at, text.find('\n', at) + 1 - at, c.replaced);
        WriteTextFile("dat/saves/test/save.eid", text);

        World fresh;
        const LoadedGame loaded = LoadInto(fresh);
        ASSERT_TRUE(loaded.found);
        ASSERT_TRUE(loaded.refusal.empty());
        fresh.SetSeeds(loaded.landSeed, loaded.temperatureSeed, loaded.moistureSeed);
        ResumeSavedWorld(loaded, fresh);
        const std::vector<uint32_t> fromSeeds = nextDraws(Pcg32(GameSeedOfWorld(11, 22, 33)));
        EXPECT_EQ(nextDraws(GameGenerator()), c.fromSave ? saved : fromSeeds);
        // Guards the test itself: if both lists were equal, the check above would pass no matter
        // which of the two places the load had chosen.
        EXPECT_NE(saved, fromSeeds);
    }
}

// A chunk coordinate outside the world would overflow the cell arithmetic: the save
// is refused with a reason and nothing of it is taken.
TEST_F(SaveGameTest, ChunkCoordinatesOutsideTheWorldAreRefused) {
    struct Case {
        const char* x;
        const char* y;
        bool refused;
    };
    // The bound is 1000000 either way and belongs to the world: -1000000 and 1000000 load, 1000001
    // is refused. One coordinate out of range is enough. The row with -2147483648 is there because
    // its magnitude does not fit an int, so a check made on the absolute value would overflow.
    const Case cases[] = {
        {"2147483647", "500", true},    {"500", "-2147483648", true}, {"1000001", "0", true},
        {"-1000000", "1000000", false}, {"500", "500", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        // Health stands before the coordinates and the item after them, so a load that took values
        // while still reading would leave traces in the body or the bag.
        WriteTextFile("dat/saves/test/save.eid", std::string("STATS {\n") +
                                                     "health : 40.000000;\n"
                                                     "global_x : " +
                                                     c.x + ";\n" + "global_y : " + c.y + ";\n" +
                                                     "items : [MEAT];\n}\nMEAT {\ncount : 1;\n}\n");
        Player body;
        Inventory bag;
        World fresh;
        const LoadedGame loaded =
            LoadGame("test", body, bag, crafting, settings, fresh, game.itemRegistry);
        // A refused save still counts as found. Callers have to look at `refusal` as well before
        // they start the world, since `found` alone says no more than that a save was there.
        ASSERT_TRUE(loaded.found);
        EXPECT_EQ(!loaded.refusal.empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(loaded.refusal.find("outside the world"), std::string::npos);
            EXPECT_FLOAT_EQ(body.health, 100.0f);
            EXPECT_TRUE(bag.items.empty());
            EXPECT_EQ(fresh.currentChunk, (ChunkCoord{500, 500}));
        } else {
            EXPECT_FLOAT_EQ(body.health, 40.0f);
            EXPECT_EQ(bag.items.size(), 1u);
        }
    }
}

// A stack holds 1..9999 units: any other count is a damaged entry, left out (and
// logged) while the rest of the save loads.
TEST_F(SaveGameTest, CountsOutsideTheStackBoundAreLeftOut) {
    struct Case {
        const char* count;
        int loaded; // 0: the entry is left out
    };
    // The last row differs from the others. 2147483647 is a readable number outside 1..9999, so
    // the entry is left out. 99999999999 does not fit an int and so gives no number at all; the
    // item then loads with a count of 1, as if the key were not there.
    const Case cases[] = {{"1", 1},           {"42", 42},         {"9999", 9999},
                          {"10000", 0},       {"0", 0},           {"-5", 0},
                          {"2147483647", 0},  {"-2147483648", 0}, {"99999999999", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("count ") + c.count);
        WriteTextFile("dat/saves/test/save.eid", std::string("STATS {\n"
                                                             "items : [MEAT,KNIFE];\n"
                                                             "}\n"
                                                             "MEAT {\n"
                                                             "count : ") +
                                                     c.count + ";\n}\nKNIFE {\ncount : 1;\n}\n");
        World fresh;
        Inventory bag;
        const LoadedGame loaded =
            LoadGame("test", player, bag, crafting, settings, fresh, game.itemRegistry);
        ASSERT_TRUE(loaded.found);
        // Adds up the amounts of all MEAT entries, so the check is about units and holds however
        // many stacks they lie in.
        int meat = 0;
        for (const Item& item : bag.items)
            if (item.id == "MEAT") meat += item.amount;
        EXPECT_EQ(meat, c.loaded);
        EXPECT_EQ(loaded.itemsLeftOut, c.loaded == 0 ? 1 : 0) << "counted for the player";
        EXPECT_EQ(bag.items.back().id, "KNIFE"); // the rest of the save loads
    }
}

// One file with many kinds of damage, each with its own outcome. "lots" is no number, so health
// stays at 100 and is reported. The x_pos of 99 is brought to 29, the last cell of a chunk 30
// wide, and xDist 400 to 40. Weather 7 becomes 0. The unknown item is dropped and counted, while
// the MEAT beside it loads.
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
    // These three start as the opposite of the defaults. Their keys are not in the file, and the
    // checks below expect the defaults, so settings from the previous game must not live on in
    // this one.
    settings.keyRepeat = false; // from a game played before
    settings.startPaused = true;
    settings.pauseOnDanger = false;
    const LoadedGame loaded =
        LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry);
    ASSERT_TRUE(loaded.found);
    // A save older than the key-repeat setting gets the default, without a report.
    EXPECT_TRUE(settings.keyRepeat);
    EXPECT_FALSE(settings.startPaused);
    EXPECT_TRUE(settings.pauseOnDanger);
    // Settings older than the hints are a player's who has played before: no hints.
    EXPECT_FALSE(settings.hints);
    EXPECT_FALSE(LogHasLineEndingWith(
        "section SETTINGS, key keyRepeat is missing or not a number; kept the current value."));
    EXPECT_FLOAT_EQ(player.health, 100);
    EXPECT_FLOAT_EQ(player.thirst, 12.5f);
    EXPECT_EQ(player.x_pos, 29);
    EXPECT_EQ(loaded.weather, 0);
    EXPECT_EQ(loaded.landSeed, -1) << "a missing seed is drawn anew";
    EXPECT_EQ(settings.xDist, 40);
    EXPECT_FLOAT_EQ(settings.uiFontSize, 30);
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].amount, 3);
    // Looking up an unknown id must not create it. A map's operator[] would add an empty entry,
    // and the made-up item would from then on count as known.
    EXPECT_EQ(game.itemRegistry.items.count("NO_SUCH_THING"), 0u);
    EXPECT_EQ(loaded.itemsLeftOut, 1);
    EXPECT_TRUE(LogHasLineEndingWith(
        "section STATS, key health is missing or not a number; kept the current value."));

    // A save that does not exist gives `found` false and leaves the player as it was.
    Player untouched;
    EXPECT_FALSE(
        LoadGame("missing", untouched, inventory, crafting, settings, fresh, game.itemRegistry)
            .found);
    EXPECT_FLOAT_EQ(untouched.health, 100);
}

// The frame-rate cap comes back as saved when it is one of the caps offered; anything
// else (an older save without it, a number typed into the file) gives the default.
TEST_F(SaveGameTest, FrameRateCapLoadsOnlyAsOneOfTheCapsOffered) {
    // 0 is one of the caps offered and loads as it stands, so it must not be mistaken for "no
    // value". 45 lies between two valid caps and still gives 60: a cap is matched against the
    // list, not moved to the nearest one.
    const struct {
        const char* line; // the SETTINGS line, or empty for none
        int32_t loaded;
    } cases[] = {
        {"frameRateCap : 30;\n", 30},   {"frameRateCap : 120;\n", 120},
        {"frameRateCap : 0;\n", 0},     {"frameRateCap : 45;\n", 60},
        {"frameRateCap : -30;\n", 60},  {"frameRateCap : 99999999999;\n", 60},
        {"frameRateCap : fast;\n", 60}, {"", 60},
    };
    for (const auto& c : cases) {
        WriteTextFile("dat/saves/test/save.eid",
                      std::string("STATS {\nitems : [];\n}\nSETTINGS {\n") + c.line + "}\n");
        // Set to 30 before each load, so that a load which kept the earlier value would give 30
        // where the default of 60 is due.
        settings.frameRateCap = 30; // from a game played before
        World fresh;
        ASSERT_TRUE(
            LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry).found);
        EXPECT_EQ(settings.frameRateCap, c.loaded) << c.line;
    }
}

// Temporary files of an interrupted write are removed when the save is loaded; the
// save's own files, and files that merely look alike, stay.
TEST_F(SaveGameTest, LoadingRemovesTemporaryFilesOfInterruptedWrites) {
    Play();
    ASSERT_TRUE(Save());
    fs::create_directories("dat/saves/test/entities/unique");
    // A leftover is a file name followed by ".tmp" and digits. The three lie at different depths,
    // so the search has to go down into the subfolders.
    const char* stale[] = {"dat/saves/test/save.eid.tmp140234",
                           "dat/saves/test/map/500500.chunk.tmp77",
                           "dat/saves/test/entities/unique/3.eid.tmp9"};
    // Near misses, each lacking one part of the pattern: no digits after ".tmp", a letter instead
    // of digits, and no name before ".tmp". The last is a real chunk written by the save, which
    // exists already and so is not overwritten below.
    const char* kept[] = {"dat/saves/test/notes.tmp", "dat/saves/test/map/500500.chunk.tmpx",
                          "dat/saves/test/.tmp12", "dat/saves/test/map/500500.chunk"};
    for (const char* path : stale) WriteTextFile(path, "half");
    for (const char* path : kept)
        if (!fs::exists(path)) WriteTextFile(path, "mine");
    fs::create_directories("elsewhere");
    WriteTextFile("elsewhere/keep.tmp5", "not in the save");
    // The target is made absolute because a relative one is resolved from the folder that holds
    // the link. "elsewhere" would then point below the save, to nothing, and the check that links
    // are not followed would prove nothing.
    fs::create_directory_symlink(fs::absolute("elsewhere"), "dat/saves/test/link");

    World fresh;
    ASSERT_TRUE(
        LoadGame("test", player, inventory, crafting, settings, fresh, game.itemRegistry).found);
    for (const char* path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const char* path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists("elsewhere/keep.tmp5")) << "links are not followed";
    EXPECT_TRUE(fs::exists("dat/saves/test/save.eid"));
}

// The name becomes a folder below "dat/saves/", so it must not contain a separator, a colon or a
// control character, nor be "." or "..". All four entry points are tried with each bad name, since
// each of them builds a path from it.
TEST_F(SaveGameTest, SaveNamesMustBeSingleFolderNames) {
    for (const std::string name : {"", ".", "..", "a/b", "../test", "x\\y", "a:b", "tab\there",
                                   "bell\a", "del\x7f", "line\nbreak"}) {
        EXPECT_FALSE(Saves::IsValidSaveName(name)) << name;
        EXPECT_FALSE(Saves::HoldsSavedGame(name)) << name;
        world.saveName = name;
        EXPECT_FALSE(Save()) << name;
        EXPECT_FALSE(Saves::CreateSaveFolder(name)) << name;
    }
    // Where two kinds of bad name would have ended up: an empty name or "." leads to
    // "dat/saves/save.eid", and ".." to "dat/save.eid".
    EXPECT_FALSE(fs::exists("dat/saves/save.eid"));
    EXPECT_FALSE(fs::exists("dat/save.eid"));

    EXPECT_TRUE(Saves::IsValidSaveName("Ünïcode save 2"));
    EXPECT_TRUE(Saves::CreateSaveFolder("fresh"));
    EXPECT_FALSE(Saves::HoldsSavedGame("fresh")) << "a folder without its save file";
    WriteTextFile("dat/saves/fresh/save.eid", "STATS {\n}\n");
    EXPECT_TRUE(Saves::HoldsSavedGame("fresh"));
    for (const char* sub : {"map", "entities", "entities/unique", "entities/leaders"})
        EXPECT_TRUE(fs::is_directory(std::string("dat/saves/fresh/") + sub)) << sub;
    EXPECT_FALSE(Saves::CreateSaveFolder("fresh")) << "an existing save is not made again";
    EXPECT_EQ(Saves::SaveFolderPath("fresh"), "dat/saves/fresh/");
    // At least six things go: the folder, its four subfolders and "save.eid". A result of 4 or
    // less would mean that part of them was not removed or not counted.
    EXPECT_GT(Saves::RemoveAll("dat/saves/fresh"), 4u);
    EXPECT_FALSE(Saves::PathExists("dat/saves/fresh"));
}

} // namespace

namespace {

TEST_F(SaveGameTest, TheVisitedChunksAndTheBackgroundComeBackAndBadEntriesAreSkipped) {
    Play();
    // One chunk has a negative coordinate, so the reader must accept a minus sign in an entry such
    // as -3_12.
    world.visitedChunks = {{500, 500}, {-3, 12}, {501, 500}};
    player.background = "The \"Scout\"";
    ASSERT_TRUE(Save());
    {
        Player back;
        Inventory carried;
        Crafting recipes;
        PlayerSettings chosen;
        World fresh;
        ASSERT_TRUE(
            LoadGame("test", back, carried, recipes, chosen, fresh, game.itemRegistry).found);
        EXPECT_EQ(fresh.visitedChunks, world.visitedChunks);
        EXPECT_EQ(back.background, "The Scout") << "quotes would end the value";
    }
    // Entries a hand or a fault damaged are skipped, the smallest int too (its
    // magnitude does not fit an int); a save without them has none.
    std::string text = SaveText();
    const size_t at = text.find("visitedChunks : [");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of "visitedChunks : [", so the bad entries land right behind the bracket,
    // in front of the real ones. A reader that gave up at the first bad entry would lose all
    // three. They are, in turn: no number, no separator, no second number, a chunk outside the
    // world, and the smallest int on either side.
    text.insert(at + 17, "x_1, 5, 2_, 9999999_1, -2147483648_0, 7_-2147483648, ");
    WriteTextFile("dat/saves/test/save.eid", text);
    World fresh;
    ASSERT_TRUE(LoadInto(fresh).found);
    EXPECT_EQ(fresh.visitedChunks, world.visitedChunks);
}

// A scale that is not one of the choices gives 100, even when it lies between two of them like
// 175. The file is saved anew in each row, which undoes the edit made by the row before.
TEST_F(SaveGameTest, TheScaleComesBackAndOnlyTheFourChoicesAreTaken) {
    Play();
    const struct {
        const char* written; // nullptr: no scale in the file
        int32_t loaded;
    } cases[] = {{"150", 150}, {"200", 200}, {nullptr, 100}, {"175", 100}, {"-5", 100},
                 {"big", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written ? c.written : "none");
        // Set to 125 so that the line is there to be replaced: the file of a game with untouched
        // settings, compared in full above, has no scalePercent line.
        settings.scalePercent = 125;
        ASSERT_TRUE(Save());
        std::string text = SaveText();
        const size_t at = text.find("scalePercent : 125;\n");
        ASSERT_NE(at, std::string::npos);
        // The line is replaced together with its line end, so the nullptr row removes it without
        // leaving a blank line.
        text.replace(at, std::string("scalePercent : 125;\n").size(),
                     c.written ? std::string("scalePercent : ") + c.written + ";\n" : "");
        WriteTextFile("dat/saves/test/save.eid", text);
        Player back;
        Inventory carried;
        Crafting recipes;
        PlayerSettings chosen;
        World fresh;
        ASSERT_TRUE(LoadGame("test", back, carried, recipes, chosen, fresh, game.itemRegistry).found);
        EXPECT_EQ(chosen.scalePercent, c.loaded);
    }
}

} // namespace

namespace {

// The action log goes with the save: its newest lines come back with their tones, an
// older save without them loads with none, and a damaged file gives what it can.
TEST_F(SaveGameTest, TheNewestLogLinesComeBackWithTheirTones) {
    Play();
    for (int i = 0; i < 130; ++i)
        game.actionLog.Append("Line " + std::to_string(i),
                              static_cast<LogTone>(i % static_cast<int>(LogTone::Count)));
    // The file keeps one entry on each line, so a line break inside an entry would split it in
    // two, the second half without a tone. It has to come back as a space.
    game.actionLog.Append("Broken\nin two", LogTone::Danger);
    ASSERT_TRUE(Save());
    const std::vector<ActionLog::Line> back = ReadSavedLog("test");
    ASSERT_EQ(back.size(), ActionLog::kSavedLines);
    // The saved lines are the newest ones, oldest first: back[0] matches the line kSavedLines from
    // the end. The loop stops before the last entry because its line break was changed, and that
    // one is compared on its own below.
    const auto& kept = game.actionLog.lines;
    for (size_t i = 0; i + 1 < back.size(); ++i)
        EXPECT_EQ(back[i], kept[kept.size() - ActionLog::kSavedLines + i]) << i;
    EXPECT_EQ(back.back(), (ActionLog::Line{"Broken in two", LogTone::Danger}));

    fs::remove("dat/saves/test/" + std::string(kSavedLogFile));
    EXPECT_TRUE(ReadSavedLog("test").empty()) << "a save from before the log was kept";
    // An entry is a tone number, a space and the text. A number that is no tone, a line without a
    // number and an empty line are dropped, and the carriage return of a file edited on Windows is
    // cut off. Two entries remain, with 1 read as Warning and 3 as Good.
    WriteTextFile("dat/saves/test/" + std::string(kSavedLogFile),
                  "1 Thirsty.\n9 bad tone\nno tone\n\n3 Saved.\r\n");
    EXPECT_EQ(ReadSavedLog("test"), (std::vector<ActionLog::Line>{{"Thirsty.", LogTone::Warning},
                                                                  {"Saved.", LogTone::Good}}));
    // The name is checked here as well, so a log cannot be read from outside the saves folder.
    EXPECT_TRUE(ReadSavedLog("../test").empty());

    // A loaded game shows the saved lines before what its start says.
    ActionLog log;
    log.Append("Press H to open the help menu.");
    // Restore puts the saved lines in front of those already there. It can therefore run after the
    // start has written its own line, which stays the last one.
    log.Restore(ReadSavedLog("test"));
    EXPECT_EQ(log.Last(), "Press H to open the help menu.");
    EXPECT_EQ(log.lines.front(), "Thirsty.");
}

} // namespace
