/*
 * Gives world tests their ground: registries filled in code, a scripted source of numbers, and
 * chunks that can be laid without generation. SetUp first moves into the temporary folder, because
 * the loot table and save folders it writes later have relative paths; it then fills the tile and
 * item registries and ties the world to that game. A test can start the world, which brings in a
 * block of chunks, or lay grass chunks by hand where it needs known cells. The engine is a single
 * instance outside the fixture, so timers left there by a step have to be cleared separately.
 */
#pragma once
// A world over a small hand-made tile set, in a temporary working folder that holds
// a save named "test".

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "game.h"
#include "map/world.h"
#include "tembrix/core/engine.h"
#include "test_support.h"

// After a test that made the player step: the engine's fades a step starts (the
// background tint) point into that test's tint, and must go with it.
inline void ForgetStepTimers() {
    Engine& engine = Engine::Instance();
    for (const char* name : {"bgColor1", "bgColor2", "bgColor3"}) engine.lerpStack.erase(name);
}

// A fixed sequence of draws, then `fallback` for ever.
struct ScriptedDraw {
    // Shared between copies of the object, so a copy passed on by value carries on with the same
    // queue instead of starting the sequence again.
    std::shared_ptr<std::deque<int>> values;
    int fallback;
    ScriptedDraw(std::initializer_list<int> list, int otherwise)
        : values(std::make_shared<std::deque<int>>(list)), fallback(otherwise) {}
    // With {4, 7} and a fallback of 0, the calls give 4, 7, 0, 0. It can be const although it
    // takes values out, because the queue lies behind a pointer.
    int operator()() const {
        if (values->empty()) return fallback;
        const int v = values->front();
        values->pop_front();
        return v;
    }
};

namespace TileId {
constexpr int Air = 0;
constexpr int Grass = 1;
constexpr int TallGrass = 2;
constexpr int Sand = 3;
constexpr int Mud = 4;
constexpr int Cattail = 5;
constexpr int Stone = 6;
constexpr int StoneFloor = 7;
constexpr int WoodPlanks = 8;
constexpr int CaveEntrance = 9;
constexpr int Cactus = 10;
constexpr int Tree = 11;
constexpr int IndoorFloor = 23;
constexpr int Stairs = 25;
constexpr int Soil = 35;
constexpr int CaveFloor = 70;
constexpr int CaveWall = 71;
constexpr int CaveExit = 72;
constexpr int Marker = 77; // 'M'
} // namespace TileId

class WorldTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Declared after the folder and so destroyed before it; in the same way the world, which
    // points to the game, goes before the game does.
    std::unique_ptr<ScopedCwd> cwd;
    Game game;
    World world;

    void SetUp() override {
        cwd = std::make_unique<ScopedCwd>(dir.path);
        AddTile("TILE_AIR", TileId::Air, {0.0f, 0.0f, 0.0f});
        AddTile("TILE_GRASS", TileId::Grass, {0.2f, 0.7f, 0.2f});
        AddTile("TILE_TALLGRASS", TileId::TallGrass, {0.3f, 0.8f, 0.3f});
        AddTile("TILE_SAND", TileId::Sand, {0.9f, 0.8f, 0.5f});
        AddTile("TILE_MUD", TileId::Mud, {0.5f, 0.3f, 0.0f});
        AddTile("TILE_CATTAIL", TileId::Cattail, {0.4f, 0.6f, 0.2f});
        AddTile("TILE_STONE", TileId::Stone, {0.5f, 0.5f, 0.5f}, false);
        AddTile("TILE_STONE_FLOOR", TileId::StoneFloor, {0.4f, 0.4f, 0.4f});
        AddTile("TILE_WOOD_PLANKS", TileId::WoodPlanks, {0.6f, 0.4f, 0.2f});
        AddTile("TILE_CAVE_ENTRANCE", TileId::CaveEntrance, {0.1f, 0.1f, 0.1f}).levelChange = -1;
        AddTile("TILE_CAVE_FLOOR", TileId::CaveFloor, {0.4f, 0.35f, 0.3f});
        AddTile("TILE_CAVE_WALL", TileId::CaveWall, {0.45f, 0.4f, 0.35f}, false);
        AddTile("TILE_CAVE_EXIT", TileId::CaveExit, {0.8f, 0.7f, 0.5f}).levelChange = 1;
        AddTile("TILE_CACTUS_BASE", TileId::Cactus, {0.1f, 0.6f, 0.1f}, false);
        Tile& tree = AddTile("TILE_TREE_BASE", TileId::Tree, {0.2f, 0.5f, 0.15f}, false);
        tree.double_size = true;
        tree.walkSound = "select.wav";
        AddTile("TILE_INDOOR_FLOOR", TileId::IndoorFloor, {0.6f, 0.5f, 0.4f});
        AddTile("TILE_STAIRS_UP", TileId::Stairs, {0.6f, 0.5f, 0.4f}).levelChange = 1;
        Tile& soil = AddTile("TILE_SOIL", TileId::Soil, {0.4f, 0.25f, 0.1f});
        soil.changesOverTime = true;
        soil.timedReplacement = "TILE_GRASS";
        AddTile("TILE_MARKER", TileId::Marker, {1.0f, 0.0f, 1.0f});
        AddItem("MEAT", true);
        AddItem("SCRAP", true);
        AddItem("KNIFE", false);
        // The three rarities list the same single item, so the outcome is SCRAP whichever rarity
        // is drawn.
        WriteTextFile("dat/eid/loot_tables/house.eid",
                      "COMMON {\n items : [SCRAP];\n}\nRARE {\n items : [SCRAP];\n}\n"
                      "VERY_RARE {\n items : [SCRAP];\n}\n");
        std::filesystem::create_directories("dat/saves/test/map");
        std::filesystem::create_directories("dat/saves/test/entities");
        world.game = &game;
        world.saveName = "test";
    }

    // Registers the tile both ways, id to name and name to definition. The result refers to the
    // registry's own entry, so what a caller sets on it afterwards, such as levelChange, takes
    // effect there. A name used again replaces the earlier definition.
    Tile& AddTile(const std::string& name, int id, Rgb color, bool walkable = true) {
        Tile def;
        def.id = id;
        def.color = color;
        def.baseColor = color;
        def.walkable = walkable;
        def.sprite = "tile_" + name;
        game.tileRegistry.names[id] = name;
        return game.tileRegistry.tiles[name] = def;
    }

    Item& AddItem(const std::string& id, bool stackable) {
        Item item;
        item.id = id;
        item.name = id;
        item.stackable = stackable;
        return game.itemRegistry.items[id] = item;
    }

    // A trap item (any id): a step onto it springs it into `sprung` and takes `damage`
    // health from whoever stepped.
    void AddTrap(const std::string& id, const std::string& sprung, int damage) {
        // The two ids must differ: adding the sprung item under the trap's own id would overwrite
        // the trap and lose its rules.
        Item& trap = AddItem(id, false);
        trap.rules.springsInto = sprung;
        trap.rules.springDamage = damage;
        AddItem(sprung, false);
    }

    // A ground chunk of grass (and its two air levels), without generation.
    std::shared_ptr<Chunk> PutGrassChunk(ChunkCoord at) {
        auto chunk = std::make_shared<Chunk>(at);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) {
                chunk->tiles[x][y].Become(game.tileRegistry.tiles["TILE_GRASS"]);
                // One registry tile serves for all 900 cells, so each cell is given its own
                // position here.
                chunk->tiles[x][y].localPos = {x, y};
            }
        world.groundChunks[at] = chunk;
        world.AddLevelChunks(at);
        return chunk;
    }
};
