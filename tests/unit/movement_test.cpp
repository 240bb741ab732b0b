// The player's steps through a real world of hand-made grass chunks: walls, water
// sounds, coverings and trails, mud, encumbrance, traps, stairs, buildings, the
// background tint and crossing into the next chunk.
#include <filesystem>
#include <string>
#include <vector>

#include "action_log.h"
#include "entities/entity.h"
#include "inventory/inventory.h"
#include "map/chunk_file.h"
#include "player/movement.h"
#include "player/player.h"
#include "player/sound_out.h"
#include "tembrix/core/engine.h"
#include "world_fixture.h"

namespace {

constexpr int kStairsDownId = 33;

class MovementTest : public WorldTest {
  protected:
    Player player;
    Inventory inventory;
    ActionLog log;
    BackgroundTint tint;
    SoundOut sounds;
    std::vector<std::string> played;
    RandomDraw draw = [] { return 0; };

    void SetUp() override {
        WorldTest::SetUp();
        AddTile("TILE_STAIRS_DOWN", kStairsDownId, {0.6f, 0.5f, 0.4f}).levelChange = -1;
        sounds.play = [this](const std::string& path) { played.push_back(path); };
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
        player.x_pos = 5;
        player.y_pos = 5;
    }

    void TearDown() override { ForgetStepTimers(); }

    // Built anew for each step so that it picks up the draw set last. It works on the fixture's
    // own objects, which is why the tests can read the results there afterwards.
    StepContext Context() { return StepContext{world, inventory, log, tint, sounds, draw}; }

    // Takes the step directly, without the turn and the walk sound that belong to the key. Tests
    // that compare the recorded sounds of a step rely on this.
    void Move(int direction) {
        StepContext context = Context();
        player.movePlayer(direction, context);
    }

    // Goes the whole way of a key press: turning, the walk sound and then the step, or moving the
    // target while the player aims.
    void Press(int direction) {
        StepContext context = Context();
        player.DirectionKey(direction, context);
    }

    // Looks in the table of the level the world is on now, so after a staircase the same
    // coordinates name a different tile. The chunk does not follow the player; it stays {500, 500}
    // unless given, and it must be loaded.
    Tile& At(int x, int y, ChunkCoord chunk = {500, 500}) {
        return world.LevelTable(world.level).at(chunk)->At({x, y});
    }

