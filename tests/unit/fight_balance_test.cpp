// Fight balance, measured with the game's own rules on the shipped content: whole world
// ticks (the creatures' turn, the player's bleeding) and the player's own steps into a
// zombie. Three figures, each printed in a table and held to its target:
//   - a lone zombie beside a player who does nothing takes at least 20 s to kill them;
//   - every starting background, with only what it starts with and one action a tick,
//     beats one zombie in at least 75 % of 200 seeded fights;
//   - over 50 new games of typed seeds, no hostile creature is within 12 tiles of the
//     shelter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "entities/combat.h"
#include "entities/entity.h"
#include "map/world_seed.h"
#include "player/entity_contact.h"
#include "ui/playing_game.h"

namespace {

constexpr double kSecondsPerTick = 0.5;
constexpr int kLongestFightTicks = 1200; // ten minutes: a fight still going counts as lost
constexpr int kFightsPerBackground = 200;
constexpr int kNewGames = 50;
constexpr int kSafeTiles = 12;

struct Fight {
    bool won = false;
    int ticks = 0;
    float healthLeft = 0.0f;
};

class FightBalance : public ::testing::Test {
  protected:
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = app.game;
    World& world = game.world;
    std::mt19937 generator;

    void SetUp() override {
        world.draw = [this] { return static_cast<int>(generator() % 32768u); };
        game.sounds.play = [](const std::string&) {};
    }

    // A fresh field of grass at noon in clear weather, the player unhurt in the middle
    // with empty hands, and the world's draws seeded.
    void NewField(unsigned seed) {
        generator.seed(seed);
        const Tile grass = game.tileRegistry.Make("TILE_GRASS");
        for (auto& [at, chunk] : world.groundChunks) {
            for (Entity* e : chunk->entities) delete e;
            chunk->entities.clear();
            chunk->entitiesByKind.clear();
            for (int x = 0; x < kChunkSize; ++x)
                for (int y = 0; y < kChunkSize; ++y) {
                    chunk->tiles[x][y].Become(grass);
                    chunk->tiles[x][y].localPos = {x, y};
                    chunk->tiles[x][y].entity = nullptr;
                }
        }
        world.timeOfDay = 1200;
        world.weatherCountdown = 1 << 30;
        game.player.Reset();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        game.inventory.Clear();
        game.actionLog.Clear();
    }

    Entity* PutZombie(LocalPos at) {
        Entity* zombie = world.MakeCreature(EntityKind::Zombie, at);
        world.CurrentChunk()->AddEntity(zombie);
        world.CurrentChunk()->SeatEntities();
        return zombie;
    }

    // The direction of a step from the player into the creature when it stands
    // orthogonally beside them, else 0.
    int DirectionTowards(const Entity& creature) const {
        const int dx = creature.x - game.player.x_pos, dy = creature.y - game.player.y_pos;
        if (dx == -1 && dy == 0) return Direction::Up;
        if (dx == 1 && dy == 0) return Direction::Down;
        if (dx == 0 && dy == -1) return Direction::Left;
        if (dx == 0 && dy == 1) return Direction::Right;
        return 0;
    }

    // World ticks until the player is dead: the seconds it took.
    double SecondsToDie() {
        int ticks = 0;
        while (!game.player.IsDead() && ticks < kLongestFightTicks) {
            world.Tick();
            ++ticks;
        }
        return ticks * kSecondsPerTick;
    }

    // One zombie that starts a few tiles off and walks up; each tick the player steps
    // into it once it stands beside them, and otherwise waits for it.
    Fight FightOneZombie() {
        const int distance = 2 + world.draw() % 4;
        const LocalPos offsets[] = {{0, distance}, {distance, 0}, {0, -distance}, {-distance, 0},
                                    {distance, distance}, {-distance, distance}};
        const LocalPos offset = offsets[world.draw() % 6];
        Entity* zombie = PutZombie({15 + offset.first, 15 + offset.second});
        Fight fight;
        while (fight.ticks < kLongestFightTicks && zombie->Alive() && !game.player.IsDead()) {
            world.Tick();
            ++fight.ticks;
            if (game.player.IsDead()) break;
            world.ReseatEntities();
            if (const int direction = DirectionTowards(*zombie)) app.play.DirectionKey(direction);
        }
        fight.won = !zombie->Alive() && !game.player.IsDead();
        fight.healthLeft = game.player.health;
        return fight;
    }

