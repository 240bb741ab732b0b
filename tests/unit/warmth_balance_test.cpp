// Warmth, measured with the game's own rules on the shipped content. Each row spends a
// night (dusk to dawn) on a field of grass in clear weather through whole world ticks,
// starting at the normal 98.5, and prints the coldest the body became:
//   - unclothed and dry, outdoors, the body falls below 95 (cold) and sickens;
//   - in the warmest clothes a player can craft (per slot, the craftable wearable that
//     gives most warmth) it stays at 95 or above;
//   - unclothed beside a burning campfire it stays at 95 or above;
//   - a new game's player, unclothed in the shelter, is not made sick by the first night.
// A second table gives the same figures for every biome's night air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "map/world_seed.h"
#include "player/warmth.h"
#include "ui/playing_game.h"

namespace {

constexpr int32_t kDusk = 2849;
constexpr int32_t kNightTicks = kLastTimeOfDay - kDusk + 1 + kDawn; // dusk to dawn

struct Night {
    float coldest = kNormalTemperature;
    int32_t sickness = 0;
};

class WarmthBalance : public ::testing::Test {
  protected:
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = app.game;
    World& world = game.world;

    void SetUp() override {
        game.sounds.play = [](const std::string&) {};
        world.clock.tracks.play = [](const std::string&, const std::string&) {};
        world.clock.tracks.stop = [](const std::string&) {};
        world.clock.tracks.volume = [](const std::string&, float) {};
    }

    // Whole world ticks from `from` until dawn, in clear weather that stays clear.
    Night SpendTheNight(int32_t from = kDusk) {
        world.SetWeather(Weather::Clear);
        world.weatherCountdown = 1 << 30;
        world.timeOfDay = from;
        game.player.bodyTemperature = kNormalTemperature;
        game.player.sickness = 0;
        Night night;
        do {
            world.Tick();
            night.coldest = std::min(night.coldest, game.player.bodyTemperature);
        } while (world.timeOfDay != kDawn);
        night.sickness = game.player.sickness;
        return night;
    }

    // Per wearable slot, the craftable item that gives the most warmth.
    std::map<int, Item> WarmestCraftableOutfit() {
        std::map<int, Item> outfit;
        for (const auto& [result, recipe] : game.crafting.recipes) {
            const Item& item = game.itemRegistry.Get(result);
            if (item.equipType < EquipType::Hat || item.equipType > EquipType::Back) continue;
            const auto worn = outfit.find(item.equipType);
            if (worn == outfit.end() || worn->second.warmth < item.warmth)
                outfit[item.equipType] = item;
        }
        return outfit;
    }

