// The menus as a player uses them: whole UI frames of the application with the real
// content, clicking buttons by their labels. Each test runs in a private copy of the
// runtime folder (content linked, "dat/saves" real).
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "file_date.h"
#include "game_folders.h"
#include "menu_layout.h"
#include "quarrow.h"
#include "save/backups.h"
#include "save/save_commit.h"
#include "save/save_game.h"
#include "sound.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"
#include "test_support.h"
#include "ui/held_keys.h"
#include "ui/ui_driver.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FolderNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct MenuTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    std::unique_ptr<UiDriver> ui;
    std::unique_ptr<Quarrow> app;
    std::function<void()> draw;

    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioPlayer& audio = Engine::Instance().audio;
        if (!audio.Started()) {
            ASSERT_EQ(audio.Start(), 0);
        }
    }

    void SetUp() override {
        const std::string runtime = fs::absolute(RuntimeDir()).string();
        fs::create_directories(dir.path + "/dat/saves");
        for (const char* sub : {"eid", "fonts", "sounds"})
            fs::create_directory_symlink(runtime + "/dat/" + sub, dir.path + "/dat/" + sub);
        fs::create_directory_symlink(runtime + "/res", dir.path + "/res");
        cwd = std::make_unique<ScopedCwd>(dir.path);

        NewUi();
        Engine& engine = Engine::Instance();
        engine.keyStateSource = KeyState;
        engine.keyPresses = KeyPresses{};
        engine.keyLatched = false;
        HoldKeys({});

        app = std::make_unique<Quarrow>();
        app->Init();
        draw = [this] { app->ImguiRender(); };
        Frames();
    }

    void TearDown() override {
        Engine& engine = Engine::Instance();
        auto& scenes = engine.scenes;
        scenes.erase(std::remove(scenes.begin(), scenes.end(), &app->scene), scenes.end());
        engine.window.fonts.erase("ui");
        engine.keyStateSource = nullptr;
        for (const char* track : {"ambient_day", "night_music", "rain", "crickets"})
            engine.StopTrack(track);
        app.reset();
        ui.reset();
        cwd.reset();
    }

    // A fresh UI context with the real text font, so windows have the sizes the
    // player sees.
    void NewUi() {
        Engine::Instance().window.fonts.erase("ui");
        ui.reset();
        ui = std::make_unique<UiDriver>();
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        ImFont* text = atlas->AddFontFromFileTTF("dat/fonts/VGA437.ttf", 16.0f);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
        Engine::Instance().window.fonts["ui"] = text;
    }

    // A window that just opened sizes itself on its first frame; two frames settle it.
    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) ui->Frame(draw);
    }
    void Click(const std::string& label, const std::string& window = "") {
        ASSERT_TRUE(ui->Click(label, draw, window)) << "no widget \"" << label << "\"";
        Frames();
    }
    void TypeInto(const std::string& label, const std::string& window, const std::string& text) {
        Click(label, window);
        ui->Type(text, draw);
        Frames();
    }
    void NewGame(const std::string& name) {
        Click("New Game", "Menu");
        app->menu.saveNameBuffer[0] = '\0';
        TypeInto("Save Name", "New Game Menu", name);
        Click("Create New Save", "New Game Menu");
    }
    void StartAs(const std::string& background) {
        Click(background, "Create your Character");
        Click("Start", "Create your Character");
    }
    // One Update with these keys held, then one with none (releasing the key latch).
    void Press(std::initializer_list<int> keys) {
        HoldKeys(keys);
        app->Update();
        HoldKeys({});
        app->Update();
    }
    std::string SaveFolder(const std::string& name) const { return "dat/saves/" + name + "/"; }
    // The help closed (the greeting is told only then) and no hints for a first game,
    // for tests that read the log's last line.
    void NoHelpNoHints() {
        app->uiState.helpShown = false;
        app->game.settings.hints = false;
    }
};

