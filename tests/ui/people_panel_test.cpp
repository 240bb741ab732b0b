// The people part of "Selected Block" run as whole headless frames: a person next to
// the player is selected with E and a direction, named, says its line, trades (and
// refuses a necklace of teeth), remembers the trade, completes a quest and follows.

#include <imgui.h>
#include <imgui_internal.h>

#include "entities/entity.h"
#include "people/quests.h"
#include "playing_game.h"
#include "ui_driver.h"

namespace {

// Each test plays the panel as a player would: the fixture seats one calm person at tile (15, 16),
// right of the player, and the helpers select it, draw frames and click widgets by label. A test
// first sets fields of the person or the inventory, then selects, then reads the panel, the person
// and the action log. The panel shows a change only once another frame is drawn, so Click and Has
// each draw one before looking. PlayingGame, the UI state and the person are shared by all the
// steps within a test.
struct PeoplePanelTest : ::testing::Test {
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };
    Entity* person = nullptr;

    void SetUp() override {
        game.dialogue.Load();
        game.factions.Add("Human_W");
        person = new Entity(35, "Human", EntityKind::Person, Behaviour::Calm, false, 10, 10, 15, 16,
                            game.factions.Find("Human_W"), [] { return 1; });
        person->isPerson = true;
        game.world.CurrentChunk()->AddEntity(person);
        game.world.CurrentChunk()->SeatEntities();
    }

    // Right always picks the fixture's person; tests that want the tile above press Up themselves.
    // Trade mode is cleared by hand, so a test about how trading ends must not reselect through
    // this helper.
    void Select() {
        app.play.interactMode = true;
        app.play.DirectionKey(Direction::Right);
        app.uiState.tradeMode = false;
        Frame();
    }
    void Frame() { driver.Frame(draw); }
    // A fresh frame first: a button that changed the panel shows the change next frame.
    void Click(const std::string& label) {
        Frame();
        // The assertion leaves only Click when the label is missing; the calling test records the
        // failure and runs on.
        ASSERT_TRUE(driver.Click(label, draw)) << "no widget \"" << label << "\"";
    }
    bool Has(const std::string& label) {
        Frame();
        // Only "Selected Block" is searched, so the same label in another window does not count.
        return driver.Has(label, "Selected Block");
    }
};

TEST_F(PeoplePanelTest, SelectingNamesThePersonAndShowsItsLine) {
    Select();
    ASSERT_EQ(app.play.selection.tile, &play.TileAt(15, 16));
    // The person is built with the name "Human"; selecting it must replace that with a name of one
    // word.
    EXPECT_NE(person->name, "Human");
    EXPECT_EQ(person->name.find(' '), std::string::npos);
    // A calm wanderer says a calm line (or passes on a rumour, which needs names).
    const auto& calm = game.dialogue.lists.at("WANDERER_CALM");
    EXPECT_NE(std::find(calm.begin(), calm.end(), person->line), calm.end()) << person->line;
    EXPECT_TRUE(Has("Trade?"));
    // No feelings yet: nothing to remember, not trusted enough to follow.
    EXPECT_FALSE(Has("Remember me?"));
    EXPECT_FALSE(Has("Follow me."));
    // The name is given once.
    const std::string name = person->name;
    Select();
    EXPECT_EQ(person->name, name);
}

TEST_F(PeoplePanelTest, TradeRememberAndTheNecklace) {
    person->tradeWants = "CANNED_BEANS";
    person->tradeGives = "TORCH";
    Select();
    Click("Trade?");
    EXPECT_TRUE(app.uiState.tradeMode);
    // Without the beans "Confirm Trade" does nothing.
    Click("Confirm Trade");
    EXPECT_EQ(play.Count("TORCH"), 0);
    // No new Select is needed: the failed attempt left the trade open, so the same button works
    // once the beans are carried.
    game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    Click("Confirm Trade");
    EXPECT_EQ(play.Count("CANNED_BEANS"), 0);
    EXPECT_EQ(play.Count("TORCH"), 1);
    EXPECT_EQ(game.actionLog.Last(),
              "You trade your " + game.itemRegistry.Make("CANNED_BEANS").DisplayName() + " to " +
                  person->name + " for a " + game.itemRegistry.Make("TORCH").DisplayName() + ".");

    Select();
    Click("Remember me?");
    // The memory names what the player gave, the beans, and not the torch received.
    EXPECT_EQ(person->line, "Yeah, I remember you. I traded with you for a " +
                                game.itemRegistry.Make("CANNED_BEANS").DisplayName() + ".");

    // Wearing the necklace of teeth: the person will not trade and remembers it.
    game.inventory.AddItemById("TOOTH_NECKLACE", 1, game.itemRegistry);
    game.inventory.Equip(game.inventory.FindItem("TOOTH_NECKLACE").second);
    person->tradeWants = "CANNED_BEANS";
    // Read after the first trade, so only what follows is measured: the refusal must cost exactly
    // 1.
    const float trust = person->trust;
    Select();
    Click("Trade?");
    EXPECT_FLOAT_EQ(person->trust, trust - 1.0f);
    EXPECT_FALSE(Has("Confirm Trade"));
    EXPECT_TRUE(Has("Trade?") == false); // still in trade mode
}

