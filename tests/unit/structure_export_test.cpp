// The structure editor's export: a canvas written as a structure section is read back
// by the structure reader and placed as painted; exports the reader would misread are
// refused with the reason and write nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dev_tools.h"
#include "game.h"
#include "map/structures.h"
#include "test_support.h"

namespace {

// Runs each test in a fresh temporary directory, with a small tile registry and a canvas that
// starts as grass. The tests paint the canvas and export it; the successful ones read the file
// back and place the result in a separate chunk of the world, so writer, reader and placement are
// checked against each other. The refusal test compares the returned reason instead and checks for
// a leftover file. SetUp registers the tiles before it fills the canvas, because painting makes
// tiles by name from that registry.
class StructureExport : public ::testing::Test {
  protected:
    TempDir dir;
    // Empty until SetUp builds it from dir.path. Members are destroyed in reverse order, so being
    // declared after dir means this goes while the directory object still exists.
    std::unique_ptr<ScopedCwd> cwd;
    Game game;
    Chunk canvas{ChunkCoord{0, 0}};

    void SetUp() override {
        cwd = std::make_unique<ScopedCwd>(dir.path);
        std::filesystem::create_directories("dat/eid/structures");
        std::filesystem::create_directories("dat/saves/test/map");
        std::filesystem::create_directories("dat/saves/test/entities");
        // The ids the editor gives a meaning: 1 grass ("~", untouched), 7 air (nothing).
        AddTile("TILE_GRASS", 1);
        AddTile("TILE_AIR", 7);
        AddTile("TILE_SAND", 2);    // a control character in the text
        AddTile("TILE_STONE", 36);  // "$"
        AddTile("TILE_QUOTE", 34);  // '"' would end the text early
        AddTile("TILE_PERSON", 43); // "+" would place a person
        Fill("TILE_GRASS");
        // Matches the dat/saves/test folders created above.
        game.world.saveName = "test";
    }

    // Fills both lookups: names goes from id to name, tiles from name to tile.
    void AddTile(const std::string& name, int id) {
        Tile tile;
        tile.id = id;
        tile.sprite = "tile_" + name;
        game.tileRegistry.names[id] = name;
        game.tileRegistry.tiles[name] = tile;
    }
    void Fill(const std::string& name) {
        for (int x = 0; x < kChunkSize; ++x)
            for (int y = 0; y < kChunkSize; ++y) Paint(x, y, name);
    }
    void Paint(int x, int y, const std::string& name) {
        // The assignment replaces the whole tile, so localPos has to be set after it.
        canvas.At({x, y}) = game.tileRegistry.Make(name);
        canvas.At({x, y}).localPos = {x, y};
    }
    // A ground chunk of grass at (500, 500) to place structures in.
    Chunk& GrassChunk() {
        auto chunk = std::make_shared<Chunk>(ChunkCoord{500, 500});
        for (int x = 0; x < kChunkSize; ++x)
            for (int y = 0; y < kChunkSize; ++y) {
                chunk->At({x, y}) = game.tileRegistry.Make("TILE_GRASS");
                chunk->At({x, y}).localPos = {x, y};
            }
        // The world shares ownership of the chunk, which keeps the returned reference valid after
        // the local pointer is gone.
        game.world.groundChunks[{500, 500}] = chunk;
        game.world.AddLevelChunks({500, 500});
        return *chunk;
    }
};

} // namespace

TEST_F(StructureExport, AWholeCanvasComesBackAsPaintedWithTheGrassLeftAlone) {
    Paint(0, 0, "TILE_STONE");
    Paint(3, 29, "TILE_SAND");
    Paint(29, 4, "TILE_STONE");
    // An empty string means success; any other result is the reason for refusal. The assert stops
    // the test before it reads a file that was not written.
    ASSERT_EQ(ExportStructure(canvas, game.tileRegistry, "BIG_HUT", 30, 30,
                              "dat/eid/structures/exported.eid"),
              "");
    // The reader's path starts below dat/eid, while the export path above starts at the working
    // directory.
    const StructureGrid grid = ReadStructure("structures/exported.eid", "BIG_HUT");
    EXPECT_EQ(grid.width, 30);
    EXPECT_EQ(grid.height, 30);
    EXPECT_EQ(grid.tiles, CanvasTilesText(canvas));

    Chunk& chunk = GrassChunk();
    chunk.At({10, 10}) = game.tileRegistry.Make("TILE_AIR"); // "~" must leave it
    game.world.PlaceStructureTiles({500, 500}, grid.tiles, grid.width, grid.height, {0, 0});
    EXPECT_EQ(chunk.At({0, 0}).id, 36);
    EXPECT_EQ(chunk.At({3, 29}).id, 2);
    EXPECT_EQ(chunk.At({29, 4}).id, 36);
    EXPECT_EQ(chunk.At({10, 10}).id, 7);
    EXPECT_EQ(chunk.At({0, 1}).id, 1);
}

