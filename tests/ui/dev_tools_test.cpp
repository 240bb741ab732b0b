// The console and the developer tools as their users meet them: whole UI frames of
// the application with the real content, keys fed through the engine's key hook and
// text typed into the focused field. Each test runs in a private copy of the runtime
// folder (content linked, "dat/saves" real).
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "menu_layout.h"
#include "quarrow.h"
#include "screen_layout.h"
#include "tembrix/core/engine.h"
#include "tembrix/objects/tokenizer.h"
#include "test_support.h"
#include "ui/held_keys.h"
#include "ui/playing_game.h"
#include "ui/ui_driver.h"

namespace fs = std::filesystem;

namespace {

bool Shown(const char* window) {
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    return w && w->Active;
}

// Hooks the engine's keys for a test and releases them afterwards.
struct HookedKeys {
    HookedKeys() {
        Engine& engine = Engine::Instance();
        engine.keyStateSource = KeyState;
        engine.keyPresses = KeyPresses{};
        engine.keyLatched = false;
        HoldKeys({});
    }
    ~HookedKeys() {
        Engine::Instance().keyStateSource = nullptr;
        Engine::Instance().deltaMs = 0.0;
    }
};

// The lines of a list box of a window in the last frame: its entries are labelled
// "<name>##<list><index>".
std::vector<std::string> ListLines(const std::string& window, const std::string& list) {
    std::vector<std::string> labels;
    for (const auto& r : ui::Recorded())
        if (r.window.rfind(window + "/", 0) == 0 && r.label.find("##" + list) != std::string::npos)
            labels.push_back(r.label.substr(0, r.label.find("##")));
    return labels;
}

} // namespace

// --- the console during play -------------------------------------------------------------

struct ConsoleUi : ::testing::Test {
    HookedKeys keys;
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    std::function<void()> draw = [this] { app.ImguiRender(); };

    ConsoleUi() {
        auto& tracks = game.world.clock.tracks;
        tracks.play = [](const std::string&, const std::string&) {};
        tracks.stop = [](const std::string&) {};
        tracks.volume = [](const std::string&, float) {};
    }
    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) driver.Frame(draw);
    }
    // One Update with the key held, then one with none (releasing the key latch).
    void Press(int key) {
        HoldKeys({key});
        app.Update();
        HoldKeys({});
        app.Update();
        Frames();
    }
    // A key the input line gets, as the real window hands keys to the UI in order with
    // the typed characters: down for one frame, up the next, then the game's update.
    void LineKey(int key) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
        io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
        io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
        io.KeysDown[key] = true;
        Frames(1);
        io.KeysDown[key] = false;
        Frames(1);
        app.Update();
        Frames();
    }
};

