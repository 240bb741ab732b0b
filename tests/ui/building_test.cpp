// Building that serves, clicked and walked the way a player does it: walls taken down
// with a tool (and refused without one), a door crafted, placed, opened and closed;
// and creatures meeting a closed door over whole world ticks.
#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "inventory/building.h"
#include "playing_game.h"
#include "ui_driver.h"

namespace {

struct Building : ::testing::Test {
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    World& world = game.world;
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };

    void SetUp() override {
        world.weatherCountdown = 1 << 30;
        world.timeOfDay = 1200;
        world.clock.tracks.play = [](const std::string&, const std::string&) {};
        world.clock.tracks.stop = [](const std::string&) {};
        world.clock.tracks.volume = [](const std::string&, float) {};
    }
    void Frame() { driver.Frame(draw); }
    void Click(const std::string& label) {
        ASSERT_TRUE(driver.Click(label, draw)) << "no widget \"" << label << "\"";
    }
    // Selects a tile; the first selection opens its options, which stay open from
    // tile to tile.
    void Select(Tile& tile) {
        app.play.selection.tile = &tile;
        Frame();
        if (!optionsOpen) Click("Additional Options");
        optionsOpen = true;
    }
    bool optionsOpen = false;
    void Hold(const std::string& id) {
        game.inventory.equipment.erase(EquipType::Weapon);
        if (id.empty()) return;
        game.inventory.AddItemById(id, 1, game.itemRegistry);
        const auto [found, index] = game.inventory.FindItem(id);
        ASSERT_TRUE(found);
        game.inventory.Equip(index);
    }
    int TileId(const char* name) { return game.tileRegistry.Make(name).id; }
};

TEST_F(Building, WallsComeDownWithAToolAndGiveBackWhatTheyWereBuiltOf) {
    const std::string refusal = "You need a Club, Hoe or Stone Axe to take down a wall.";
    const struct {
        const char* wall;
        const char* held;  // "" = bare hands
        const char* gives; // nullptr: refused
    } cases[] = {
        {"TILE_STONE", "STONE_AXE", "ROCK"},    {"TILE_WOOD_WALL", "CLUB", "STICK"},
        {"TILE_METAL_WALL", "HOE", "SCRAP"},    {"TILE_STONE", "", nullptr},
        {"TILE_STONE", "STONE_KNIFE", nullptr},
    };
    int row = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wall) + " with " + (*c.held ? c.held : "bare hands"));
        game.inventory.items.clear();
        Hold(c.held);
        Tile& wall = play.TileAt(row, 3);
        row += 2;
        wall.Become(game.tileRegistry.Make(c.wall));
        Select(wall);
        EXPECT_EQ(driver.Has("Take Down Wall"), c.gives != nullptr);
        EXPECT_EQ(driver.Has(refusal), c.gives == nullptr);
        if (c.gives) {
            Click("Take Down Wall");
            EXPECT_EQ(play.Count(c.gives), 1);
            EXPECT_EQ(wall.id, TileId("TILE_DIRT"));
            EXPECT_TRUE(wall.walkable);
            EXPECT_EQ(game.actionLog.Last(), "You take down the wall and keep the " +
                                                 game.itemRegistry.NameOf(c.gives) + ".");
        } else {
            // "Collect" by hand is refused the same way, and the wall stands.
            app.play.CollectSelectedTile();
            EXPECT_EQ(game.actionLog.Last(), refusal);
            EXPECT_EQ(wall.id, TileId(c.wall));
            EXPECT_TRUE(game.inventory.items.empty());
        }
    }

    // A wall built and taken down again gives back its one rock, not two.
    game.inventory.items.clear();
    Hold("STONE_AXE");
    game.inventory.AddItemById("ROCK", 1, game.itemRegistry);
    Tile& ground = play.TileAt(20, 20);
    Select(ground);
    Click("Place Wall ( 1 x Rock )");
    EXPECT_EQ(play.Count("ROCK"), 0);
    Select(ground);
    Click("Take Down Wall");
    EXPECT_EQ(play.Count("ROCK"), 1);
    Select(ground);
    EXPECT_FALSE(driver.Has("Collect")); // the bare ground left gives nothing more
    EXPECT_EQ(play.Count("ROCK"), 1);
}

