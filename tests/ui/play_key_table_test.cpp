// The play screen's key table: every key action has its row with a handler, and the
// action's bound key reaches that handler in a game being played.
#include <gtest/gtest.h>

#include <functional>

#include "held_keys.h"
#include "key_actions.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

// Checks the play screen's key table in two ways. The first test walks the action numbers from 0
// to Count - 1 and looks for exactly one row with a handler for each. The second starts a new game
// per action, presses the key bound to it, and compares a value read before and after. The games
// are separate but the Engine is one shared instance, so input and console state are reset around
// each case.
TEST(PlayKeyTable, EveryKeyActionHasOneRowWithAHandler) {
    for (int action = 0; action < KeyAction::Count; ++action) {
        SCOPED_TRACE(kKeyActions[static_cast<size_t>(action)].name);
        int rows = 0;
        for (const PlayKey& row : PlayScreen::kPlayKeys)
            if (row.action == action) {
                ++rows;
                EXPECT_NE(row.handler, nullptr);
            }
        EXPECT_EQ(rows, 1);
        const PlayKey* found = PlayScreen::KeyRow(action);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->action, action);
    }
}

// One action's key pressed in a fresh game: `observe` reads what its handler changes,
// which moves by `change` (or, when `exact` is false, in its direction).
struct KeyCase {
    int action;
    std::function<void(PlayingGame&)> prepare;
    std::function<double(Quarrow&)> observe;
    double change;
    bool exact = true;
};

// Turns a switch into a number, so switching on reads as 1 and off as -1. The Equipment and Help
// rows expect -1 because those windows are open when the game starts.
double Flag(bool value) {
    return value ? 1.0 : 0.0;
}

// A log long enough to scroll, drawn once so the window knows its size.
void LongLog(PlayingGame& play) {
    // Only appends; the frames drawn after prepare are what give the log window its size.
    for (int i = 0; i < 300; ++i) play.game().actionLog.Append("Line " + std::to_string(i));
}

TEST(PlayKeyTable, EachActionsKeyReachesItsHandler) {
    const auto none = [](PlayingGame&) {};
    const KeyCase cases[] = {
        {KeyAction::WalkUp, none, [](Quarrow& a) { return a.game.player.x_pos; }, -1.0},
        {KeyAction::WalkDown, none, [](Quarrow& a) { return a.game.player.x_pos; }, 1.0},
        {KeyAction::WalkLeft, none, [](Quarrow& a) { return a.game.player.y_pos; }, -1.0},
        {KeyAction::WalkRight, none, [](Quarrow& a) { return a.game.player.y_pos; }, 1.0},
        {KeyAction::Flashlight, none, [](Quarrow& a) { return Flag(a.game.player.flashlightOn); },
         1.0},
        {KeyAction::Crafting, none, [](Quarrow& a) { return Flag(a.uiState.craftingShown); }, 1.0},
        {KeyAction::Equipment, none, [](Quarrow& a) { return Flag(a.uiState.equipmentShown); },
         -1.0},
        {KeyAction::Map, none, [](Quarrow& a) { return Flag(a.uiState.mapShown); }, 1.0},
        {KeyAction::Interact, none, [](Quarrow& a) { return Flag(a.play.interactMode); }, 1.0},
        {KeyAction::Help, none, [](Quarrow& a) { return Flag(a.uiState.helpShown); }, -1.0},
        {KeyAction::Settings, none, [](Quarrow& a) { return Flag(a.uiState.settingsShown); }, 1.0},
        {KeyAction::Debug, none, [](Quarrow& a) { return Flag(a.uiState.debugShown); }, 1.0},
        {KeyAction::Console, none, [](Quarrow& a) { return Flag(a.uiState.consoleShown); }, 1.0},
        {KeyAction::Pause, none, [](Quarrow& a) { return Flag(a.play.worldPause.paused); }, 1.0},
        {KeyAction::Wait, [](PlayingGame& p) { p.app->play.worldPause.paused = true; },
         [](Quarrow& a) { return a.game.world.timeOfDay; }, 1.0},
        {KeyAction::Rest, none, [](Quarrow& a) { return Flag(a.play.restWindow.open); }, 1.0},
        {KeyAction::Look, none, [](Quarrow& a) { return Flag(a.play.lookWindow.active); }, 1.0},
        {KeyAction::LogOlder, LongLog,
         [](Quarrow& a) { return a.play.logWindow.ScrolledBack(); }, 1.0, false},
        {KeyAction::LogNewer,
         [](PlayingGame& p) {
             LongLog(p);
             // Scrolls back first, since at the newest line there would be nothing newer to move
             // to.
             p.app->play.logWindow.Page(-2);
         },
         [](Quarrow& a) { return a.play.logWindow.ScrolledBack(); }, -1.0, false},
    };
    // Compares numbers only: a new action without a case here fails at once.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(KeyAction::Count));

    Engine& engine = Engine::Instance();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(kKeyActions[static_cast<size_t>(c.action)].name);
        PlayingGame play;
        Quarrow& app = *play.app;
        UiDriver driver;
        const std::function<void()> draw = [&app] { app.play.DrawGameScreen(); };
        ReadHeldKeys();
        // Clears presses left in the shared Engine by the case before.
        engine.keyPresses = KeyPresses{};
        engine.deltaMs = 16.0;
        c.prepare(play);
        for (int i = 0; i < 3; ++i) driver.Frame(draw);
        const double before = c.observe(app);

        // The key comes from the game's settings, so the test follows the binding and not a fixed
        // key.
        HoldKeys({app.game.settings.keys.Key(c.action)});
        // One update sees the key down and the next sees it released; the expected change covers
        // both. Wait is prepared with the world paused, so its clock should move by 1 from the key
        // alone.
        app.Update();
        HoldKeys({});
        app.Update();
        for (int i = 0; i < 3; ++i) driver.Frame(draw);
        const double moved = c.observe(app) - before;
        // Without exact only the sign counts: a move of -40 against a change of -1 gives 40, which
        // passes, while no move gives 0 and fails.
        if (c.exact)
            EXPECT_EQ(moved, c.change);
        else
            EXPECT_GT(moved * c.change, 0.0) << "moved by " << moved;
        StopReadingHeldKeys();
        // The window flag lives in the Engine and outlasts this game, so it is switched off before
        // the next case.
        engine.window.showConsole = false;
    }
}

} // namespace