TEST_F(ConsoleUi, TypedCommandsRunWithEnterWhileTheWorldAndTheGameKeysWait) {
    Frames();
    EXPECT_FALSE(Shown("Console"));
    Press(GLFW_KEY_GRAVE_ACCENT);
    ASSERT_TRUE(app.uiState.consoleShown);
    ASSERT_TRUE(Shown("Console"));
    EXPECT_TRUE(driver.Has("console", "Console"));

    // The input line has the keyboard as soon as the console opens.
    driver.Type("give STICK 3", draw);
    EXPECT_STREQ(app.play.console.input, "give STICK 3");
    // The key that closes the console is no character of a command; a tap of it seen
    // only by the input line (too short for the frame's key test) closes the console.
    driver.Type("`", draw);
    EXPECT_STREQ(app.play.console.input, "give STICK 3");
    app.Update();
    EXPECT_FALSE(app.uiState.consoleShown);
    // The input line gives the keyboard back once a frame is drawn without it.
    Frames();
    Press(GLFW_KEY_GRAVE_ACCENT);
    ASSERT_TRUE(app.uiState.consoleShown);

    // The world stands still and the movement keys do nothing.
    Engine::Instance().deltaMs = 600.0;
    const int32_t time = game.world.timeOfDay;
    const LocalPos at{game.player.x_pos, game.player.y_pos};
    Press(GLFW_KEY_D);
    Press(GLFW_KEY_C);
    EXPECT_EQ(game.world.timeOfDay, time);
    EXPECT_EQ((LocalPos{game.player.x_pos, game.player.y_pos}), at);
    EXPECT_FALSE(app.uiState.craftingShown);

    // The frame's key test alone does not run a line being edited: it can see a quick
    // Enter before the last typed characters reach the line.
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(play.Count("STICK"), 0);
    EXPECT_STREQ(app.play.console.input, "give STICK 3");
    LineKey(GLFW_KEY_ENTER);
    EXPECT_EQ(play.Count("STICK"), 3);
    ASSERT_FALSE(app.play.console.lines.output.empty());
    EXPECT_EQ(app.play.console.lines.output.front(), "- Added 3 STICK");
    EXPECT_EQ(app.play.console.lines.output[1], "give STICK 3");
    EXPECT_STREQ(app.play.console.input, "");

    // The next command is typed straight away, and Up brings back the newest one into
    // the line being edited, then the one before it.
    driver.Type("set weather rain", draw);
    LineKey(GLFW_KEY_ENTER);
    EXPECT_EQ(game.world.weather, Weather::Rainy);
    LineKey(GLFW_KEY_UP);
    EXPECT_STREQ(app.play.console.input, "set weather rain");
    LineKey(GLFW_KEY_UP);
    EXPECT_STREQ(app.play.console.input, "give STICK 3");
    driver.Type("0", draw);
    EXPECT_STREQ(app.play.console.input, "give STICK 30");
    LineKey(GLFW_KEY_ENTER);
    EXPECT_EQ(play.Count("STICK"), 33);
    driver.Type("set day 5", draw);
    LineKey(GLFW_KEY_ENTER);
    EXPECT_EQ(game.world.clock.daysPassed, 5);
    EXPECT_STREQ(app.play.console.input, "");

    // Seen by both, the key runs the line once.
    ImGuiIO& io = ImGui::GetIO();
    driver.Type("give STICK 1", draw);
    io.KeysDown[GLFW_KEY_ENTER] = true;
    Frames(1);
    Press(GLFW_KEY_ENTER);
    io.KeysDown[GLFW_KEY_ENTER] = false;
    app.Update();
    EXPECT_EQ(play.Count("STICK"), 34);

    // Closed again, the world runs on.
    Press(GLFW_KEY_GRAVE_ACCENT);
    EXPECT_FALSE(app.uiState.consoleShown);
    Press(GLFW_KEY_H);
    EXPECT_NE(game.world.timeOfDay, time);
}

// Typing fast: the next command typed in the frames right after Enter is kept whole,
// and every Enter runs its own line.
TEST_F(ConsoleUi, KeysTypedRightAfterEnterStartTheNextCommand) {
    Frames();
    Press(GLFW_KEY_GRAVE_ACCENT);
    ASSERT_TRUE(app.uiState.consoleShown);
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    // As the engine runs a frame: the game's update, then the UI with that frame's keys.
    const auto frame = [&](const char* typed, bool enterDown) {
        io.KeysDown[GLFW_KEY_ENTER] = enterDown;
        if (*typed) io.AddInputCharactersUTF8(typed);
        app.Update();
        driver.Frame(draw);
    };
    frame("set day 5", false);
    frame("", true);
    frame("give STICK -5", false); // typed in the very next frames
    frame("", true);
    frame("give STICK 3", false);
    frame("", true);
    frame("", false);
    frame("", false);
    EXPECT_EQ(game.world.clock.daysPassed, 5);
    EXPECT_EQ(play.Count("STICK"), 3);
    const auto& history = app.play.console.lines.history;
    EXPECT_EQ(history, (std::vector<std::string>{"set day 5", "give STICK -5", "give STICK 3"}));
    EXPECT_STREQ(app.play.console.input, "");
}