TEST_F(StructureExport, AirIsLeftOutSoASmallBlockExportsAtItsOwnSize) {
    Fill("TILE_AIR");
    for (int x = 5; x < 7; ++x)
        for (int y = 8; y < 11; ++y) Paint(x, y, "TILE_STONE");
    Paint(6, 10, "TILE_SAND");
    // Cells are written with x as the outer step and y as the inner one: (5,8), (5,9), (5,10),
    // then (6,8), (6,9), (6,10). The last is the sand, id 2. Width 3 therefore counts along y and
    // height 2 along x.
    EXPECT_EQ(CanvasTilesText(canvas), "$$$$$\x02");
    ASSERT_EQ(ExportStructure(canvas, game.tileRegistry, "Shed_2", 3, 2,
                              "dat/eid/structures/exported.eid"),
              "");
    const StructureGrid grid = ReadStructure("structures/exported.eid", "Shed_2");
    Chunk& chunk = GrassChunk();
    game.world.PlaceStructureTiles({500, 500}, grid.tiles, grid.width, grid.height, {15, 15});
    // r steps along x and k along y, so the sand lands at (16,17).
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(chunk.At({15 + r, 15 + k}).id, r == 1 && k == 2 ? 2 : 36) << r << k;
    // These two cells lie just past the block's 2 rows and 3 columns. With width and height
    // swapped, (17,15) would turn to stone.
    EXPECT_EQ(chunk.At({17, 15}).id, 1);
    EXPECT_EQ(chunk.At({15, 18}).id, 1);
}

TEST_F(StructureExport, ExportsTheReaderWouldMisreadAreRefusedAndWriteNothing) {
    // The full grass canvas gives 900 characters, so 30 by 30 passes the size check and leaves the
    // name or tile as the only fault. -30 times -30 is also 900, so the sides need their own
    // check, and 2000000 squared does not fit in a 32-bit int.
    const struct {
        const char* what;
        std::string name;
        int width, height;
        std::string paint; // a tile painted at (0, 0), or empty
        std::string error;
    } cases[] = {
        {"too few cells", "HUT", 10, 10, "",
         "The tiles text holds 900 characters, but Width x Height is 100."},
        {"too many cells", "HUT", 31, 30, "",
         "The tiles text holds 900 characters, but Width x Height is 930."},
        {"negative sides of the right product", "HUT", -30, -30, "",
         "Width and Height must be at least 1 (they are -30 and -30)."},
        {"a product past int", "HUT", 2000000, 2000000, "",
         "The tiles text holds 900 characters, but Width x Height is 4000000000000."},
        {"an empty name", "", 30, 30, "",
         "The export name must be 1..127 letters, digits or underscores."},
        {"a name with a brace", "HUT{", 30, 30, "",
         "The export name must be 1..127 letters, digits or underscores."},
        {"a name with a space", "MY HUT", 30, 30, "",
         "The export name must be 1..127 letters, digits or underscores."},
        {"a quote tile", "HUT", 30, 30, "TILE_QUOTE",
         "The tile TILE_QUOTE cannot be written in a structure."},
        {"a person marker tile", "HUT", 30, 30, "TILE_PERSON",
         "The tile TILE_PERSON cannot be written in a structure."},
        {"an unknown tile", "HUT", 30, 30, "TILE_NOWHERE",
         "The tile with id -1 cannot be written in a structure."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Covers the tile painted by the previous case, so faults do not carry over.
        Fill("TILE_GRASS");
        if (!c.paint.empty()) Paint(0, 0, c.paint);
        EXPECT_EQ(ExportStructure(canvas, game.tileRegistry, c.name, c.width, c.height), c.error);
        EXPECT_FALSE(PathExists(StructureExportFile()));
    }
}