TEST_F(Building, ADoorIsCraftedPlacedOpenedAndClosedByThePlayer) {
    // Crafted from its recipe.
    for (const auto& [id, count] : game.crafting.recipes.at("DOOR").components)
        game.inventory.AddItemById(id, count, game.itemRegistry);
    int selected = 0;
    ASSERT_TRUE(
        game.crafting.CraftItem("DOOR", game.inventory, game.itemRegistry, game.sounds, selected));
    ASSERT_EQ(play.Count("DOOR"), 1);

    // Not over a chest: the options say why.
    Tile& chest = play.TileAt(15, 13);
    chest.hasItem = true;
    chest.itemName = "CHEST";
    chest.items = world.CurrentChunk()->NewContainer();
    Select(chest);
    EXPECT_FALSE(driver.Has("Place Door ( 1 x Door )"));
    EXPECT_TRUE(driver.Has("There is a container on that space."));

    // Not into a wall, which would lose its stone: it is taken down first.
    Tile& wall = play.TileAt(13, 15);
    wall.Become(game.tileRegistry.Make("TILE_STONE"));
    Select(wall);
    EXPECT_FALSE(driver.Has("Place Door ( 1 x Door )"));
    EXPECT_TRUE(driver.Has("Take down the wall first."));
    EXPECT_FALSE(PlaceDoor(game.inventory, wall, TileOccupant::Nothing, game.tileRegistry,
                           game.actionLog));
    EXPECT_EQ(wall.id, TileId("TILE_STONE"));
    EXPECT_EQ(play.Count("DOOR"), 1);

    // Placed beside the player it is closed: walking into it opens it without a step,
    // the next step goes through.
    Tile& door = play.TileAt(15, 16);
    Select(door);
    Click("Place Door ( 1 x Door )");
    EXPECT_EQ(play.Count("DOOR"), 0);
    EXPECT_EQ(door.id, TileId(kClosedDoorTile));
    EXPECT_FALSE(door.walkable);
    app.play.DirectionKey(Direction::Right);
    EXPECT_EQ(game.actionLog.Last(), "You open the door.");
    EXPECT_EQ(game.player.y_pos, 15);
    EXPECT_EQ(door.id, TileId(kOpenDoorTile));
    app.play.DirectionKey(Direction::Right);
    EXPECT_EQ(game.player.y_pos, 16);

    // It does not close on the player standing in the doorway; from beside it, it does,
    // and opens again from the options.
    Select(door);
    Click("Close Door");
    EXPECT_EQ(game.actionLog.Last(), "You are standing in the doorway.");
    EXPECT_EQ(door.id, TileId(kOpenDoorTile));
    app.play.DirectionKey(Direction::Left);
    ASSERT_EQ(game.player.y_pos, 15);
    Select(door);
    Click("Close Door");
    EXPECT_EQ(door.id, TileId(kClosedDoorTile));
    Select(door);
    Click("Open Door");
    EXPECT_EQ(door.id, TileId(kOpenDoorTile));
    Select(door);
    Click("Close Door");

    // A second door is not set over the first, which would be lost.
    game.inventory.AddItemById("DOOR", 1, game.itemRegistry);
    Select(door);
    EXPECT_FALSE(driver.Has("Place Door ( 1 x Door )"));
    EXPECT_TRUE(driver.Has("Take the door away first."));
    game.inventory.RemoveItem("DOOR", 1);

    // Picked up again, it is a door to carry.
    Select(door);
    Click("Collect");
    EXPECT_EQ(play.Count("DOOR"), 1);
    EXPECT_TRUE(door.walkable);
}

// A creature shut in a cell of walls with a closed door for its one way out, the player
// beyond the door (near, or far out of smell): the ticks until the door broke, or -1
// when it still stood after ten minutes. The creature never leaves its cell while the
// door stands.
struct DoorSiege : Building {
    std::mt19937 generator;

    int TicksUntilBroken(int32_t kind, int playerColumn, unsigned seed) {
        generator.seed(seed);
        world.draw = [this] { return static_cast<int>(generator() % 32768u); };
        Chunk& chunk = *world.CurrentChunk();
        for (Entity* e : chunk.entities) delete e;
        chunk.entities.clear();
        chunk.entitiesByKind.clear();
        game.actionLog.Clear();
        // The cell (10, 10), walled in on all eight sides but the door at (10, 11).
        for (int x = 9; x <= 11; ++x)
            for (int y = 9; y <= 11; ++y)
                play.TileAt(x, y).Become(game.tileRegistry.Make("TILE_STONE"));
        play.TileAt(10, 10).Become(game.tileRegistry.Make("TILE_GRASS"));
        Tile& door = play.TileAt(10, 11);
        door.Become(game.tileRegistry.Make(kClosedDoorTile));
        game.player.x_pos = 10;
        game.player.y_pos = playerColumn;
        game.player.immortalityMode = ImmortalityMode::God;

        Entity* creature = world.MakeCreature(kind, {10, 10});
        chunk.AddEntity(creature);
        chunk.SeatEntities();
        for (int tick = 1; tick <= 1200; ++tick) {
            world.Tick();
            if (door.id != TileId(kClosedDoorTile)) {
                EXPECT_TRUE(door.walkable);
                EXPECT_EQ(game.actionLog.Last(),
                          "The " + creature->name + " breaks down the door!");
                return tick;
            }
            if (creature->x != 10 || creature->y != 10) {
                ADD_FAILURE() << creature->name << " left its cell through a closed door";
                return -1;
            }
        }
        return -1;
    }
};

TEST_F(DoorSiege, CreaturesDoNotPassAClosedDoorButAZombieNearThePlayerBreaksItSlowly) {
    const struct {
        const char* what;
        int32_t kind;
        int playerColumn; // the door is at column 11
        bool breaks;
    } cases[] = {
        {"a zombie that smells the player", EntityKind::Zombie, 15, true},
        {"a zombie far from the player", EntityKind::Zombie, 25, false},
        {"a chicken", EntityKind::Chicken, 15, false},
        {"a bull", EntityKind::Bull, 15, false},
    };
    constexpr unsigned kSeeds = 10;
    std::printf("\n%-34s %-12s %-14s %s\n", "shut in with the door", "doors broken", "mean seconds",
                "target");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned broken = 0;
        double seconds = 0.0;
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            const int ticks = TicksUntilBroken(c.kind, c.playerColumn, seed);
            if (ticks < 0) continue;
            ++broken;
            seconds += ticks / 2.0;
        }
        const double mean = broken ? seconds / broken : 0.0;
        std::printf("%-34s %5u of %-4u %-14.0f %s\n", c.what, broken, kSeeds, mean,
                    c.breaks ? "all, after 30 s or more on average" : "none");
        EXPECT_EQ(broken, c.breaks ? kSeeds : 0u);
        if (c.breaks) EXPECT_GE(mean, 30.0) << "a zombie breaks doors down quickly";
    }
}

} // namespace