TEST_F(MenuTest, RefusedSaveNamesCreateNothingAndSayWhy) {
    fs::create_directory("dat/saves/taken");
    WriteTextFile("dat/saves/taken/keep.txt", "mine");
    const struct {
        std::string name;
        std::string popup; // empty: refused by the file system, logged
    } cases[] = {
        {"", "Empty save name."},
        {"a/b", "A save name cannot contain / or \\."},
        {"..\\up", "A save name cannot contain / or \\."},
        {"../up", "A save name cannot contain / or \\."},
        {"..", "\"..\" is not a save name."},
        {".", "\".\" is not a save name."},
        // Typed or pasted past the limit: refused with the limit, not cut short.
        {std::string(300, 'n'), "A save name can have at most 127 characters."},
        {std::string(128, 'n'), "A save name can have at most 127 characters."},
        {"taken", "A save named \"taken\" already exists."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        ClearLogForTesting();
        NewGame(c.name);
        ASSERT_EQ(app->uiState.popups.count("Error"), 1u);
        EXPECT_EQ(app->uiState.popups["Error"], c.popup);
        EXPECT_TRUE(ui->Has("Close", "Error"));
        EXPECT_FALSE(app->menu.characterCreationOpen);
        EXPECT_EQ(app->gameState, GameState::Menu);
        EXPECT_EQ(FolderNames("dat/saves"), std::vector<std::string>{"taken"});
        EXPECT_EQ(FolderNames("dat"),
                  (std::vector<std::string>{"eid", "fonts", "saves", "sounds"}));
        Click("Close", "Error");
        EXPECT_TRUE(app->uiState.popups.empty());
    }
    EXPECT_TRUE(LogHasLineEndingWith("] Failed to create save or save exists!"));
    EXPECT_EQ(FolderNames("dat/saves/taken"), std::vector<std::string>{"keep.txt"});

    // Control characters cannot be typed into the field, but a name from elsewhere
    // (the list of folders on disk) is checked the same way.
    for (const std::string& name : std::vector<std::string>{
             "tab\there", "bell\a", std::string("nul\0x", 5), "del\x7f", "a:b"}) {
        SCOPED_TRACE("name with a control character or ':'");
        EXPECT_FALSE(app->menu.CreateSave(name));
        EXPECT_EQ(app->uiState.popups["Error"],
                  "A save name cannot contain : or control characters.");
        app->uiState.popups.clear();
    }
    EXPECT_EQ(FolderNames("dat/saves"), std::vector<std::string>{"taken"});
    // The longest name allowed is kept whole.
    const std::string longest(127, 'x');
    EXPECT_TRUE(app->menu.CreateSave(longest));
    app->menu.ChooseBackground(0);
    app->menu.StartCharacter();
    EXPECT_TRUE(PathExists("dat/saves/" + longest + "/save.eid"));
}

TEST_F(MenuTest, NewGameOpensCharacterCreationAndStartGivesTheBackgroundsItems) {
    NoHelpNoHints();
    NewGame("alpha");
    EXPECT_TRUE(app->uiState.popups.empty());
    EXPECT_TRUE(app->menu.characterCreationOpen);
    // Nothing is written before "Start": leaving here leaves no half-made save.
    EXPECT_TRUE(FolderNames("dat/saves").empty());

    // Nothing to start before a background is picked; picking one whitens the player.
    ASSERT_TRUE(ui->Has("Hiker", "Create your Character"));
    EXPECT_FALSE(ui->Has("Start"));
    app->game.inventory.colour = {1.0f, 0.0f, 0.0f};
    Click("Hiker", "Create your Character");
    EXPECT_EQ(app->game.inventory.colour, (Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(app->gameState, GameState::Menu);

    // The save and its world are made as the character starts, so it can be loaded
    // at once.
    EXPECT_FALSE(PathExists(SaveFolder("alpha")));
    Click("Start", "Create your Character");
    EXPECT_EQ(app->gameState, GameState::Playing);
    EXPECT_TRUE(PathExists(SaveFolder("alpha") + "save.eid"));
    for (const char* sub : {"map", "entities", "entities/leaders", "entities/unique"})
        EXPECT_TRUE(fs::is_directory(SaveFolder("alpha") + sub)) << sub;
    EXPECT_EQ(app->game.world.saveName, "alpha");
    EXPECT_EQ(app->game.world.groundChunks.size(), 9u);
    EXPECT_EQ(app->game.actionLog.Last(), "Press H to open the help menu.");
    // Every base faction starts with the enemies of its row.
    for (const BaseFaction& base : kBaseFactions) {
        const Faction* faction = app->game.factions.Find(base.name);
        ASSERT_NE(faction, nullptr) << base.name;
        EXPECT_EQ(faction->enemies.size(), base.enemies.size()) << base.name;
        for (const char* enemy : base.enemies)
            EXPECT_EQ(faction->enemies.count(enemy), 1u) << base.name << " against " << enemy;
    }
    EXPECT_FALSE(app->menu.characterCreationOpen);
    EXPECT_FALSE(app->menu.newGameMenuOpen);
    const Background& hiker = app->menu.backgrounds[0];
    ASSERT_EQ(hiker.name, "Hiker");
    for (size_t j = 0; j < hiker.items.size(); ++j)
        EXPECT_TRUE(
            app->game.inventory.FindItem(hiker.items[j]).first ||
            app->game.inventory.IsSlotFilled(app->game.itemRegistry.Get(hiker.items[j]).equipType))
            << hiker.items[j];
    EXPECT_TRUE(Engine::Instance().audio.TrackPlaying("ambient_day"));
    EXPECT_FALSE(ui->Has("New Game")); // the menu is gone: the game screen is drawn
}

TEST_F(MenuTest, TheGreetingShowsOnceHoweverOftenASaveIsCreatedBeforeStarting) {
    NoHelpNoHints();
    NewGame("first");
    NewGame("second");
    NewGame("third");
    StartAs("Hiker");
    EXPECT_EQ(app->game.world.saveName, "third");
    EXPECT_EQ(std::count(app->game.actionLog.lines.begin(), app->game.actionLog.lines.end(),
                         "Press H to open the help menu."),
              1);
    // The saves abandoned before "Start" were never written.
    app->ReturnToMenu();
    Frames();
    Click("Continue Game", "Menu");
    EXPECT_EQ(app->menu.saveList, std::vector<std::string>{"third"});
    EXPECT_EQ(FolderNames("dat/saves"), std::vector<std::string>{"third"});
}

TEST_F(MenuTest, StartingItemPreviewsAndTheAmnesiacsRandomItems) {
    ASSERT_GE(app->menu.backgrounds.size(), 7u);
    const Background& amnesiac = app->menu.backgrounds[6];
    ASSERT_EQ(amnesiac.name, "Amnesiac");
    EXPECT_EQ(app->menu.StartingItemsPreview(amnesiac), "?x ???");
    Background odd{"Odd", "", {"STICK", "ROCK", "NO_SUCH_ITEM"}, {2, 1}};
    EXPECT_EQ(app->menu.StartingItemsPreview(odd),
              "2x " + app->game.itemRegistry.items.at("STICK").name + "\n1x " +
                  app->game.itemRegistry.items.at("ROCK").name + "\n");

    // Start as the seventh background again and again: each time 2 to 4 random items.
    std::set<int> counts;
    for (int run = 0; run < 40; ++run) {
        app->game.inventory.Clear();
        app->menu.ChooseBackground(6);
        app->menu.GiveStartingItems(amnesiac);
        int added = 0;
        for (const Item& item : app->game.inventory.items)
            added += item.amount / std::max(1, app->game.itemRegistry.items.at(item.id).amount);
        counts.insert(added);
        EXPECT_GE(added, 2);
        EXPECT_LE(added, 4);
    }
    EXPECT_GT(counts.size(), 1u);
}

// The settings window tells the player where the saves are, as an absolute folder:
// the working folder's "dat/saves" from a source tree, the player's own folder when
// installed, and a long folder wraps inside the window instead of running out of it.
TEST_F(MenuTest, TheSettingsWindowSaysWhereTheSavesAre) {
    GameFolders installed;
    installed.saves = "/home/" + std::string(90, 'a') + "/.local/share/vellowmere/saves/";
    installed.playerFolders = true;
    const struct {
        const char* name;
        GameFolders folders;
        std::string shown;
    } cases[] = {
        {"source tree", GameFolders{}, (fs::current_path() / "dat" / "saves").string()},
        {"installed, a long folder", installed,
         "/home/" + std::string(90, 'a') + "/.local/share/vellowmere/saves"},
    };
    float width = 0.0f; // the window's, with the short folder
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseGameFolders(c.folders);
        app->uiState.settingsShown = true;
        Frames();
        const auto line = ui->Find("Saves are kept in " + c.shown, "Settings");
        ASSERT_TRUE(line.has_value());
        ImGuiWindow* settings = ImGui::FindWindowByName("Settings");
        ASSERT_NE(settings, nullptr);
        const ImRect rect = settings->Rect();
        EXPECT_LE(line->max.x, rect.Max.x);
        EXPECT_GE(line->min.x, rect.Min.x);
        if (width == 0.0f) width = rect.GetWidth();
        EXPECT_FLOAT_EQ(rect.GetWidth(), width) << "the folder widened the window";
    }
    UseGameFolders(GameFolders{});
}

TEST_F(MenuTest, SettingsSlidersChangeSettingsAndVolumes) {
    NewGame("alpha");
    StartAs("Drifter");
    Engine& engine = Engine::Instance();
    PlayTrack("dat/sounds/rain.mp3", "rain");
    PlayTrack("dat/sounds/crickets.mp3", "crickets");
    PlayTrack("dat/sounds/music/night_zombos.wav", "night_music");
    for (const char* track : {"ambient_day", "night_music", "rain", "crickets"})
        engine.SetTrackVolume(1.0f, track);

    Press({GLFW_KEY_ESCAPE});
    ASSERT_TRUE(app->uiState.settingsShown);
    Frames();

    const float sfxBefore = app->game.settings.sfxSound;
    Click("SFX Volume Level", "Settings");
    const float sfx = app->game.settings.sfxSound;
    EXPECT_NE(sfx, sfxBefore);
    EXPECT_FLOAT_EQ(engine.GetMasterVolume(), sfx);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("rain"), sfx);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("crickets"), sfx);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("ambient_day"), 1.0f);

    Click("Music Volume Level", "Settings");
    const float music = app->game.settings.musicSound;
    EXPECT_GT(music, 0.0f);
    EXPECT_LT(music, 1.0f);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("ambient_day"), music);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("night_music"), music);
    EXPECT_FLOAT_EQ(engine.audio.GetTrackVolume("rain"), sfx);

    Click("View Distance (Width)", "Settings");
    EXPECT_NE(app->game.settings.yDist, 15);
    EXPECT_EQ(app->game.settings.xDist, 15);
    Click("View Distance (Height)", "Settings");
    EXPECT_NE(app->game.settings.xDist, 15);
    Click("Font Size ", "Settings");
    EXPECT_NE(app->game.settings.uiFontSize, 16.0f);

    Click("Show Shadows", "Settings");
    EXPECT_TRUE(app->showShadows);
    ASSERT_TRUE(app->game.settings.keyRepeat);
    Click("Keep walking while a direction key is held", "Settings");
    EXPECT_FALSE(app->game.settings.keyRepeat);
    Click("Center camera on Player", "Settings");
    EXPECT_FALSE(app->centerCamera);
    Click("Center camera on Player", "Settings");
    EXPECT_TRUE(app->centerCamera);

    // Only on the ground can the camera be let go; debug settings need the debug window.
    EXPECT_FALSE(ui->Has("Vignette Strength"));
    app->game.world.level = Level::Underground;
    app->uiState.debugShown = true;
    Frames();
    EXPECT_FALSE(ui->Has("Center camera on Player"));
    EXPECT_TRUE(ui->Has("Vignette Strength", "Settings"));
    Click("Y Separator Value", "Settings");
    EXPECT_NE(app->game.settings.ySep, 4);
    app->game.world.level = Level::Ground;
}