// A full output scrolls in its own region: the input line stays where it is.
TEST_F(ConsoleUi, TheInputLineStaysInSightWhenTheOutputIsLong) {
    Frames();
    Press(GLFW_KEY_GRAVE_ACCENT);
    for (int i = 0; i < 16; ++i)
        app.play.console.lines.Show("- a long reply that wraps over the width of the console " +
                               std::to_string(i));
    Frames(3);
    ImGuiWindow* console = ImGui::FindWindowByName("Console");
    ASSERT_TRUE(console);
    EXPECT_EQ(console->ScrollMax.y, 0.0f) << "the window itself never scrolls";
    const auto line = driver.Find("console", "Console");
    ASSERT_TRUE(line);
    EXPECT_GE(line->min.y, console->InnerRect.Min.y);
    EXPECT_LE(line->max.y, console->InnerRect.Max.y);
}

TEST(ConsoleLayout, TheConsoleAndTheViewerStayClearOfThePlayerAndOfEachOther) {
    UiDriver driver; // the layout reads the style's sizes
    for (const ImVec2 display : {ImVec2(1024, 600), ImVec2(1344, 723), ImVec2(1920, 1080)}) {
        for (const float font : {16.0f, 23.0f}) {
            const ImVec2 mapNeeds(31 * (font + 4) + 16, 31 * (font + 0.5f) + 16 + 22);
            const GameScreenLayout layout = ComputeGameScreenLayout(display, mapNeeds);
            const PanelRect& map = layout.map;
            // The player's cell: the middle of the map's grid under its title bar.
            const float playerTop = map.pos.y + (map.size.y + 22.0f) * 0.5f - (font + 0.5f) * 0.5f;
            EXPECT_LE(layout.console.pos.y + layout.console.size.y, playerTop) << display.x;
            EXPECT_GE(layout.console.size.y, 120.0f) << display.x;
            EXPECT_FALSE(RectsOverlap(layout.console, layout.viewer)) << display.x;
            for (const PanelRect& panel :
                 {layout.log, layout.stats, layout.inventory, layout.equipment, layout.currentItem})
                EXPECT_FALSE(RectsOverlap(layout.console, panel)) << display.x;
        }
        const EditorPlaces editor = ComputeEditorLayout(display);
        const PanelRect all[] = {editor.tileSelector, editor.buildingTool, editor.settings,
                                 editor.viewer};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LE(all[i].pos.x + all[i].size.x, display.x) << i;
            EXPECT_LE(all[i].pos.y + all[i].size.y, display.y) << i;
            for (size_t k = i + 1; k < 4; ++k)
                EXPECT_FALSE(RectsOverlap(all[i], all[k])) << i << " " << k << " at " << display.x;
        }
        EXPECT_GE(editor.buildingTool.size.x, 480.0f) << display.x;
    }
}

// --- the developer tools of the menu screen --------------------------------------------