TEST_F(PeoplePanelTest, FollowAndSplitUp) {
    // A trust of 1 is enough for "Follow me." to appear; the untouched person in the first test
    // does not offer it.
    person->trust = 1.0f;
    Select();
    Click("Follow me.");
    EXPECT_EQ(person->behaviour, Behaviour::Follow);
    // The reply is in the log; no window takes the keys.
    EXPECT_TRUE(app.uiState.popups.empty());
    EXPECT_EQ(game.actionLog.Last(), person->name + ": \"Alright, I'll follow you.\"");
    EXPECT_FALSE(Has("Follow me."));
    Click("Stop following me.");
    EXPECT_EQ(person->behaviour, Behaviour::Calm);
    EXPECT_TRUE(app.uiState.popups.empty());
    EXPECT_EQ(game.actionLog.Last(), person->name + ": \"Alright, we'll split up.\"");
}

TEST_F(PeoplePanelTest, AFollowerCanBeSentAwayWhateverItsTrust) {
    person->trust = 1.0f;
    Select();
    Click("Follow me.");
    // Trust decides whether following is offered, but must not decide whether it can be ended.
    person->trust = -2.0f; // a follower the player has since angered
    EXPECT_TRUE(Has("Stop following me."));
    Click("Stop following me.");
    EXPECT_EQ(person->behaviour, Behaviour::Calm);
    EXPECT_FALSE(Has("Follow me."));
}

TEST_F(PeoplePanelTest, OnlyPeopleTradeAndNoHostilePersonOffersItsQuest) {
    person->questType = QuestKind::Find;
    person->questTarget = "CANNED_BEANS";
    // The wanted item is already carried, so a missing "Complete Quest" cannot be put down to a
    // missing item.
    game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    person->hostile = true;
    person->happy = -5.0f;
    Select();
    EXPECT_TRUE(Has("---Dialogue---"));
    EXPECT_EQ(person->line.find("help me out"), std::string::npos) << person->line;
    EXPECT_FALSE(Has("Complete Quest"));
    EXPECT_TRUE(Has("Trade?"));

    // The zombie goes on the tile above the player, and isPerson is not set for it here: it may
    // show "Hostile" but no dialogue or trade.
    auto* zombie = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 14,
                              15, game.factions.Add("Zombie"), [] { return 2; });
    game.world.CurrentChunk()->AddEntity(zombie);
    game.world.CurrentChunk()->SeatEntities();
    app.play.interactMode = true;
    app.play.DirectionKey(Direction::Up);
    Frame();
    ASSERT_EQ(app.play.selection.tile, &play.TileAt(14, 15));
    EXPECT_TRUE(Has("Hostile"));
    EXPECT_FALSE(Has("Trade?"));
    EXPECT_FALSE(Has("---Dialogue---"));
}

