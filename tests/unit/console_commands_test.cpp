// The console's commands on a small game: each typed line with the replies it shows,
// whether it is remembered, and what it changes (or leaves alone when a value is
// refused). Then the rules of the output and the history.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console_commands.h"
#include "console_window.h"
#include "entities/entity.h"
#include "game.h"

namespace {

// A game with one stackable and one single item, a dialogue list of two lines and
// factions with hostilities, whose world records its tracks instead of playing them.
std::unique_ptr<Game> SmallGame() {
    // The registries are filled by hand, so the tests depend on no data files. Whatever is set
    // here is the baseline that the rows of the command table count on.
    auto game = std::make_unique<Game>();
    Item stick;
    stick.id = "STICK";
    stick.name = "Stick";
    // Stackable, so 3 sticks may share one inventory entry, while the knife below keeps the
    // default. That is why "give KNIFE 2" is expected to leave two entries.
    stick.stackable = true;
    game->itemRegistry.items["STICK"] = stick;
    Item knife;
    knife.id = "KNIFE";
    knife.name = "Knife";
    game->itemRegistry.items["KNIFE"] = knife;
    game->dialogue.lists["GREETING"] = {"Hello.", "Go away."};
    // A list that exists but holds no line: "say SILENT 0" must answer that the index is missing,
    // not that the list is.
    game->dialogue.lists["SILENT"] = {};
    // Human_W is the one faction with enemies here. The other two get none, which gives "list
    // enemies Zombie" its "No enemies" reply.
    game->factions.Add("Human_W")->enemies.insert({"Zombie", "Bandit"});
    game->factions.Add("Zombie");
    game->factions.Add("Bandit");
    MapClock& clock = game->world.clock;
    // The three track callbacks do nothing, so commands that move the clock can run in a test
    // without an audio device.
    clock.tracks.play = [](const std::string&, const std::string&) {};
    clock.tracks.stop = [](const std::string&) {};
    clock.tracks.volume = [](const std::string&, float) {};
    // The untouched check of the command table compares against this same number, so the two have
    // to change together.
    game->world.timeOfDay = 1950;
    return game;
}

// An open chunk of plain walkable ground as the current chunk, the player in its middle.
void OpenChunk(Game& game) {
    World& world = game.world;
    // The chunk is stored under the world's own currentChunk key, which is the key the checks use
    // to look it up again.
    world.groundChunks[world.currentChunk] = std::make_shared<Chunk>(world.currentChunk);
    // The player's cell counts as taken: "spawn human 15 15" is refused because of this position.
    game.player.x_pos = 15;
    game.player.y_pos = 15;
}

// Looks the chunk up with at(), which throws when the key is absent, so a row using this check has
// to call OpenChunk in its prepare step.
void NoOneInChunk(const Game& game) {
    EXPECT_TRUE(game.world.groundChunks.at(game.world.currentChunk)->entities.empty());
}

// Sums the amounts over all entries with this id, so the result is the same whether the units
// share one stack or lie in several entries.
int Units(const Game& game, const std::string& id) {
    int total = 0;
    for (const Item& item : game.inventory.items)
        if (item.id == id) total += item.amount;
    return total;
}

// The replies of one run, oldest first (the output is newest first and ends with the
// echo of the line).
std::vector<std::string> Replies(const ConsoleLines& console) {
    // Reversing {"- Added 3 STICK", "give STICK 3"} puts the echo in front, and dropping it leaves
    // {"- Added 3 STICK"}. The emptiness test is needed because erasing begin() of an empty vector
    // is undefined.
    std::vector<std::string> replies(console.output.rbegin(), console.output.rend());
    if (!replies.empty()) replies.erase(replies.begin());
    return replies;
}

using Check = std::function<void(const Game&)>;
using Prepare = std::function<void(Game&)>;

// One row of the table: a line to run on a fresh game and what must hold afterwards. An empty
// reply list means that the echo alone is shown, which is not the same as success: "give STICK"
// and "set health 50" both reply nothing.
struct Case {
    std::string line;
    std::vector<std::string> replies;
    // Independent of success: "give STICK lots" is refused yet remembered, while "list factions"
    // works and is not.
    bool remembered;
    Check check;
    Prepare prepare = nullptr; // runs on the game before the line
};

} // namespace

