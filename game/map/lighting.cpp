// Light and shadow: the light pass over the current chunk and its neighbours (glowing
// tiles, glowing items lying on tiles, fires), the light held in the player's hand, the flashlight
// beam, and the short sun shadows thrown by tall tiles.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game.h"
#include "map/lines.h"
#include "map/world.h"
#include "tembrix/core/stopwatch.h"

namespace {

constexpr int32_t kFireRadius = 5;
constexpr int32_t kFlashlightReach = 10;
// No light reaches further than this (a radius read from content is held to it).
constexpr int32_t kLongestLight = kChunkSize;
// A sun shadow runs over at most this many steps (4 cells, the caster included).
constexpr int32_t kShadowSteps = 3;

// The light radius an item gives: its "emmissive" amount, 0 when it does not glow.
int32_t GlowRadius(const Item& item) {
    const ItemAttribute* glow = item.GetAttribute("emmissive");
    return glow && glow->amount > 0 ? glow->amount : 0;
}

struct PointLight {
    LocalPos at; // relative to the chunk being lit: neighbours' lights lie outside 0..29
    int32_t radius;
    bool flicker;
};

} // namespace

Tile* World::LightCell(Chunk& chunk, int32_t x, int32_t y) {
    if (InsideChunk(x, y)) return &chunk.tiles[x][y];
    if (x < -kChunkSize || y < -kChunkSize || x >= 2 * kChunkSize || y >= 2 * kChunkSize)
        return nullptr;
    return GetTileOnLevel({x, y}, chunk.coordinate, level);
}

void World::ComputeLight(Chunk& chunk) {
    // The chunk and its neighbours on this level: their cells start dark, and their
    // lights flood over the edges both ways, so a torch by the edge lights the cells
    // across it and the view shows the neighbours lit as they are.
    std::vector<PointLight> lights;
    for (int32_t cx = -1; cx <= 1; ++cx) {
        for (int32_t cy = -1; cy <= 1; ++cy) {
            Chunk* source = &chunk;
            if (cx != 0 || cy != 0) {
                ChunkTable& table = LevelTable(level);
                const auto found =
                    table.find({chunk.coordinate.first + cx, chunk.coordinate.second + cy});
                if (found == table.end()) continue;
                source = found->second.get();
            }
            for (int32_t x = 0; x < kChunkSize; ++x) {
                for (int32_t y = 0; y < kChunkSize; ++y) {
                    Tile& tile = source->tiles[x][y];
                    tile.light = 1.0f;
                    tile.lit = false;
                    const LocalPos at{x + cx * kChunkSize, y + cy * kChunkSize};
                    if (tile.glow > 0) lights.push_back({at, tile.glow, true});
                    if (tile.hasItem && game) {
                        const auto& items = game->itemRegistry.items;
                        const auto found = items.find(tile.itemName);
                        const int32_t radius = found == items.end() ? 0 : GlowRadius(found->second);
                        if (radius > 0) lights.push_back({at, radius, true});
                    }
                    if (tile.liquid == LiquidKind::Fire) lights.push_back({at, kFireRadius, false});
                }
            }
        }
    }
    for (const PointLight& light : lights) {
        AddPointLight(chunk, light.at, light.radius, light.flicker);
        lightFlickers = lightFlickers || light.flicker;
    }
}

