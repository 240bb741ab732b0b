// Travel and danger during play: a travel walks the way the path finder plans, one
// step a tick, around walls and over a chunk edge, and stops for danger (a hostile
// creature coming into view, a blow taken) and for a key; danger pauses a running
// world with its reason over the map and in the log, once per appearance.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <functional>

#include "entities/entity.h"
#include "held_keys.h"
#include "player/player.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

struct TravelAndDanger : ::testing::Test {
    PlayingGame play{5}; // five cells to each side: room out of view
    Quarrow& app = *play.app;
    Game& game = app.game;
    Engine& engine = Engine::Instance();

    void SetUp() override {
        ReadHeldKeys();
        game.world.timeOfDay = 1000;
        game.settings.pauseOnDanger = true;
        app.play.UpdateVisibleArea();
    }
    void TearDown() override { StopReadingHeldKeys(); }
    // Frames of 50 ms for `ms` of play, or until `done`.
    void Run(double ms, const std::function<bool()>& done = nullptr) {
        engine.deltaMs = 50.0;
        for (double t = 0.0; t < ms && !(done && done()); t += 50.0) app.Update();
    }
    void Wall(int x, int y) {
        play.TileAt(x, y).Become(game.tileRegistry.Make("TILE_WOOD_WALL"));
        play.TileAt(x, y).localPos = {x, y};
    }
    Entity& Zombie(int x, int y, int health = 15) {
        Faction* undead = game.factions.Add("Zombie");
        auto* zombie = new Entity(health, "Zombie", EntityKind::Zombie, Behaviour::Wander, true, 7,
                                  8, x, y, undead, [] { return 0; });
        game.world.CurrentChunk()->AddEntity(zombie);
        game.world.ReseatEntities();
        return *zombie;
    }
    LocalPos At() const { return {game.player.x_pos, game.player.y_pos}; }
};

TEST_F(TravelAndDanger, ATravelWalksAroundWallsOneStepATick) {
    // A wall across the way straight to the goal, open at its lower end.
    for (int x = 12; x <= 17; ++x) Wall(x, 17);
    const struct Case {
        const char* what;
        bool paused;
    } cases[] = {{"in real time", false}, {"while paused", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        app.play.worldPause.paused = c.paused;
        ASSERT_TRUE(app.play.TravelTo(15, 19));
        const int time = game.world.timeOfDay;
        int steps = 0;
        LocalPos last = At();
        engine.deltaMs = 50.0;
        for (int frame = 0; frame < 400 && app.play.travel.Active(); ++frame) {
            app.Update();
            if (At() != last) {
                ++steps;
                // Orthogonal steps of one cell, never into the wall.
                EXPECT_EQ(std::abs(At().first - last.first) + std::abs(At().second - last.second), 1);
                EXPECT_TRUE(play.TileAt(At().first, At().second).walkable);
                last = At();
            }
        }
        EXPECT_EQ(At(), (LocalPos{15, 19}));
        // Down past the wall's end and back up: ten steps at the fewest.
        EXPECT_GE(steps, 10);
        EXPECT_LE(steps, 12);
        EXPECT_EQ(game.world.timeOfDay - time, steps) << "one step a tick";
        EXPECT_EQ(app.play.worldPause.paused, c.paused) << "a travel leaves the pause as it was";
    }
}

// A click on a cell of the map sets out for that cell; a click on the player's own
// cell does not.
TEST_F(TravelAndDanger, AClickOnTheMapTravelsToTheCell) {
    UiDriver driver;
    const auto draw = [this] { app.play.DrawGameScreen(); };
    driver.Frame(draw);
    const auto grid = driver.Find("map grid", "Map");
    ASSERT_TRUE(grid.has_value());
    // Cells are the glyph size plus the column spacing wide, and half a pixel more
    // than the glyph size high; the view runs from viewRowStart and viewColStart.
    const float cellWidth = game.settings.uiFontSize + static_cast<float>(game.settings.ySep);
    const float cellHeight = game.settings.uiFontSize + 0.5f;
    const auto click = [&](int row, int column) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(grid->min.x + (static_cast<float>(column - app.play.viewColStart) + 0.5f) * cellWidth,
                             grid->min.y + (static_cast<float>(row - app.play.viewRowStart) + 0.5f) * cellHeight);
        driver.Frame(draw);
        io.MouseDown[0] = true;
        driver.Frame(draw);
        io.MouseDown[0] = false;
        driver.Frame(draw);
    };
    click(15, 15);
    EXPECT_FALSE(app.play.travel.Active()) << "the player's own cell";
    click(17, 19);
    ASSERT_TRUE(app.play.travel.Active());
    Run(20000.0, [&] { return !app.play.travel.Active(); });
    EXPECT_EQ(At(), (LocalPos{17, 19}));
}