struct DevToolsUi : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioPlayer& audio = Engine::Instance().audio;
        if (!audio.Started()) {
            ASSERT_EQ(audio.Start(), 0);
        }
    }

    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    std::unique_ptr<HookedKeys> keys;
    std::unique_ptr<UiDriver> driver;
    std::unique_ptr<Quarrow> app;
    std::function<void()> draw;

    void SetUp() override {
        const std::string runtime = fs::absolute(RuntimeDir()).string();
        fs::create_directories(dir.path + "/dat/saves");
        for (const char* sub : {"eid", "fonts", "sounds"})
            fs::create_directory_symlink(runtime + "/dat/" + sub, dir.path + "/dat/" + sub);
        fs::create_directory_symlink(runtime + "/res", dir.path + "/res");
        cwd = std::make_unique<ScopedCwd>(dir.path);
        keys = std::make_unique<HookedKeys>();
        driver = std::make_unique<UiDriver>();
        app = std::make_unique<Quarrow>();
        app->Init();
        draw = [this] { app->ImguiRender(); };
        Frames();
    }
    void TearDown() override {
        Engine& engine = Engine::Instance();
        auto& scenes = engine.scenes;
        scenes.erase(std::remove(scenes.begin(), scenes.end(), &app->scene), scenes.end());
        app.reset();
        driver.reset();
        keys.reset();
        cwd.reset();
    }
    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) driver->Frame(draw);
    }
    void Click(const std::string& label, const std::string& window = "") {
        ASSERT_TRUE(driver->Click(label, draw, window)) << "no widget \"" << label << "\"";
        Frames();
    }
    // Scrolls the list box holding the line into view, then clicks the line.
    void ClickInList(const std::string& label) {
        const auto found = driver->Find(label);
        ASSERT_TRUE(found) << "no line \"" << label << "\"";
        ImGuiWindow* list = ImGui::FindWindowByName(found->window.c_str());
        ASSERT_NE(list, nullptr);
        ImGui::SetScrollY(list, list->Scroll.y + found->min.y - list->Pos.y - list->Size.y * 0.5f);
        Frames();
        Click(label);
    }
    // The grave accent as the menu screen sees it: held for one frame, then released.
    void PressGraveOnMenu() {
        HoldKeys({GLFW_KEY_GRAVE_ACCENT});
        Frames(1);
        HoldKeys({});
        Frames();
    }
};

TEST_F(DevToolsUi, TheDebugMenuOpensOneViewerAtATimeWithEveryGlyphAndItem) {
    EXPECT_TRUE(Shown("Map Gen Screen"));
    EXPECT_FALSE(Shown("Debug Menu"));
    PressGraveOnMenu();
    ASSERT_TRUE(Shown("Debug Menu"));

    Click("Open Glyph Viewer", "Debug Menu");
    ASSERT_TRUE(Shown("Glyph Viewer"));
    EXPECT_TRUE(driver->Has("Close Glyph Viewer", "Debug Menu"));
    std::vector<std::string> glyphs = ListLines("Glyph Viewer", "Glyphs");
    ASSERT_EQ(glyphs.size(), app->game.glyphCatalogue.glyphs.size());
    EXPECT_TRUE(std::is_sorted(glyphs.begin(), glyphs.end()));
    ClickInList("tile_grass");
    EXPECT_EQ(app->devTools.chosenGlyph, "tile_grass");

    // Opening the item viewer closes the glyph viewer.
    Click("Open Item Viewer", "Debug Menu");
    EXPECT_FALSE(app->uiState.glyphViewerShown);
    EXPECT_FALSE(Shown("Glyph Viewer"));
    ASSERT_TRUE(Shown("Item Data Viewer"));
    const std::vector<std::string> items = ListLines("Item Data Viewer", "Items");
    ASSERT_EQ(items.size(), app->game.itemRegistry.items.size());
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));

    // An item without attributes shows no attribute list; one with them does.
    const auto& defs = app->game.itemRegistry.items;
    const auto plain = std::find_if(defs.begin(), defs.end(),
                                    [](const auto& e) { return e.second.attributes.empty(); });
    const auto rich = std::find_if(defs.begin(), defs.end(),
                                   [](const auto& e) { return !e.second.attributes.empty(); });
    ASSERT_NE(plain, defs.end());
    ASSERT_NE(rich, defs.end());
    ClickInList(plain->first);
    EXPECT_EQ(app->devTools.chosenItem, plain->first);
    EXPECT_TRUE(ListLines("Item Data Viewer", "Attributes").empty());
    ClickInList(rich->first);
    EXPECT_EQ(app->devTools.chosenItem, rich->first);
    // The attributes come last: scroll the viewer down to them.
    ImGui::SetScrollY(ImGui::FindWindowByName("Item Data Viewer"), 10000.0f);
    Frames();
    const std::vector<std::string> attributes = ListLines("Item Data Viewer", "Attributes");
    ASSERT_EQ(attributes.size(), rich->second.attributes.size());
    ClickInList(attributes.front());
    EXPECT_EQ(app->devTools.chosenAttribute, attributes.front());

    // With both flags set only the item viewer is drawn.
    app->uiState.glyphViewerShown = true;
    Frames();
    EXPECT_FALSE(Shown("Glyph Viewer"));
    EXPECT_TRUE(Shown("Item Data Viewer"));

    PressGraveOnMenu();
    EXPECT_FALSE(Shown("Debug Menu"));
}