    // Holds the hardest-hitting weapon among the starting items, when it hits harder
    // than bare hands; returns its name or "bare hands".
    std::string HoldBestWeapon() {
        int best = -1;
        int32_t bestDamage = kBareHandDamage;
        for (size_t i = 0; i < game.inventory.items.size(); ++i) {
            const Item& item = game.inventory.items[i];
            if (item.equipType == EquipType::Weapon && item.equipModifier > bestDamage) {
                best = static_cast<int>(i);
                bestDamage = item.equipModifier;
            }
        }
        if (best < 0) return "bare hands";
        const std::string name = game.inventory.items[static_cast<size_t>(best)].name;
        game.inventory.Equip(best);
        return name;
    }
};

TEST_F(FightBalance, AZombieTakesItsTimeAndEveryBackgroundBeatsOne) {
    // Zombies beside a player who does nothing.
    std::printf("\n%-34s %8s %8s %8s\n", "zombies beside a still player", "shortest", "mean",
                "target");
    struct Idle {
        int zombies;
        double target; // shortest seconds to the player's death; 0 = none
    };
    double loneShortest = 0.0;
    for (const Idle idle : {Idle{1, 20.0}, Idle{2, 0.0}}) {
        double shortest = 1e9, total = 0.0;
        const int seeds = 50;
        for (int seed = 1; seed <= seeds; ++seed) {
            NewField(static_cast<unsigned>(seed));
            PutZombie({15, 16});
            if (idle.zombies > 1) PutZombie({15, 14});
            const double seconds = SecondsToDie();
            shortest = std::min(shortest, seconds);
            total += seconds;
        }
        if (idle.zombies == 1) loneShortest = shortest;
        std::printf("%-34s %7.1fs %7.1fs %8s\n",
                    (std::to_string(idle.zombies) + (idle.zombies == 1 ? " zombie" : " zombies"))
                        .c_str(),
                    shortest, total / seeds,
                    idle.target > 0 ? (">= " + std::to_string(int(idle.target)) + "s").c_str()
                                    : "-");
    }
    EXPECT_GE(loneShortest, 20.0) << "a lone zombie kills a player who does nothing too fast";

    // Each background against one zombie.
    const std::vector<Background> backgrounds = LoadBackgrounds();
    ASSERT_FALSE(backgrounds.empty());
    std::printf("\n%-12s %-12s %8s %10s %12s %8s\n", "background", "holds", "won", "mean ticks",
                "health left", "target");
    for (size_t b = 0; b < backgrounds.size(); ++b) {
        const Background& background = backgrounds[b];
        int won = 0, ticks = 0;
        float health = 0.0f;
        std::string holds;
        for (int seed = 1; seed <= kFightsPerBackground; ++seed) {
            NewField(static_cast<unsigned>(1000 * (b + 1) + seed));
            app.menu.chosenBackground = static_cast<int>(b);
            // The background whose items are drawn at random fights with what none
            // can lack: bare hands.
            if (!background.items.empty()) app.menu.GiveStartingItems(background);
            holds = HoldBestWeapon();
            const Fight fight = FightOneZombie();
            won += fight.won;
            ticks += fight.ticks;
            health += fight.won ? fight.healthLeft : 0.0f;
        }
        const double share = 100.0 * won / kFightsPerBackground;
        std::printf("%-12s %-12s %7.1f%% %10.1f %12.1f %8s\n", background.name.c_str(),
                    holds.c_str(), share, double(ticks) / kFightsPerBackground,
                    won ? health / won : 0.0f, ">= 75%");
        EXPECT_GE(share, 75.0) << background.name << " loses too many fights with one zombie";
    }
}

TEST_F(FightBalance, NoHostileCreatureWaitsNearANewGamesShelter) {
    // Each new game goes the way the menu's "Start" does, from the typed seeds 1..50.
    world.draw = StdRandom;
    int within = 0;
    int nearest = 1 << 30;
    for (int seed = 1; seed <= kNewGames; ++seed) {
        app.menu.newSaveName = "start" + std::to_string(seed);
        app.menu.newSaveSeeds = ParseWorldSeed(std::to_string(seed));
        ASSERT_TRUE(app.menu.MakeNewWorld());
        const LocalPos middle{game.player.x_pos, game.player.y_pos};
        for (const auto& [at, chunk] : world.groundChunks)
            for (const Entity* creature : chunk->entities) {
                if (!MeansHarm(*creature)) continue;
                const int row = (at.first - world.currentChunk.first) * kChunkSize + creature->x;
                const int col = (at.second - world.currentChunk.second) * kChunkSize + creature->y;
                // Tiles from the shelter's 5 x 5 walls around its middle.
                const int tiles = std::max(std::max(std::abs(row - middle.first) - 2, 0),
                                           std::max(std::abs(col - middle.second) - 2, 0));
                nearest = std::min(nearest, tiles);
                if (tiles <= kSafeTiles) ++within;
            }
    }
    std::printf("\n%-10s %-40s %-26s %s\n", "new games", "hostile creatures within 12 tiles",
                "nearest hostile (tiles)", "target");
    std::printf("%-10d %-40d %-26d %s\n", kNewGames, within, nearest, "0 within 12");
    EXPECT_EQ(within, 0) << "hostile creatures wait beside a new game's shelter";
}

} // namespace