    void Scripted(std::initializer_list<int> values) { draw = ScriptedDraw(values, 0); }
};

TEST_F(MovementTest, WallRefusesTheStepButTheKeyStillTurnsAndSounds) {
    At(5, 6).Become(game.tileRegistry.tiles["TILE_STONE"]);
    Press(Direction::Right);
    EXPECT_EQ(log.Last(), "You can't walk there.");
    // Right raises y and Up lowers x, so x counts rows and y counts columns throughout these
    // tests.
    EXPECT_EQ(player.x_pos, 5);
    EXPECT_EQ(player.y_pos, 5);
    EXPECT_EQ(player.facing, Facing::Right);
    ASSERT_EQ(played.size(), 1u);
    // The sound belongs to the tile the player stands on, not to the wall that refused the step.
    EXPECT_EQ(played[0], "dat/sounds/" + At(5, 5).walkSound);

    Press(Direction::Up);
    EXPECT_EQ(player.x_pos, 4);
    EXPECT_EQ(player.facing, Facing::Up);
}

TEST_F(MovementTest, WaterSoundsCompareTheTileLeftWithTheTileReached) {
    struct Case {
        const char* what;
        int32_t fromLiquid, fromTimer, toLiquid, toTimer;
        const char* sound; // empty: no sound
    };
    // A timer of -1 marks a lake and 0 a puddle. Entering a lake splashes, except from a puddle,
    // where it wades; leaving either for dry land has its own sound, and stepping from land into a
    // puddle is silent.
    const Case cases[] = {
        {"land to lake", 0, 0, 1, -1, "dat/sounds/movement/enter_water.wav"},
        {"lake to lake", 1, -1, 1, -1, "dat/sounds/movement/enter_water.wav"},
        {"puddle to lake", 1, 0, 1, -1, "dat/sounds/movement/water_wade.mp3"},
        {"lake to land", 1, -1, 0, 0, "dat/sounds/movement/exit_water.mp3"},
        {"puddle to land", 1, 0, 0, 0, "dat/sounds/movement/exit_water.mp3"},
        {"land to land", 0, 0, 0, 0, ""},
        {"land to puddle", 0, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        played.clear();
        player.x_pos = 5;
        player.y_pos = 5;
        // An earlier wet case may have covered the body, so each case starts dry and back at the
        // same place.
        player.coveredIn = LiquidKind::Nothing;
        At(5, 5).liquid = c.fromLiquid;
        At(5, 5).liquidTimer = c.fromTimer;
        At(5, 6).liquid = c.toLiquid;
        At(5, 6).liquidTimer = c.toTimer;
        Move(Direction::Right);
        EXPECT_EQ(player.y_pos, 6) << c.what;
        if (*c.sound)
            EXPECT_EQ(played, std::vector<std::string>{c.sound}) << c.what;
        else
            EXPECT_TRUE(played.empty()) << c.what;
    }
}

TEST_F(MovementTest, CoveredBodiesLeaveTrailsAndLiquidsCoverTheBody) {
    // A bloody body on dry ground: draws 0..1 of 5 step cleanly, 2..4 leave a trail.
    player.coveredIn = LiquidKind::Blood;
    // Far longer than the few steps taken here, so the blood does not run out between them.
    player.coverDuration = 1000;
    Scripted({1});
    Move(Direction::Right);
    EXPECT_EQ(At(5, 5).liquid, LiquidKind::Nothing);
    Scripted({2});
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 7);
    // The trail goes on the tile that was left, not on the one reached. Its timer of 0 makes it a
    // puddle, not a lake.
    EXPECT_EQ(At(5, 6).liquid, LiquidKind::Blood);
    EXPECT_EQ(At(5, 6).liquidTimer, 0);

    // Mud leaves nothing, whatever the draw.
    player.coveredIn = LiquidKind::Mud;
    Scripted({4, 4});
    Move(Direction::Right);
    EXPECT_EQ(At(5, 7).liquid, LiquidKind::Nothing);

    // Stepping into a puddle covers the body three times in five.
    player.coveredIn = LiquidKind::Nothing;
    At(5, 9).liquid = LiquidKind::Water;
    Scripted({2});
    Move(Direction::Right);
    EXPECT_EQ(player.coveredIn, LiquidKind::Water);
    EXPECT_EQ(player.coverDuration, 10);

    // Waterproof boots keep the body dry.
    player.coveredIn = LiquidKind::Nothing;
    Item boots;
    boots.id = "RUBBER_BOOTS";
    boots.attributes["isWaterproof"] = ItemAttribute{"isWaterproof", true, 1, "nthng"};
    // Placed straight into the slot, so only the attribute and the slot matter here, not the way
    // the boots were put on.
    inventory.equipment[EquipType::Boots] = boots;
    At(5, 10).liquid = LiquidKind::Mud;
    Scripted({4}); // would cover without the boots
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 10);
    EXPECT_EQ(player.coveredIn, LiquidKind::Nothing);
}

TEST_F(MovementTest, MudAndLakesHoldThePlayerUnlessInLeatherBoots) {
    At(5, 5).liquid = LiquidKind::Mud;
    Scripted({3});
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 5);
    EXPECT_EQ(log.Last(), "You get stuck in the liquid.");

    Scripted({2});
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 6);

    At(5, 6).liquid = LiquidKind::Water;
    At(5, 6).liquidTimer = -1;
    // Boots that keep their footing hold firm, whatever their id; others do not.
    Item boots;
    boots.id = "WADERS";
    inventory.equipment[EquipType::Boots] = boots;
    Scripted({3});
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 6);
    boots.rules.keepsFooting = true;
    inventory.equipment[EquipType::Boots] = boots;
    Scripted({3});
    Move(Direction::Right);
    EXPECT_EQ(player.y_pos, 7);
}