TEST_F(DevToolsUi, TheMenuToolsHavePlacesClearOfTheMenusAndOfEachOther) {
    for (const ImVec2 display : {ImVec2(1024, 600), ImVec2(1344, 723), ImVec2(1920, 1080)}) {
        const int wholeWindow[4] = {0, 0, 0, 0};
        const menu_layout::Rect logo = menu_layout::LogoRect(display, wholeWindow, ImVec2(1, 1));
        const menu_layout::Layout menus = menu_layout::Compute(display, logo);
        const menu_layout::ToolPlaces tools = menu_layout::ComputeTools(display, logo);
        const float frame = ImGui::GetFrameHeight();
        const PanelRect taken[] = {
            {ImVec2(logo.minX, logo.minY), ImVec2(logo.Width(), logo.Height())},
            {ImVec2(menus.menuPos.x - menus.menuButtonWidth * 0.5f, menus.menuPos.y),
             ImVec2(menus.menuButtonWidth, frame * 5.0f)},
            {menus.newGamePos, ImVec2(menus.columnWidth, menu_layout::NewGameMenuHeight())},
            {menus.loadGamePos, ImVec2(menus.columnWidth, menu_layout::LoadGameMenuHeight())},
        };
        const PanelRect mine[] = {tools.mapGen, tools.debugMenu, tools.viewer};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("tool " + std::to_string(i) + " at " + std::to_string(display.x));
            EXPECT_GE(mine[i].pos.x, 0.0f);
            EXPECT_GE(mine[i].pos.y, 0.0f);
            EXPECT_LE(mine[i].pos.x + mine[i].size.x, display.x);
            EXPECT_LE(mine[i].pos.y + mine[i].size.y, display.y);
            EXPECT_GE(mine[i].size.x, 200.0f);
            EXPECT_GE(mine[i].size.y, 90.0f);
            for (const PanelRect& other : taken) EXPECT_FALSE(RectsOverlap(mine[i], other));
            for (size_t k = i + 1; k < 3; ++k) EXPECT_FALSE(RectsOverlap(mine[i], mine[k])) << k;
        }
    }
}

