// The keys of a game being played, read by the frame's Update: walking by holding a
// direction key, followers who step aside and keep up, and keys typed into a text
// field, which belong to the field alone.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "entities/entity.h"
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
        engine.keyPresses = KeyPresses{};
        engine.keyLatched = false;
        HoldKeys({});
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        engine.window.showConsole = false;
        HoldKeys({});
    }

    double now = 0.0; // the frame clock of the frames below, in milliseconds

    // One frame at `now`, the window's events read just before it.
    void Frame() {
        engine.lastTime = now / 1000.0;
        engine.keyPresses.Polled(now);
        app.Update();
    }
    // Holds `key` for `ms` milliseconds with frames every `frameMs`: the key goes down
    // just before a frame and up `ms` later, between frames or on one, as a player's
    // key does; at least one frame sees it down, one more sees it released.
    void Hold(int key, double ms, double frameMs) {
        engine.deltaMs = frameMs;
        HoldKeys({key}, now);
        const double upAt = now + ms;
        for (bool first = true;; first = false) {
            const bool released = now >= upAt && !first;
            if (released) HoldKeys({}, upAt);
            Frame();
            if (released) break;
            now += frameMs;
        }
        now += frameMs;
        engine.deltaMs = 0.0;
    }
    // Mara, a person following the player, standing at (x, y) of the current chunk.
    Entity* Follower(int x, int y) {
        Game& game = app.game;
        auto* mara = new Entity(35, "Mara", EntityKind::Person, Behaviour::Follow, false, 10, 10, x,
                                y, game.factions.Add("Human_W"), [] { return 1; });
        mara->isPerson = true;
        game.world.CurrentChunk()->AddEntity(mara);
        game.world.ReseatEntities();
        return mara;
    }
};

