// The world clock over hand-made grass chunks: frame time into effect steps and
// ticks, the order of the tick, time of day, darkness, dawn and night music, the
// storm, weather changes and lightning, the timed tile changes (moss, growth,
// tomatoes, fire, campfires, drying), which chunks are ticked, and the effect grid.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "items/tile_fades.h"
#include "map/world.h"
#include "tembrix/core/engine.h"
#include "world_fixture.h"

namespace {

constexpr ChunkCoord kHome{500, 500};
constexpr int kSandId = TileId::Sand;

class ClockTest : public WorldTest {
  protected:
    std::vector<std::string> played; // one-shot sounds
    std::vector<std::string> tracks; // "play ambient_day <path>", "stop rain", "volume rain 0.5"

    void SetUp() override {
        WorldTest::SetUp();
        AddCookable("MEAT", "COOKED_MEAT");
        for (const char* id : {"COOKED_MEAT", "LIVING_MOSS", "TOMATO_SEEDS", "TOMATO", "CAMPFIRE",
                               "CHEST", "FLAT_MUSHROOM", "BEANS"})
            AddItem(id, false);
        // What the shipped items do, given here as their item entries give it.
        game.itemRegistry.items["LIVING_MOSS"].rules.spreads = true;
        game.itemRegistry.items["TOMATO_SEEDS"].rules.growsInto = "TOMATO";
        game.itemRegistry.items["CAMPFIRE"].rules.keepsFire = true;
        game.itemRegistry.items["CAMPFIRE"].rules.holdsItems = true;
        game.itemRegistry.items["CHEST"].rules.holdsItems = true;
        AddItem("BEAN_SEEDS", false).rules.growsInto = "BEANS";
        game.sounds.play = [this](const std::string& path) { played.push_back(path); };
        world.clock.tracks.play = [this](const std::string& path, const std::string& track) {
            tracks.push_back("play " + track + " " + path);
        };
        world.clock.tracks.stop = [this](const std::string& track) {
            tracks.push_back("stop " + track);
        };
        world.clock.tracks.volume = [this](const std::string& track, float volume) {
            tracks.push_back("volume " + track + " " + std::to_string(volume));
        };
        game.dayMusicPath = "dat/sounds/music/day.wav";
        game.nightMusicPath = "dat/sounds/music/night.wav";
        game.settings.musicSound = 0.25f;
        game.settings.sfxSound = 0.75f;

        PutGrassChunk(kHome);
        for (ChunkCoord c : Neighbours(kHome)) PutGrassChunk(c);
        world.currentChunk = kHome;
        world.timeOfDay = 1950;
        world.weatherCountdown = 100000;
        world.SetSeeds(1, 2, 3); // shadow offsets
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        Draws({}, 5); // 5: no smoke, spread, moss, rain, lightning or landing drop
    }

    void TearDown() override {
        // Fades started by the clock point into this fixture's world and game.
        Engine::Instance().lerpStack.clear();
    }

    static std::vector<ChunkCoord> Neighbours(ChunkCoord c) {
        return {{c.first + 1, c.second},
                {c.first - 1, c.second},
                {c.first, c.second + 1},
                {c.first, c.second - 1}};
    }

    void AddCookable(const std::string& id, const std::string& cooked) {
        AddItem(id, false);
        ItemAttribute attribute;
        attribute.name = "cookable";
        attribute.extraInfo = cooked;
        game.itemRegistry.items[id].attributes["cookable"] = attribute;
    }

    // The world draws `values` in order, then `otherwise` for ever.
    void Draws(std::vector<int> values, int otherwise) {
        // The queue is held by a shared pointer because it has to outlive this call, and copies of
        // the callback then take from the same script. A script depends on the exact order and
        // number of draws: one more draw in the world shifts the values after it.
        auto queue = std::make_shared<std::deque<int>>(values.begin(), values.end());
        world.draw = [queue, otherwise] {
            if (queue->empty()) return otherwise;
            const int v = queue->front();
            queue->pop_front();
            return v;
        };
    }

    Tile& At(int x, int y, ChunkCoord chunk = kHome) {
        // Looks in the current level; at throws if the chunk has not been put there.
        return world.LevelTable(world.level).at(chunk)->At({x, y});
    }

    void Update(ChunkCoord chunk = kHome) { world.UpdateChunkTiles(chunk, game.player); }

    void SetItem(Tile& tile, const std::string& id) {
        tile.itemName = id;
        tile.hasItem = true;
    }