TEST_F(MenuTest, ASavedGameLoadsBackWhereItWasLeft) {
    NewGame("alpha");
    StartAs("Hiker");
    Player& player = app->game.player;
    player.x_pos = 7;
    player.y_pos = 21;
    player.health = 55.0f;
    player.thirst = 44.0f;
    app->game.inventory.AddItemById("ROCK", 3, app->game.itemRegistry);
    app->game.world.SetWeather(Weather::Rainy);
    app->game.settings.xDist = 9;
    const std::vector<std::string> labels = app->game.inventory.labels;
    const ChunkCoord chunk = app->game.world.currentChunk;
    const int32_t seed = app->game.world.landSeed;

    app->uiState.settingsShown = true;
    Frames();
    Click("Save Game", "Settings");
    ASSERT_TRUE(PathExists(SaveFolder("alpha") + "save.eid"));
    EXPECT_EQ(app->game.actionLog.Last(), "Game saved.");

    app->ReturnToMenu();
    Frames();
    ASSERT_TRUE(app->game.inventory.items.empty());

    Click("Continue Game", "Menu");
    ASSERT_EQ(app->menu.saveList, std::vector<std::string>{"alpha"});
    Click("alpha"); // an entry of the list box "Saves"
    EXPECT_STREQ(app->menu.saveNameBuffer, "alpha");
    Click("Load Save", "Load Game Menu");

    ASSERT_EQ(app->gameState, GameState::Playing);
    EXPECT_TRUE(app->uiState.popups.empty());
    EXPECT_FALSE(app->menu.loadGameMenuOpen);
    EXPECT_EQ(player.x_pos, 7);
    EXPECT_EQ(player.y_pos, 21);
    EXPECT_FLOAT_EQ(player.health, 55.0f);
    EXPECT_FLOAT_EQ(player.thirst, 44.0f);
    EXPECT_EQ(app->game.inventory.labels, labels);
    EXPECT_EQ(app->game.world.currentChunk, chunk);
    EXPECT_EQ(app->game.world.landSeed, seed);
    EXPECT_EQ(app->game.world.saveName, "alpha");
    EXPECT_EQ(app->game.world.weather, Weather::Rainy);
    EXPECT_EQ(app->game.settings.xDist, 9);
    EXPECT_EQ(app->play.viewRowStart, 7 - 9);
    EXPECT_TRUE(Engine::Instance().audio.TrackPlaying("rain"));
    EXPECT_TRUE(Engine::Instance().audio.TrackPlaying("ambient_day"));
    EXPECT_FALSE(FolderNames(SaveFolder("alpha") + "map").empty());
}

// The keys and display settings are the player's: kept in their settings file, read by
// every later run, kept by a second new game, and taken from a save only while there is
// no settings file yet (a save from before), once.
TEST_F(MenuTest, ThePlayersSettingsServeEveryGame) {
    const std::string file = CurrentGameFolders().settingsFile;
    ASSERT_FALSE(PathExists(file));
    NewGame("first");
    StartAs("Hiker");
    PlayerSettings& settings = app->game.settings;
    std::string refusal;
    ASSERT_TRUE(settings.keys.Bind(KeyAction::WalkUp, GLFW_KEY_K, refusal)) << refusal;
    settings.scalePercent = 150;
    settings.frameRateCap = 30;
    settings.musicSound = 0.25f;
    Frames();
    ASSERT_TRUE(PathExists(file)) << "a changed setting is written at once";
    ASSERT_TRUE(app->SaveGame());
    app->ReturnToMenu();
    Frames();

    // Another run of the game: a second new game has the player's settings.
    const auto restart = [&] {
        auto& scenes = Engine::Instance().scenes;
        scenes.erase(std::remove(scenes.begin(), scenes.end(), &app->scene), scenes.end());
        app = std::make_unique<Quarrow>();
        app->Init();
        Frames();
    };
    restart();
    NewGame("second");
    StartAs("Hiker");
    const auto playersOwn = [&](const PlayerSettings& s) {
        return s.keys.Key(KeyAction::WalkUp) == GLFW_KEY_K && s.scalePercent == 150 &&
               s.frameRateCap == 30;
    };
    EXPECT_TRUE(playersOwn(app->game.settings));
    EXPECT_EQ(app->game.settings.musicSound, 0.25f);
    EXPECT_EQ(app->game.settings.keys.Holder(GLFW_KEY_K), KeyAction::WalkUp);

    // The player's file wins over the copy a save carries.
    app->game.settings.keys.ResetToDefaults();
    app->game.settings.scalePercent = 100;
    Frames();
    app->ReturnToMenu();
    ASSERT_TRUE(app->menu.LoadSave("first"));
    EXPECT_EQ(app->game.settings.keys.Key(KeyAction::WalkUp), GLFW_KEY_W);
    EXPECT_EQ(app->game.settings.scalePercent, 100);
    app->ReturnToMenu();

    // Without a settings file (a player coming from an older build) the save's copy is
    // taken, and kept in a new settings file. The machine's own volume is not in a
    // save: it starts again from the default.
    fs::remove(file);
    restart();
    ASSERT_TRUE(app->menu.LoadSave("first"));
    EXPECT_TRUE(playersOwn(app->game.settings));
    EXPECT_EQ(app->game.settings.musicSound, PlayerSettings{}.musicSound);
    ASSERT_TRUE(PathExists(file));
    PlayerSettings fromFile;
    ASSERT_TRUE(ReadSettingsFile(file, fromFile));
    EXPECT_TRUE(playersOwn(fromFile));
}