TEST_F(MovementTest, OverEncumberedPlayerStepsOncePerTenStepsOfGameTime) {
    inventory.carriedWeight = 10.5f;
    Press(Direction::Right);
    EXPECT_EQ(player.y_pos, 6);
    EXPECT_TRUE(player.movementLocked);
    played.clear();
    Press(Direction::Left);
    EXPECT_EQ(player.y_pos, 6);
    EXPECT_EQ(player.facing, Facing::Left);
    EXPECT_EQ(played.size(), 1u) << "the walk sound plays on a held step too";

    // Frame time does nothing to the wait; steps of game time end it.
    Engine::Instance().StepTimers(600);
    EXPECT_TRUE(player.movementLocked);
    for (int step = 1; step < 10; ++step) player.StepTimers();
    EXPECT_TRUE(player.movementLocked) << "after nine steps";
    Press(Direction::Left);
    EXPECT_EQ(player.y_pos, 6);
    player.StepTimers();
    EXPECT_FALSE(player.movementLocked) << "after the tenth step";
    Press(Direction::Left);
    EXPECT_EQ(player.y_pos, 5);

    // A Back item raises the limit: no more lock.
    for (int step = 0; step < 10; ++step) player.StepTimers();
    Item pack;
    pack.id = "BACKPACK";
    pack.equipType = EquipType::Back;
    pack.equipModifier = 5;
    inventory.items.push_back(pack);
    inventory.Equip(0);
    inventory.carriedWeight = 10.5f;
    Press(Direction::Right);
    EXPECT_FALSE(player.movementLocked);
}

// Any item that springs is a trap: it wounds by its damage and becomes its sprung form.
TEST_F(MovementTest, BearTrapWoundsAndSprings) {
    AddTrap("SNARE", "SNARE_SPRUNG", 35);
    struct Case {
        int32_t mode;
        float health;
    };
    for (const Case c : {Case{ImmortalityMode::Off, 65}, Case{ImmortalityMode::God, 100}}) {
        Player fresh;
        player = fresh;
        player.x_pos = 5;
        player.y_pos = 5;
        player.immortalityMode = c.mode;
        played.clear();
        At(5, 6).hasItem = true;
        At(5, 6).itemName = "SNARE";
        Move(Direction::Right);
        EXPECT_FLOAT_EQ(player.health, c.health) << c.mode;
        EXPECT_EQ(player.bleeding, 1);
        EXPECT_EQ(player.coveredIn, LiquidKind::Blood);
        EXPECT_EQ(At(5, 6).itemName, "SNARE_SPRUNG");
        EXPECT_EQ(played.back(), "dat/sounds/bear_trap.mp3");
        // The sprung trap does nothing more.
        Move(Direction::Left);
        Move(Direction::Right);
        EXPECT_EQ(player.bleeding, 1);
    }
}

TEST_F(MovementTest, StairsChangeLevelAndBuildTheAttic) {
    WriteTextFile("dat/eid/structures/houses.eid",
                  "HOUSE_ATTIC {\n    width : 2;\n    height : 1;\n    tiles : \"MM\";\n}\n");
    // The attic is furnished when its first climber finds only air there.
    game.tileRegistry.tiles["TILE_AIR"].walkable = false;
    world.AddLevelChunks({500, 500});
    player.x_pos = 14;
    player.y_pos = 14;
    At(14, 15).Become(game.tileRegistry.tiles["TILE_STAIRS_UP"]);
    Move(Direction::Right);
    EXPECT_EQ(world.level, Level::Upstairs);
    EXPECT_EQ(At(14, 15).id, TileId::Marker);
    EXPECT_EQ(At(14, 16).id, TileId::Marker);
    EXPECT_EQ(At(14, 17).id, TileId::Air);

    At(14, 16).Become(game.tileRegistry.tiles["TILE_STAIRS_DOWN"]);
    Move(Direction::Right);
    EXPECT_EQ(world.level, Level::Ground);
    EXPECT_EQ(player.y_pos, 16);

    // The attic has no way further up: stairs up there are only a floor.
    world.level = Level::Upstairs;
    At(14, 15).Become(game.tileRegistry.tiles["TILE_STAIRS_UP"]);
    Move(Direction::Left);
    EXPECT_EQ(world.level, Level::Upstairs);
    EXPECT_EQ(player.y_pos, 15);
}