    bool Logged(const std::string& line) const {
        const auto& lines = game.actionLog.lines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// --- the frame step and the order of the tick ---------------------------------------------

// What the world holds after a step, as far as the clock, the rain, drying puddles
// and the player's body change it.
std::vector<double> Snapshot(const World& world, const Player& player) {
    std::vector<double> state = {static_cast<double>(world.clock.stepNumber),
                                 static_cast<double>(world.timeOfDay),
                                 static_cast<double>(world.weatherCountdown),
                                 player.health,
                                 player.thirst,
                                 player.hunger,
                                 player.bodyTemperature};
    for (const auto& row : world.effectGrid)
        for (const int32_t code : row) state.push_back(code);
    for (const auto& row : world.groundChunks.at(kHome)->tiles)
        for (const Tile& tile : row) {
            state.push_back(tile.liquid);
            state.push_back(tile.liquidTimer);
            for (const float c : tile.color) state.push_back(c);
        }
    return state;
}

TEST_F(ClockTest, EveryFramePatternRunsTheSameStepsToTheSameWorld) {
    constexpr double kGameMs = 20000.0; // 400 steps, 40 ticks
    // Rain draws from the game's generator in every step and puddles dry (their colour
    // fading step by step): a step run with other draws or at another moment shows.
    const auto restart = [this] {
        for (ChunkCoord c : Neighbours(kHome)) PutGrassChunk(c);
        PutGrassChunk(kHome);
        world.effectGrid = {};
        world.timeOfDay = 1950;
        world.clock.Start();
        world.weather = Weather::Rainy;
        world.weatherCountdown = 100000;
        game.player = Player{};
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        for (int i = 0; i < 8; ++i) {
            Tile& puddle = At(2 + 3 * i, 4);
            puddle.SetLiquid(LiquidKind::Water, false);
            puddle.liquidTimer = 92 + i; // dries at tick 8 + i
        }
        auto seed = std::make_shared<uint32_t>(7u);
        world.draw = [seed] {
            *seed = *seed * 1103515245u + 12345u;
            return static_cast<int>((*seed >> 16) & 0x7fff);
        };
    };

    // One step at a time: the world after every step.
    restart();
    std::vector<std::vector<double>> byStep{Snapshot(world, game.player)};
    for (int step = 1; step <= 400; ++step) {
        world.RunStep();
        byStep.push_back(Snapshot(world, game.player));
    }
    ASSERT_EQ(world.timeOfDay, 1950 + 40);

    const struct {
        const char* what;
        double (*frameMs)(int frame);
    } patterns[] = {
        {"60 fps", [](int) { return 1000.0 / 60.0; }},
        {"30 fps", [](int) { return 1000.0 / 30.0; }},
        {"16 +- 3 ms", [](int frame) { return 16.0 + (frame * 5 % 7) - 3.0; }},
        {"a 900 ms stall", [](int frame) { return frame == 100 ? 900.0 : 1000.0 / 60.0; }},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.what);
        restart();
        double elapsed = 0.0;
        for (int frame = 0; elapsed + 1e-6 < kGameMs; ++frame) {
            const double ms = pattern.frameMs(frame);
            elapsed += ms;
            // The engine's own fades run on frame time, as every frame of the game.
            Engine::Instance().StepTimers(ms);
            world.Step(ms);
            const auto step = static_cast<size_t>(std::floor(elapsed / 50.0 + 1e-6));
            ASSERT_EQ(world.clock.stepNumber, static_cast<int32_t>(step))
                << "after " << elapsed << " ms";
            ASSERT_EQ(Snapshot(world, game.player), byStep[step]) << "at step " << step;
        }
        EXPECT_EQ(world.clock.stepNumber, 400);
        EXPECT_EQ(world.timeOfDay, 1950 + 40);
    }
}

TEST_F(ClockTest, ALongStallRunsASecondOfStepsAndTheRestOfAFrameWaits) {
    world.Step(60000.0);
    EXPECT_EQ(world.clock.stepNumber, kMostStepsPerFrame) << "a minute's stall";
    EXPECT_EQ(world.timeOfDay, 1950 + kMostStepsPerFrame / kStepsPerTick);
    world.Step(30.0);
    EXPECT_EQ(world.clock.stepNumber, kMostStepsPerFrame) << "the stall is not owed";
    world.Step(30.0);
    EXPECT_EQ(world.clock.stepNumber, kMostStepsPerFrame + 1) << "30 + 30 ms";
    EXPECT_DOUBLE_EQ(world.clock.frameTimeLeft, 10.0);
    // A slower pace (the console's tick rate) makes a step take more frame time.
    world.clock.tickLength = 2500.0f;
    world.Step(200.0);
    EXPECT_EQ(world.clock.stepNumber, kMostStepsPerFrame + 1);
    world.Step(50.0);
    EXPECT_EQ(world.clock.stepNumber, kMostStepsPerFrame + 2);
}

TEST_F(ClockTest, TimersOfThePlayerCountStepsAndWholeTicksRunAtOnce) {
    // A heavy load's wait ends after ten steps, however the frames fall.
    game.player.movementLocked = true;
    game.player.stunSteps = 10;
    world.Step(9 * 50.0 - 1.0);
    EXPECT_TRUE(game.player.movementLocked) << "eight steps";
    world.Step(1.0 + 49.0);
    EXPECT_TRUE(game.player.movementLocked) << "nine steps";
    world.Step(1.0);
    EXPECT_FALSE(game.player.movementLocked) << "ten steps";

    // The turn of a paused world: whole ticks of steps from wherever the clock stands.
    const int32_t before = world.clock.stepNumber;
    world.clock.tickDuration = -1.0f; // the tick records how long it took
    world.RunTicks(3);
    EXPECT_EQ(world.clock.stepNumber, before + 3 * kStepsPerTick);
    EXPECT_EQ(world.timeOfDay, 1950 + 1 + 3);
    EXPECT_GE(world.clock.tickDuration, 0.0f);
    EXPECT_DOUBLE_EQ(world.clock.frameTimeLeft, 0.0) << "frame time is not spent";
}

TEST_F(ClockTest, WeatherChangesBeforeTheBodyStepsAndTheBodyCoolsBeforeFiresWarmIt) {
    // The new rain already falls on the player in the tick that brings it.
    world.weather = Weather::Clear;
    world.weatherCountdown = 1;
    Draws({1, 0, 1}, 5); // weather 1, countdown 600, rain on the player (1 in 7)
    world.Tick();
    EXPECT_EQ(world.weather, Weather::Rainy);
    EXPECT_EQ(world.weatherCountdown, 600);
    EXPECT_EQ(game.player.coveredIn, LiquidKind::Water);
    EXPECT_FLOAT_EQ(game.player.bodyTemperature, 98.475f); // and the wet body cooled

    // Body temperature comes before the fires: a dry body at 98.5 cools slowly in the
    // night air (0.01) and is then warmed; warming first would let the body step cool
    // the feverish body fast (0.025) instead.
    game.player.coveredIn = LiquidKind::Nothing;
    game.player.bodyTemperature = 98.5f;
    world.weather = Weather::Clear;
    world.timeOfDay = 100;
    At(15, 16).liquid = LiquidKind::Fire;
    world.Tick();
    EXPECT_FLOAT_EQ(game.player.bodyTemperature, 98.64f);
}

// --- time of day, darkness, dawn and night -----------------------------------------------

TEST_F(ClockTest, TimeOfDayWrapsAndSetsTheDarkness) {
    struct Case {
        int before, level;
        bool storm;
        int after;
        float darkness;
        bool night;
    };
    // On the ground the darkness climbs from 1 at 2850 to 10 at 2970, so 2910, halfway, gives 1 +
    // 9 / 2 = 5.5; the morning passes 5.5 at 810. A storm by day gives 3, and a level off the
    // ground gives 4, at 101 as at 1951. 3600 is still a valid time and is followed by 0.
    const Case cases[] = {
        {3600, 0, false, 0, 10.0f, true},   {2849, 0, false, 2850, 1.0f, true},
        {2909, 0, false, 2910, 5.5f, true}, {2969, 0, false, 2970, 10.0f, true},
        {809, 0, false, 810, 5.5f, true},   {1950, 0, false, 1951, 1.0f, false},
        {1950, 0, true, 1951, 3.0f, false}, {1950, 1, false, 1951, 4.0f, false},
        {100, -1, false, 101, 4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        world.level = c.level;
        world.timeOfDay = c.before;
        // The cases share one world, so the night flag and the storm of one must not carry into
        // the next.
        world.clock.night = false;
        world.clock.activeEvents.clear();
        if (c.storm) world.clock.activeEvents.insert(kStormEvent);
        world.Tick();
        EXPECT_EQ(world.timeOfDay, c.after);
        EXPECT_FLOAT_EQ(world.clock.darkness, c.darkness);
        EXPECT_EQ(world.clock.night, c.night);
    }
}

// A day passes at every dawn on every level (a player asleep below does not lose it);
// the dawn is seen and heard only on the ground.
TEST_F(ClockTest, DawnCountsADayEverywhereAndSwitchesToDayMusicOnlyOnTheGround) {
    for (const int32_t level : {Level::Upstairs, Level::Underground}) {
        world.level = level;
        world.timeOfDay = 899;
        const int32_t before = world.clock.daysPassed;
        world.Tick();
        EXPECT_EQ(world.clock.daysPassed, before + 1) << "level " << level;
    }
    EXPECT_TRUE(tracks.empty());
    EXPECT_FALSE(Logged("Dawn breaks.")) << "no dawn is seen off the ground";
    world.clock.daysPassed = 0;

    world.level = Level::Ground;
    world.timeOfDay = 899;
    world.clock.night = true;
    world.clock.nightStarted = true;
    world.Tick();
    EXPECT_EQ(world.clock.daysPassed, 1);
    EXPECT_TRUE(Logged("Dawn breaks."));
    EXPECT_FALSE(world.clock.night);
    EXPECT_FALSE(world.clock.nightStarted);
    EXPECT_FLOAT_EQ(world.clock.darkness, 1.0f);
    const std::vector<std::string> expected = {"stop night_music", "stop crickets",
                                               "play ambient_day dat/sounds/music/day.wav",
                                               "volume ambient_day 0.250000"};
    EXPECT_EQ(tracks, expected);
}

TEST_F(ClockTest, NightfallSwitchesMusicAndFadesTheBackgroundOncePerNight) {
    world.timeOfDay = 2849;
    world.Tick();
    const std::vector<std::string> expected = {
        "stop ambient_day", "play crickets dat/sounds/crickets.mp3",
        "play night_music dat/sounds/music/night.wav", "volume night_music 0.250000",
        "volume crickets 0.750000"};
    EXPECT_EQ(tracks, expected);
    EXPECT_TRUE(world.clock.nightStarted);
    const auto& stack = Engine::Instance().lerpStack;
    ASSERT_TRUE(stack.count("background1"));
    EXPECT_EQ(stack.at("background1").target, &game.backgroundTint.colour[0]);
    EXPECT_EQ(stack.at("background3").end, 0.0f);

    tracks.clear();
    for (int i = 0; i < 10; ++i) world.Tick();
    EXPECT_TRUE(tracks.empty());
    const auto& lines = game.actionLog.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Night falls."), 1) << "once, at dusk";
}

TEST(DayAndTime, TheClockReadsAsADayAndA24HourTime) {
    const struct {
        int days, time;
        const char* text;
    } cases[] = {
        {0, 1950, "Day 1, 13:00"}, {1, 2777, "Day 2, 18:30"},  {0, 900, "Day 1, 06:00"},
        {0, 2850, "Day 1, 19:00"}, {3, 0, "Day 4, 00:00"},     {0, 3600, "Day 1, 23:59"},
        {0, -5, "Day 1, 00:00"},   {0, 99999, "Day 1, 23:59"}, {-3, 1000, "Day 1, 06:40"},
    };
    for (const auto& c : cases) EXPECT_EQ(DayAndTimeText(c.days, c.time), c.text) << c.time;
}

TEST_F(ClockTest, TheSeventhDawnBeginsAStormThatHoldsTheWeather) {
    world.clock.daysPassed = 6;
    world.timeOfDay = 899;
    world.weather = Weather::Clear;
    world.weatherCountdown = 1;
    Draws({1, 0}, 5); // the countdown runs out first: rain
    world.Tick();
    EXPECT_EQ(world.clock.daysPassed, 7);
    EXPECT_TRUE(world.clock.StormActive());
    EXPECT_EQ(world.weather, Weather::Thunder);
    const auto& lines = game.actionLog.lines;
    const auto storm = std::find(lines.begin(), lines.end(), "The Storm begins.");
    ASSERT_NE(storm, lines.end());
    EXPECT_EQ(storm->tone, LogTone::Warning);
    const auto& stack = Engine::Instance().lerpStack;
    ASSERT_TRUE(stack.count("vignette") && stack.count("vignetteDist"));
    EXPECT_EQ(stack.at("vignette").end, 3.0f);
    EXPECT_EQ(stack.at("vignetteDist").end, 0.0f);

    EXPECT_EQ(world.clock.stormTicksLeft, kStormTicks);

    // It lasts a whole day, dawn to dawn: the weather holds and daytime is dark.
    world.weatherCountdown = 1;
    Draws({}, 4); // would pick Rainy if the weather could still change
    for (int i = 1; i < kStormTicks; ++i) world.Tick();
    EXPECT_TRUE(world.clock.StormActive());
    EXPECT_EQ(world.weather, Weather::Thunder);
    EXPECT_EQ(world.weatherCountdown, 1);
    EXPECT_EQ(world.clock.stormTicksLeft, 1);
    EXPECT_EQ(world.timeOfDay, 899);
    EXPECT_FLOAT_EQ(world.clock.darkness, NightDarkness(899));

    // The tick of the next dawn ends it: clear weather with a fresh countdown, the
    // vignette fading back, the day's light again, and the log says so.
    tracks.clear();
    world.Tick();
    EXPECT_FALSE(world.clock.StormActive());
    EXPECT_EQ(world.clock.stormTicksLeft, 0);
    EXPECT_EQ(world.weather, Weather::Clear);
    EXPECT_EQ(world.weatherCountdown, 604); // 600 + 4
    EXPECT_EQ(world.clock.daysPassed, 8); // the dawn still counts
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), "stop rain"), tracks.end());
    const auto passes = std::find(lines.begin(), lines.end(), "The Storm passes.");
    ASSERT_NE(passes, lines.end());
    EXPECT_EQ(passes->tone, LogTone::Good);
    EXPECT_EQ(stack.at("vignette").end, 0.5f);
    EXPECT_EQ(stack.at("vignetteDist").end, 15.0f);
    EXPECT_FLOAT_EQ(world.clock.darkness, 1.0f);
    // No storm comes back on a later dawn.
    world.weatherCountdown = 100000;
    for (int i = 0; i < kStormTicks; ++i) world.Tick();
    EXPECT_FALSE(world.clock.StormActive());
    EXPECT_EQ(world.clock.daysPassed, 9);
}