// Saved at night while sick, bleeding, cold and wet, with a wet item carried, in the
// storm: loading gives back the night, the body and the items, not a fresh afternoon.
TEST_F(MenuTest, ANightSavedWhileSickAndWetLoadsBackAsItWasLeft) {
    NewGame("night");
    StartAs("Hiker");
    Game& game = app->game;
    Player& player = game.player;
    game.world.timeOfDay = 3100;
    game.world.clock.daysPassed = 8;
    game.world.clock.activeEvents.insert(kStormEvent);
    game.world.SetWeather(Weather::Thunder);
    player.sickness = 2;
    player.bleeding = 1;
    player.bodyTemperature = 95.5f;
    player.coveredIn = LiquidKind::Water;
    player.coverElapsed = 3;
    player.coverDuration = 15;
    game.inventory.AddItemById("ROCK", 1, game.itemRegistry);
    Item& rock = game.inventory.items.back();
    rock.coveredIn = LiquidKind::Water;
    rock.ticksUntilDry = rock.initialTickTime = 80;
    game.inventory.RebuildLabels();
    const std::vector<std::string> labels = game.inventory.labels;
    app->uiState.settingsShown = true;
    Frames();
    Click("Save Game", "Settings");
    app->ReturnToMenu();
    Frames();

    Click("Continue Game", "Menu");
    Click("night");
    Click("Load Save", "Load Game Menu");
    ASSERT_EQ(app->gameState, GameState::Playing);
    EXPECT_EQ(game.world.timeOfDay, 3100);
    EXPECT_EQ(game.world.clock.daysPassed, 8);
    EXPECT_TRUE(game.world.clock.StormActive());
    EXPECT_EQ(game.world.weather, Weather::Thunder);
    EXPECT_EQ(player.sickness, 2);
    EXPECT_EQ(player.bleeding, 1);
    EXPECT_FLOAT_EQ(player.bodyTemperature, 95.5f);
    EXPECT_EQ(player.coveredIn, LiquidKind::Water);
    EXPECT_EQ(player.coverElapsed, 3);
    EXPECT_EQ(game.inventory.labels, labels);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Wet Rock"), labels.end());
    AudioPlayer& audio = Engine::Instance().audio;
    EXPECT_TRUE(audio.TrackPlaying("night_music"));
    EXPECT_TRUE(audio.TrackPlaying("crickets"));
    EXPECT_FALSE(audio.TrackPlaying("ambient_day"));
}

// A save whose chunk coordinate lies outside the world is refused with a popup.
TEST_F(MenuTest, ASaveOutsideTheWorldIsRefused) {
    WriteTextFile("dat/saves/faraway/save.eid",
                  "STATS {\nglobal_x : 2147483647;\nglobal_y : 500;\nitems : [];\n}\n");
    Click("Continue Game", "Menu");
    app->menu.saveNameBuffer[0] = '\0';
    TypeInto("Save Name", "Load Game Menu", "faraway");
    Click("Load Save", "Load Game Menu");
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_NE(app->uiState.popups["Error"].find("outside the world"), std::string::npos);
    EXPECT_TRUE(app->game.world.groundChunks.empty());
}

TEST_F(MenuTest, LoadRefusesWhatItCannotLoad) {
    fs::create_directory("dat/saves/hollow"); // a save folder without its save file
    const struct {
        std::string name;
        std::string popup;
    } cases[] = {
        {"", "Empty save name."},
        {"../saves", "A save name cannot contain / or \\."},
        {"..", "\"..\" is not a save name."},
        {"nosuch", "No save found."},
        {"hollow", "The save \"hollow\" holds no saved game."},
    };
    Click("Continue Game", "Menu");
    for (const auto& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        app->menu.saveNameBuffer[0] = '\0';
        TypeInto("Save Name", "Load Game Menu", c.name);
        Click("Load Save", "Load Game Menu");
        EXPECT_EQ(app->uiState.popups["Error"], c.popup);
        EXPECT_EQ(app->gameState, GameState::Menu);
        Click("Close", "Error");
    }
    EXPECT_STREQ(app->menu.saveNameBuffer, "hollow"); // only a missing folder clears the name
    EXPECT_EQ(FolderNames("dat/saves"), std::vector<std::string>{"hollow"});
}

TEST_F(MenuTest, DeleteNeedsASelectionAndConfirmationAndStaysInsideTheSaves) {
    WriteTextFile("dat/saves/one/save.eid", "STATS {\n}\n");
    WriteTextFile("dat/saves/two/save.eid", "STATS {\n}\n");
    fs::create_directory("dat/saves/empty"); // no saved game: not listed
    WriteTextFile(dir.path + "/outside/precious.txt", "keep");
    fs::create_directory_symlink(dir.path + "/outside", "dat/saves/link");

    Click("Continue Game", "Menu");
    EXPECT_EQ(app->menu.saveList, (std::vector<std::string>{"one", "two"}));

    ClearLogForTesting();
    Click("Delete Save", "Load Game Menu");
    EXPECT_TRUE(app->menu.deleteConfirmOpen);
    Click("CONFIRM", "Load Game Menu");
    EXPECT_TRUE(LogHasLineEndingWith("] No save selected!"));
    EXPECT_FALSE(app->menu.deleteConfirmOpen);
    EXPECT_FALSE(ui->Has("CONFIRM"));

    Click("one"); // an entry of the list box "Saves"
    Click("Delete Save", "Load Game Menu");
    Click("CONFIRM", "Load Game Menu");
    EXPECT_TRUE(LogHasLineEndingWith("] Save deleted successfully!"));
    EXPECT_EQ(FolderNames("dat/saves"), (std::vector<std::string>{"empty", "link", "two"}));
    EXPECT_EQ(app->menu.saveList, std::vector<std::string>{"two"});
    EXPECT_EQ(app->menu.selectedSave, -1);
    EXPECT_STREQ(app->menu.saveNameBuffer, "");
    EXPECT_TRUE(PathExists(dir.path + "/outside/precious.txt"));

    // A folder that vanished behind the menu's back is reported, not pretended away.
    Click("two"); // an entry of the list box "Saves"
    fs::remove_all("dat/saves/two");
    Click("Delete Save", "Load Game Menu");
    Click("CONFIRM", "Load Game Menu");
    EXPECT_TRUE(LogHasLineEndingWith("] Failed to delete save!"));
}

TEST_F(MenuTest, LeavingAGameEmptiesItAndWritesTheChunksButOnlyExitSavesThePlayer) {
    NewGame("alpha");
    StartAs("Hiker");
    app->game.player.health = 20.0f;
    app->game.player.x_pos = 4;
    app->game.crafting.SaveRecipe("CAMPFIRE");

    // The death screen's way out: nothing of the player is saved.
    app->ReturnToMenu();
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_TRUE(app->game.inventory.items.empty());
    EXPECT_TRUE(app->game.inventory.equipment.empty());
    EXPECT_FLOAT_EQ(app->game.player.health, 100.0f);
    EXPECT_TRUE(app->game.world.groundChunks.empty());
    EXPECT_TRUE(app->game.world.saveName.empty());
    EXPECT_TRUE(app->game.crafting.savedRecipes.empty());
    // Every chunk around the start was written (building the shelter may have
    // written a neighbour beyond them too).
    for (int x = 499; x <= 501; ++x)
        for (int y = 499; y <= 501; ++y)
            EXPECT_TRUE(PathExists(SaveFolder("alpha") + "map/" + std::to_string(x) +
                                   std::to_string(y) + ".chunk"))
                << x << ", " << y;
    // The save holds the player as they started, not as they died.
    const std::string started = ReadFile(SaveFolder("alpha") + "save.eid");
    EXPECT_EQ(started.find("health : 20"), std::string::npos);
    app->Shutdown(); // from the menu: nothing to save
    EXPECT_EQ(ReadFile(SaveFolder("alpha") + "save.eid"), started);

    // "Exit to Menu" saves first, then leaves the same way.
    Frames();
    NewGame("beta");
    EXPECT_EQ(app->game.world.currentChunk, (ChunkCoord{500, 500}));
    StartAs("Hiker");
    app->game.player.x_pos = 12;
    app->uiState.settingsShown = true;
    app->uiState.consoleShown = true;
    Frames();
    Click("Exit to Menu", "Settings");
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_EQ(app->menu.chosenBackground, -1);
    EXPECT_FALSE(app->uiState.settingsShown);
    EXPECT_FALSE(app->uiState.consoleShown);
    EXPECT_TRUE(app->game.inventory.items.empty());
    ASSERT_TRUE(PathExists(SaveFolder("beta") + "save.eid"));
    EXPECT_NE(ReadFile(SaveFolder("beta") + "save.eid").find("x_pos : 12;"), std::string::npos);
    EXPECT_TRUE(ui->Has("New Game", "Menu"));

    // Closing the window while playing saves; a dead player is never saved.
    Click("Continue Game", "Menu");
    Click("beta"); // an entry of the list box "Saves"
    Click("Load Save", "Load Game Menu");
    ASSERT_EQ(app->gameState, GameState::Playing);
    app->game.player.x_pos = 13;
    app->Shutdown();
    EXPECT_NE(ReadFile(SaveFolder("beta") + "save.eid").find("x_pos : 13;"), std::string::npos);
    app->game.player.x_pos = 14;
    app->game.player.health = 0.0f;
    app->Update();
    ASSERT_TRUE(app->play.isDead);
    app->Shutdown();
    EXPECT_NE(ReadFile(SaveFolder("beta") + "save.eid").find("x_pos : 13;"), std::string::npos);
}