// A flood from the source with a step budget: each visit lights its cell by the
// straight-line distance (lower is brighter) and, when that brightened the cell and
// the cell lets light through, passes the light on with a smaller budget. Walls and
// tall tiles are lit but stop it. Cells over the chunk's edge are the neighbours'.
void World::AddPointLight(Chunk& chunk, LocalPos source, int32_t radius, bool flicker) {
    if (radius <= 0) return;
    radius = std::min(radius, kLongestLight);
    struct Visit {
        int32_t x, y, budget;
    };
    // One queue for every flood of the frame (a night with many fires runs a hundred).
    static thread_local std::vector<Visit> queue;
    queue.clear();
    queue.push_back({source.first, source.second, radius});
    const auto r = static_cast<float>(radius);
    // A steady light gives a cell the same value on every visit, so a visit with no
    // more budget than an earlier one of this flood can change nothing: it is skipped.
    // (A flickering light draws anew on each visit and keeps them all.) Indexed by the
    // offset from the source, which a flood never takes beyond its radius.
    const int32_t side = 2 * radius + 1;
    static thread_local std::vector<int32_t> bestBudget;
    if (!flicker) bestBudget.assign(static_cast<size_t>(side * side), -1);

    for (size_t head = 0; head < queue.size(); ++head) {
        const Visit v = queue[head];
        const int32_t ox = v.x - source.first + radius;
        const int32_t oy = v.y - source.second + radius;
        if (ox < 0 || oy < 0 || ox >= side || oy >= side) continue;
        Tile* cell = LightCell(chunk, v.x, v.y);
        if (!cell) continue;
        if (!flicker) {
            int32_t& best = bestBudget[static_cast<size_t>(ox * side + oy)];
            if (best >= v.budget) continue;
            best = v.budget;
        }
        const auto dx = static_cast<float>(v.x - source.first);
        const auto dy = static_cast<float>(v.y - source.second);
        float t = std::sqrt(dx * dx + dy * dy) / r;
        // The flicker is a look, lit anew each frame: it never draws from the game.
        if (flicker) t += static_cast<float>(PositiveMod(lookDraw(), 6)) / 100.0f;
        t = std::clamp(t, 0.0f, 1.0f);

        Tile& tile = *cell;
        if (tile.lit && !(t < tile.light)) continue;
        tile.light = t;
        tile.lit = true;
        if (!tile.walkable || tile.double_size || v.budget < 2) continue;

        const int32_t n = v.budget;
        queue.push_back({v.x + 1, v.y, n - 1});
        queue.push_back({v.x - 1, v.y, n - 1});
        queue.push_back({v.x, v.y + 1, n - 1});
        queue.push_back({v.x, v.y - 1, n - 1});
        if (n > 2) {
            queue.push_back({v.x + 1, v.y + 1, n - 2});
            queue.push_back({v.x - 1, v.y + 1, n - 2});
            queue.push_back({v.x + 1, v.y - 1, n - 2});
            queue.push_back({v.x - 1, v.y - 1, n - 2});
        }
    }
}

// The beam is a quarter-plane wedge in the facing direction (up, down, left, right);
// a cell within reach gets (distance / reach) squared unless it is already brighter.
// It reaches over the chunk's edge into the neighbours.
void World::AddFlashlight(Chunk& chunk, LocalPos player, int32_t facing, int32_t reach) {
    if (facing < 0 || facing > 3 || reach <= 0) return;
    reach = std::min(reach, kLongestLight);
    const auto range = static_cast<float>(reach);
    for (int32_t i = -reach; i <= reach; ++i) {
        for (int32_t k = -reach; k <= reach; ++k) {
            bool inBeam = false;
            switch (facing) {
            case 0: inBeam = i <= 0 && std::abs(k) <= std::abs(i); break;
            case 1: inBeam = i >= 0 && std::abs(k) <= std::abs(i); break;
            case 2: inBeam = k <= 0 && std::abs(i) <= std::abs(k); break;
            default: inBeam = k >= 0 && std::abs(i) <= std::abs(k); break;
            }
            if (!inBeam) continue;
            const float e = std::sqrt(static_cast<float>(i * i + k * k));
            if (e > range) continue;
            Tile* tile = LightCell(chunk, player.first + i, player.second + k);
            if (!tile) continue;
            const float v = std::clamp((e / range) * (e / range), 0.0f, 1.0f);
            if (v < tile->light) tile->light = v;
        }
    }
}

void World::LightCurrentChunk(const Player& player, const Item* held) {
    const std::shared_ptr<Chunk> chunk = CurrentChunk();
    if (!chunk) return;
    const tembrix::Stopwatch watch;
    lightFlickers = false;
    ComputeLight(*chunk);
    clock.lightCalculationTime = static_cast<float>(watch.Ms() / 1000.0);

    const LocalPos at{player.x_pos, player.y_pos};
    if (held) {
        const int32_t radius = GlowRadius(*held);
        if (radius > 0) AddPointLight(*chunk, at, radius, false);
    }
    if (player.flashlightOn) AddFlashlight(*chunk, at, player.facing, kFlashlightReach);
}

// Through the day the shadow swings from the left (901) over the bottom to the right
// (2850); at night only the caster's own cell is shadowed.
void World::CastSunShadow(Chunk& chunk, LocalPos caster) {
    LocalPos offset{0, 0};
    if (timeOfDay >= 901 && timeOfDay <= 2850) {
        const auto index = static_cast<size_t>(std::clamp(((timeOfDay - 901) * 9) / 1950, 0, 8));
        if (index < shadowOffsets.size()) offset = shadowOffsets[index];
    }
    const LocalPos from{caster.first + offset.first, caster.second + offset.second};
    for (const LocalPos& cell : StraightLine(from, caster, kShadowSteps))
        if (InsideChunk(cell.first, cell.second)) chunk.shadowed.insert(cell);
}
