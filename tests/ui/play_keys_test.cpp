// The keys of a game being played, read by the frame's Update: walking by holding a
// direction key, and keys typed into a text field, which belong to the field alone.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <algorithm>
#include <set>

#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"
#include <imgui_internal.h>

namespace {

struct PlayKeys : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Engine& engine = Engine::Instance();

    void SetUp() override {
        engine.keyStateSource = KeyState;
        engine.keyLatched = false;
        HeldKeys().clear();
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        engine.window.showConsole = false;
        HeldKeys().clear();
    }

    // Holds `key` for `ms` milliseconds of frames `frameMs` long, then lets go.
    void Hold(int key, double ms, double frameMs) {
        HeldKeys() = {key};
        engine.deltaMs = frameMs;
        for (double t = 0.0; t <= ms; t += frameMs) app.Update();
        HeldKeys().clear();
        app.Update();
        engine.deltaMs = 0.0;
    }
};

TEST_F(PlayKeys, AHeldDirectionKeyKeepsWalkingAfterAPause) {
    const struct {
        bool repeat;
        double holdMs;
        double frameMs;
        int steps;
    } cases[] = {
        {true, 200.0, 50.0, 1},   // a tap: one step, the repeat has not begun
        {true, 1000.0, 50.0, 8},  // the first step, one at 250 ms, then eight a second
        {true, 1000.0, 10.0, 8},  // the same at a faster frame rate
        {true, 1000.0, 400.0, 3}, // slow frames: at most one step a frame, no bursts
        {false, 1000.0, 50.0, 1}, // switched off in the settings: one step per press
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << ", " << c.holdMs << " ms in "
                                        << c.frameMs << " ms frames");
        app.game.settings.keyRepeat = c.repeat;
        app.game.player.y_pos = 5;
        Hold(GLFW_KEY_D, c.holdMs, c.frameMs);
        EXPECT_EQ(app.game.player.y_pos, 5 + c.steps);
    }
    // After letting go nothing more happens; the other keys are read again.
    const int32_t at = app.game.player.y_pos;
    engine.deltaMs = 300.0;
    app.Update();
    EXPECT_EQ(app.game.player.y_pos, at);
    Hold(GLFW_KEY_W, 0.0, 16.0);
    EXPECT_EQ(app.game.player.x_pos, 14);
}

TEST_F(PlayKeys, HoldingAgainstAWallTriesOnceAndChoosingATileDoesNotRepeat) {
    app.game.settings.keyRepeat = true;
    Tile& wall = play.TileAt(15, 16);
    wall.Become(app.game.tileRegistry.Make("TILE_STONE"));
    wall.localPos = {15, 16};
    ASSERT_FALSE(wall.walkable);
    Hold(GLFW_KEY_D, 1500.0, 50.0);
    EXPECT_EQ(app.game.player.y_pos, 15);
    const auto& lines = app.game.actionLog.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "You can't walk there."), 1)
        << "the refusal shows once";

    // E, then a held direction: the tile is chosen and the player stays.
    Hold(GLFW_KEY_E, 0.0, 16.0);
    ASSERT_TRUE(app.interactMode);
    Hold(GLFW_KEY_S, 1000.0, 50.0);
    EXPECT_EQ(app.selection.tile, &play.TileAt(16, 15));
    EXPECT_EQ(app.game.player.x_pos, 15);
}

TEST_F(PlayKeys, KeysTypedIntoATextFieldAreNotGameOrEngineKeys) {
    UiDriver driver;
    char text[64] = {};
    const auto draw = [&] {
        app.DrawGameScreen();
        ImGui::Begin("Notes");
        ui::InputText("Note", text, sizeof text);
        ImGui::End();
    };
    driver.Frame(draw);
    ASSERT_TRUE(driver.Click("Note", draw));
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);

    for (const int key : {GLFW_KEY_END, GLFW_KEY_D, GLFW_KEY_H, GLFW_KEY_GRAVE_ACCENT,
                          GLFW_KEY_ESCAPE, GLFW_KEY_F, GLFW_KEY_E}) {
        SCOPED_TRACE(key);
        Hold(key, 300.0, 50.0);
        EXPECT_FALSE(engine.window.showConsole);
        EXPECT_EQ(app.game.player.y_pos, 15);
        EXPECT_TRUE(app.uiState.helpShown);
        EXPECT_FALSE(app.uiState.consoleShown);
        EXPECT_FALSE(app.uiState.settingsShown);
        EXPECT_FALSE(app.game.player.flashlightOn);
        EXPECT_FALSE(app.interactMode);
    }

    // Once the field lets go of the keyboard the keys act again.
    ImGui::ClearActiveID();
    driver.Frame(draw);
    driver.Frame(draw);
    ASSERT_FALSE(ImGui::GetIO().WantTextInput);
    Hold(GLFW_KEY_END, 0.0, 16.0);
    EXPECT_TRUE(engine.window.showConsole);
    Hold(GLFW_KEY_D, 0.0, 16.0);
    EXPECT_EQ(app.game.player.y_pos, 16);
}

} // namespace