TEST_F(PlayKeys, AHeldDirectionKeyKeepsWalkingAfterAPause) {
    const struct {
        bool repeat;
        double holdMs;
        double frameMs;
        int steps;
    } cases[] = {
        {true, 250.0, 50.0, 1},   // a short hold: one step, the repeat has not begun
        {true, 390.0, 130.0, 1},  // just short of the first repeat, in slow frames
        {true, 250.0, 500.0, 1},  // let go within one very slow frame
        {true, 30.0, 100.0, 1},   // a tap shorter than a frame still steps once
        {true, 1000.0, 50.0, 6},  // the first step, one at 400 ms, then eight a second
        {true, 1000.0, 10.0, 6},  // the same at a faster frame rate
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
    now += 300.0;
    Frame();
    EXPECT_EQ(app.game.player.y_pos, at);
    Hold(GLFW_KEY_W, 0.0, 16.0);
    EXPECT_EQ(app.game.player.x_pos, 14);
}

// Walking into a follower swaps places with them, whatever the player holds; nobody
// is struck or pushed.
TEST_F(PlayKeys, AFollowerStepsAside) {
    Game& game = app.game;
    Entity* mara = Follower(15, 16);
    const struct {
        const char* held;
        int key;
        LocalPos player, mara;
    } cases[] = {{"bare hands", GLFW_KEY_D, {15, 16}, {15, 15}},
                 {"a spear", GLFW_KEY_A, {15, 15}, {15, 16}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        if (std::string(c.held) == "a spear") {
            game.inventory.AddItemById("SPEAR", 1, game.itemRegistry);
            game.inventory.Equip(game.inventory.FindItem("SPEAR").second);
        }
        Hold(c.key, 0.0, 16.0);
        EXPECT_EQ((LocalPos{game.player.x_pos, game.player.y_pos}), c.player);
        EXPECT_EQ((LocalPos{mara->x, mara->y}), c.mara);
        EXPECT_EQ(game.world.CurrentChunk()->At(c.mara).entity, mara);
        EXPECT_FLOAT_EQ(mara->health, 35.0f);
        EXPECT_EQ(game.actionLog.Last(), "You swap places with Mara.");
    }
}

// A follower walks as fast as a player holding a direction key: a step behind once
// the player stops.
TEST_F(PlayKeys, AFollowerKeepsUpWithAWalkingPlayer) {
    Game& game = app.game;
    game.settings.keyRepeat = true;
    Entity* mara = Follower(15, 14);
    Hold(GLFW_KEY_D, 1400.0, 16.0);
    ASSERT_GE(game.player.y_pos, 24) << "the player walked ten cells or so";
    // One tick after the player stopped.
    engine.deltaMs = 500.0;
    Frame();
    EXPECT_EQ(mara->x, 15);
    EXPECT_GE(mara->y, game.player.y_pos - 2) << "no more than a step behind";
    EXPECT_LT(mara->y, game.player.y_pos);
}

// Taps that come and go between two frames of a slow game (a chunk being loaded) each
// move one tile, in the order they came, one a frame.
TEST_F(PlayKeys, EveryTapBetweenSlowFramesStepsOnce) {
    app.game.settings.keyRepeat = true;
    Frame();
    for (const int key : {GLFW_KEY_D, GLFW_KEY_D, GLFW_KEY_S}) {
        HoldKeys({key}, now + 10.0);
        HoldKeys({}, now + 90.0);
        now += 100.0;
    }
    now += 600.0;
    for (int frame = 0; frame < 5; ++frame, now += 700.0) Frame();
    EXPECT_EQ(app.game.player.y_pos, 17);
    EXPECT_EQ(app.game.player.x_pos, 16);
}

// E and then a direction chooses the tile, however the two presses fall: in separate
// frames, both between two frames, or the direction pressed while E is still down.
TEST_F(PlayKeys, EAndADirectionAlwaysChooseTheTile) {
    const struct {
        const char* how;
        double eDown, eUp, dirDown, dirUp; // ms after the last frame
    } cases[] = {
        {"one after the other", 10.0, 60.0, 150.0, 220.0},
        {"both between two frames", 10.0, 30.0, 40.0, 60.0},
        {"the direction while E is down", 10.0, 120.0, 60.0, 130.0},
        {"the direction let go before E", 10.0, 200.0, 60.0, 90.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        app.play.selection.Clear();
        app.play.interactMode = false;
        const double start = now;
        // The key changes in time order, with a frame every 50 ms among them.
        std::set<int> held;
        std::vector<std::tuple<double, int, bool>> changes = {{c.eDown, GLFW_KEY_E, true},
                                                              {c.eUp, GLFW_KEY_E, false},
                                                              {c.dirDown, GLFW_KEY_S, true},
                                                              {c.dirUp, GLFW_KEY_S, false}};
        std::sort(changes.begin(), changes.end());
        size_t next = 0;
        for (double t = 50.0; t <= 400.0; t += 50.0) {
            for (; next < changes.size() && std::get<0>(changes[next]) <= t; ++next) {
                const auto& [at, key, down] = changes[next];
                if (down)
                    held.insert(key);
                else
                    held.erase(key);
                HoldKeys(held, start + at);
            }
            now = start + t;
            Frame();
        }
        EXPECT_FALSE(app.play.interactMode);
        EXPECT_EQ(app.play.selection.tile, &play.TileAt(16, 15));
        EXPECT_EQ(app.game.player.x_pos, 15) << "the player stays";
        EXPECT_EQ(app.game.player.y_pos, 15);
    }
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
    ASSERT_TRUE(app.play.interactMode);
    Hold(GLFW_KEY_S, 1000.0, 50.0);
    EXPECT_EQ(app.play.selection.tile, &play.TileAt(16, 15));
    EXPECT_EQ(app.game.player.x_pos, 15);
}

// A player held back by mud keeps trying while the key is held, and gets away once a
// try goes through; the repeat ends only at a wall.
TEST_F(PlayKeys, AHeldKeyKeepsTryingOutOfTheMud) {
    app.game.settings.keyRepeat = true;
    play.TileAt(15, 15).SetLiquid(LiquidKind::Mud, true);
    // Draws that vary (so nothing else waits on a different one), all 3 modulo 5, which
    // holds every try back, until the test lets go of the mud: then all 1 modulo 5.
    bool stuck = true;
    int drawn = 0;
    app.game.world.draw = [&stuck, &drawn] { return 5 * (++drawn % 1000) + (stuck ? 3 : 1); };
    engine.deltaMs = 50.0;
    HoldKeys({GLFW_KEY_D}, now);
    for (; now < 1000.0; now += 50.0) Frame();
    const auto& lines = app.game.actionLog.lines;
    EXPECT_GE(std::count(lines.begin(), lines.end(), "You get stuck in the liquid."), 3)
        << "the held key gave up after the first try";
    EXPECT_EQ(app.game.player.y_pos, 15);
    stuck = false;
    for (; now < 1300.0; now += 50.0) Frame();
    HoldKeys({}, now);
    Frame();
    EXPECT_GT(app.game.player.y_pos, 16) << "still held in the mud, or stopped after one step";
    engine.deltaMs = 0.0;
}

TEST_F(PlayKeys, KeysTypedIntoATextFieldAreNotGameOrEngineKeys) {
    UiDriver driver;
    char text[64] = {};
    const auto draw = [&] {
        app.play.DrawGameScreen();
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
        EXPECT_FALSE(app.play.interactMode);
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

TEST_F(PlayKeys, TheCraftingKeyAndEscapeCloseCraftingAndItsSearchStartsEmpty) {
    UiDriver driver;
    const auto draw = [&] { app.play.DrawGameScreen(); };
    for (const int closeKey : {GLFW_KEY_C, GLFW_KEY_ESCAPE}) {
        SCOPED_TRACE(closeKey);
        Hold(GLFW_KEY_C, 100.0, 16.0);
        ASSERT_TRUE(app.uiState.craftingShown);
        driver.Frame(draw);
        driver.Frame(draw);
        // While the search field has the keyboard the letter is typed, not obeyed.
        ASSERT_TRUE(driver.Click("Material", draw));
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
        driver.Type("c", draw);
        Hold(GLFW_KEY_C, 100.0, 16.0);
        EXPECT_TRUE(app.uiState.craftingShown);
        EXPECT_STREQ(app.play.recipeSearch, "c");
        ImGui::ClearActiveID();
        driver.Frame(draw);
        driver.Frame(draw);

        Hold(closeKey, 100.0, 16.0);
        EXPECT_FALSE(app.uiState.craftingShown);
        // Escape closes crafting only: the settings stay shut.
        EXPECT_FALSE(app.uiState.settingsShown);
    }
    // Opened again, the search is empty.
    Hold(GLFW_KEY_C, 100.0, 16.0);
    EXPECT_TRUE(app.uiState.craftingShown);
    EXPECT_STREQ(app.play.recipeSearch, "");
}

} // namespace
