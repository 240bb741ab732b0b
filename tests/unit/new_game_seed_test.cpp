// New games from a typed world seed, made the way the menu's "Start" makes them: the
// same seed gives the same factions, leaders and notable people, the same names for the
// people the player meets first and the same random items for the Amnesiac, whatever
// the game generator or the cosmetic generator did before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "entities/entity.h"
#include "player/entity_contact.h"
#include "map/world_seed.h"
#include "random.h"
#include "ui/playing_game.h"

namespace {

struct NewGame {
    std::vector<std::string> factions;
    std::vector<std::string> notables; // leaders, then the notable people
    std::vector<std::string> met;      // the first people the player meets
    std::vector<std::string> items;    // the Amnesiac's, as "id x amount"

    bool operator==(const NewGame& other) const {
        return factions == other.factions && notables == other.notables && met == other.met &&
               items == other.items;
    }
};

// A new game of the typed seed in its own folder, after `drawsBefore` draws from both
// generators (an earlier game, frames drawn on the menu).
NewGame Start(const std::string& typed, int drawsBefore) {
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = app.game;
    for (int i = 0; i < drawsBefore; ++i) {
        StdRandom();
        CosmeticRandom();
    }
    app.menu.newSaveName = "seeded";
    app.menu.newSaveSeeds = ParseWorldSeed(typed);
    EXPECT_TRUE(app.menu.MakeNewWorld());

    NewGame made;
    made.factions = game.people.factionNames;
    made.notables = game.people.notableNames;
    // Two people bumped into and one selected, the ways a person gets a first name.
    for (int i = 0; i < 3; ++i) {
        Entity person;
        person.isPerson = true;
        person.name = "Human";
        person.health = 50;
        if (i < 2) {
            StrikeConfirmed(game.player, person, (kStrikeConfirmSteps + 1) * i, game.actionLog);
        } else {
            Tile& tile = play.TileAt(10, 10);
            Entity* const standing = tile.entity;
            tile.entity = &person;
            app.play.peoplePanel.Selected(game, &tile);
            tile.entity = standing;
        }
        made.met.push_back(person.name);
    }

    app.menu.backgrounds = LoadBackgrounds();
    const std::vector<Background>& backgrounds = app.menu.backgrounds;
    const auto amnesiac = std::find_if(backgrounds.begin(), backgrounds.end(),
                                       [](const Background& b) { return b.name == "Amnesiac"; });
    EXPECT_NE(amnesiac, backgrounds.end());
    if (amnesiac != backgrounds.end()) {
        app.menu.ChooseBackground(static_cast<int>(amnesiac - backgrounds.begin()));
        game.inventory.Clear();
        app.menu.GiveStartingItems(*amnesiac);
    }
    for (const Item& item : game.inventory.items)
        made.items.push_back(item.id + " x " + std::to_string(item.amount));
    return made;
}

TEST(NewGameSeed, TheSameTypedSeedGivesTheSamePeopleNamesAndItems) {
    const NewGame first = Start("Vellowmere", 0);
    const NewGame second = Start("Vellowmere", 37);
    ASSERT_FALSE(first.factions.empty());
    ASSERT_FALSE(first.notables.empty());
    ASSERT_EQ(first.met.size(), 3u);
    for (const std::string& name : first.met) EXPECT_NE(name, "Human");
    ASSERT_FALSE(first.items.empty());
    EXPECT_EQ(first.factions, second.factions);
    EXPECT_EQ(first.notables, second.notables);
    EXPECT_EQ(first.met, second.met);
    EXPECT_EQ(first.items, second.items);

    // Another seed is another world: the names follow the seed, not a fixed sequence.
    const NewGame other = Start("42", 0);
    EXPECT_NE(first.factions, other.factions);
    EXPECT_NE(first.notables, other.notables);
}

} // namespace
