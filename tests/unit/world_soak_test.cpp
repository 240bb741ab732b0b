// A long headless game on the shipped content: a new world with its shelter, then
// thousands of ticks of plausible play (walking, collecting, eating and drinking,
// using things on the body, dropping things, standing still) with saves and reloads
// between them. The world's rules (world_rules.h) must hold after every tick.
//
// The run is fixed by its seed: the process-wide generator is seeded here, and a
// failure names the seed. VELLOWMERE_SOAK_SEED runs another one.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game.h"
#include "inventory/inventory.h"
#include "map/world.h"
#include "people/world_people.h"
#include "player/movement.h"
#include "player/player.h"
#include "save/save_game.h"
#include "tembrix/core/engine.h"
#include "test_support.h"
#include "world_rules.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTicks = 12000;
constexpr int kSaveEvery = 450;    // ticks between saves
constexpr int kReloadEvery = 1300; // ticks between reloads of the last save
constexpr int kFramesPerTick = 10; // 50 ms frames, as the game runs them

// What the player does before a tick, with its weight among the choices.
enum class Input { Walk, Collect, Consume, UseOnSelf, Drop, Wait, Count };
constexpr std::array<int, static_cast<size_t>(Input::Count)> kWeights = {14, 3, 1, 1, 1, 4};

unsigned SoakSeed() {
    const char* chosen = std::getenv("VELLOWMERE_SOAK_SEED");
    return chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : 20270103u;
}

class WorldSoak : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    Game game;
    World& world = game.world;
    int selected = 0;
    std::array<int, static_cast<size_t>(Input::Count)> used{};

    void SetUp() override {
        cwd = std::make_unique<ScopedCwd>(dir.path);
        fs::create_directories("dat/saves");
        fs::create_directory_symlink(fs::absolute(fs::path(cwd->old) / RuntimeDir()) / "dat/eid",
                                     "dat/eid");
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        game.sounds.play = [](const std::string&) {};
        game.player.immortalityMode = ImmortalityMode::God; // the body keeps going
    }

    void TearDown() override {
        for (ChunkTable* table : {&world.groundChunks, &world.undergroundChunks,
                                  &world.upstairsChunks, &world.leftChunks})
            for (auto& entry : *table) entry.second->StopColorTweens();
        Engine& engine = Engine::Instance();
        for (const char* name : {"bgColor1", "bgColor2", "bgColor3", "BackgroundColor1",
                                 "BackgroundColor2", "BackgroundColor3"})
            engine.lerpStack.erase(name);
        engine.deltaMs = 0.0;
    }

    // What the game start does for every game, new or loaded.
    void StartWorld(int32_t land, int32_t temperature, int32_t moisture) {
        world.StartClock();
        world.holdLeftChunks = true;
        game.crafting.LoadRecipes();
        game.actionLog.Clear();
        world.Start(land, temperature, moisture);
        game.factions.Add("Human_W")->enemies.insert({"Zombie", "Bandit"});
        game.factions.Add("Zombie")->enemies.insert({"Human_W", "Wildlife"});
        game.factions.Add("Bandit")->enemies.insert({"Human_W", "Zombie"});
    }

    void NewGame() {
        for (const char* sub : {"map", "entities/unique", "entities/leaders"})
            fs::create_directories(std::string("dat/saves/soak/") + sub);
        world.saveName = "soak";
        world.currentChunk = kStartChunk;
        StartWorld(-1, -1, -1);
        CreateFactionsAndPeople(game);
        const LocalPos start = world.BuildShelter();
        game.player.x_pos = start.first;
        game.player.y_pos = start.second;
    }

    void Save() {
        ASSERT_TRUE(
            SaveGame(game.player, game.inventory, game.crafting, game.settings, world).made);
    }

    // Leaves the world as the menu does and loads the last save.
    void Reload() {
        world.UnloadAll();
        world.undergroundChunks.clear();
        world.upstairsChunks.clear();
        world.level = Level::Ground;
        game.player.Reset();
        game.player.immortalityMode = ImmortalityMode::God;
        const LoadedGame loaded = LoadGame("soak", game.player, game.inventory, game.crafting,
                                           game.settings, world, game.itemRegistry);
        ASSERT_TRUE(loaded.found);
        ASSERT_TRUE(loaded.refusal.empty());
        world.saveName = "soak";
        StartWorld(loaded.landSeed, loaded.temperatureSeed, loaded.moistureSeed);
        ResumeSavedWorld(loaded, world);
        world.SetWeather(loaded.weather);
        selected = 0;
    }

    Input Choose() {
        int total = 0;
        for (int w : kWeights) total += w;
        int roll = StdRandom() % total;
        for (size_t i = 0; i < kWeights.size(); ++i) {
            if (roll < kWeights[i]) return static_cast<Input>(i);
            roll -= kWeights[i];
        }
        return Input::Wait;
    }

    // A cell next to the player (or under them) in the current chunk.
    Tile* NearbyTile() {
        const int32_t x = std::clamp(game.player.x_pos + StdRandom() % 3 - 1, 0, kChunkSize - 1);
        const int32_t y = std::clamp(game.player.y_pos + StdRandom() % 3 - 1, 0, kChunkSize - 1);
        return world.GetTile({x, y});
    }

    void Do(Input input) {
        used[static_cast<size_t>(input)] += 1;
        Inventory& inventory = game.inventory;
        if (!inventory.items.empty())
            selected = StdRandom() % static_cast<int>(inventory.items.size());
        else
            selected = 0;
        switch (input) {
        case Input::Walk: {
            StepContext context{world, inventory, game.actionLog, game.backgroundTint, game.sounds};
            // Walks keep a heading for a while, so the player gets somewhere.
            static int heading = Direction::Right;
            if (StdRandom() % 6 == 0) heading = Direction::Up + StdRandom() % 4;
            game.player.DirectionKey(heading, context);
            break;
        }
        case Input::Collect:
            if (Tile* tile = NearbyTile())
                CollectSelected(inventory, *tile, game.actionLog, game.sounds, game.itemRegistry,
                                game.tileRegistry);
            break;
        case Input::Consume:
            if (!inventory.items.empty())
                ConsumeSelected(inventory, selected, game.player, game.actionLog, game.sounds,
                                game.itemRegistry);
            break;
        case Input::UseOnSelf:
            if (!inventory.items.empty())
                UseSelectedOnSelf(inventory, selected, game.player, game.actionLog, game.sounds);
            break;
        case Input::Drop:
            if (!inventory.items.empty())
                if (Tile* under = game.player.Underfoot(world))
                    DropSelected(inventory, selected, *under, *world.CurrentChunk(),
                                 game.actionLog);
            break;
        case Input::Wait:
        case Input::Count: break;
        }
    }

    void RunTick() {
        for (int frame = 0; frame < kFramesPerTick; ++frame) world.Step(50.0);
    }
};