// "New Game", "Continue Game" and character creation open right beside "Menu", one at
// a time, inside the window at every size.
TEST_F(MenuTest, MenuWindowsOpenBesideTheMenuOneAtATimeAndFollowTheWindowSize) {
    NewGame("alpha");
    ASSERT_TRUE(app->menu.characterCreationOpen);
    EXPECT_FALSE(app->menu.newGameMenuOpen) << "the new save's menu gave way to character creation";
    app->menu.chosenBackground = 0;
    const char* names[] = {"New Game Menu", "Load Game Menu", "Create your Character"};
    // Opens window `which` the way the player does and checks where it is.
    const auto check = [&](const int viewport[4], int which) {
        SCOPED_TRACE(names[which]);
        Frames(3); // a window that just opened, or a new UI, settles first
        if (which == 0) Click("New Game", "Menu");
        if (which == 1) Click("Continue Game", "Menu");
        if (which == 2) app->menu.OpenMenuWindow(MenuScreen::MenuWindow::CharacterCreation);
        Frames(3);
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const menu_layout::Rect logo = menu_layout::LogoRect(display, viewport, ImVec2(1.0f, 1.0f));
        const ImRect logoRect(logo.minX, logo.minY, logo.maxX, logo.maxY);
        for (int other = 0; other < 3; ++other) {
            ImGuiWindow* window = ImGui::FindWindowByName(names[other]);
            EXPECT_EQ(window && window->Active, other == which) << names[other];
        }
        ImGuiWindow* menu = ImGui::FindWindowByName("Menu");
        ImGuiWindow* opened = ImGui::FindWindowByName(names[which]);
        ASSERT_TRUE(menu && opened && opened->Active);
        const ImRect menuRect = menu->Rect(), rect = opened->Rect();
        EXPECT_TRUE(ImRect(0, 0, display.x, display.y).Contains(rect));
        EXPECT_FALSE(rect.Overlaps(menuRect));
        EXPECT_FALSE(menuRect.Overlaps(logoRect));
        EXPECT_GE(menuRect.Min.y, logo.maxY);
        // Beside it: a margin away on one side, and level with it.
        const float gap = std::max(rect.Min.x - menuRect.Max.x, menuRect.Min.x - rect.Max.x);
        EXPECT_GE(gap, 0.0f);
        EXPECT_LE(gap, 0.03f * display.y + 2.0f);
        EXPECT_LT(rect.Min.y, menuRect.Max.y);
        EXPECT_GT(rect.Max.y, menuRect.Min.y);
        if (which == 2) {
            // The whole choice shows without scrolling (a window only 500 pixels high
            // scrolls it).
            const auto start = ui->Find("Start", "Create your Character");
            ASSERT_TRUE(start.has_value());
            if (display.y >= 600) {
                EXPECT_LE(start->max.y, rect.Max.y);
            }
        }
        if (which == 0) {
            // The menus speak in the 16-pixel text font: a button is one text line
            // high plus its padding.
            const auto button = ui->Find("Create New Save", "New Game Menu");
            ASSERT_TRUE(button.has_value());
            EXPECT_FLOAT_EQ(button->max.y - button->min.y,
                            16.0f + 2.0f * ImGui::GetStyle().FramePadding.y);
        }
    };

    // The logo is drawn in the scene's viewport: the whole window, or the 800 x 600
    // corner the window starts with.
    const std::array<int, 4> viewports[] = {{0, 0, 0, 0}, {0, 0, 800, 600}};
    for (const auto& viewport : viewports) {
        SCOPED_TRACE("viewport " + std::to_string(viewport[2]) + "x" + std::to_string(viewport[3]));
        NewUi();
        std::copy(viewport.begin(), viewport.end(), app->menu.sceneViewport);
        for (int which = 0; which < 3; ++which) check(viewport.data(), which);
    }
    // Resizing the window (the viewport follows it) puts the windows in their new
    // places, also after the player moved one.
    const int whole[4] = {0, 0, 0, 0};
    std::copy(whole, whole + 4, app->menu.sceneViewport);
    for (const ImVec2 size : {ImVec2(800, 500), ImVec2(1900, 1060), ImVec2(1344, 723)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        ImGui::SetWindowPos("Load Game Menu", ImVec2(5, 5));
        ImGui::GetIO().DisplaySize = size;
        for (int which = 0; which < 3; ++which) check(whole, which);
    }
}

TEST_F(MenuTest, FrameKeysDriveThePlayerOnlyWhenNothingHoldsThem) {
    // A creature of the new world coming into view would pause it.
    app->game.settings.pauseOnDanger = false;
    app->game.settings.hints = false; // the log's last line is read below
    NewGame("alpha");
    StartAs("Drifter");
    Player& player = app->game.player;
    World& world = app->game.world;

    // E and a direction select the neighbouring tile; the player stays put.
    const LocalPos start{player.x_pos, player.y_pos};
    Press({GLFW_KEY_E});
    EXPECT_TRUE(app->play.interactMode);
    EXPECT_EQ(app->game.actionLog.Last(), "Which direction will you interact with?");
    Press({GLFW_KEY_D});
    EXPECT_FALSE(app->play.interactMode);
    EXPECT_EQ(app->play.selection.tile, world.GetTile({start.first, start.second + 1}));
    EXPECT_EQ((LocalPos{player.x_pos, player.y_pos}), start);

    // A step clears the selection and turns the player; the view follows.
    Press({GLFW_KEY_A});
    EXPECT_EQ(app->play.selection.tile, nullptr);
    EXPECT_EQ(player.facing, Facing::Left);
    EXPECT_EQ(app->play.viewColStart, player.y_pos - app->game.settings.yDist);

    // With the console open the keys and the world clock stand still.
    Press({GLFW_KEY_GRAVE_ACCENT});
    ASSERT_TRUE(app->uiState.consoleShown);
    const int32_t time = world.timeOfDay;
    Engine::Instance().deltaMs = 600.0;
    Press({GLFW_KEY_S});
    Press({GLFW_KEY_H});
    EXPECT_EQ(player.facing, Facing::Left);
    EXPECT_TRUE(app->uiState.helpShown);
    EXPECT_EQ(world.timeOfDay, time);
    Press({GLFW_KEY_GRAVE_ACCENT});
    Press({GLFW_KEY_H});
    EXPECT_FALSE(app->uiState.helpShown);
    EXPECT_GT(world.timeOfDay, time);
    Engine::Instance().deltaMs = 0.0;

    // Of the window keys only one counts while it is held: the first in the frame's
    // order. The play keys are taken press by press and are not held back by it.
    HoldKeys({GLFW_KEY_M, GLFW_KEY_H, GLFW_KEY_F});
    app->Update();
    app->Update();
    HoldKeys({});
    app->Update();
    EXPECT_TRUE(app->uiState.helpShown);
    EXPECT_FALSE(app->uiState.mapShown);
    EXPECT_TRUE(player.flashlightOn);

    // Dead, nothing but End is read.
    player.health = 0.0f;
    Press({GLFW_KEY_ESCAPE});
    EXPECT_TRUE(app->play.isDead);
    EXPECT_FALSE(app->uiState.settingsShown);
}

// "Start", "Exit to Menu" and "Load Save" first draw a frame that says "Loading..."
// (while the state is still the old one); the work runs at the start of the next
// frame, one queued step per frame.
TEST_F(MenuTest, SlowWorkWaitsBehindALoadingFrame) {
    app->loading.showFrames = true;
    const auto loadingShown = [] {
        const ImGuiWindow* window = ImGui::FindWindowByName("##loading");
        return window && window->Active;
    };
    // The work runs one step a frame behind the note, which is gone after the last.
    const auto pressThenNextFrame = [&](const char* label, const char* window, int before,
                                        int after, int steps = 1) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(ui->Click(label, draw, window));
        EXPECT_EQ(app->gameState, before);
        EXPECT_TRUE(loadingShown());
        for (int step = 1; step < steps; ++step) {
            ui->Frame(draw);
            EXPECT_TRUE(loadingShown()) << "after step " << step;
        }
        ui->Frame(draw);
        EXPECT_EQ(app->gameState, after);
        EXPECT_FALSE(loadingShown());
    };

    NewGame("slow");
    Click("Hiker", "Create your Character");
    // The new world, then its first save, each in a frame of its own.
    pressThenNextFrame("Start", "Create your Character", GameState::Menu, GameState::Playing, 2);
    app->game.saveWriter.Wait(); // the first save is written in the background
    EXPECT_TRUE(PathExists(SaveFolder("slow") + "save.eid"));
    app->uiState.settingsShown = true;
    Frames();
    // Leaving hands its save to the writer: the note stays and the frames go on until
    // the save has been made.
    ASSERT_TRUE(ui->Click("Exit to Menu", draw, "Settings"));
    EXPECT_TRUE(loadingShown());
    for (int frame = 0; frame < 1000 && app->gameState == GameState::Playing; ++frame) {
        ui->Frame(draw);
        if (app->gameState == GameState::Playing) {
            EXPECT_TRUE(loadingShown());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_TRUE(PathExists(SaveFolder("slow") + "save.eid"));
    ui->Frame(draw);
    EXPECT_FALSE(loadingShown());
    Click("Continue Game", "Menu");
    Click("slow");
    pressThenNextFrame("Load Save", "Load Game Menu", GameState::Menu, GameState::Playing);

    std::vector<int> ran;
    app->loading.Begin({[&] { ran.push_back(1); }, [&] { ran.push_back(2); }});
    ui->Frame(draw); // the note is shown first
    EXPECT_TRUE(ran.empty());
    ui->Frame(draw);
    EXPECT_EQ(ran, std::vector<int>{1});
    ui->Frame(draw);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(app->loading.Active());
}

// A save whose "save.eid" cannot be read offers its backups, each with its time;
// restoring one loads the game from it.
TEST_F(MenuTest, UnreadableSaveOffersItsBackups) {
    NewGame("kept");
    StartAs("Hiker");
    app->game.player.x_pos = 4;
    ASSERT_TRUE(app->SaveGame());
    app->game.player.x_pos = 6;
    ASSERT_TRUE(app->SaveGame()); // the save with x 4 becomes backup 1
    app->ReturnToMenu();
    Frames();
    WriteTextFile(SaveFolder("kept") + "save.eid", "not a save");

    Click("Continue Game", "Menu");
    Click("kept (damaged)");
    Click("Load Save", "Load Game Menu");
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_TRUE(app->uiState.popups.empty());
    const std::vector<Backups::Backup> backups = Backups::List(SaveFolder("kept"));
    ASSERT_FALSE(backups.empty());
    ASSERT_EQ(backups[0].number, 1); // newest first
    const std::string label = "Backup 1 from " + FileDate(backups[0].written);
    Click(label, "Restore Backup");
    EXPECT_EQ(app->gameState, GameState::Playing);
    EXPECT_EQ(app->game.player.x_pos, 4);
    EXPECT_EQ(ReadFile(SaveFolder("kept") + "save.eid.damaged"), "not a save");

    // Without backups an unreadable save is refused with a notice, as before.
    app->ReturnToMenu();
    Frames();
    for (int n = 1; n <= Backups::kKept; ++n)
        fs::remove(Backups::BackupPath(SaveFolder("kept"), n));
    WriteTextFile(SaveFolder("kept") + "save.eid", "not a save");
    Click("Continue Game", "Menu");
    Click("kept");
    Click("Load Save", "Load Game Menu");
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_EQ(app->uiState.popups.count("Error"), 1u);
}

int DiskFull(const char*, const std::string&) {
    return ENOSPC;
}

// A save that cannot be written is never passed over in silence: "Save Game" shows
// why in a note that stays, and leaving the game (closing the window, "Exit to Menu")
// asks first; only "Quit without saving" leaves unsaved, "Try again" saves once the
// disk takes it.
TEST_F(MenuTest, AFailedSaveIsShownAndLeavingAsksFirst) {
    NewGame("full");
    StartAs("Hiker");
    const std::string started = ReadFile(SaveFolder("full") + "save.eid");
    const std::string told = "Could not save: the disk is full. Your last save is kept.";
    SaveCommit::InjectFault(&DiskFull);
    app->game.player.x_pos = 4;
    app->uiState.settingsShown = true;
    Frames();
    Click("Save Game", "Settings");
    EXPECT_EQ(app->autosaver.Failure(), told);
    EXPECT_TRUE(ui->Has("Dismiss"));
    Click("Dismiss");
    EXPECT_FALSE(ui->Has("Dismiss"));

    // Closing the window: the save on the way out fails, so the window stays and asks.
    EXPECT_FALSE(app->CloseRequested());
    Frames();
    ASSERT_TRUE(ui->Has("Quit without saving", "Save Failed"));
    ASSERT_TRUE(ui->Has("Try again", "Save Failed"));
    const int32_t row = app->game.player.x_pos;
    Press({GLFW_KEY_S}); // the world waits for the answer
    EXPECT_EQ(app->game.player.x_pos, row);
    Click("Try again", "Save Failed"); // still full: asked again
    EXPECT_TRUE(ui->Has("Quit without saving", "Save Failed"));
    EXPECT_EQ(ReadFile(SaveFolder("full") + "save.eid"), started);
    SaveCommit::InjectFault(nullptr); // space freed
    Click("Try again", "Save Failed");
    EXPECT_FALSE(ui->Has("Quit without saving", "Save Failed"));
    EXPECT_NE(ReadFile(SaveFolder("full") + "save.eid").find("x_pos : 4;"), std::string::npos);
    EXPECT_TRUE(app->CloseRequested()); // saved: the window may close

    // "Exit to Menu" on a full disk, answered with "Quit without saving".
    app->leaveWithoutSave = false;
    SaveCommit::InjectFault(&DiskFull);
    app->game.player.x_pos = 9;
    app->uiState.settingsShown = true;
    Frames();
    Click("Exit to Menu", "Settings");
    EXPECT_EQ(app->gameState, GameState::Playing);
    Click("Quit without saving", "Save Failed");
    Frames();
    SaveCommit::InjectFault(nullptr);
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_NE(ReadFile(SaveFolder("full") + "save.eid").find("x_pos : 4;"), std::string::npos);
}

// A disk that holds the writer up until released (or five seconds pass).
std::atomic<bool> diskReleased{false};
int SlowDisk(const char*, const std::string&) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!diskReleased && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}

// In the real window "Save Game" hands the save to the background writer: the frame
// that takes the click and the frames after it never wait for the disk, and the log
// says "Game saved." once the save is on it, or that it could not be saved.
TEST_F(MenuTest, SaveGameIsWrittenInTheBackgroundAndReportedWhenMade) {
    NewGame("steady");
    StartAs("Hiker");
    app->loading.showFrames = true; // frames go on, as in a real window
    const std::string saveFile = SaveFolder("steady") + "save.eid";
    const std::string started = ReadFile(saveFile);
    app->game.player.x_pos = 6;
    app->uiState.settingsShown = true;
    Frames();

    diskReleased = false;
    SaveCommit::InjectFault(&SlowDisk);
    const auto began = std::chrono::steady_clock::now();
    Click("Save Game", "Settings");
    app->Update(); // the save starts on the writer
    app->Update();
    const double tookMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    EXPECT_LT(tookMs, 1000.0) << "the frames waited for the disk";
    EXPECT_TRUE(app->game.saveWriter.Busy());
    EXPECT_NE(app->game.actionLog.Last(), "Game saved.") << "reported before it was made";
    EXPECT_EQ(ReadFile(saveFile), started);
    diskReleased = true;
    app->game.saveWriter.Wait();
    app->Update();
    SaveCommit::InjectFault(nullptr);
    EXPECT_EQ(app->game.actionLog.Last(), "Game saved.");
    EXPECT_EQ(app->game.actionLog.lines.back().tone, LogTone::Good);
    EXPECT_NE(ReadFile(saveFile), started);

    SaveCommit::InjectFault(&DiskFull);
    Click("Save Game", "Settings");
    app->Update();
    app->game.saveWriter.Wait();
    app->Update();
    SaveCommit::InjectFault(nullptr);
    EXPECT_EQ(app->game.actionLog.Last(), "The game could not be saved.");
    EXPECT_EQ(app->game.actionLog.lines.back().tone, LogTone::Warning);
    EXPECT_EQ(app->autosaver.Failure(), "Could not save: the disk is full. Your last save is kept.");
}

// In the real window the first save of "Start" and the save of closing the window go
// to the background writer too: the frames after them never wait for the disk (the
// closing one shows "Saving..." and keeps the window open until the save is made).
TEST_F(MenuTest, TheFirstSaveAndTheClosingSaveAreWrittenInTheBackground) {
    app->loading.showFrames = true; // frames go on, as in a real window
    const std::string saveFile = SaveFolder("calm") + "save.eid";
    const auto loadingNote = [] {
        const ImGuiWindow* window = ImGui::FindWindowByName("##loading");
        return window && window->Active;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* note; // shown while the save is written; nullptr: play goes on
    };
    const Case cases[] = {
        {"Start",
         [&] {
             NewGame("calm");
             Click("Hiker", "Create your Character");
             ASSERT_TRUE(ui->Click("Start", draw, "Create your Character"));
         },
         nullptr},
        {"closing the window",
         [&] {
             app->game.player.x_pos = 6;
             EXPECT_FALSE(app->CloseRequested()) << "the window stays open for the save";
         },
         LoadingScreen::kSavingNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = PathExists(saveFile) ? ReadFile(saveFile) : "";
        diskReleased = false;
        SaveCommit::InjectFault(&SlowDisk);
        const auto began = std::chrono::steady_clock::now();
        c.act();
        for (int frame = 0; frame < 4; ++frame) ui->Frame(draw);
        const double tookMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        EXPECT_LT(tookMs, 1000.0) << "the frames waited for the disk";
        EXPECT_EQ(app->gameState, GameState::Playing);
        EXPECT_TRUE(app->game.saveWriter.Busy());
        EXPECT_EQ(PathExists(saveFile) ? ReadFile(saveFile) : "", before) << "not yet written";
        EXPECT_EQ(loadingNote(), c.note != nullptr);
        if (c.note) EXPECT_STREQ(app->loading.Note(), c.note);
        diskReleased = true;
        app->game.saveWriter.Wait();
        SaveCommit::InjectFault(nullptr);
        for (int frame = 0; frame < 3; ++frame) ui->Frame(draw);
        ASSERT_TRUE(PathExists(saveFile));
        EXPECT_NE(ReadFile(saveFile), before);
        EXPECT_FALSE(loadingNote());
    }
    EXPECT_NE(ReadFile(saveFile).find("x_pos : 6;"), std::string::npos);
    EXPECT_TRUE(app->CloseRequested()) << "saved: the window may close now";
}

// What "World Seed" holds when "Create New Save" is pressed is the world "Start" makes:
// two games created through the menu with the same typed seed have the same ground
// in all nine chunks around the player, and another seed gives other ground.
TEST_F(MenuTest, TheTypedWorldSeedMakesTheWorld) {
    using Ground = std::map<ChunkCoord, std::vector<std::pair<int32_t, int16_t>>>;
    const auto created = [this](const std::string& save, const std::string& seed) {
        Click("New Game", "Menu");
        app->menu.saveNameBuffer[0] = '\0';
        TypeInto("Save Name", "New Game Menu", save);
        app->menu.worldSeedField.Set(""); // the field keeps what was typed for the last game
        TypeInto("World Seed", "New Game Menu", seed);
        Click("Create New Save", "New Game Menu");
        StartAs("Hiker");
        Ground ground;
        for (const auto& [at, chunk] : app->game.world.groundChunks)
            for (int x = 0; x < kChunkSize; ++x)
                for (int y = 0; y < kChunkSize; ++y)
                    ground[at].push_back({chunk->tiles[x][y].id, chunk->tiles[x][y].biome});
        app->ReturnToMenu();
        Frames();
        return ground;
    };
    const auto differing = [](const Ground& a, const Ground& b) {
        int cells = 0;
        for (const auto& [at, tiles] : a) {
            const auto other = b.find(at);
            if (other == b.end()) return -1;
            for (size_t i = 0; i < tiles.size(); ++i) cells += tiles[i] != other->second[i];
        }
        return cells;
    };
    const Ground first = created("first", "Vellowmere");
    const Ground again = created("again", "Vellowmere");
    const Ground other = created("other", "Vellowmere2");
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(differing(first, again), 0);
    EXPECT_GT(differing(first, other), 100);
}

// The autosave interval chosen in the settings window is the one the running game
// keeps: a save after two minutes of play, none at all when off, and one right after
// the stairs. Each phase changes a saved setting, so the file shows which save it holds.
TEST_F(MenuTest, TheChosenAutosaveIntervalAndTheStairsSaveTheGame) {
    NewGame("auto");
    StartAs("Hiker");
    Game& game = app->game;
    game.player.immortalityMode = ImmortalityMode::God; // nothing ends the play
    const std::string file = SaveFolder("auto") + "save.eid";
    const auto savedYSep = [&] {
        game.saveWriter.Wait();
        EidDocument doc;
        EXPECT_TRUE(Eid::ReadSection(file, "SETTINGS", doc, false));
        return Eid::GetInt(doc, "ySep");
    };
    // Play with the settings window closed (the world waits while it is open), then
    // open it again for the next choice. The first frame after the world stood still
    // counts no time, as in the running game.
    const auto play = [&](int frames, double frameMs) {
        app->uiState.settingsShown = false;
        Engine::Instance().deltaMs = 0.0;
        app->Update();
        Engine::Instance().deltaMs = frameMs;
        for (int i = 0; i < frames; ++i) app->Update();
        Engine::Instance().deltaMs = 0.0;
        ASSERT_FALSE(app->play.isDead);
        app->uiState.settingsShown = true;
        Frames();
    };
    const int started = savedYSep();
    app->uiState.settingsShown = true;
    Frames();

    Click("2 min", "Settings");
    EXPECT_EQ(game.settings.autosaveMinutes, 2);
    game.settings.ySep = started + 1;
    play(11, 10000.0);
    EXPECT_EQ(savedYSep(), started);
    play(1, 10000.0);
    EXPECT_EQ(savedYSep(), started + 1);

    Click("Off", "Settings");
    EXPECT_EQ(game.settings.autosaveMinutes, 0);
    game.settings.ySep = started + 2;
    play(90, 10000.0); // a quarter of an hour
    EXPECT_EQ(savedYSep(), started + 1);

    // "Save Game" counts the interval from zero again, so only the stairs save next.
    Click("10 min", "Settings");
    Click("Save Game", "Settings");
    EXPECT_EQ(savedYSep(), started + 2);
    game.settings.ySep = started + 3;
    const LocalPos right{game.player.x_pos, game.player.y_pos + 1};
    Tile& stairs = game.world.CurrentChunk()->At(right);
    stairs.Become(game.tileRegistry.Make("TILE_STAIRS_UP"));
    stairs.entity = nullptr;
    // The attic above has a floor where the player arrives.
    game.world.upstairsChunks.at(game.world.currentChunk)->At(right).Become(
        game.tileRegistry.Make("TILE_HOUSE_FLOOR"));
    Press({GLFW_KEY_D});
    EXPECT_EQ(game.world.level, 1);
    EXPECT_EQ(savedYSep(), started + 3);
}

// A game saved below ground loads below with the caves' music, not the ground's.
TEST_F(MenuTest, AGameSavedBelowLoadsWithTheCavesMusic) {
    NewGame("deep");
    StartAs("Hiker");
    app->game.world.level = Level::Underground;
    app->uiState.settingsShown = true;
    Frames();
    Click("Save Game", "Settings");
    ASSERT_EQ(app->game.actionLog.Last(), "Game saved.");
    app->ReturnToMenu();
    Frames();
    Click("Continue Game", "Menu");
    Click("deep");
    Click("Load Save", "Load Game Menu");
    ASSERT_EQ(app->gameState, GameState::Playing);
    EXPECT_EQ(app->game.world.level, Level::Underground);
    EXPECT_TRUE(Engine::Instance().audio.TrackPlaying("ambient_cave"));
    EXPECT_FALSE(Engine::Instance().audio.TrackPlaying("ambient_day"));
    EXPECT_FALSE(Engine::Instance().audio.TrackPlaying("night_music"));
}

// A chunk file found damaged while a game starts is told in the game's own log.
TEST_F(MenuTest, ADamagedChunkReadAtTheStartIsToldInTheLog) {
    NoHelpNoHints();
    NewGame("torn");
    StartAs("Hiker");
    ASSERT_TRUE(app->SaveGame());
    app->ReturnToMenu();
    Frames();
    WriteTextFile(SaveFolder("torn") + "map/500501.chunk", "torn");
    Click("Continue Game", "Menu");
    Click("torn");
    Click("Load Save", "Load Game Menu");
    ASSERT_EQ(app->gameState, GameState::Playing);
    const auto& lines = app->game.actionLog.lines;
    const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("The saved ground of chunk 500, 501 was damaged") == 0;
    });
    EXPECT_NE(told, lines.end());
    EXPECT_EQ(lines.back(), "Press H to open the help menu.");
}