// A level changes only when a step lands on the way up or down, and only onto a cell
// the player can stand on there; otherwise the step is not taken at all.
TEST_F(MovementTest, NoLevelChangeOnARefusedStepOrOntoABlockedCell) {
    WriteTextFile("dat/eid/structures/houses.eid",
                  "HOUSE_ATTIC {\n    width : 1;\n    height : 1;\n    tiles : \"M\";\n}\n");
    game.tileRegistry.tiles["TILE_AIR"].walkable = false;
    world.AddLevelChunks({500, 500}); // the attic is air nobody can stand on
    struct Case {
        const char* what;
        const char* way;     // the tile stepped onto at (5, 6)
        bool blockBelow;     // the cell under it below is rock
        bool creatureThere;  // a creature stands on the cell on the other level
        const char* message; // the log's last line, "" when the step was taken
        int32_t level;       // the level after the step
        int32_t column;      // the player's column after the step
    };
    const std::vector<Case> cases = {
        {"into the cave", "TILE_CAVE_ENTRANCE", false, false, "You climb down into the dark.",
         Level::Underground, 6},
        {"rock below", "TILE_CAVE_ENTRANCE", true, false, "The way down is blocked.", Level::Ground,
         5},
        {"a creature below", "TILE_CAVE_ENTRANCE", false, true, "The way down is blocked.",
         Level::Ground, 5},
        {"stairs up into air", "TILE_STAIRS_UP", false, false, "The way up is blocked.",
         Level::Ground, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.level = Level::Ground;
        player.y_pos = 5;
        log.Append("-");
        At(5, 6).Become(game.tileRegistry.tiles[c.way]);
        world.AddLevelChunks({500, 500}); // the chunk below is made with the way down in it
        Chunk& below = *world.undergroundChunks.at({500, 500});
        if (c.blockBelow) below.At({5, 6}).Become(game.tileRegistry.tiles["TILE_CAVE_WALL"]);
        if (c.creatureThere) {
            auto* finder = new Entity(15, "Finder", EntityKind::Finder, Behaviour::Calm, false, 3,
                                      25, 5, 6, nullptr, [] { return 0; });
            below.AddEntity(finder);
        }
        Move(Direction::Right);
        EXPECT_EQ(world.level, c.level);
        EXPECT_EQ(player.y_pos, c.column);
        EXPECT_EQ(log.Last(), std::string(c.message));
    }

    // Standing on the way down and walking into a wall stays on this level.
    world.level = Level::Ground;
    At(5, 6).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
    world.AddLevelChunks({500, 500});
    player.y_pos = 6;
    At(5, 7).Become(game.tileRegistry.tiles["TILE_STONE"]);
    Move(Direction::Right);
    EXPECT_EQ(log.Last(), "You can't walk there.");
    EXPECT_EQ(world.level, Level::Ground);
}

// Down into the cave and back: the log says which way, the cave's track replaces the
// ground's music below, and the ground's comes back on the way up; the darkness
// follows at once.
TEST_F(MovementTest, TheCaveHasItsOwnMusicAndDarknessAndTheGroundsComeBack) {
    std::vector<std::string> calls;
    world.clock.tracks.play = [&](const std::string&, const std::string& track) {
        calls.push_back("play " + track);
    };
    world.clock.tracks.stop = [&](const std::string& track) { calls.push_back("stop " + track); };
    world.clock.tracks.volume = [](const std::string&, float) {};
    world.timeOfDay = 1200;
    At(5, 6).Become(game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
    world.AddLevelChunks({500, 500});
    Move(Direction::Right);
    ASSERT_EQ(world.level, Level::Underground);
    EXPECT_EQ(At(5, 6).id, TileId::CaveExit);
    EXPECT_FLOAT_EQ(world.clock.darkness, 4.0f) << "dark below at once";
    EXPECT_EQ(calls, (std::vector<std::string>{"stop ambient_day", "stop night_music",
                                               "stop crickets", "play ambient_cave"}));
    calls.clear();
    Move(Direction::Right); // off the exit, onto the opened patch
    EXPECT_EQ(world.level, Level::Underground);
    EXPECT_EQ(player.y_pos, 7);
    Move(Direction::Left);
    EXPECT_EQ(world.level, Level::Ground);
    EXPECT_EQ(log.Last(), "You climb back up into the light.");
    EXPECT_EQ(calls, (std::vector<std::string>{"stop ambient_cave", "play ambient_day"}));
    EXPECT_FLOAT_EQ(world.clock.darkness, 1.0f) << "by day it is light at once";

    // In the rain: it falls silent below and is heard again above.
    world.weather = Weather::Rainy;
    Move(Direction::Right); // off the entrance, and back onto it
    calls.clear();
    Move(Direction::Left);
    ASSERT_EQ(world.level, Level::Underground);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop ambient_day", "stop night_music",
                                               "stop crickets", "play ambient_cave",
                                               "stop rain"}));
    calls.clear();
    Move(Direction::Right);
    Move(Direction::Left);
    ASSERT_EQ(world.level, Level::Ground);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop ambient_cave", "play ambient_day",
                                               "play rain"}));
}