// Runs the whole table through RunConsoleCommand. To cover a new command, add a row with its
// replies, whether it is remembered and a check of the state it changes.
TEST(ConsoleCommands, EachLineRepliesChangesAndIsRememberedAsItShould) {
    const std::string range100 = "- Number out of range (allowed 0..100).";
    // Proves that a command left the game alone by comparing with the values from SmallGame and
    // the defaults of World and Player. A changed default has to be changed here too. Hunger, the
    // action log and the chunk are not compared, so a row that touches those needs its own check.
    const auto untouched = [](const Game& g) {
        EXPECT_TRUE(g.inventory.items.empty());
        EXPECT_EQ(g.world.weather, Weather::Clear);
        EXPECT_EQ(g.world.timeOfDay, 1950);
        // The tick length is held in milliseconds while the command takes seconds: "set tickrate
        // 2.5" is expected to store 2500.
        EXPECT_EQ(g.world.clock.tickLength, 500.0f);
        EXPECT_EQ(g.world.clock.daysPassed, 0);
        EXPECT_EQ(g.world.level, Level::Ground);
        EXPECT_EQ(g.player.health, 100.0f);
        EXPECT_EQ(g.player.thirst, 100.0f);
        EXPECT_EQ(g.player.sickness, 0);
        EXPECT_EQ(g.player.bleeding, 0);
        EXPECT_EQ(g.player.immortalityMode, ImmortalityMode::Off);
    };
    // Rows with a bad value expect both the refusal and an unchanged game. Limits are probed just
    // outside the range, such as 3601 for 0..3600 and 101 for 0..100. Command words are
    // case-sensitive, as "Give STICK 1" shows, but item ids are not, as "give stick 2" shows. The
    // separator row "give;STICK:2" must read like one with spaces.
    const std::vector<Case> cases = {
        // give
        {"give STICK 3",
         {"- Added 3 STICK"},
         true,
         [](const Game& g) { EXPECT_EQ(Units(g, "STICK"), 3); }},
        {"give KNIFE 2",
         {"- Added 2 KNIFE"},
         true,
         [](const Game& g) { EXPECT_EQ(g.inventory.items.size(), 2u); }},
        {"give ROCKET 1", {"- Item \"ROCKET\" cannot be found."}, false, untouched},
        {"give stick 2",
         {"- Added 2 STICK"},
         true,
         [](const Game& g) { EXPECT_EQ(Units(g, "STICK"), 2); }},
        {"give Knife 1",
         {"- Added 1 KNIFE"},
         true,
         [](const Game& g) { EXPECT_EQ(Units(g, "KNIFE"), 1); }},
        {"give STICK", {}, false, untouched},
        {"give STICK lots", {"- Invalid number."}, true, untouched},
        {"give STICK 3x", {"- Invalid number."}, true, untouched},
        {"give STICK 0", {"- Number out of range (allowed 1..999)."}, true, untouched},
        {"give STICK -4", {"- Number out of range (allowed 1..999)."}, true, untouched},
        {"give STICK 99999999999999999999",
         {"- Number out of range (allowed 1..999)."},
         true,
         untouched},
        {"give STICK 999",
         {"- Cannot carry more than 9999 STICK."},
         true,
         [](const Game& g) { EXPECT_EQ(Units(g, "STICK"), 9500); },
         [](Game& g) { g.inventory.AddItemById("STICK", 9500, g.itemRegistry); }},
        // weather
        {"set weather rain",
         {"- Weather changed"},
         true,
         [](const Game& g) { EXPECT_EQ(g.world.weather, Weather::Rainy); }},
        {"set weather thunder",
         {"- Weather changed"},
         true,
         [](const Game& g) { EXPECT_EQ(g.world.weather, Weather::Thunder); }},
        {"set weather fog", {"- Weather changed"}, true, untouched},
        // time, day, tick length
        {"set time 100",
         {"- Time changed"},
         true,
         [](const Game& g) {
             // Setting the time must also bring darkness and the night flag up to date at once,
             // without waiting for the clock to tick.
             EXPECT_EQ(g.world.timeOfDay, 100);
             EXPECT_EQ(g.world.clock.darkness, 10.0f);
             EXPECT_TRUE(g.world.clock.night);
         }},
        {"set time 2900",
         {"- Time changed"},
         true,
         [](const Game& g) {
             // Compares with NightDarkness itself, so the curve can be tuned without editing this
             // row. The second check makes sure the value is darker than the 1.0 expected at time
             // 1200.
             EXPECT_EQ(g.world.clock.darkness, NightDarkness(2900));
             EXPECT_GT(g.world.clock.darkness, 1.0f);
         }},
        {"set time 1200",
         {"- Time changed"},
         true,
         [](const Game& g) {
             // The same line is run again in the next row with the player underground, where the
             // night flag is expected to be set in spite of the daytime hour.
             EXPECT_EQ(g.world.timeOfDay, 1200);
             EXPECT_EQ(g.world.clock.darkness, 1.0f);
             EXPECT_FALSE(g.world.clock.night);
         },
         [](Game& g) {
             // Starts from a full night, so the row passes only if the command itself resets both
             // fields. Starting from day values, it could pass without any change.
             g.world.clock.darkness = 10.0f;
             g.world.clock.night = true;
         }},
        {"set time 1200",
         {"- Time changed"},
         true,
         [](const Game& g) { EXPECT_TRUE(g.world.clock.night); },
         [](Game& g) { g.world.level = Level::Underground; }},
        {"set time 3601", {"- Number out of range (allowed 0..3600)."}, true, untouched},
        {"set time dusk", {"- Invalid number."}, true, untouched},
        {"set day 7",
         {"- Day Changed"},
         true,
         [](const Game& g) { EXPECT_EQ(g.world.clock.daysPassed, 7); }},
        {"set day 1000001", {"- Number out of range (allowed 0..1000000)."}, true, untouched},
        {"set tickrate 2.5",
         {},
         true,
         [](const Game& g) { EXPECT_EQ(g.world.clock.tickLength, 2500.0f); }},
        {"set tickrate 0.01", {"- Number out of range (allowed 0.05..60)."}, true, untouched},
        {"set tickrate 1e9", {"- Number out of range (allowed 0.05..60)."}, true, untouched},
        {"set tickrate inf", {"- Number out of range (allowed 0.05..60)."}, true, untouched},
        {"set tickrate nan", {"- Invalid number."}, true, untouched},
        {"set tickrate", {}, false, untouched},
        // the player's body
        {"set health 50", {}, true, [](const Game& g) { EXPECT_EQ(g.player.health, 50.0f); }},
        {"set thirst 0", {}, true, [](const Game& g) { EXPECT_EQ(g.player.thirst, 0.0f); }},
        {"set hunger 100", {}, true, [](const Game& g) { EXPECT_EQ(g.player.hunger, 100.0f); }},
        {"set health 101", {range100}, true, untouched},
        {"set thirst -1", {range100}, true, untouched},
        {"set health 5.5", {"- Invalid number."}, true, untouched},
        {"set sickness 3", {}, true, [](const Game& g) { EXPECT_EQ(g.player.sickness, 3); }},
        {"set bleeding 4", {"- Number out of range (allowed 0..3)."}, true, untouched},
        {"set playerLevel -1",
         {"- Player level changed"},
         true,
         [](const Game& g) { EXPECT_EQ(g.world.level, Level::Underground); }},
        {"set playerLevel 2", {"- Number out of range (allowed -1..1)."}, true, untouched},
        {"set colour red", {}, true, untouched},
        // immortality
        {"god on",
         {"- God Mode On"},
         true,
         [](const Game& g) { EXPECT_EQ(g.player.immortalityMode, ImmortalityMode::God); }},
        {"god yes", {"- Type god on or god off."}, false, untouched},
        {"buddha maybe", {"- Type buddha on or buddha off."}, false, untouched},
        {"god maybe",
         {"- Type god on or god off."},
         false,
         [](const Game& g) { EXPECT_EQ(g.player.immortalityMode, ImmortalityMode::Buddha); },
         [](Game& g) { g.player.immortalityMode = ImmortalityMode::Buddha; }},
        {"buddha on",
         {"- Buddha Mode On"},
         true,
         [](const Game& g) { EXPECT_EQ(g.player.immortalityMode, ImmortalityMode::Buddha); }},
        {"buddha off",
         {"- Buddha/God Mode Off"},
         true,
         untouched,
         [](Game& g) { g.player.immortalityMode = ImmortalityMode::God; }},
        {"god off",
         {"- Buddha/God Mode Off"},
         true,
         untouched,
         [](Game& g) { g.player.immortalityMode = ImmortalityMode::Buddha; }},
        {"god", {}, false, untouched},
        // dialogue
        {"say GREETING 1", {"- Go away."}, true, untouched},
        {"say GREETING 2", {"- No line with that index."}, true, untouched},
        {"say GREETING -1", {"- No line with that index."}, true, untouched},
        {"say SILENT 0", {"- No line with that index."}, true, untouched},
        {"say GREETING first", {"- Invalid number."}, true, untouched},
        {"say FAREWELL 0", {"- No dialogue list with that name."}, false, untouched},
        // factions
        {"list factions", {"- Bandit", "- Human_W", "- Zombie"}, false, untouched},
        {"list factions extra",
         {"- Bandit", "- Human_W", "- Zombie", "- Faction 'extra' does not exist."},
         false,
         untouched},
        {"list enemies Human_W", {"- Bandit", "- Zombie"}, true, untouched},
        {"list allies Human_W", {"- No allies"}, true, untouched},
        {"list enemies Zombie", {"- No enemies"}, true, untouched},
        {"list enemies Nobody", {"- Faction 'Nobody' does not exist."}, false, untouched},
        // spawning: coordinates are checked before anything else
        {"spawn human 5 6",
         {"- Spawned random human."},
         true,
         [](const Game& g) {
             // The reference stays valid through the check because the world map still holds the
             // shared pointer to the chunk.
             const Chunk& chunk = *g.world.groundChunks.at(g.world.currentChunk);
             // Has to be an ASSERT: front() on an empty list is undefined, so the check must stop
             // here when nobody was spawned.
             ASSERT_EQ(chunk.entities.size(), 1u);
             const Entity& person = *chunk.entities.front();
             // SmallGame has to register Human_W for this, since the spawned person points to a
             // faction record.
             EXPECT_EQ(person.faction->name, "Human_W");
             EXPECT_TRUE(person.isPerson);
             // The entity list and the cell grid both refer to the person, and the two must agree.
             // The address is compared, so an equal copy in the cell would fail.
             EXPECT_EQ(chunk.At({5, 6}).entity, &person);
         },
         OpenChunk},
        {"spawn human 15 15", {"- Cannot spawn there."}, true, NoOneInChunk, OpenChunk},
        {"spawn human 2 2",
         {"- Cannot spawn there."},
         true,
         NoOneInChunk,
         [](Game& g) {
             // The chunk has to exist before one of its cells can be blocked, so OpenChunk runs
             // first.
             OpenChunk(g);
             g.world.groundChunks.at(g.world.currentChunk)->At({2, 2}).walkable = false;
         }},
        {"spawn human 30 5", {}, false, untouched},
        {"spawn human -1 5", {}, false, untouched},
        {"spawn human x 5", {"- Invalid spawn coordinates."}, false, untouched},
        {"spawn human 5", {}, false, untouched},
        // debugging
        {"debug pathfind",
         {"- Pathfinding to (0,0)."},
         false,
         [](const Game& g) {
             // With the player at (3,3), the path to (0,0) is the diagonal (3,3), (2,2), (1,1),
             // (0,0), and those four cells are marked with the Strange liquid.
             const Chunk& chunk = *g.world.groundChunks.at(g.world.currentChunk);
             for (int i = 0; i <= 3; ++i) {
                 EXPECT_EQ(chunk.At({i, i}).liquid, LiquidKind::Strange) << i;
                 EXPECT_EQ(chunk.At({i, i}).liquidTimer, 0) << i;
             }
             // A corner off the diagonal stays dry, so flooding the whole area would not pass.
             EXPECT_EQ(chunk.At({0, 3}).liquid, LiquidKind::Nothing);
         },
         [](Game& g) {
             // OpenChunk puts the player at (15,15), so the move to (3,3) has to come after it.
             OpenChunk(g);
             g.player.x_pos = 3;
             g.player.y_pos = 3;
         }},
        {"debug", {}, false, untouched},
        {"debug everything", {}, false, untouched},
        // the rest
        {"help", {ConsoleHelpText()}, true, untouched},
        {"bring him forth",
         {},
         true,
         [](const Game& g) { EXPECT_EQ(g.actionLog.Last(), "He shall arrive."); }},
        {"dance", {"- Unknown command. Type help for the list."}, true, untouched},
        {"Give STICK 1", {"- Unknown command. Type help for the list."}, true, untouched},
        {"bring him back", {"- Unknown command. Type help for the list."}, true, untouched},
        {"give;STICK:2",
         {"- Added 2 STICK"},
         true,
         [](const Game& g) { EXPECT_EQ(Units(g, "STICK"), 2); }},
        {"say \"GREETING\" 0", {"- Hello."}, true, untouched},
    };
    // Each row gets its own game and console, so the order of rows does not matter and a row
    // cannot lean on what an earlier one changed.
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        auto game = SmallGame();
        // Most rows leave prepare as nullptr, and calling an empty std::function throws, hence the
        // test.
        if (c.prepare) c.prepare(*game);
        ConsoleLines console;
        RunConsoleCommand(c.line, console, *game);
        // back() on an empty vector is undefined, so this must stop the test. It ends the whole
        // loop, not just the current row.
        ASSERT_FALSE(console.output.empty());
        EXPECT_EQ(console.output.back(), c.line); // the echo comes first
        EXPECT_EQ(Replies(console), c.replies);
        // The console is new, so its history holds exactly this line or nothing.
        EXPECT_EQ(console.history.size(), c.remembered ? 1u : 0u);
        c.check(*game);
    }
}

