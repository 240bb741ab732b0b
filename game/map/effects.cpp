// The effect grid's 50 ms step: smoke drifting, raindrops falling and laying
// puddles, lightning bolts fading.

#include <algorithm>
#include <cmath>

#include "map/world.h"

namespace {

// Rows where a raindrop reaches the ground and vanishes.
constexpr int32_t kRainFloorRow = 28;
// The last code of a fading bolt; the step after it clears the cell.
constexpr int32_t kBoltFaded = 24;

} // namespace

void World::StepEffects() {
    ChunkGrid next{};
    if (weather == Weather::Rainy || weather == Weather::Thunder) {
        next[0][D(30)] = Effect::Raindrop;
        next[0][D(30)] = Effect::Raindrop;
    }
    const std::shared_ptr<Chunk> chunk = CurrentChunk();

    for (int32_t i = 0; i < kChunkSize; ++i) {
        for (int32_t k = 0; k < kChunkSize; ++k) {
            const int32_t code = effectGrid[i][k];
            if (code == Effect::Smoke) {
                if (D(4) == 1) {
                    const int32_t s = D(3);
                    const int32_t t = D(3);
                    if (InsideChunk(i - t, k + s)) next[i - t][k + s] = Effect::Smoke;
                } else {
                    next[i][k] = Effect::Smoke;
                }
            } else if (code == Effect::Raindrop) {
                if (i >= kRainFloorRow) continue;
                bool lands = false;
                if (D(31) == 1 && chunk) {
                    const Tile& tile = chunk->tiles[i][k];
                    lands = !tile.hasRoof && tile.liquid == LiquidKind::Nothing;
                }
                if (lands) {
                    chunk->tiles[i][k].SetLiquid(LiquidKind::Water, false);
                } else {
                    // Drops fall faster as they go: row i moves to floor((i + 1) * 1.1).
                    const auto row = static_cast<int32_t>(std::floor((i + 1) * 1.1));
                    if (row < kChunkSize) next[row][k] = Effect::Raindrop;
                }
            } else if (code >= Effect::LightningBolt) {
                next[i][k] = code >= kBoltFaded ? Effect::None : code + 1;
            }
        }
    }
    effectGrid = next;
    // A marked cell is remembered while it still shows its mark: a bolt's cells are
    // forgotten once it has faded, so storms do not pile them up.
    markedCells.erase(std::remove_if(markedCells.begin(), markedCells.end(),
                                     [this](const LocalPos& cell) {
                                         if (!InsideChunk(cell.first, cell.second)) return true;
                                         const int32_t code = effectGrid[cell.first][cell.second];
                                         return code != Effect::AimLine &&
                                                code < Effect::LightningBolt;
                                     }),
                      markedCells.end());
}