TEST_F(DevToolsUi, TheEditorPaintsExportsChecksTheSizeAndGoesBackToTheMenu) {
    PressGraveOnMenu();
    Click("Open Custom Structure Editor", "Debug Menu");
    ASSERT_EQ(app->gameState, GameState::Editor);
    EXPECT_EQ(app->game.world.groundChunks.size(), 9u);
    for (const char* window : {"Tile Selector", "Custom Building Tool", kEditorSettingsWindow})
        EXPECT_TRUE(Shown(window)) << window;

    // Pick planks from the palette and paint a line of three cells leftwards.
    ClickInList("TILE_WOOD_PLANKS");
    EXPECT_EQ(app->editor.editorTile, "TILE_WOOD_PLANKS");
    const auto press = [&](std::set<int> held) {
        HoldKeys(held);
        app->Update();
        HoldKeys({});
        app->Update();
    };
    press({GLFW_KEY_SPACE});
    press({GLFW_KEY_LEFT});
    press({GLFW_KEY_SPACE});
    press({GLFW_KEY_UP});
    press({GLFW_KEY_SPACE});
    const Chunk& canvas = *app->editor.editorCanvas;
    const int planks = app->game.tileRegistry.tiles["TILE_WOOD_PLANKS"].id;
    EXPECT_EQ(canvas.At({15, 15}).id, planks);
    EXPECT_EQ(canvas.At({15, 14}).id, planks);
    EXPECT_EQ(canvas.At({14, 14}).id, planks);
    EXPECT_EQ(canvas.At({14, 15}).id, app->game.tileRegistry.tiles["TILE_GRASS"].id);
    // The cursor never leaves the canvas.
    for (int i = 0; i < 40; ++i) press({GLFW_KEY_UP});
    EXPECT_EQ(app->editor.editorCursor, (LocalPos{0, 14}));

    // The default size (1 x 1) does not fit the 900 cells: refused with both numbers.
    Click("Export Name", "Custom Building Tool");
    driver->Type("MY_SHED", draw);
    Frames();
    Click("Export Custom Structure", "Custom Building Tool");
    ASSERT_EQ(app->uiState.popups.count("Error"), 1u);
    EXPECT_EQ(app->uiState.popups["Error"],
              "The tiles text holds 900 characters, but Width x Height is 1.");
    EXPECT_FALSE(PathExists(StructureExportFile()));
    Click("Close", "Error");

    app->editor.exportWidth = 30;
    app->editor.exportHeight = 30;
    Click("Export Custom Structure", "Custom Building Tool");
    EXPECT_TRUE(app->uiState.popups.empty());
    EidDocument doc;
    ASSERT_TRUE(Eid::ReadSection(StructureExportFile(), "MY_SHED", doc, false));
    EXPECT_EQ(Eid::GetInt(doc, "width"), 30);
    EXPECT_EQ(Eid::GetInt(doc, "height"), 30);
    const std::string tiles = Eid::GetString(doc, "tiles");
    ASSERT_EQ(tiles.size(), 900u);
    EXPECT_EQ(tiles[15 * 30 + 15], static_cast<char>(planks));
    EXPECT_EQ(tiles[14 * 30 + 15], '~');
    // Only the painted cells differ from the ground the canvas starts with.
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), '~'), 900 - 3);

    Click("Back to Menu", kEditorSettingsWindow);
    EXPECT_EQ(app->gameState, GameState::Menu);
    EXPECT_TRUE(app->game.world.groundChunks.empty());
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_TRUE(fs::is_empty("dat/saves"));
}

namespace {

// The game's "Settings" window as drawn now: its rectangle and its two buttons.
struct SettingsSeen {
    ImRect rect;
    std::optional<ui::WidgetRecord> save, exit;
};

} // namespace

// The structure editor's window is a window of its own: after the editor the game's
// "Settings" opens just as it does before, whole and with its buttons where they are.
TEST_F(DevToolsUi, TheEditorsWindowIsNotTheGamesSettings) {
    const auto settingsNow = [&] {
        app->uiState.settingsShown = true;
        Frames(3);
        SettingsSeen seen;
        const ImGuiWindow* window = ImGui::FindWindowByName("Settings");
        if (window) seen.rect = window->Rect();
        seen.save = driver->Find("Save Game", "Settings");
        seen.exit = driver->Find("Exit to Menu", "Settings");
        app->uiState.settingsShown = false;
        Frames();
        return seen;
    };
    const SettingsSeen before = settingsNow();
    ASSERT_TRUE(before.save && before.exit);

    PressGraveOnMenu();
    Click("Open Custom Structure Editor", "Debug Menu");
    ASSERT_EQ(app->gameState, GameState::Editor);
    Frames(3);
    EXPECT_NE(ImGui::FindWindowByName(kEditorSettingsWindow), ImGui::FindWindowByName("Settings"));
    Click("Back to Menu", kEditorSettingsWindow);
    ASSERT_EQ(app->gameState, GameState::Menu);

    const SettingsSeen after = settingsNow();
    ASSERT_TRUE(after.save && after.exit);
    EXPECT_EQ(after.rect.Min.x, before.rect.Min.x);
    EXPECT_EQ(after.rect.Min.y, before.rect.Min.y);
    EXPECT_EQ(after.rect.Max.x, before.rect.Max.x);
    EXPECT_EQ(after.rect.Max.y, before.rect.Max.y);
    EXPECT_EQ(after.save->min.x, before.save->min.x);
    EXPECT_EQ(after.save->min.y, before.save->min.y);
}