    static void PrintRow(const char* row, const std::string& detail, const Night& night,
                         const char* target) {
        std::printf("%-38s %-44s %8.2f %9d   %s\n", row, detail.c_str(), night.coldest,
                    night.sickness, target);
    }
};

TEST_F(WarmthBalance, ANightOutdoorsChillsTheUnclothedButNotTheDressedOrThoseByAFire) {
    std::printf("\n%-38s %-44s %8s %9s   %s\n", "night", "with", "coldest", "sickness", "target");
    const int32_t biome = world.BiomeAt({15, 15}, world.currentChunk);
    const std::string air = "biome " + std::to_string(biome) + ", night air " +
                            std::to_string(std::lround(
                                AirTemperature(biome, 100, Level::Ground, Weather::Clear, false))) +
                            " F";

    const Night bare = SpendTheNight();
    PrintRow("outdoors, unclothed and dry", air, bare, "below 95, sick");
    EXPECT_LT(bare.coldest, kColdTemperature);
    EXPECT_EQ(bare.sickness, 1);

    std::string worn;
    for (const auto& [slot, item] : WarmestCraftableOutfit()) {
        game.inventory.equipment[slot] = item;
        worn += (worn.empty() ? "" : ", ") + item.id;
    }
    ASSERT_FALSE(worn.empty()) << "no wearable can be crafted";
    const Night dressed = SpendTheNight();
    PrintRow("outdoors, warmest craftable clothes",
             worn.substr(0, 34) + " +" + std::to_string(ClothingWarmth(game.inventory)) + " F",
             dressed, "95 or above, well");
    EXPECT_GE(dressed.coldest, kColdTemperature);
    EXPECT_EQ(dressed.sickness, 0);

    game.inventory.equipment.clear();
    Tile& fire = play.TileAt(15, 16);
    fire.itemName = "CAMPFIRE";
    fire.hasItem = true;
    fire.liquid = LiquidKind::Fire;
    const Night byTheFire = SpendTheNight();
    PrintRow("outdoors, unclothed, by a campfire", "the fire on the next cell", byTheFire,
             "95 or above, well");
    EXPECT_GE(byTheFire.coldest, kColdTemperature);
    EXPECT_EQ(byTheFire.sickness, 0);
}

TEST_F(WarmthBalance, ANewPlayerInTheShelterIsNotMadeSickByTheFirstNight) {
    world.draw = StdRandom;
    int32_t sick = 0;
    float coldest = kNormalTemperature;
    constexpr int kNewGames = 5;
    for (int seed = 1; seed <= kNewGames; ++seed) {
        app.menu.newSaveName = "shelter" + std::to_string(seed);
        app.menu.newSaveSeeds = ParseWorldSeed(std::to_string(seed));
        ASSERT_TRUE(app.menu.MakeNewWorld());
        // Creatures are left out: this measures the cold alone.
        for (auto& [at, chunk] : world.groundChunks) {
            for (Entity* e : chunk->entities) delete e;
            chunk->entities.clear();
            chunk->entitiesByKind.clear();
        }
        game.inventory.equipment.clear();
        // From the start of play (midday) to the first dawn, without moving.
        const Night night = SpendTheNight(world.timeOfDay);
        coldest = std::min(coldest, night.coldest);
        if (night.sickness > 0) ++sick;
    }
    std::printf("\n%-38s %-44s %8s %9s   %s\n", "first night", "new games", "coldest", "made sick",
                "target");
    std::printf("%-38s %-44d %8.2f %9d   %s\n", "in the shelter, unclothed", kNewGames, coldest,
                sick, "none made sick");
    EXPECT_EQ(sick, 0);
}

// The same nights in every biome's air, body step by body step.
TEST_F(WarmthBalance, EveryBiomesNightChillsTheUnclothedAndSparesTheDressed) {
    struct Row {
        const char* name;
        int32_t biome;
    };
    const Row rows[] = {{"desert", Biome::Desert},
                        {"swamp", Biome::Swamp},
                        {"grassland", Biome::Grassland},
                        {"dry grassland", Biome::DryGrassland}};
    int32_t outfit = 0;
    for (const auto& [slot, item] : WarmestCraftableOutfit()) outfit += item.warmth;
    const auto coldest = [](int32_t biome, int32_t clothing, bool sheltered) {
        Player p;
        float low = p.bodyTemperature;
        for (int32_t t = 0, time = kDusk; t < kNightTicks;
             ++t, time = (time + 1) % kLastTimeOfDay) {
            const float air = AirTemperature(biome, time, Level::Ground, Weather::Clear, sheltered);
            p.TickBodyTemperature(Warmth{air, clothing, sheltered, false});
            low = std::min(low, p.bodyTemperature);
        }
        return low;
    };
    std::printf("\n%-14s %10s %11s %10s %10s   %s\n", "biome", "night air", "unclothed",
                ("dressed +" + std::to_string(outfit)).c_str(), "sheltered",
                "target: unclothed below 95, the others 95 or above");
    for (const Row& row : rows) {
        const float air = AirTemperature(row.biome, 100, Level::Ground, Weather::Clear, false);
        const float bare = coldest(row.biome, 0, false);
        const float dressed = coldest(row.biome, outfit, false);
        const float sheltered = coldest(row.biome, 0, true);
        std::printf("%-14s %10.0f %11.2f %10.2f %10.2f\n", row.name, air, bare, dressed, sheltered);
        EXPECT_LT(bare, kColdTemperature) << row.name;
        EXPECT_GE(dressed, kColdTemperature) << row.name;
        EXPECT_GE(sheltered, kColdTemperature) << row.name;
    }
}

} // namespace
