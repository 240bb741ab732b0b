// Looking at the map: the look key puts a cursor on the player, the direction keys
// move it within the view while the player and the world stay, and the "Look" window
// names the tile, its liquid, the item on it and a creature by their display names.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <algorithm>

#include "entities/entity.h"
#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

struct Looking : ::testing::Test {
    PlayingGame play{5};
    Quarrow& app = *play.app;
    Game& game = play.game();
    Engine& engine = Engine::Instance();

    void SetUp() override {
        ReadHeldKeys();
        game.world.timeOfDay = 1000;
    }
    void TearDown() override { StopReadingHeldKeys(); }
    void Tap(int key) {
        engine.deltaMs = 300.0;
        HoldKeys({key});
        app.Update();
        HoldKeys({});
        app.Update();
    }
    Entity* PutZombie(int x, int y) {
        auto* zombie = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8,
                                  x, y, game.factions.Add("Zombie"), [] { return 0; });
        game.world.CurrentChunk()->AddEntity(zombie);
        game.world.ReseatEntities();
        return zombie;
    }
    std::vector<std::string> Said(int x, int y) {
        std::vector<std::string> texts;
        for (const auto& line : LookWindow::Describe(game, &play.TileAt(x, y)))
            texts.push_back(line.text);
        return texts;
    }
};

using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(Looking, TheWindowNamesTileLiquidItemAndCreatureByTheirDisplayNames) {
    Tile& seeds = play.TileAt(15, 17);
    seeds.hasItem = true;
    seeds.itemName = "TOMATO_SEEDS";
    seeds.SetLiquid(LiquidKind::Blood, false);
    PutZombie(15, 18);
    EXPECT_EQ(Said(15, 17), (Lines{"Grass", "Liquid: Blood", "Item: Tomato Seeds",
                                   "Lit by daylight"}));
    EXPECT_EQ(Said(15, 18), (Lines{"Grass", "Zombie, health 15", "Hostile", "Lit by daylight"}));
    const auto lines = LookWindow::Describe(game, &play.TileAt(15, 18));
    EXPECT_TRUE(lines[2].warning) << "a hostile creature stands out";

    // At night a cell is lit only by a light.
    game.world.clock.darkness = 10.0f;
    play.TileAt(15, 17).light = 0.4f;
    EXPECT_TRUE(Has(Said(15, 17), "Lit"));
    EXPECT_TRUE(Has(Said(15, 16), "Dark"));
    const auto unexplored = LookWindow::Describe(game, nullptr);
    ASSERT_EQ(unexplored.size(), 1u);
    EXPECT_EQ(unexplored[0].text, "Unexplored");
}

TEST_F(Looking, TheCursorMovesInsideTheViewWhileThePlayerAndTheWorldWait) {
    Tap(GLFW_KEY_L);
    ASSERT_TRUE(app.play.lookWindow.active);
    EXPECT_EQ(std::make_pair(app.play.lookWindow.row, app.play.lookWindow.column), std::make_pair(15, 15));
    const int time = game.world.timeOfDay;
    for (int i = 0; i < 3; ++i) Tap(GLFW_KEY_D);
    Tap(GLFW_KEY_UP);
    EXPECT_EQ(std::make_pair(app.play.lookWindow.row, app.play.lookWindow.column), std::make_pair(14, 18));
    EXPECT_EQ(std::make_pair(game.player.x_pos, game.player.y_pos), std::make_pair(15, 15));
    // The view reaches about five cells to each side: the cursor stops at its edge.
    for (int i = 0; i < 9; ++i) Tap(GLFW_KEY_D);
    EXPECT_EQ(app.play.lookWindow.column, app.play.viewColEnd - 1);
    EXPECT_GE(app.play.lookWindow.column, 19);
    EXPECT_EQ(game.world.timeOfDay, time) << "the world waits while looking";

    // Escape leaves the look without opening the settings; so does the look key.
    Tap(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(app.play.lookWindow.active);
    EXPECT_FALSE(app.uiState.settingsShown);
    Tap(GLFW_KEY_L);
    ASSERT_TRUE(app.play.lookWindow.active);
    EXPECT_EQ(app.play.lookWindow.column, 15) << "a new look starts at the player";
    Tap(GLFW_KEY_L);
    EXPECT_FALSE(app.play.lookWindow.active);
    Tap(GLFW_KEY_D);
    EXPECT_EQ(game.player.y_pos, 16) << "the direction keys walk again";
}

TEST_F(Looking, TheLookWindowTakesTheHelpTextsPlace) {
    UiDriver driver;
    PutZombie(15, 16);
    const auto draw = [this] { app.play.DrawGameScreen(); };
    Tap(GLFW_KEY_L);
    Tap(GLFW_KEY_D);
    driver.Frame(draw);
    driver.Frame(draw);
    ImGuiWindow* look = ImGui::FindWindowByName("Look");
    ASSERT_TRUE(look && look->Active);
    ImGuiWindow* help = ImGui::FindWindowByName("Help Menu");
    EXPECT_FALSE(help && help->Active);
    Tap(GLFW_KEY_ESCAPE);
    driver.Frame(draw);
    driver.Frame(draw);
    EXPECT_FALSE(look->Active);
    help = ImGui::FindWindowByName("Help Menu");
    EXPECT_TRUE(help && help->Active);
}

} // namespace