// A message appears only when the player changes between indoors and outdoors: three steps, of
// which the middle one stays inside, give two lines.
TEST_F(MovementTest, IndoorFloorsAnnounceEnteringAndLeaving) {
    At(5, 6).Become(game.tileRegistry.tiles["TILE_INDOOR_FLOOR"]);
    At(5, 7).Become(game.tileRegistry.tiles["TILE_INDOOR_FLOOR"]);
    Move(Direction::Right);
    EXPECT_TRUE(player.insideBuilding);
    EXPECT_EQ(log.Last(), "You enter a building.");
    Move(Direction::Right);
    EXPECT_EQ(log.lines.size(), 1u);
    Move(Direction::Right);
    EXPECT_FALSE(player.insideBuilding);
    EXPECT_EQ(log.Last(), "You exit the building.");
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(MovementTest, BackgroundFollowsTheBiomeByDayAndIsBlackOtherwise) {
    Engine& engine = Engine::Instance();
    world.timeOfDay = 1800;
    Move(Direction::Right);
    EXPECT_EQ(tint.lastBiome, world.BiomeAt({5, 6}, world.currentChunk));
    ASSERT_TRUE(engine.lerpStack.count("bgColor1"));
    // The fade writes directly into the tint's colour, so the tint must outlive the timer. That is
    // why the teardown removes these entries.
    EXPECT_EQ(engine.lerpStack.at("bgColor1").target, &tint.colour[0]);

    world.timeOfDay = 3000;
    Move(Direction::Right);
    // At night the colour turns black at once and the fade is removed, since a fade still running
    // would paint over the black.
    EXPECT_EQ(tint.colour, (Rgb{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(engine.lerpStack.count("bgColor1"));

    // Back in daylight in the same biome, the tint comes back.
    world.timeOfDay = 1800;
    Move(Direction::Right);
    EXPECT_TRUE(engine.lerpStack.count("bgColor1"));

    // The storm flag belongs to the context, and Move builds its own, so this step is made by
    // hand. The time is still daylight, so the black comes from the storm.
    StepContext storm = Context();
    storm.stormActive = true;
    player.movePlayer(Direction::Right, storm);
    EXPECT_EQ(tint.colour, (Rgb{0.0f, 0.0f, 0.0f}));
}

TEST_F(MovementTest, CrossingTheEdgeEntersTheNextChunk) {
    for (int dx = -1; dx <= 1; ++dx) PutGrassChunk({500 + dx, 502});
    player.y_pos = 29;
    Move(Direction::Right);
    EXPECT_EQ(world.currentChunk, (ChunkCoord{500, 501}));
    EXPECT_EQ(player.x_pos, 5);
    EXPECT_EQ(player.y_pos, 0);
    EXPECT_FALSE(world.groundChunks.count({500, 499}));
    // The chunks left behind were written to the save.
    for (int dx = -1; dx <= 1; ++dx) {
        const ChunkFileContents file = ReadChunkFile(world.ChunkPath({500 + dx, 499}));
        EXPECT_TRUE(file.opened);
        EXPECT_TRUE(file.damage.empty());
    }

    // And back across the same edge.
    Move(Direction::Left);
    EXPECT_EQ(world.currentChunk, (ChunkCoord{500, 500}));
    EXPECT_EQ(player.y_pos, 29);
}

TEST_F(MovementTest, AimingMovesTheTargetInsteadOfThePlayer) {
    player.aiming = true;
    player.aimTarget = {5, 5};
    Press(Direction::Up);
    Press(Direction::Right);
    // Up takes the target from row 5 to 4 and Right from column 5 to 6. The keys act on the target
    // alone, so there is no walk sound either.
    EXPECT_EQ(player.aimTarget, (std::pair<int32_t, int32_t>{4, 6}));
    EXPECT_EQ(player.x_pos, 5);
    EXPECT_EQ(player.y_pos, 5);
    EXPECT_TRUE(played.empty());
}

} // namespace

TEST_F(MovementTest, AStepIntoACalmPersonAsksFirstAndASecondSoonAfterStrikes) {
    Item& knife = game.itemRegistry.items["KNIFE"];
    knife.equipType = EquipType::Weapon;
    knife.equipModifier = 5;
    inventory.AddItemById("KNIFE", 1, game.itemRegistry);
    inventory.Equip(inventory.FindItem("KNIFE").second);
    Chunk& chunk = *world.groundChunks.at({500, 500});

    struct Step {
        int32_t at;   // the world's step number (20 a second)
        float health; // of the creature afterwards
    };
    struct Case {
        const char* what;
        bool person;
        bool hostile;
        bool chasing;
        std::vector<Step> steps;
        size_t asked; // lines "... is not hostile. ..." in the log
    };
    const std::vector<Case> cases = {
        {"calm person, twice within 3 s", true, false, false, {{200, 35.0f}, {250, 30.0f}}, 1},
        {"calm person, the last step of the window",
         true,
         false,
         false,
         {{200, 35.0f}, {259, 30.0f}},
         1},
        {"calm person, blows keep coming",
         true,
         false,
         false,
         {{200, 35.0f}, {220, 30.0f}, {270, 25.0f}, {320, 20.0f}},
         1},
        {"calm person, the second step 60 steps later",
         true,
         false,
         false,
         {{200, 35.0f}, {260, 35.0f}, {270, 30.0f}},
         2},
        {"calm person, the second step too late",
         true,
         false,
         false,
         {{200, 35.0f}, {270, 35.0f}, {280, 30.0f}},
         2},
        {"hostile person", true, true, false, {{200, 30.0f}}, 0},
        {"person hunting the player", true, false, true, {{200, 30.0f}}, 0},
        {"calm animal", false, false, false, {{200, 30.0f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player = Player{};
        player.x_pos = 5;
        player.y_pos = 5;
        log.lines.clear();
        for (Entity* e : chunk.entities) delete e;
        chunk.entities.clear();
        chunk.entitiesByKind.clear();
        auto* creature = new Entity(35, c.person ? "Human" : "Cat", c.person ? 3 : 5,
                                    Behaviour::Work, c.hostile, 10, 10, 5, 6, nullptr);
        creature->isPerson = c.person;
        creature->chasingPlayer = c.chasing;
        chunk.AddEntity(creature);
        chunk.SeatEntities();
        for (const Step& step : c.steps) {
            StepContext context = Context();
            world.clock.stepNumber = step.at;
            player.stepPlayerTo(5, 6, context);
            EXPECT_FLOAT_EQ(creature->health, step.health) << "at " << step.at;
        }
        EXPECT_EQ((LocalPos{player.x_pos, player.y_pos}), (LocalPos{5, 5}));
        size_t asked = 0;
        for (const std::string& line : log.lines)
            if (line == creature->name + " is not hostile. Step into them again to attack.")
                ++asked;
        EXPECT_EQ(asked, c.asked);
        // A calm person is named when first met, as when selected.
        if (c.asked > 0) {
            EXPECT_NE(creature->name, "Human");
        }
    }

    // Another person in between starts the question again.
    auto* other = new Entity(35, "Ada", 3, Behaviour::Work, false, 10, 10, 6, 5, nullptr);
    other->isPerson = true;
    chunk.AddEntity(other);
    Entity* first = chunk.entities[0];
    first->hostile = false;
    first->chasingPlayer = false;
    first->isPerson = true;
    first->health = 35.0f;
    chunk.SeatEntities();
    log.lines.clear();
    for (const auto& [cell, at] :
         std::vector<std::pair<LocalPos, int32_t>>{{{5, 6}, 400}, {{6, 5}, 410}, {{5, 6}, 420}}) {
        StepContext context = Context();
        world.clock.stepNumber = at;
        player.stepPlayerTo(cell.first, cell.second, context);
    }
    EXPECT_FLOAT_EQ(first->health, 35.0f);
    EXPECT_FLOAT_EQ(other->health, 35.0f);
    EXPECT_EQ(log.lines.size(), 3u);
}