TEST_F(PeoplePanelTest, AQuestIsOfferedOnceItCanBeCompleted) {
    person->questType = QuestKind::Find;
    person->questTarget = "CANNED_BEANS";
    Select();
    // The quest holds the id CANNED_BEANS, while the spoken line must use the display name.
    EXPECT_NE(person->line.find("need you to find me a Canned Beans."), std::string::npos)
        << person->line;
    // The inner find gives the first match and the outer one searches from one character later.
    // Were the phrase absent, npos + 1 would wrap to 0 and the check would still pass, so it
    // proves at most one occurrence.
    EXPECT_EQ(person->line.find("help me out", person->line.find("help me out") + 1),
              std::string::npos)
        << "the question is asked once: " << person->line;
    EXPECT_FALSE(Has("Complete Quest"));
    game.inventory.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    Frame();
    Click("Complete Quest");
    // A completed quest leaves this exact text as its target, and the button is gone afterwards.
    EXPECT_EQ(person->questTarget, "nthng");
    EXPECT_EQ(play.Count("CANNED_BEANS"), 0);
    EXPECT_EQ(person->memories.back().type, MemoryType::Helped);
    EXPECT_NE(game.actionLog.Last().find(" gives you "), std::string::npos);
    EXPECT_EQ(game.actionLog.lines.back().tone, LogTone::Good);
    EXPECT_FALSE(Has("Complete Quest"));
}

TEST_F(PeoplePanelTest, HostilityIsShownInTheSelectedBlock) {
    struct Case {
        const char* what;
        bool hostile, chasing, dead;
        bool shown;
    };
    // "Hostile" is expected when the person is hostile or chasing, and alive: the third row shows
    // it with hostile false, the fourth hides it with hostile true because health is 0.
    const std::vector<Case> cases = {
        {"calm", false, false, false, false},
        {"hostile", true, false, false, true},
        {"hunting the player", false, true, false, true},
        {"a hostile corpse", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One person serves all the cases, so each pass writes all three fields; otherwise a value
        // from the row before would leak into the next.
        person->hostile = c.hostile;
        person->chasingPlayer = c.chasing;
        person->health = c.dead ? 0.0f : 35.0f;
        Select();
        EXPECT_EQ(Has("Hostile"), c.shown);
    }
}

TEST_F(PeoplePanelTest, ACorpseHasNoDialogue) {
    // Zero health alone makes the corpse; isPerson stays true, so the panel must look at health as
    // well.
    person->health = 0.0f;
    Select();
    EXPECT_FALSE(Has("Trade?"));
    EXPECT_FALSE(Has("Remember me?"));
}

TEST_F(PeoplePanelTest, TradeEndsWithBackOrWhenAnotherPersonIsSelected) {
    person->tradeWants = "CANNED_BEANS";
    person->tradeGives = "TORCH";
    auto* other = new Entity(35, "Human", EntityKind::Person, Behaviour::Calm, false, 10, 10, 14,
                             15, game.factions.Find("Human_W"), [] { return 1; });
    other->isPerson = true;
    game.world.CurrentChunk()->AddEntity(other);
    game.world.CurrentChunk()->SeatEntities();

    Select();
    Click("Trade?");
    ASSERT_TRUE(app.uiState.tradeMode);
    Click("Back");
    EXPECT_FALSE(app.uiState.tradeMode);
    EXPECT_TRUE(Has("Trade?"));

    Click("Trade?");
    ASSERT_TRUE(app.uiState.tradeMode);
    // Select is not used here because it clears tradeMode itself and would hide whether changing
    // the selection does.
    app.play.interactMode = true;
    app.play.DirectionKey(Direction::Up); // the other person, without a step between
    ASSERT_EQ(app.play.selection.tile, &play.TileAt(14, 15));
    // No frame has been drawn since the key press, so the trade must end with the selection itself
    // and not with the next drawing.
    EXPECT_FALSE(app.uiState.tradeMode);
    EXPECT_TRUE(Has("Trade?"));
    // Eight characters are enough to tell that the line is there, even if the panel breaks it
    // further on.
    EXPECT_TRUE(driver.Shows(other->line.substr(0, 8), "Selected Block")) << other->line;
}

TEST_F(PeoplePanelTest, APersonsTaskCountIsADebugLine) {
    // Two tasks would make a bare count read "2". For that find_first_not_of returns npos, and for
    // "2 left" it returns 1, so a drawn line passes only when its first character is not a digit.
    person->tasks.resize(2);
    Select();
    Frame();
    // Nothing under the person's line is a bare number.
    for (const std::string& line : driver.DrawnLines("Selected Block"))
        EXPECT_EQ(line.find_first_not_of("0123456789"), 0u) << '"' << line << '"';
    app.uiState.debugShown = true;
    Frame();
    EXPECT_TRUE(driver.Shows("Tasks : 2", "Selected Block"));
}

} // namespace