TEST_F(WorldSoak, TheWorldsRulesHoldAfterEveryTickOfALongGame) {
    const unsigned seed = SoakSeed();
    SCOPED_TRACE("soak seed " + std::to_string(seed) +
                 " (VELLOWMERE_SOAK_SEED=" + std::to_string(seed) + " runs it again)");
    GameGenerator().Seed(seed);
    NewGame();
    ASSERT_EQ(BrokenWorldRule(world, &kStartChunk), "") << "at the start";
    int crossings = 0;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const ChunkCoord before = world.currentChunk;
        Do(Choose());
        if (world.currentChunk != before) ++crossings;
        RunTick();
        const std::string broken = BrokenWorldRule(world, &kStartChunk);
        ASSERT_EQ(broken, "") << "after tick " << tick << " of seed " << seed;
        if (tick % kSaveEvery == 0) Save();
        if (tick % kReloadEvery == 0) {
            Save();
            Reload();
            ASSERT_EQ(BrokenWorldRule(world, &kStartChunk), "")
                << "after the reload at tick " << tick << " of seed " << seed;
        }
    }
    std::printf("soak seed %u: %d ticks, %d chunk crossings, ended in chunk %d,%d\n", seed, kTicks,
                crossings, world.currentChunk.first, world.currentChunk.second);
    // Every kind of input was tried, and the walk left the start chunk.
    for (size_t i = 0; i < used.size(); ++i) EXPECT_GT(used[i], 0) << "input " << i << " unused";
    EXPECT_GT(crossings, 0);
}

} // namespace
