// A death worth remembering: the death screen names what killed the player and shows
// the days survived and the creatures killed, a memorial file is written for every
// death, and the save stays as it was at the last save.
#include <gtest/gtest.h>

#include <filesystem>
#include <imgui_internal.h>

#include "entities/entity.h"
#include "memorial.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

namespace fs = std::filesystem;

// Runs the real game with a player about to die and checks what the death leaves behind. One test
// drives whole updates until a creature's blow kills, then compares the death window, the memorial
// files and the bytes of the save; the other calls the cause and clock helpers directly on bare
// players. The references are bound to `play`, so it must stay declared above them.
struct Dying : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = play.game();
    UiDriver driver;
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };

    // The engine is shared by all tests, so a frame time left at 500 ms would carry into the next
    // one.
    void TearDown() override { Engine::Instance().deltaMs = 0.0; }

    // The world runs in 500 ms frames until the player is dead (at most `ticks`).
    void RunUntilDead(int ticks) {
        Engine::Instance().deltaMs = 500.0;
        // Running out of ticks is not reported here, so the caller has to assert `isDead` itself.
        for (int i = 0; i < ticks && !app.play.isDead; ++i) app.Update();
    }
    // A folder that does not exist yet counts as no memorials. Directory order is unspecified, so
    // index the result only when it holds one path.
    std::vector<fs::path> Memorials() const {
        std::vector<fs::path> found;
        if (fs::exists(Memorials::Folder()))
            for (const auto& entry : fs::directory_iterator(Memorials::Folder()))
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(Dying, AZombiesBlowNamesTheZombieOnTheScreenAndInTheMemorial) {
    game.world.clock.daysPassed = 3;
    game.people.kills["Chicken"] = 2;
    game.people.kills["Cat"] = 1;
    game.player.background = "Scout";
    game.actionLog.Append("Cat dies.");
    auto* zombie = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 15,
                              16, game.factions.Add("Zombie"), [] { return 0; });
    game.world.CurrentChunk()->AddEntity(zombie);
    game.world.ReseatEntities();
    // The blow deals 8, so 5 health is gone in a single hit.
    game.player.health = 5.0f;
    ASSERT_TRUE(app.SaveGame());
    const std::string saved = ReadFile("dat/saves/test/save.eid");

    RunUntilDead(20);
    ASSERT_TRUE(app.play.isDead);
    driver.Frame(draw);
    driver.Frame(draw);
    EXPECT_TRUE(driver.Has("Return to Menu", "Dead"));
    EXPECT_EQ(app.play.deathWindow.cause, "Killed by a Zombie");
    EXPECT_EQ(app.play.deathWindow.days, 3);
    // Kills are summed over the kinds: 2 chickens + 1 cat = 3.
    EXPECT_EQ(app.play.deathWindow.kills, 3);

    const auto written = Memorials();
    ASSERT_EQ(written.size(), 1u);
    const std::string text = ReadFile(written[0].string());
    for (const char* line : {"In memory of test", "Background: Scout", "Days survived: 3",
                             "Cause of death: Killed by a Zombie", "Creatures killed: 3",
                             "  Cat dies.", "  Zombie hits you for 8 damage!"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_NE(text.find("World seed: "), std::string::npos);

    // Staying dead writes nothing more; neither does closing the game while dead.
    RunUntilDead(3);
    app.Shutdown();
    EXPECT_EQ(Memorials().size(), 1u);
    EXPECT_EQ(ReadFile("dat/saves/test/save.eid"), saved) << "the last save is kept as it was";

    // A second death writes a second memorial beside the first.
    ASSERT_TRUE(driver.Click("Return to Menu", draw));
    // Death is set up by hand here, with no creature involved: zero health in a running game is
    // enough for one update to write the memorial.
    game.player.health = 0.0f;
    app.gameState = GameState::Playing;
    game.world.saveName = "test";
    app.Update();
    EXPECT_EQ(Memorials().size(), 2u);
}

TEST_F(Dying, EachHarmToTheBodyIsNamedAsTheCause) {
    const struct {
        const char* harm;
        void (*set)(Player&);
        const char* cause;
    } cases[] = {
        {"thirst", [](Player& p) { p.thirst = 10.0f; p.thirstTicks = 24; }, "Died of thirst"},
        {"hunger", [](Player& p) { p.hunger = 10.0f; p.hungerTicks = 49; }, "Starved to death"},
        {"bleeding", [](Player& p) { p.bleeding = 3; p.bleedTicks = 1; }, "Bled to death"},
        {"fire", [](Player& p) { p.coveredIn = LiquidKind::Fire; }, "Burned"},
        {"an item", [](Player& p) { p.TakeDamage(0, 1.0f); }, "Died of self-inflicted wounds"},
        {"nothing known", [](Player&) {}, "Died"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.harm);
        // A fresh player for each row keeps one harm from leaking into the next cause.
        Player player;
        player.health = 1.0f;
        c.set(player);
        // A setter may already have killed through `TakeDamage`; the rest get exactly one tick,
        // which is why their counters start part-way.
        if (player.health > 0.0f) player.TickVitals();
        EXPECT_EQ(DeathCause(player), c.cause);
    }
    EXPECT_EQ(KilledByCreature("Ox", false), "Killed by an Ox");
    // This name also starts with a vowel, so it is the flag that drops the article.
    EXPECT_EQ(KilledByCreature("Ada Brook", true), "Killed by Ada Brook");
    EXPECT_EQ(ClockTime(900), "06:00");
    // Both times fit 150 ticks an hour: 900 / 150 = 6, and 2925 / 150 = 19.5, which is 19:30.
    EXPECT_EQ(ClockTime(2925), "19:30");
}

} // namespace