// Enter on the look cursor leaves the look and walks to the cell under the cursor.
TEST_F(TravelAndDanger, EnterOnTheLookCursorTravelsThere) {
    const auto tap = [&](int key) {
        engine.deltaMs = 16.0;
        HoldKeys({key});
        app.Update();
        HoldKeys({});
        app.Update();
    };
    tap(GLFW_KEY_L);
    for (const int key : {GLFW_KEY_D, GLFW_KEY_D, GLFW_KEY_S}) tap(key);
    ASSERT_TRUE(app.play.lookWindow.active);
    EXPECT_EQ(At(), (LocalPos{15, 15})) << "the keys moved the cursor, not the player";
    tap(GLFW_KEY_ENTER);
    EXPECT_FALSE(app.play.lookWindow.active);
    ASSERT_TRUE(app.play.travel.Active());
    Run(20000.0, [&] { return !app.play.travel.Active(); });
    EXPECT_EQ(At(), (LocalPos{16, 17}));
}

TEST_F(TravelAndDanger, ATravelCrossesIntoTheNeighbouringChunk) {
    ASSERT_TRUE(app.play.TravelTo(15, 32));
    Run(20000.0, [&] { return !app.play.travel.Active(); });
    EXPECT_EQ(game.world.currentChunk, (ChunkCoord{500, 501}));
    EXPECT_EQ(At(), (LocalPos{15, 2}));
}

TEST_F(TravelAndDanger, NoWayNoTravel) {
    for (const LocalPos wall : {LocalPos{14, 20}, LocalPos{16, 20}, LocalPos{15, 19}, LocalPos{15, 21}})
        Wall(wall.first, wall.second);
    EXPECT_FALSE(app.play.TravelTo(15, 20)) << "walled in";
    EXPECT_EQ(game.actionLog.Last(), "You see no way there.");
    EXPECT_FALSE(app.play.TravelTo(15, 15)) << "already there";
    EXPECT_FALSE(app.play.travel.Active());
}

TEST_F(TravelAndDanger, ATravelStopsForDangerAndForAKey) {
    const struct Case {
        const char* what;
        bool pauseOnDanger;
        std::function<void()> happen; // what comes in the way, once the travel is under way
        const char* logLine;
    } cases[] = {
        {"a zombie comes into view", true, [&] { Zombie(15, game.player.y_pos + 3); }, "Paused: Zombie comes into view."},
        {"a zombie comes into view, no pausing", false, [&] { Zombie(15, game.player.y_pos + 3); },
         "You stop: Zombie comes into view."},
        {"a blow", true, [&] { game.player.health -= 8.0f; }, "Paused: You are hurt."},
        {"a key", true, [&] { HoldKeys({GLFW_KEY_H}); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.world.CurrentChunk()->entities.clear();
        game.world.ReseatEntities();
        game.player.x_pos = 15;
        game.player.y_pos = 5;
        game.player.health = 100.0f;
        app.play.worldPause.Reset();
        app.uiState.helpShown = false;
        game.settings.pauseOnDanger = c.pauseOnDanger;
        Run(100.0);
        ASSERT_TRUE(app.play.TravelTo(15, 25));
        Run(1100.0);
        ASSERT_TRUE(app.play.travel.Active());
        const LocalPos stoppedAt = At();
        c.happen();
        Run(100.0);
        EXPECT_FALSE(app.play.travel.Active());
        HoldKeys({});
        Run(3000.0);
        EXPECT_EQ(At(), stoppedAt) << "no step after the stop";
        if (c.logLine) {
            EXPECT_EQ(game.actionLog.Last(), c.logLine);
            EXPECT_EQ(app.play.worldPause.paused, c.pauseOnDanger);
        }
        // The three of the table with pausing show the reason over the map.
        if (app.play.worldPause.paused)
            EXPECT_EQ(app.play.worldPause.NoteText(), std::string(c.logLine).substr(0, std::string(c.logLine).size() - 1));
    }
}

TEST_F(TravelAndDanger, DangerPausesOncePerAppearanceAndOnlyInRealTime) {
    Entity& zombie = Zombie(15, 25); // out of view, five columns to each side
    Run(1000.0);
    EXPECT_FALSE(app.play.worldPause.paused);
    zombie.x = 15;
    zombie.y = 19;
    game.world.ReseatEntities();
    Run(100.0);
    ASSERT_TRUE(app.play.worldPause.paused);
    EXPECT_EQ(app.play.worldPause.NoteText(), "Paused: Zombie comes into view");
    // Resumed with the zombie still in view: no second pause for it.
    app.play.worldPause.Toggle();
    Run(100.0);
    EXPECT_FALSE(app.play.worldPause.paused);
    // A calm creature coming into view is no danger.
    Entity& cat = Zombie(14, 18);
    cat.hostile = false;
    cat.name = "Cat";
    Run(100.0);
    EXPECT_FALSE(app.play.worldPause.paused);
    // The vital signs taking a point are no blow.
    game.player.health -= 1.0f;
    Run(100.0);
    EXPECT_FALSE(app.play.worldPause.paused);
    // Switched off, nothing pauses the world.
    game.settings.pauseOnDanger = false;
    game.player.health -= 10.0f;
    Run(100.0);
    EXPECT_FALSE(app.play.worldPause.paused);
}

} // namespace
