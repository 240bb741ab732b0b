// A planted field, measured with the game's own rules on the shipped content: a player
// who tills a small plot with the hoe, sows the tomato seeds a new game may start with,
// and then lives on what the plot gives (picking each ripe tomato, sowing a seed it
// gave back, eating when hungry) stays fed across days, and ends with more seeds than
// it sowed. Whole world ticks; water is given freely, so only food is measured. Prints
// the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ui/playing_game.h"

namespace {

constexpr int32_t kDays = 4;
constexpr int32_t kPlots = 2;

int IndexOf(const Inventory& inventory, const std::string& id) {
    for (size_t i = 0; i < inventory.items.size(); ++i)
        if (inventory.items[i].id == id) return static_cast<int>(i);
    return -1;
}

TEST(FarmBalance, APlantedFieldFeedsAPlayerAcrossDays) {
    PlayingGame play;
    Game& game = play.game();
    World& world = game.world;
    game.sounds.play = [](const std::string&) {};
    world.clock.tracks.play = [](const std::string&, const std::string&) {};
    world.clock.tracks.stop = [](const std::string&) {};
    world.clock.tracks.volume = [](const std::string&, float) {};
    world.SetWeather(Weather::Clear);
    world.weatherCountdown = 1 << 30;

    Inventory& inventory = game.inventory;
    inventory.AddItemById("HOE", 1, game.itemRegistry);
    inventory.AddItemById("TOMATO_SEEDS", 2, game.itemRegistry);
    int selected = IndexOf(inventory, "HOE");
    ASSERT_GE(selected, 0);
    inventory.Equip(selected);
    ASSERT_NE(inventory.HeldItem(), nullptr);

    Chunk& chunk = *world.CurrentChunk();
    ActionLog& log = game.actionLog;
    std::vector<Tile*> plots;
    for (int i = 0; i < kPlots; ++i) {
        Tile& plot = play.TileAt(16 + i, 15);
        ASSERT_TRUE(TillTile(inventory, plot, TileOccupant::Nothing, game.tileRegistry, log));
        plots.push_back(&plot);
    }
    const auto sow = [&](Tile& plot) {
        int seeds = IndexOf(inventory, "TOMATO_SEEDS");
        if (seeds < 0) return false;
        return DropSelected(inventory, seeds, plot, chunk, log);
    };
    for (Tile* plot : plots) ASSERT_TRUE(sow(*plot));

    Player& player = game.player;
    float leanest = player.hunger;
    int harvested = 0, eaten = 0;
    const int32_t ticks = kDays * kLastTimeOfDay;
    for (int32_t t = 0; t < ticks; ++t) {
        player.thirst = 100.0f;
        world.RunTicks(1);
        for (Tile* plot : plots) {
            if (plot->hasItem && plot->itemName == "TOMATO") {
                ASSERT_TRUE(inventory.CollectFromTile(*plot, game.itemRegistry, game.tileRegistry,
                                                      world.draw));
                ++harvested;
            }
            if (!plot->hasItem) sow(*plot);
        }
        int tomato = IndexOf(inventory, "TOMATO");
        if (player.hunger < 80.0f && tomato >= 0) {
            ASSERT_TRUE(ConsumeSelected(inventory, tomato, player, log, game.sounds,
                                        game.itemRegistry));
            ++eaten;
        }
        leanest = std::min(leanest, player.hunger);
    }
    int seedsLeft = 0, tomatoesLeft = 0;
    for (const Item& item : inventory.items) {
        if (item.id == "TOMATO_SEEDS") seedsLeft += item.amount;
        if (item.id == "TOMATO") tomatoesLeft += item.amount;
    }
    std::printf("a field of %d plots over %d days: %d tomatoes picked, %d eaten, %d kept, "
                "%d seeds spare; hunger never below %.1f (ends at %.1f), health %.1f\n",
                kPlots, kDays, harvested, eaten, tomatoesLeft, seedsLeft, leanest, player.hunger,
                player.health);
    EXPECT_GE(leanest, 70.0f);             // fed all along, never near starving
    EXPECT_GT(harvested, eaten);           // more than the player needs
    EXPECT_GE(seedsLeft, 1);               // the field pays for its own sowing
    EXPECT_FLOAT_EQ(player.health, 100.0f);
}

} // namespace
