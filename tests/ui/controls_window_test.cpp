// Key bindings: the "Controls" window rebinds a play key (the new key walks, the old
// one no longer does), refuses a key another action holds with that action's name,
// brings the default keys back, and the bindings come back with the saved game.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "held_keys.h"
#include "playing_game.h"
#include "save/save_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

struct Controls : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = play.game();
    UiDriver driver;
    Engine& engine = Engine::Instance();
    std::function<void()> draw = [this] { app.ImguiRender(); };

    void SetUp() override {
        engine.keyStateSource = KeyState;
        engine.keyLatched = false;
        HeldKeys().clear();
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        HeldKeys().clear();
    }
    void Tap(int key) {
        engine.deltaMs = 16.0;
        HoldKeys({key});
        app.Update();
        HoldKeys({});
        app.Update();
    }
    void OpenControls() {
        // The game screen is up before the settings open in front of it, as in play.
        for (int i = 0; i < 2; ++i) driver.Frame(draw);
        app.uiState.settingsShown = true;
        // A window that sizes itself to its contents is placed by its second frame.
        for (int i = 0; i < 3; ++i) driver.Frame(draw);
        ASSERT_TRUE(driver.Click("Controls...", draw, "Settings"));
        for (int i = 0; i < 3; ++i) driver.Frame(draw);
        ASSERT_TRUE(app.controlsWindow.open);
    }
    // Clicks the key button of an action in the "Controls" window, then presses `key`.
    void Rebind(const char* settingKey, int key) {
        const std::string button = KeyName(game.settings.keys.Key(
                                       static_cast<int>(FindAction(settingKey)))) +
                                   "##key_" + settingKey;
        ASSERT_TRUE(driver.Click(button, draw, "Controls")) << button;
        Tap(key);
        driver.Frame(draw);
    }
    static size_t FindAction(const std::string& settingKey) {
        for (size_t i = 0; i < kKeyActions.size(); ++i)
            if (settingKey == kKeyActions[i].settingKey) return i;
        return 0;
    }
};

TEST_F(Controls, AReboundKeyWalksAndTheOldOneDoesNot) {
    OpenControls();
    Rebind("walk_up", GLFW_KEY_K);
    EXPECT_EQ(game.settings.keys.Key(KeyAction::WalkUp), GLFW_KEY_K);
    EXPECT_EQ(app.controlsWindow.message, "Walk up: K");
    EXPECT_EQ(game.player.x_pos, 15) << "choosing the key does not also walk";

    app.uiState.settingsShown = false;
    driver.Frame(draw);
    EXPECT_FALSE(app.controlsWindow.open) << "closing the settings closes the controls";
    Tap(GLFW_KEY_K);
    EXPECT_EQ(game.player.x_pos, 14);
    Tap(GLFW_KEY_W);
    EXPECT_EQ(game.player.x_pos, 14) << "W no longer walks";
    Tap(GLFW_KEY_UP);
    EXPECT_EQ(game.player.x_pos, 13) << "the arrow keeps walking";
}

TEST_F(Controls, AKeyHeldElsewhereIsRefusedWithItsHoldersNameAndDefaultsComeBack) {
    OpenControls();
    const struct {
        const char* action;
        int key;
        const char* refusal;
    } cases[] = {
        {"look", GLFW_KEY_E, "E is already bound to Interact."},
        {"pause", GLFW_KEY_LEFT, "Left is already bound to Walk left."},
        {"map", GLFW_KEY_END, "That key cannot be bound."},
    };
    const KeyBindings before = game.settings.keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Rebind(c.action, c.key);
        EXPECT_EQ(app.controlsWindow.message, c.refusal);
        EXPECT_EQ(game.settings.keys.keys, before.keys);
    }
    // Escape gives up the wait and binds nothing.
    ASSERT_TRUE(driver.Click("L##key_look", draw, "Controls"));
    Tap(GLFW_KEY_ESCAPE);
    EXPECT_EQ(app.controlsWindow.waitingFor, -1);
    EXPECT_TRUE(app.uiState.settingsShown) << "that Escape does not close the settings";

    Rebind("flashlight", GLFW_KEY_G);
    EXPECT_NE(game.settings.keys.keys, before.keys);
    ASSERT_TRUE(driver.Click("Reset to defaults", draw, "Controls"));
    EXPECT_EQ(game.settings.keys.keys, KeyBindings::Defaults());
}

TEST_F(Controls, BindingsComeBackWithTheSavedGameAndABrokenSetGivesTheDefaults) {
    std::string refusal;
    ASSERT_TRUE(game.settings.keys.Bind(KeyAction::WalkUp, GLFW_KEY_K, refusal));
    ASSERT_TRUE(game.settings.keys.Bind(KeyAction::Look, GLFW_KEY_F5, refusal));
    ASSERT_TRUE(app.SaveGame());
    const auto load = [&] {
        Player player;
        Inventory inventory;
        Crafting crafting;
        PlayerSettings settings;
        World world;
        EXPECT_TRUE(LoadGame("test", player, inventory, crafting, settings, world,
                             game.itemRegistry)
                        .found);
        return settings.keys.keys;
    };
    auto expected = KeyBindings::Defaults();
    expected[KeyAction::WalkUp] = GLFW_KEY_K;
    expected[KeyAction::Look] = GLFW_KEY_F5;
    EXPECT_EQ(load(), expected);

    // A file that binds one key twice, or a key that cannot be bound, is not trusted.
    const std::string saved = ReadFile("dat/saves/test/save.eid");
    const struct {
        const char* from;
        const char* to;
    } damage[] = {
        {"key_look : 294;", "key_look : 69;"},   // E, which Interact holds
        {"key_look : 294;", "key_look : 269;"},  // End
        {"key_look : 294;", "key_look : 7;"},    // no such key
        {"key_look : 294;", "key_look : x;"},
        {"key_walk_up : 75;\n", ""},             // only the look key left: still valid
    };
    for (const auto& d : damage) {
        SCOPED_TRACE(d.to);
        std::string text = saved;
        const size_t at = text.find(d.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(d.from).size(), d.to);
        WriteTextFile("dat/saves/test/save.eid", text);
        auto wanted = KeyBindings::Defaults();
        if (std::string(d.to).empty()) wanted[KeyAction::Look] = GLFW_KEY_F5;
        EXPECT_EQ(load(), wanted);
    }
}

TEST(KeyBindingsHelp, TheHelpLinesNameTheKeysBoundNow) {
    KeyBindings keys;
    EXPECT_EQ(keys.HelpLine(KeyAction::WalkUp), "WASD or Arrow keys to move");
    EXPECT_EQ(keys.HelpLine(KeyAction::Settings), "ESC to open/close the Settings menu");
    EXPECT_EQ(keys.HelpLine(KeyAction::Console), "` to open/close the console");
    EXPECT_EQ(keys.HelpLine(KeyAction::WalkDown), "") << "the walking keys share one line";
    std::string refusal;
    ASSERT_TRUE(keys.Bind(KeyAction::WalkUp, GLFW_KEY_F5, refusal));
    ASSERT_TRUE(keys.Bind(KeyAction::Flashlight, GLFW_KEY_T, refusal));
    EXPECT_EQ(keys.HelpLine(KeyAction::WalkUp), "F5 A S D or Arrow keys to move");
    EXPECT_EQ(keys.HelpLine(KeyAction::Flashlight), "T to toggle Flashlight on and off");
}

} // namespace