// The name is generated, so the test cannot compare the full text and looks for the " the " inside
// it instead.
TEST(ConsoleCommands, DebugNameShowsAGeneratedNameAndIsNotRemembered) {
    auto game = SmallGame();
    ConsoleLines console;
    RunConsoleCommand("debug name", console, *game);
    // Two lines, the reply on top and the echo below it. Checked first because front() needs a
    // line to return.
    ASSERT_EQ(console.output.size(), 2u);
    EXPECT_NE(console.output.front().find(" the "), std::string::npos) << console.output.front();
    EXPECT_TRUE(console.history.empty());
}

// Each "set day" adds two lines, its echo and its reply, so 20 runs make 40 lines. The 16 that
// remain belong to the last 8 runs, days 12 to 19, and the oldest of them is the echo of day 12.
TEST(ConsoleCommands, TheOutputKeepsTheNewest16LinesOnTop) {
    auto game = SmallGame();
    ConsoleLines console;
    // A line of spaces is neither echoed nor remembered, which also leaves the console empty for
    // the counting below.
    RunConsoleCommand("   ", console, *game);
    EXPECT_TRUE(console.output.empty()) << "a blank line shows nothing";
    EXPECT_TRUE(console.history.empty());
    for (int i = 0; i < 20; ++i) RunConsoleCommand("set day " + std::to_string(i), console, *game);
    ASSERT_EQ(console.output.size(), ConsoleLines::kMaxOutput);
    EXPECT_EQ(console.output.front(), "- Day Changed");
    EXPECT_EQ(console.output[1], "set day 19");
    EXPECT_EQ(console.output.back(), "set day 12");
}