// Carried items a damaged save could not give back are told to the player as a warning,
// in the log of the game that starts.
TEST_F(MenuTest, ItemsLeftOutOfADamagedSaveAreToldInTheLogAsAWarning) {
    const struct {
        const char* items;
        const char* told; // "": nothing is told
    } cases[] = {
        {"[MEAT,NO_SUCH_THING];\n}\nMEAT {\ncount : 0;\n}\n",
         "The save was damaged: 2 carried items could not be read and were left out."},
        {"[MEAT];\n}\nMEAT {\ncount : 100000;\n}\n",
         "The save was damaged: 1 carried item could not be read and was left out."},
        {"[MEAT];\n}\nMEAT {\ncount : 2;\n}\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        WriteTextFile("dat/saves/mended/save.eid",
                      std::string("STATS {\nglobal_x : 500;\nglobal_y : 500;\nitems : ") +
                          c.items);
        ASSERT_TRUE(app->menu.LoadSave("mended"));
        const auto& lines = app->game.actionLog.lines;
        const auto line = std::find(lines.begin(), lines.end(), c.told);
        EXPECT_EQ(line != lines.end(), *c.told != '\0');
        if (line != lines.end()) EXPECT_EQ(line->tone, LogTone::Warning);
        app->ReturnToMenu();
        Frames();
    }
}

