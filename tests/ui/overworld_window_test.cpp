// The overworld map shows the player in the middle cell, which is the player's own
// chunk, and the chunks the player has stood in brighter than the others.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "playing_game.h"
#include "ui_driver.h"

namespace {

TEST(OverworldMap, ThePlayerSitsOnTheirOwnChunkAndVisitedChunksStandOut) {
    PlayingGame play;
    World& world = play.game().world;
    world.RefreshAround(world.currentChunk);
    // The player walked down into the next chunk and back.
    world.visitedChunks.insert({501, 500});
    const struct {
        int row, column;
        bool player, visited;
    } cases[] = {
        {15, 15, true, true},    // chunk (500, 500): the player
        {16, 15, false, true},   // chunk (501, 500): visited, one row down
        {15, 16, false, false},  // chunk (500, 501): only seen
        {0, 0, false, false},    // chunk (485, 485)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        const auto cell = OverworldWindow::CellAt(world, c.row, c.column);
        EXPECT_EQ(cell.player, c.player);
        EXPECT_EQ(cell.visited, c.visited);
    }
    EXPECT_EQ(world.visitedChunks.count({500, 500}), 1u) << "the chunk the player stands in counts";

    // The window with its legend is drawn in its place over the map.
    UiDriver driver;
    play.app->uiState.mapShown = true;
    const auto draw = [&] { play.app->play.DrawGameScreen(); };
    driver.Frame(draw);
    driver.Frame(draw);
    ImGuiWindow* window = ImGui::FindWindowByName("Overworld Map");
    ASSERT_TRUE(window && window->Active);
    // Without the glyph font the map is drawn in the UI's own font.
    const float cell = ImGui::GetIO().Fonts->Fonts[0]->FontSize;
    // The legend sits beside the 30 columns or under the 30 rows.
    EXPECT_TRUE(window->ContentSize.x > 34.0f * cell || window->ContentSize.y > 33.0f * cell)
        << window->ContentSize.x << " x " << window->ContentSize.y;
}

} // namespace
