// Hints for a first game: each row of the hint table is given, once, when its situation
// comes up, naming the key the player bound; none while hints are off; the greeting
// waits while the help is open.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <functional>
#include <set>

#include "hints.h"
#include "map/map_clock.h"
#include "player/movement.h"
#include "playing_game.h"

namespace {

constexpr int32_t kAllShown = (1 << HintKind::Count) - 1;

// A daytime game with the whole chunk in view and hints on.
struct HintGame : PlayingGame {
    HintGame() {
        game().world.timeOfDay = 1200;
        game().world.shownCells = {0, kChunkSize, 0, kChunkSize};
        game().settings.hints = true;
    }
    Entity* Put(const char* name, bool person, bool hostile, int x, int y) {
        auto* e = new Entity(10, name, 0, 0, hostile, 7, 8, x, y, nullptr, [] { return 0; });
        e->health = 10.0f;
        e->isPerson = person;
        game().world.CurrentChunk()->AddEntity(e);
        game().world.CurrentChunk()->SeatEntities();
        return e;
    }
};

TEST(Hints, EveryHintIsGivenOnceWhenItsSituationComesUp) {
    const struct {
        int hint;
        std::function<void(HintGame&)> setUp;
    } cases[] = {
        {HintKind::ThirstOrHunger, [](HintGame& g) { g.game().player.thirst = 85.0f; }},
        {HintKind::Night, [](HintGame& g) { g.game().world.timeOfDay = 3000; }},
        {HintKind::RainOrWet, [](HintGame& g) { g.game().world.weather = Weather::Rainy; }},
        {HintKind::HostileInSight, [](HintGame& g) { g.Put("Zombie", false, true, 20, 20); }},
        {HintKind::ItemOnGround,
         [](HintGame& g) {
             g.TileAt(16, 15).hasItem = true;
             g.TileAt(16, 15).itemName = "ROCK";
         }},
        {HintKind::PersonMet, [](HintGame& g) { g.Put("Torvoras", true, false, 18, 18); }},
        {HintKind::RecipeReady,
         [](HintGame& g) {
             g.game().inventory.AddItemById("PLANT_FIBER", 4, g.game().itemRegistry);
         }},
        {HintKind::Stairs, [](HintGame& g) { g.TileAt(10, 10).levelChange = -1; }},
        {HintKind::HurtOrBleeding, [](HintGame& g) { g.game().player.bleeding = 1; }},
    };
    std::set<int> reached;
    for (const auto& c : cases) {
        const HintInfo& row = kHints[static_cast<size_t>(c.hint)];
        SCOPED_TRACE(row.name);
        HintGame play;
        Game& game = play.game();
        // Every other hint already given: this one alone may come.
        game.settings.hintsShown = kAllShown & ~(1 << c.hint);
        std::string refusal;
        // The line names the key as the player bound it.
        const int key = GLFW_KEY_Z;
        ASSERT_TRUE(game.settings.keys.Bind(row.keyAction, key, refusal)) << refusal;
        play.app->play.GiveHints();
        EXPECT_TRUE(game.actionLog.lines.empty()) << "not before its situation";
        c.setUp(play);
        game.world.timeOfDay += 1; // a tick passes: the situations are looked over again
        play.app->play.GiveHints();
        ASSERT_EQ(game.actionLog.lines.size(), 1u);
        EXPECT_EQ(game.actionLog.Last(), HintLine(c.hint, game.settings.keys));
        EXPECT_NE(game.actionLog.Last().find('Z'), std::string::npos) << game.actionLog.Last();
        EXPECT_EQ(game.settings.hintsShown, kAllShown);
        play.app->play.GiveHints();
        EXPECT_EQ(game.actionLog.lines.size(), 1u) << "once";
        reached.insert(c.hint);
    }
    EXPECT_EQ(reached.size(), static_cast<size_t>(HintKind::Count)) << "every row is reached";
}

TEST(Hints, NoneWhileTheyAreOffAndTheGreetingWaitsForTheHelpToClose) {
    HintGame play;
    Game& game = play.game();
    game.player.thirst = 50.0f;
    game.settings.hints = false;
    play.app->play.greetingDue = true;
    play.app->uiState.helpShown = true;
    play.app->play.GiveHints();
    EXPECT_TRUE(game.actionLog.lines.empty());
    play.app->uiState.helpShown = false;
    play.app->play.GiveHints();
    EXPECT_EQ(game.actionLog.lines,
              std::vector<ActionLog::Line>{{"Press H to open the help menu."}});
    play.app->play.GiveHints();
    EXPECT_EQ(game.actionLog.lines.size(), 1u);
    game.settings.hints = true;
    game.world.timeOfDay += 1;
    play.app->play.GiveHints();
    EXPECT_EQ(game.actionLog.Last(), HintLine(HintKind::ThirstOrHunger, game.settings.keys));
}

} // namespace