// A save that lost its "save.eid" but kept backups is listed, marked damaged, and
// loading it offers the backups; so does a save refused for lying outside the world.
TEST_F(MenuTest, DamagedAndRefusedSavesOfferTheirBackups) {
    NewGame("kept");
    StartAs("Hiker");
    app->game.player.x_pos = 4;
    ASSERT_TRUE(app->SaveGame()); // the start becomes backup 1
    app->game.player.x_pos = 6;
    ASSERT_TRUE(app->SaveGame()); // x 4 becomes backup 1
    app->ReturnToMenu();
    Frames();
    const std::string good = ReadFile(SaveFolder("kept") + "save.eid");
    struct Case {
        const char* name;
        bool remove;      // "save.eid" is gone
        const char* text; // or it holds this
    };
    const Case cases[] = {
        {"save.eid gone", true, ""},
        {"outside the world", false,
         "STATS {\nglobal_x : 2147483647;\nglobal_y : 500;\nitems : [];\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remove)
            fs::remove(SaveFolder("kept") + "save.eid");
        else
            WriteTextFile(SaveFolder("kept") + "save.eid", c.text);
        Click("Continue Game", "Menu");
        EXPECT_EQ(app->menu.saveList, std::vector<std::string>{"kept"});
        const std::string label = c.remove ? "kept (damaged)" : "kept";
        ASSERT_TRUE(ui->Has(label)) << label; // an entry of the list box "Saves"
        Click(label);
        EXPECT_STREQ(app->menu.saveNameBuffer, "kept");
        Click("Load Save", "Load Game Menu");
        EXPECT_EQ(app->gameState, GameState::Menu);
        EXPECT_TRUE(app->uiState.popups.empty());
        ASSERT_TRUE(app->menu.restoreBackupWindow.IsOpen());
        EXPECT_TRUE(ui->Has("Backup 1 from " +
                                FileDate(Backups::List(SaveFolder("kept"))[0].written),
                            "Restore Backup"));
        ASSERT_TRUE(app->menu.restoreBackupWindow.Restore(1));
        ASSERT_TRUE(app->menu.LoadSave("kept"));
        EXPECT_EQ(app->game.player.x_pos, 4);
        app->ReturnToMenu();
        Frames();
        WriteTextFile(SaveFolder("kept") + "save.eid", good);
    }
}

} // namespace