// Walks one window through a single sequence, so the steps depend on each other: what is submitted
// early decides which commands the later recalls bring back.
TEST(ConsoleCommands, TheHistoryHoldsSixDistinctCommandsAndUpWalksThemFromTheNewest) {
    auto game = SmallGame();
    ConsoleWindow window;
    window.RecallOlder(); // nothing to recall yet
    EXPECT_STREQ(window.input, "");
    // A cursor of -1 means that no history line is being recalled. Pressing Up on an empty history
    // has to leave it there.
    EXPECT_EQ(window.historyCursor, -1);

    // Submits the way the window does and checks, after every line, that the input is cleared and
    // the recall cursor is back at -1.
    const auto submit = [&](const std::string& line) {
        window.SetInput(line);
        window.Submit(*game);
        EXPECT_STREQ(window.input, "");
        EXPECT_EQ(window.historyCursor, -1);
    };
    submit("set day 1");
    submit("set day 1");
    // Submitting the same line twice in a row stores it once.
    EXPECT_EQ(window.lines.history, std::vector<std::string>{"set day 1"});
    // Days 2 to 7 are six new commands on top of day 1, one more than fits, so day 1 is dropped.
    for (int i = 2; i <= 7; ++i) submit("set day " + std::to_string(i));
    EXPECT_EQ(window.lines.history,
              (std::vector<std::string>{"set day 2", "set day 3", "set day 4", "set day 5",
                                        "set day 6", "set day 7"}));
    // Running a remembered command again while six are held still drops the oldest.
    submit("set day 4");
    // Day 2 went to make room although day 4 was already stored and nothing was added, which
    // leaves five entries, days 3 to 7.
    EXPECT_EQ(window.lines.history.front(), "set day 3");
    EXPECT_EQ(window.lines.history.size(), 5u);

    // Up brings back the newest command first and one older per press, stopping at
    // the oldest; Down walks back towards the newest and then to an empty line.
    const std::vector<std::string> history = window.lines.history; // days 3 to 7
    // Seven presses for five entries: the expected index runs 4, 3, 2, 1, 0 and then stays at 0,
    // which covers the two presses past the oldest.
    for (size_t i = 0; i < history.size() + 2; ++i) {
        window.RecallOlder();
        const size_t expected = i < history.size() ? history.size() - 1 - i : 0;
        EXPECT_EQ(window.input, history[expected]) << i;
    }
    // The extra presses at the oldest entry must not be counted, so one step back already reaches
    // index 1.
    window.RecallNewer();
    EXPECT_EQ(window.input, history[1]);
    // Three more presses, for i = 2, 3 and 4, reach the newest entry. One further press leaves the
    // history for an empty line.
    for (size_t i = 2; i < history.size(); ++i) window.RecallNewer();
    EXPECT_EQ(window.input, history.back());
    window.RecallNewer();
    EXPECT_STREQ(window.input, "");
    EXPECT_EQ(window.historyCursor, -1);
    // A recalled line runs like a typed one.
    window.RecallOlder();
    window.RecallOlder();
    // Two presses of Up from an empty line recall the second newest command, "set day 6". Day 4
    // was the last one run, so a 6 on the clock proves the recalled line was executed. It also
    // shows that rerunning day 4 did not move it to the newest place.
    window.Submit(*game);
    EXPECT_EQ(game->world.clock.daysPassed, 6);

    // A line longer than the input holds is cut to 127 characters.
    window.SetInput(std::string(300, 'x'));
    // The string is built up to the terminating zero, so the length also shows that the cut line
    // is still terminated.
    EXPECT_EQ(std::string(window.input).size(), 127u);
}

