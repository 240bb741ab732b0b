/*
 * Checks how the game reads its text content: settings, dialogue, glyphs, backgrounds, factions
 * and interface sounds. Most tests write small .eid files into a temporary folder, make it the
 * working directory and let the real loaders find them under their relative dat/ paths. They then
 * compare the loaded records with the files and the log with the expected messages, because a
 * loader reports bad content there and carries on. The log is shared by the whole process, so it
 * is cleared before each of those tests. The faction and sound tables are built in code and are
 * tested without any files.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "dialogue.h"
#include "entities/faction.h"
#include "game.h"
#include "settings.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

// Gives each test an empty working directory and an empty log. TearDown lets go of the directory
// before the members are destroyed, so the folder is no longer in use when dir goes.
struct DataFolder : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    void SetUp() override {
        ClearLogForTesting();
        cwd = std::make_unique<ScopedCwd>(dir.path);
    }
    void TearDown() override { cwd.reset(); }
    // The log text after "] " (or "]: ") of every line.
    static std::vector<std::string> Texts() {
        // A log line puts either "] " or "]: " before its text. The second form counts only when
        // it comes before the first "] ": "[t]: G" gives "G", but "[t] a [b]: c" gives "a [b]: c",
        // since there the later mark belongs to the message.
        std::vector<std::string> texts;
        for (const std::string& line : LogSnapshot()) {
            const auto end = line.find("] ");
            const auto at = line.find("]: ");
            texts.push_back(at != std::string::npos && at < end ? line.substr(at + 3)
                                                                : line.substr(end + 2));
        }
        return texts;
    }
};

// Compares the complete log, so a step that moves, disappears or logs something extra fails the
// test.
TEST_F(DataFolder, LoadContentRunsItsStepsInOrder) {
    WriteTextFile("dat/eid/game_settings.eid", "FONTS {\n glyph_data_file : \"sheet.eid\";\n}\n"
                                               "SOUNDS {\n music_daytime : \"music/day.wav\";\n"
                                               " music_nighttime : \"music/night.wav\";\n}\n");
    // The glyph loader works with two files: this one, named in the settings, lists the sections,
    // and glyphs.eid holds the entries for them. One section in the list gives one glyph.
    WriteTextFile("dat/eid/sheet.eid", "SECTIONS {\n sections : [G];\n}\n");
    WriteTextFile("dat/eid/glyphs.eid", "G {\n error : [0,1];\n}\n");
    std::string calm = "FARMER_CALM {\n size : 2;\n 1 : \"One.\";\n 2 : \"Two.\";\n}\n"
                       "WANDERER_CALM {\n size : 1;\n 1 : \"Hi.\";\n}\n";
    WriteTextFile("dat/eid/dialogue/dialogue_calm.eid", calm);
    for (const char* file : {"happy", "fear", "trust"})
        WriteTextFile(std::string("dat/eid/dialogue/dialogue_") + file + ".eid", "");

    Game game;
    game.LoadContent();
    EXPECT_EQ(game.dayMusicPath, "dat/sounds/music/day.wav");
    EXPECT_EQ(game.nightMusicPath, "dat/sounds/music/night.wav");
    EXPECT_EQ(game.dialogue.lists["FARMER_CALM"], (std::vector<std::string>{"One.", "Two."}));
    EXPECT_EQ(game.dialogue.lists["WANDERER_CALM"], (std::vector<std::string>{"Hi."}));
    EXPECT_EQ(game.glyphCatalogue.glyphs.size(), 1u);

    // A dialogue file is logged once for each list read from it, so its name appears twice. A list
    // whose section is absent has no size, which reads as -1 and is reported right after the file
    // name.
    const std::vector<std::string> expected = {
        "Loading sounds...",
        "Sounds Loaded!",
        "Loading dialogue...",
        "dialogue/dialogue_calm.eid",
        "dialogue/dialogue_calm.eid",
        "dialogue/dialogue_happy.eid",
        "'HAPPY_WANDERER' size is invalid. (-1)",
        "dialogue/dialogue_happy.eid",
        "'ANGRY_WANDERER' size is invalid. (-1)",
        "dialogue/dialogue_fear.eid",
        "'AFRAID_WANDERER' size is invalid. (-1)",
        "dialogue/dialogue_fear.eid",
        "'BRAVE_WANDERER' size is invalid. (-1)",
        "dialogue/dialogue_trust.eid",
        "'TRUST_WANDERER' size is invalid. (-1)",
        "dialogue/dialogue_trust.eid",
        "'UNTRUST_WANDERER' size is invalid. (-1)",
        "Finished loading dialogue!",
        "Loading glyphs...",
        "G",
        "Finished loading glyphs!",
    };
    EXPECT_EQ(Texts(), expected);

    // Loading creates the five base factions as bare records. Their hostilities are added
    // separately, by AddBaseRelations.
    ASSERT_EQ(game.factions.table.size(), 5u);
    for (const BaseFaction& base : kBaseFactions) {
        const std::string name = base.name;
        const Faction* faction = game.factions.Find(name);
        ASSERT_NE(faction, nullptr) << name;
        EXPECT_EQ(faction->name, name);
        EXPECT_EQ(faction->leader, "");
        EXPECT_TRUE(faction->enemies.empty());
        EXPECT_TRUE(faction->allies.empty());
    }
}

// Missing files must lead to empty tables and bare folder paths, not to a failure. The factions
// are still there because they come from a table in the code.
TEST_F(DataFolder, AnEmptyDataFolderStillLoads) {
    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    game.LoadContent();
    EXPECT_EQ(game.dayMusicPath, "dat/sounds/");
    EXPECT_EQ(game.nightMusicPath, "dat/sounds/");
    EXPECT_TRUE(game.itemRegistry.items.empty());
    EXPECT_TRUE(game.tileRegistry.tiles.empty());
    EXPECT_TRUE(LogHasLineEndingWith("] Finished loading glyphs!"));
    EXPECT_EQ(game.factions.table.size(), 5u);
    EXPECT_TRUE(LoadBackgrounds().empty());
}

// Tries both edges: 0 and 50 are refused, while 49 is accepted and yields 49 lines although the
// file holds just the first and the last.
TEST_F(DataFolder, DialogueSizesOutsideOneToFortyNineLeaveTheListEmpty) {
    WriteTextFile("dat/eid/dialogue/dialogue_calm.eid",
                  "FARMER_CALM {\n size : 0;\n 1 : \"x\";\n}\n"
                  "WANDERER_CALM {\n size : 50;\n 1 : \"x\";\n}\n");
    // 99999999999 does not fit an int and is treated like a missing size, which is why the log
    // reports -1 and not the number written.
    WriteTextFile("dat/eid/dialogue/dialogue_happy.eid",
                  "HAPPY_WANDERER {\n size : 49;\n 1 : \"first\";\n 49 : \"last\";\n}\n"
                  "ANGRY_WANDERER {\n size : 99999999999;\n}\n");
    Dialogue dialogue;
    dialogue.Load();
    EXPECT_TRUE(dialogue.lists["FARMER_CALM"].empty());
    EXPECT_TRUE(dialogue.lists["WANDERER_CALM"].empty());
    EXPECT_TRUE(dialogue.lists["ANGRY_WANDERER"].empty());
    const auto& happy = dialogue.lists["HAPPY_WANDERER"];
    ASSERT_EQ(happy.size(), 49u);
    EXPECT_EQ(happy.front(), "first");
    EXPECT_EQ(happy[1], ""); // a missing line is empty
    EXPECT_EQ(happy.back(), "last");
    EXPECT_TRUE(LogHasLineEndingWith("] 'FARMER_CALM' size is invalid. (0)"));
    EXPECT_TRUE(LogHasLineEndingWith("] 'WANDERER_CALM' size is too large. (50)"));
    EXPECT_TRUE(LogHasLineEndingWith("] 'ANGRY_WANDERER' size is invalid. (-1)"));
    // Refused lists and those whose file is missing keep an empty entry under their name, so all
    // eight names can be looked up.
    EXPECT_EQ(dialogue.lists.size(), 8u);
}

// Callers hold on to the pointer that Add returns. The hundred later additions make the table
// grow, and the first record must not move or be reset by them.
TEST(FactionTable, AddKeepsAnExistingRecordAndItsAddress) {
    Factions factions;
    Faction* zombie = factions.Add("Zombie");
    zombie->enemies.insert("Human_W");
    zombie->leader = "Grim";
    for (int i = 0; i < 100; ++i) factions.Add("F" + std::to_string(i));
    EXPECT_EQ(factions.Add("Zombie"), zombie);
    EXPECT_EQ(zombie->leader, "Grim");
    EXPECT_EQ(zombie->enemies.count("Human_W"), 1u);
    EXPECT_EQ(factions.table.size(), 101u);
    EXPECT_EQ(factions.Find("Nobody"), nullptr);
}

// The hostilities every new game starts with, spelt out: a row lost or changed in the
// table changes every world made after it. Relations a faction already had are kept,
// and every enemy named is a base faction itself.
TEST(FactionTable, BaseRelationsGiveEveryBaseFactionItsEnemies) {
    // Hostility is stored one way: Zombie lists Wildlife, but Wildlife lists nobody.
    const std::map<std::string, std::set<std::string>> expected = {
        {"Human_W", {"Zombie", "Bandit"}},
        {"Zombie", {"Human_W", "Wildlife"}},
        {"Wildlife", {}},
        {"Bandit", {"Human_W", "Zombie"}},
        {"Takers", {}},
    };
    Factions factions;
    // Added before the base relations, so the test can see that an existing faction keeps its own
    // enemy. Grim is just a name in that set, so the table still ends with five factions.
    factions.Add("Takers")->enemies.insert("Grim");
    AddBaseRelations(factions);
    ASSERT_EQ(factions.table.size(), expected.size());
    for (const auto& [name, enemies] : expected) {
        SCOPED_TRACE(name);
        const Faction* faction = factions.Find(name);
        ASSERT_NE(faction, nullptr);
        std::set<std::string> found(faction->enemies.begin(), faction->enemies.end());
        // Grim is not a base faction. He is taken out so that the comparison and the lookup of
        // each enemy see the base relations alone; the last line checks that he was kept.
        if (name == "Takers") found.erase("Grim");
        EXPECT_EQ(found, enemies);
        for (const std::string& enemy : found) EXPECT_NE(factions.Find(enemy), nullptr);
    }
    EXPECT_EQ(factions.Find("Takers")->enemies.count("Grim"), 1u);
}

TEST(SoundRegistryTable, NineInterfaceSounds) {
    SoundRegistry registry = MakeSoundRegistry();
    const SoundRegistry expected = {
        {"craft", "dat/sounds/craft.wav"},
        {"fail", "dat/sounds/fail.wav"},
        {"collect", "dat/sounds/bckp.wav"},
        {"ui_select", "dat/sounds/ui_confirm.wav"},
        {"splash", "dat/sounds/enter_water.wav"},
        {"click", "dat/sounds/click.wav"},
        {"crunch", "dat/sounds/eat.wav"},
        {"drink", "dat/sounds/drink.wav"},
        {"crunchy_click", "dat/sounds/crunchy_click.mp3"},
    };
    EXPECT_EQ(registry, expected);

    std::vector<std::string> played;
    // Stands in for the audio output and records the path it is given.
    auto player = [&](const std::string& path) { played.push_back(path); };
    EXPECT_TRUE(PlayRegisteredSound(registry, "collect", player));
    EXPECT_FALSE(PlayRegisteredSound(registry, "no_such_sound", player));
    EXPECT_EQ(played, (std::vector<std::string>{"dat/sounds/bckp.wav"}));
    // Still nine: asking for an unknown name returns false and must not add an entry to the
    // registry.
    EXPECT_EQ(registry.size(), 9u);

    SoundRegistry custom = {{"click", "mine.wav"}};
    // One name was already there, so eight are added. This lets a caller set its own file first
    // and fill in the rest afterwards.
    AddInterfaceSounds(custom);
    EXPECT_EQ(custom.at("click"), "mine.wav"); // an existing name keeps its file
    EXPECT_EQ(custom.size(), 9u);
}

TEST_F(DataFolder, SettingsSections) {
    WriteTextFile("dat/eid/game_settings.eid",
                  "FONTS {\n glyph_font : \"g.ttf\";\n glyph_data_file : \"s.eid\";\n}\n"
                  "SOUNDS {\n music_daytime : \"d.wav\";\n}\n");
    const FontSettings fonts = ReadFontSettings();
    EXPECT_EQ(fonts.glyphFont, "g.ttf");
    EXPECT_EQ(fonts.glyphDataFile, "s.eid");
    const MusicPaths music = ReadMusicPaths();
    EXPECT_EQ(music.day, "dat/sounds/d.wav");
    EXPECT_EQ(music.night, "dat/sounds/"); // missing key: the bare folder
}

// The order comes from the sections list, so B is loaded before A although A is written first.
// EMPTY is listed without a section of its own and still yields a background with empty fields.
TEST_F(DataFolder, BackgroundsKeepFileOrderAndRangeCheckAmounts) {
    WriteTextFile("dat/eid/backgrounds/bgs.eid",
                  "SECTIONS {\n sections : [B, A, EMPTY];\n}\n"
                  "A {\n name : \"Alpha\";\n description : \"First.\";\n items : [STICK, ROCK];\n"
                  " itemAmounts : [2, 3];\n}\n"
                  "B {\n name : \"Beta\";\n items : [X, Y, Z, W];\n"
                  " itemAmounts : [1, 99999999999, -4, lots, 7];\n}\n");
    const std::vector<Background> backgrounds = LoadBackgrounds();
    ASSERT_EQ(backgrounds.size(), 3u);
    EXPECT_EQ(backgrounds[0].name, "Beta");
    EXPECT_EQ(backgrounds[0].description, "");
    // A refused amount becomes 0 and keeps its place, so the later amounts still line up with
    // their items. The fifth amount stays although there are four items; the mismatch is logged.
    EXPECT_EQ(backgrounds[0].itemAmounts, (std::vector<int>{1, 0, 0, 0, 7}));
    EXPECT_EQ(backgrounds[1].name, "Alpha");
    EXPECT_EQ(backgrounds[1].description, "First.");
    EXPECT_EQ(backgrounds[1].items, (std::vector<std::string>{"STICK", "ROCK"}));
    EXPECT_EQ(backgrounds[1].itemAmounts, (std::vector<int>{2, 3}));
    EXPECT_EQ(backgrounds[2].name, "");
    EXPECT_TRUE(backgrounds[2].items.empty());
    for (const char* bad : {"99999999999", "-4", "lots"})
        EXPECT_TRUE(LogHasLineEndingWith(std::string("] Content error in backgrounds/bgs.eid, "
                                                     "background B, key 'itemAmounts': '") +
                                         bad + "' is not a whole number in 0..999"))
            << bad;
    EXPECT_TRUE(LogHasLineEndingWith("background B, key 'itemAmounts': 5 amounts for 4 items"));
}

} // namespace
