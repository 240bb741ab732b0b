// Draws a world as a PNG: on the left the biome class of every chunk in a wide square
// (one sample per chunk, as the overworld map takes it), on the right every tile of a
// block of chunks as the game colours it, with structures spilling over chunk edges.
//
//   worldmap <runtime folder> <output.png> [land temperature moisture [x y [radius]]]
//
// The runtime folder supplies the content (dat/eid); chunks are written to a
// temporary save folder that is removed afterwards.

#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game.h"
#include "map/world.h"

namespace fs = std::filesystem;

namespace {

struct Image {
    int width;
    int height;
    std::vector<unsigned char> rgb;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 24) {}
    void Set(int x, int y, const Rgb& c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<unsigned char>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    void Fill(int x0, int y0, int w, int h, const Rgb& c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
    }
};

// Colours of the biome classes on the left panel.
Rgb BiomeColour(int biome) {
    switch (biome) {
    case Biome::Desert: return {0.89f, 0.80f, 0.45f};
    case Biome::Swamp: return {0.35f, 0.45f, 0.25f};
    case Biome::Grassland: return {0.30f, 0.72f, 0.30f};
    case Biome::DryGrassland: return {0.70f, 0.72f, 0.35f};
    default: return {1.0f, 0.0f, 1.0f};
    }
}

Rgb Darker(const Rgb& c, float f) {
    return {c[0] * f, c[1] * f, c[2] * f};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <runtime folder> <output.png> [land temp moisture [x y [r]]]\n",
                     argv[0]);
        return 2;
    }
    const fs::path runtime = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[2]);
    const int land = argc > 5 ? std::atoi(argv[3]) : 12;
    const int temperature = argc > 5 ? std::atoi(argv[4]) : 84;
    const int moisture = argc > 5 ? std::atoi(argv[5]) : 156;
    const int cx = argc > 7 ? std::atoi(argv[6]) : 500;
    const int cy = argc > 7 ? std::atoi(argv[7]) : 500;
    const int radius = argc > 8 ? std::max(0, std::atoi(argv[8])) : 4;
    const int biomeRadius = 40;

    const fs::path work = fs::temp_directory_path() / ("worldmap-" + std::to_string(getpid()));
    fs::create_directories(work / "dat" / "saves" / "map" / "map");
    fs::create_directories(work / "dat" / "saves" / "map" / "entities");
    fs::create_directory_symlink(runtime / "dat" / "eid", work / "dat" / "eid");
    fs::current_path(work);

    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    World world;
    world.game = &game;
    world.saveName = "map";
    GameGenerator().Seed(1);
    world.SetSeeds(land, temperature, moisture);

    // Left: one pixel block per chunk, rows are chunk x (as tiles are drawn).
    const int chunkPx = 10;
    const int biomeSide = (2 * biomeRadius + 1) * chunkPx;
    // Right: every tile of the block, rows are local x.
    const int tilePx = 3;
    const int side = 2 * radius + 1;
    const int tileSide = side * kChunkSize * tilePx;
    const int gap = 12;
    Image image(biomeSide + gap + tileSide, std::max(biomeSide, tileSide));

    for (int i = -biomeRadius; i <= biomeRadius; ++i)
        for (int j = -biomeRadius; j <= biomeRadius; ++j) {
            Rgb c = BiomeColour(world.BiomeAt({0, 0}, {cx + i, cy + j}));
            if (std::abs(i) <= radius && std::abs(j) <= radius) c = Darker(c, 0.8f);
            image.Fill((j + biomeRadius) * chunkPx, (i + biomeRadius) * chunkPx, chunkPx, chunkPx,
                       c);
        }

    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) world.EnsureChunk({cx + i, cy + j});

    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            const Chunk& chunk = *world.groundChunks.at({cx + i, cy + j});
            for (int x = 0; x < kChunkSize; ++x)
                for (int y = 0; y < kChunkSize; ++y) {
                    const Tile& t = chunk.tiles[x][y];
                    Rgb c = t.color;
                    if (t.hasItem) c = Darker(c, 0.6f); // loose items show as dark specks
                    if (!t.walkable) c = Darker(c, 0.75f);
                    const bool edge = x == 0 || y == 0;
                    if (edge) c = Darker(c, 0.85f); // faint chunk borders
                    const int px = biomeSide + gap + ((j + radius) * kChunkSize + y) * tilePx;
                    const int py = ((i + radius) * kChunkSize + x) * tilePx;
                    image.Fill(px, py, tilePx, tilePx, c);
                }
        }

    const int ok = stbi_write_png(output.c_str(), image.width, image.height, 3, image.rgb.data(),
                                  image.width * 3);
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", output.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d): seeds %d %d %d, chunks around (%d, %d)\n", output.c_str(),
                image.width, image.height, land, temperature, moisture, cx, cy);
    return 0;
}
