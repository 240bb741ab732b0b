#pragma once
// A game being played without going through the menu: the shipped content, a 3 x 3
// block of grass chunks around chunk (500, 500) with the player in the middle, in a
// temporary working folder that links the shipped data and holds the save "test".

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quarrow.h"
#include "test_support.h"

struct PlayingGame {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    std::unique_ptr<Quarrow> app = std::make_unique<Quarrow>();
    std::vector<std::string> sounds; // files the rules played, in order

    explicit PlayingGame(int viewDistance = 15) {
        namespace fs = std::filesystem;
        cwd = std::make_unique<ScopedCwd>(dir.path);
        fs::create_directories("dat/saves/test/map");
        fs::create_directories("dat/saves/test/entities");
        for (const char* sub : {"eid", "fonts", "sounds"})
            fs::create_directory_symlink(RuntimeDir() + "/dat/" + sub, std::string("dat/") + sub);

        Game& game = app->game;
        game.itemRegistry.Load();
        game.tileRegistry.Load();
        game.glyphCatalogue.Load();
        game.crafting.LoadRecipes();
        game.sounds.play = [this](const std::string& path) { sounds.push_back(path); };

        World& world = game.world;
        world.saveName = "test";
        world.currentChunk = {500, 500};
        const Tile grass = game.tileRegistry.Make("TILE_GRASS");
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const ChunkCoord at{500 + dx, 500 + dy};
                auto chunk = std::make_shared<Chunk>(at);
                for (int x = 0; x < kChunkSize; ++x)
                    for (int y = 0; y < kChunkSize; ++y) {
                        chunk->tiles[x][y].Become(grass);
                        chunk->tiles[x][y].localPos = {x, y};
                    }
                world.groundChunks[at] = chunk;
                world.AddLevelChunks(at);
            }

        game.player.x_pos = 15;
        game.player.y_pos = 15;
        // The world plays on in real time when creatures appear; the tests of pausing
        // for danger switch it on.
        game.settings.pauseOnDanger = false;
        game.settings.xDist = viewDistance;
        game.settings.yDist = viewDistance;
        game.settings.hints = false; // tests of hints turn them on
        app->gameState = GameState::Playing;
        app->play.viewRowStart = 15 - viewDistance;
        app->play.viewRowEnd = 15 + viewDistance + 1;
        app->play.viewColStart = 15 - viewDistance;
        app->play.viewColEnd = 15 + viewDistance + 1;
    }

    Game& game() { return app->game; }
    // The tile at a local position of the current chunk.
    Tile& TileAt(int x, int y) { return app->game.world.CurrentChunk()->tiles[x][y]; }
    // Units of an item the inventory holds, over all its entries.
    int Count(const std::string& id) const {
        int total = 0;
        for (const Item& item : app->game.inventory.items)
            if (item.id == id) total += item.amount;
        return total;
    }
};