// Every command of the table has help lines that name it, and "help" shows them all,
// so a command added to the table without its help, or left out of it, is caught.
TEST(ConsoleCommands, EveryCommandHasHelpLinesAndTheHelpListsThemAll) {
    const std::vector<ConsoleCommandHelp> helps = ConsoleCommandHelps();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(helps.empty());
    const std::string& text = ConsoleHelpText();
    for (const ConsoleCommandHelp& command : helps) {
        SCOPED_TRACE("command \"" + command.name + "\"");
        ASSERT_FALSE(command.help.empty());
        // The line splitting below relies on this newline: every find hits one, and after the last
        // line start equals size() and the loop ends.
        EXPECT_EQ(command.help.back(), '\n');
        std::size_t start = 0;
        while (start < command.help.size()) {
            const std::size_t end = command.help.find('\n', start);
            const std::string line = command.help.substr(start, end - start);
            // rfind with position 0 tests for a prefix. For the command give, each help line has
            // to begin with " ~give ", and the space after the name keeps a longer name from
            // matching.
            EXPECT_EQ(line.rfind(" ~" + command.name + " ", 0), 0u) << line;
            start = end + 1;
        }
        // The block has to appear in the full help text unbroken and in the same order of lines.
        EXPECT_NE(text.find(command.help), std::string::npos);
    }
}