// In the storm the open sky soaks the player every tick (the one-in-seven rain check
// fails throughout); a roof, another level or a waterproof shirt keeps them dry.
TEST_F(ClockTest, TheStormSoaksThePlayerOutdoors) {
    AddItem("RAINCOAT", false);
    game.itemRegistry.items["RAINCOAT"].equipType = EquipType::Shirt;
    ItemAttribute waterproof;
    waterproof.name = "isWaterproof";
    game.itemRegistry.items["RAINCOAT"].attributes["isWaterproof"] = waterproof;
    const struct Case {
        const char* what;
        bool storm;
        bool roof;
        bool raincoat;
        int level;
        bool soaked;
    } cases[] = {
        {"outdoors in the storm", true, false, false, Level::Ground, true},
        {"under a roof", true, true, false, Level::Ground, false},
        {"in a raincoat", true, false, true, Level::Ground, false},
        {"below ground", true, false, false, Level::Underground, false},
        {"thunder without the storm", false, false, false, Level::Ground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clock.activeEvents.clear();
        if (c.storm) {
            world.clock.activeEvents.insert(kStormEvent);
            world.clock.stormTicksLeft = 100;
        }
        world.weather = Weather::Thunder;
        world.level = c.level;
        if (c.level != Level::Ground) world.AddLevelChunks(kHome);
        game.inventory.equipment.clear();
        if (c.raincoat) game.inventory.equipment[EquipType::Shirt] = game.itemRegistry.Make("RAINCOAT");
        At(15, 15).hasRoof = c.roof;
        world.LevelTable(world.level).at(kHome)->At({15, 15}).hasRoof = c.roof;
        game.player.coveredIn = LiquidKind::Nothing;
        Draws({}, 5); // the rain check never wets, no strike
        for (int i = 0; i < 3; ++i) world.Tick();
        EXPECT_EQ(game.player.coveredIn, c.soaked ? LiquidKind::Water : LiquidKind::Nothing);
        world.level = Level::Ground;
    }
}

// One storm strike in three lands near a player under the open sky: two or three
// cells off (never on or beside them), mirrored back inside the chunk at its edge,
// and the grass there catches fire. Indoors strikes fall anywhere, as before.
TEST_F(ClockTest, StormLightningStrikesNearThePlayerOutdoors) {
    const struct Case {
        const char* what;
        LocalPos player;
        bool roof;
        std::vector<int> draws; // after the rain check (5) and the strike (15)
        LocalPos target;
    } cases[] = {
        {"three down, two left", {15, 15}, false, {0, 6, 1, 3}, {18, 13}},
        {"too close is pushed out", {15, 15}, false, {0, 3, 4, 3}, {17, 16}},
        {"mirrored at the corner", {29, 0}, false, {0, 6, 0, 3}, {26, 3}},
        {"not near this time", {15, 15}, false, {1, 8, 13, 3}, {10, 15}},
        {"indoors: anywhere", {15, 15}, true, {8, 13, 3}, {10, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clock.activeEvents = {kStormEvent};
        world.clock.stormTicksLeft = 100;
        world.weather = Weather::Thunder;
        game.player.x_pos = c.player.first;
        game.player.y_pos = c.player.second;
        for (int x = 0; x < kChunkSize; ++x)
            for (int y = 0; y < kChunkSize; ++y) {
                At(x, y).Become(game.tileRegistry.tiles["TILE_GRASS"]);
                At(x, y).hasRoof = c.roof;
            }
        std::vector<int> draws = {5, 15};
        draws.insert(draws.end(), c.draws.begin(), c.draws.end());
        Draws(draws, 5);
        world.Tick();
        EXPECT_EQ(At(c.target.first, c.target.second).liquid, LiquidKind::Fire);
        EXPECT_NE(At(c.player.first, c.player.second).liquid, LiquidKind::Fire);
        world.effectGrid = {};
    }
}

// --- weather and lightning ---------------------------------------------------------------------

TEST_F(ClockTest, AWeatherChangeAlwaysPicksAnotherWeather) {
    struct Case {
        int from;
        std::vector<int> draws;
        int to;
        const char* message;
        const char* track;
    };
    // A draw equal to the current weather is thrown away and drawn again: from 0, the draws 0 and
    // 0 are rejected and 1 is taken. The next draw sets the countdown to 600 plus its value, here
    // 600 + 400 = 1000.
    const Case cases[] = {
        {0, {0, 0, 1, 400}, 1, "It begins to rain.", "play rain dat/sounds/rain.mp3"},
        {1, {1, 2, 400}, 2, "Thunder booms in the distance.", "play rain dat/sounds/rain.mp3"},
        {2, {2, 2, 2, 0, 400}, 0, "The weather clears up.", "stop rain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        tracks.clear();
        world.weather = c.from;
        world.weatherCountdown = 1;
        Draws(c.draws, 5);
        world.Tick();
        EXPECT_EQ(world.weather, c.to);
        EXPECT_EQ(world.weatherCountdown, 1000);
        EXPECT_EQ(game.actionLog.Last(), c.message);
        ASSERT_FALSE(tracks.empty());
        EXPECT_EQ(tracks[0], c.track);
    }
}

TEST_F(ClockTest, LightningMarksABoltAndSetsItsTargetOnFire) {
    struct Case {
        int liquid;
        const char* item; // already on the target, or null
        int liquidAfter;
        const char* itemAfter;
    };
    const Case cases[] = {
        {LiquidKind::Nothing, nullptr, LiquidKind::Fire, "FLAT_MUSHROOM"},
        {LiquidKind::Water, "SCRAP", LiquidKind::Water, "SCRAP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liquid);
        world.effectGrid = {};
        played.clear();
        Tile& target = At(10, 15);
        // The cases reuse one cell; placing plain grass also removes the fire the case before
        // left.
        target.Become(game.tileRegistry.tiles["TILE_GRASS"]);
        target.liquid = c.liquid;
        if (c.item) SetItem(target, c.item);
        world.weather = Weather::Thunder;
        game.backgroundTint.biomeColour = {0.0f, 0.2f, 0.15f};
        // Rain on the player (no), the strike (15), target row 2 + 8, column 2 + 13,
        // then the bolt's start column 3.
        Draws({5, 15, 8, 13, 3}, 5);
        world.Tick();

        int boltCells = 0;
        for (const auto& row : world.effectGrid)
            boltCells += static_cast<int>(std::count(row.begin(), row.end(), 20));
        // The longer side, 12 columns against 10 rows, sets the number of cells: 12 steps and the
        // start make 13.
        EXPECT_EQ(boltCells, 13); // (0, 3) to (10, 15): 12 steps
        EXPECT_EQ(world.effectGrid[0][3], Effect::LightningBolt);
        EXPECT_EQ(world.effectGrid[10][15], Effect::LightningBolt);
        // The wet target neither burns nor loses its item, yet the bolt, the sound and the flash
        // are the same.
        EXPECT_EQ(target.liquid, c.liquidAfter);
        EXPECT_TRUE(target.hasItem);
        EXPECT_EQ(target.itemName, c.itemAfter);
        EXPECT_EQ(played, std::vector<std::string>{"dat/sounds/lightning.mp3"});
        EXPECT_EQ(game.backgroundTint.colour, (Rgb{1.0f, 1.0f, 1.0f}));
        const auto& stack = Engine::Instance().lerpStack;
        ASSERT_TRUE(stack.count("BackgroundColor2"));
        EXPECT_FLOAT_EQ(stack.at("BackgroundColor2").end, 0.2f); // back to the biome by day
        EXPECT_FLOAT_EQ(stack.at("BackgroundColor2").duration, 0.3f);
    }
}

// A bolt's cells are remembered only while it shows: a long storm keeps none for good.
TEST_F(ClockTest, FadedBoltsLeaveNoMarkedCellsBehind) {
    for (int strike = 0; strike < 50; ++strike) {
        world.weather = Weather::Thunder;
        world.weatherCountdown = 1000;
        // As in the test above: a strike whose bolt runs from (0, 3) to (10, 15).
        Draws({5, 15, 8, 13, 3}, 5);
        world.Tick();
        ASSERT_EQ(world.effectGrid[10][15], Effect::LightningBolt);
        for (int step = 0; step < 5; ++step) world.StepEffects();
    }
    EXPECT_TRUE(world.markedCells.empty()) << world.markedCells.size() << " cells kept";
}

// --- tiles ---------------------------------------------------------------------------------

TEST_F(ClockTest, LivingMossCreepsOntoADryWalkableNeighbour) {
    struct Case {
        LocalPos from;
        int draw;
        LocalPos to;
        ChunkCoord toChunk;
        const char* blocker; // "water", "wall", "chest" or null
        bool grows;
    };
    // Draws 0 to 3 choose the neighbour: 0 is y + 1, 1 is y - 1, 2 is x + 1 and 3 is x - 1. At y =
    // 29 a draw of 0 crosses into chunk (500, 501), to its y = 0.
    const Case cases[] = {
        {{5, 5}, 0, {5, 6}, kHome, nullptr, true},       {{5, 5}, 1, {5, 4}, kHome, nullptr, true},
        {{5, 5}, 2, {6, 5}, kHome, nullptr, true},       {{5, 5}, 3, {4, 5}, kHome, nullptr, true},
        {{5, 29}, 0, {5, 0}, {500, 501}, nullptr, true}, {{5, 5}, 0, {5, 6}, kHome, "water", false},
        {{5, 5}, 0, {5, 6}, kHome, "wall", false},       {{5, 5}, 0, {5, 6}, kHome, "chest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.draw) + (c.blocker ? c.blocker : ""));
        PutGrassChunk(kHome);
        PutGrassChunk({500, 501});
        SetItem(At(c.from.first, c.from.second), "LIVING_MOSS");
        Tile& to = At(c.to.first, c.to.second, c.toChunk);
        // A loose item does not stop the moss but is replaced by it, whereas the chest below,
        // which has a container, does stop it.
        SetItem(to, "SCRAP");
        if (c.blocker && std::string(c.blocker) == "water") to.SetLiquid(LiquidKind::Water, true);
        if (c.blocker && std::string(c.blocker) == "wall") to.walkable = false;
        if (c.blocker && std::string(c.blocker) == "chest") {
            to.itemName = "CHEST";
            to.items = world.groundChunks.at(c.toChunk)->NewContainer();
        }
        // One scripted draw for the first moss; the 50 keeps moss visited later in the same pass
        // from spreading as well.
        Draws({c.draw}, 50);
        Update();
        EXPECT_EQ(to.itemName == "LIVING_MOSS", c.grows);
    }
    // Any draw from 4 up leaves the neighbours alone.
    PutGrassChunk(kHome);
    SetItem(At(5, 5), "LIVING_MOSS");
    Draws({4}, 50);
    Update();
    int moss = 0;
    for (const auto& row : world.groundChunks.at(kHome)->tiles)
        for (const Tile& tile : row) moss += tile.itemName == "LIVING_MOSS";
    EXPECT_EQ(moss, 1);
}

TEST_F(ClockTest, ATimedChangeWaitsWhileTheTileIsWetAndKeepsWhatIsOnIt) {
    Tile& tile = At(3, 3);
    tile.changesOverTime = true;
    tile.timedReplacement = "TILE_SAND";
    tile.growthTime = 2;
    // One count short of growthTime, so a single dry pass completes the change.
    tile.growthTicks = 1;
    tile.SetLiquid(LiquidKind::Water, true);
    // The pointer is stored and compared but must not be dereferenced: there is no Entity behind
    // it.
    static char creature;
    Entity* standing = reinterpret_cast<Entity*>(&creature);
    tile.entity = standing;
    SetItem(tile, "CHEST");
    ItemContainer* chest = world.groundChunks.at(kHome)->NewContainer();
    tile.items = chest;

    for (int i = 0; i < 3; ++i) Update();
    EXPECT_EQ(tile.id, TileId::Grass);
    EXPECT_EQ(tile.growthTicks, 1);

    // The liquid is cleared directly, without SetLiquid, so no drying fade starts.
    tile.liquid = LiquidKind::Nothing;
    Update();
    EXPECT_EQ(tile.id, kSandId);
    EXPECT_EQ(tile.growthTicks, 0);
    EXPECT_EQ(tile.growthTime, 400);
    EXPECT_EQ(tile.localPos, (LocalPos{3, 3}));
    // Placing a tile with Become drops the links to a creature and a container, so the timed
    // change has to carry both, and the item, over to the new tile.
    EXPECT_EQ(tile.entity, standing);
    EXPECT_EQ(tile.itemName, "CHEST");
    EXPECT_EQ(tile.items, chest);
}

TEST_F(ClockTest, TomatoSeedsRipenOnThePlantedTileWhichStaysPut) {
    At(7, 7).Become(game.tileRegistry.tiles["TILE_SOIL"]);
    At(7, 8).Become(game.tileRegistry.tiles["TILE_SOIL"]);
    for (Tile* soil : {&At(7, 7), &At(7, 8)}) {
        soil->growthTime = 5;
        soil->growthTicks = 4;
    }
    // Any item that grows ripens into what it grows into.
    At(7, 9).Become(game.tileRegistry.tiles["TILE_SOIL"]);
    At(7, 9).growthTime = 5;
    At(7, 9).growthTicks = 4;
    SetItem(At(7, 7), "TOMATO_SEEDS");
    SetItem(At(7, 9), "BEAN_SEEDS");
    Update();
    EXPECT_EQ(At(7, 7).itemName, "TOMATO");
    EXPECT_TRUE(At(7, 7).hasItem);
    EXPECT_EQ(At(7, 9).itemName, "BEANS");
    for (Tile* soil : {&At(7, 7), &At(7, 8), &At(7, 9)}) {
        EXPECT_EQ(soil->id, TileId::Soil);
        EXPECT_EQ(soil->growthTicks, 0);
    }
    EXPECT_FALSE(At(7, 8).hasItem);
}

TEST_F(ClockTest, AFireSpreadsForFiveTicksThenGoesOutForGood) {
    Tile& fire = At(10, 10);
    fire.liquid = LiquidKind::Fire;
    fire.burntReplacement = kSandId;
    At(10, 9).burnTicks = 6; // burned before
    // Tick 1: smoke (1 in 3) and a spread to (11, 10). Tick 2: the first fire tries
    // (10, 9), which has burned before; the new fire stays put.
    Draws({1, 0, 5, 3, 5, 5}, 5);
    Update();
    EXPECT_EQ(world.effectGrid[9][10], Effect::Smoke);
    EXPECT_EQ(At(11, 10).liquid, LiquidKind::Fire);
    EXPECT_EQ(At(11, 10).burnTicks, 0); // caught after the loop: not burned yet
    for (int tick = 2; tick <= 4; ++tick) Update();
    EXPECT_EQ(fire.liquid, LiquidKind::Fire);
    EXPECT_EQ(At(10, 9).liquid, LiquidKind::Nothing);

    Update(); // the fifth tick
    EXPECT_EQ(fire.liquid, LiquidKind::Nothing);
    EXPECT_EQ(fire.id, kSandId);
    EXPECT_EQ(fire.burnTicks, 6);
    EXPECT_TRUE(TileFades::Running()) << "the burnt cell's colour fades back";
    EXPECT_EQ(At(11, 10).liquid, LiquidKind::Fire); // one tick younger
    Update();
    EXPECT_EQ(At(11, 10).liquid, LiquidKind::Nothing);
    EXPECT_EQ(At(11, 10).burnTicks, 6);
}

TEST_F(ClockTest, SmokeRisesOnlyOverTheCurrentChunk) {
    At(10, 10, {501, 500}).liquid = LiquidKind::Fire;
    Draws({}, 1); // smoke every time it is drawn
    // The fire's chunk is a neighbour of the current one, and the effect grid covers the current
    // chunk, so nothing may be drawn into it.
    Update({501, 500});
    for (const auto& row : world.effectGrid)
        for (int code : row) EXPECT_EQ(code, Effect::None);
}

TEST_F(ClockTest, ACampfireCooksIn16TicksAndBurnsForever) {
    Tile& campfire = At(4, 4);
    SetItem(campfire, "CAMPFIRE");
    campfire.liquid = LiquidKind::Fire;
    ItemContainer* pit = world.groundChunks.at(kHome)->NewContainer(2);
    campfire.items = pit;
    pit->Put(game.itemRegistry.Make("MEAT"), 3);
    pit->Put(game.itemRegistry.Make("SCRAP"),
             1); // full: the cooked meat takes the raw meat's place

    for (int tick = 1; tick <= 15; ++tick) Update();
    EXPECT_EQ(pit->items[0].id, "MEAT");
    EXPECT_TRUE(played.empty());
    Update();
    ASSERT_EQ(pit->items.size(), 2u);
    EXPECT_EQ(pit->items[0].id, "COOKED_MEAT");
    // The stack cooks as one: all 3 pieces change together and keep their slot.
    EXPECT_EQ(pit->items[0].amount, 3);
    EXPECT_EQ(pit->items[1].id, "SCRAP");
    EXPECT_EQ(played, std::vector<std::string>{"dat/sounds/cooked.mp3"});

    // Far past the 5 ticks of an ordinary fire and the 100 of a drying liquid; both counters must
    // stay at 0 on a campfire. Nothing left in it is cookable, so no second sound comes.
    for (int tick = 0; tick < 300; ++tick) Update();
    EXPECT_EQ(campfire.liquid, LiquidKind::Fire);
    EXPECT_EQ(campfire.burnTicks, 0);
    EXPECT_EQ(campfire.liquidTimer, 0);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(ClockTest, FiresWarmAPlayerCloseByAcrossChunkBorders) {
    struct Case {
        LocalPos fire;
        ChunkCoord fireChunk;
        LocalPos player;
        float before, after;
    };
    // Distance is the larger of the row and column differences: up to 1 warms by 0.15, 2 to 4 by
    // 0.1 and 5 not at all, so (14, 6), 4 away on both axes, still warms. The result is capped at
    // 100: 99.9 + 0.15 gives 100. Positions are compared across chunks: row 0 of chunk 501 is next
    // to row 29 of chunk 500.
    const Case cases[] = {
        {{10, 10}, kHome, {10, 10}, 98.5f, 98.65f},     {{10, 10}, kHome, {11, 11}, 98.5f, 98.65f},
        {{10, 10}, kHome, {12, 10}, 98.5f, 98.6f},      {{10, 10}, kHome, {14, 6}, 98.5f, 98.6f},
        {{10, 10}, kHome, {15, 10}, 98.5f, 98.5f},      {{10, 10}, kHome, {10, 10}, 99.9f, 100.0f},
        {{0, 10}, {501, 500}, {29, 10}, 98.5f, 98.65f}, // next to it over the border
        {{10, 10}, {501, 500}, {10, 10}, 98.5f, 98.5f}, // same cell, 30 rows away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player.first) + "," + std::to_string(c.player.second));
        PutGrassChunk(c.fireChunk);
        At(c.fire.first, c.fire.second, c.fireChunk).liquid = LiquidKind::Fire;
        game.player.x_pos = c.player.first;
        game.player.y_pos = c.player.second;
        game.player.bodyTemperature = c.before;
        // The chunk with the fire is the one updated; the player may stand in another.
        Update(c.fireChunk);
        EXPECT_FLOAT_EQ(game.player.bodyTemperature, c.after);
    }
}

TEST_F(ClockTest, PuddlesDryAfter100TicksAndPermanentWaterNever) {
    At(1, 1).SetLiquid(LiquidKind::Water, false);
    At(2, 2).SetLiquid(LiquidKind::Water, true);
    At(3, 3).SetLiquid(LiquidKind::Blood, false);
    for (int tick = 1; tick <= 99; ++tick) Update();
    EXPECT_EQ(At(1, 1).liquid, LiquidKind::Water);
    EXPECT_EQ(At(1, 1).liquidTimer, 99);
    Update();
    for (LocalPos p : {LocalPos{1, 1}, LocalPos{3, 3}}) {
        EXPECT_EQ(At(p.first, p.second).liquid, LiquidKind::Nothing);
        EXPECT_EQ(At(p.first, p.second).liquidTimer, 0);
    }
    EXPECT_NE(At(1, 1).color, At(1, 1).baseColor);
    for (int step = 0; step < kTileFadeSteps; ++step) TileFades::Step();
    EXPECT_EQ(At(1, 1).color, At(1, 1).baseColor) << "the colour faded back in steps";
    for (int tick = 0; tick < 500; ++tick) Update();
    EXPECT_EQ(At(2, 2).liquid, LiquidKind::Water);
    EXPECT_EQ(At(2, 2).liquidTimer, -1);
}

TEST_F(ClockTest, OnlyChunksInsideTheTickedSquareAreUpdated) {
    struct Case {
        ChunkCoord current;
        int level;
        std::vector<ChunkCoord> ticked, untouched;
    };
    // On the ground the current chunk and its four neighbours are ticked, but none past 999 or
    // below 0: with (1000, 500) current, its neighbour (999, 500) is the one that runs. Upstairs
    // the current chunk runs alone.
    const Case cases[] = {
        {{999, 500},
         Level::Ground,
         {{999, 500}, {998, 500}, {999, 501}, {999, 499}},
         {{1000, 500}}},
        {{1000, 500}, Level::Ground, {{999, 500}}, {{1000, 500}, {1001, 500}, {1000, 501}}},
        {{500, 0}, Level::Ground, {{500, 0}, {501, 0}, {499, 0}, {500, 1}}, {{500, -1}}},
        {{500, 500}, Level::Upstairs, {{500, 500}}, {{501, 500}, {499, 500}, {500, 501}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current.first) + "," + std::to_string(c.current.second));
        world.currentChunk = c.current;
        world.level = c.level;
        std::vector<ChunkCoord> all = c.ticked;
        all.insert(all.end(), c.untouched.begin(), c.untouched.end());
        for (ChunkCoord chunk : all) {
            PutGrassChunk(chunk);
            // Blood with its count at 0 works as a probe: one update makes it 1.
            At(5, 5, chunk).SetLiquid(LiquidKind::Blood, false);
        }
        world.Tick();
        for (ChunkCoord chunk : c.ticked) EXPECT_EQ(At(5, 5, chunk).liquidTimer, 1);
        for (ChunkCoord chunk : c.untouched) EXPECT_EQ(At(5, 5, chunk).liquidTimer, 0);
    }
}

// --- the effect grid ---------------------------------------------------------------------------

TEST_F(ClockTest, RaindropsFallFasterAndVanishBelowTheBottomRow) {
    // The fall grows with the row: from 9 a drop goes 2 rows to 11, from 26 it goes 3 to 29. A
    // drop that would reach row 30 is past the last row, 29, and is removed.
    world.effectGrid[26][5] = Effect::Raindrop;
    world.effectGrid[27][6] = Effect::Raindrop; // to row 30: gone
    world.effectGrid[28][7] = Effect::Raindrop; // on the ground: gone
    world.effectGrid[9][8] = Effect::Raindrop;
    world.effectGrid[4][4] = Effect::AimLine; // redrawn by its owner each frame
    world.StepEffects();
    ChunkGrid expected{};
    expected[29][5] = Effect::Raindrop;
    expected[11][8] = Effect::Raindrop;
    EXPECT_EQ(world.effectGrid, expected);
}

TEST_F(ClockTest, ARaindropLandsAsAPuddleOnlyOnADryOpenTile) {
    struct Case {
        bool roof;
        int liquid;
        bool lands;
    };
    // A roof alone or a liquid alone is enough to keep the drop falling.
    const Case cases[] = {{false, LiquidKind::Nothing, true},
                          {true, LiquidKind::Nothing, false},
                          {false, LiquidKind::Mud, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roof);
        PutGrassChunk(kHome);
        Tile& tile = At(5, 5);
        tile.hasRoof = c.roof;
        tile.liquid = c.liquid;
        world.effectGrid = {};
        world.effectGrid[5][5] = Effect::Raindrop;
        Draws({1}, 0); // the drop checks its tile (1 in 31)
        world.StepEffects();
        // A drop that lands is used up; one that does not moves on to row 6.
        EXPECT_EQ(world.effectGrid[6][5], c.lands ? Effect::None : Effect::Raindrop);
        EXPECT_EQ(tile.liquid, c.lands ? LiquidKind::Water : c.liquid);
        if (c.lands) {
            EXPECT_EQ(tile.liquidTimer, 0);
            // The puddle is temporary water, so its blue is the mean of the base blue and 1.5.
            EXPECT_FLOAT_EQ(tile.color[2], (tile.baseColor[2] + 1.5f) / 2.0f);
        }
    }
}

TEST_F(ClockTest, RainAddsTwoDropsSmokeDriftsAndBoltsFade) {
    world.weather = Weather::Rainy;
    world.effectGrid[5][5] = Effect::Smoke;   // drifts: up t = 1, right s = 2
    world.effectGrid[20][20] = Effect::Smoke; // stays
    world.effectGrid[0][9] = Effect::Smoke;   // drifts up and out of the grid
    // Bolt cells age by one a step: 20 becomes 21 and 23 becomes 24, while 24 is the last stage
    // and is cleared.
    world.effectGrid[12][3] = 20;
    world.effectGrid[12][4] = 23;
    world.effectGrid[12][5] = 24;
    // Two new drops, then the cells in order: (0, 9), (5, 5), (20, 20).
    Draws({3, 7, 1, 0, 2, 1, 2, 1, 0}, 0);
    // The draws 3 and 7 are the columns of the new drops, which show up in row 0 and do not fall
    // until a later step.
    world.StepEffects();
    ChunkGrid expected{};
    expected[0][3] = Effect::Raindrop;
    expected[0][7] = Effect::Raindrop;
    expected[4][7] = Effect::Smoke;
    expected[20][20] = Effect::Smoke;
    expected[12][3] = 21;
    expected[12][4] = 24;
    EXPECT_EQ(world.effectGrid, expected);
}

} // namespace
