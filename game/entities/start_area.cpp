// Clearing the start shelter's surroundings of hostile creatures in a new world.

#include "entities/start_area.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "entities/combat.h"
#include "entities/entity.h"
#include "map/world.h"

namespace {

// Tiles between the cell and the nearest wall of the shelter around `middle` (0 on
// or inside the walls), counting diagonal steps as one.
int32_t TilesFromShelter(int64_t row, int64_t col, LocalPos middle) {
    // The square's half width is taken off each axis and clamped at 0, then the larger axis
    // counts. A cell 10 rows and 5 columns from the middle gives 8 and 3, so 8 tiles.
    const int64_t rows = std::max<int64_t>(std::llabs(row - middle.first) - kShelterHalfWidth, 0);
    const int64_t cols = std::max<int64_t>(std::llabs(col - middle.second) - kShelterHalfWidth, 0);
    return static_cast<int32_t>(std::max(rows, cols));
}

} // namespace

int32_t ClearStartArea(World& world, LocalPos middle) {
    int32_t removed = 0;
    const ChunkCoord here = world.currentChunk;
    for (auto& [at, chunk] : world.groundChunks) {
        if (!chunk) continue;
        std::set<const Entity*> gone;
        std::vector<Entity*> kept;
        for (Entity* creature : chunk->entities) {
            // Positions are local to their own chunk, so they are shifted into the current chunk's
            // frame, which `middle` uses. A creature at x = 25 one chunk up gets row -30 + 25 =
            // -5.
            const int64_t row = int64_t{at.first - here.first} * kChunkSize + creature->x;
            const int64_t col = int64_t{at.second - here.second} * kChunkSize + creature->y;
            if (MeansHarm(*creature) && TilesFromShelter(row, col, middle) <= kSafeAroundShelter)
                gone.insert(creature);
            else
                kept.push_back(creature);
        }
        if (gone.empty()) continue;
        // Tiles, fight targets and both entity lists must drop the removed creatures before these
        // are deleted below. An empty tile never matches, as `gone` holds no null.
        for (auto& rowOfTiles : chunk->tiles)
            for (Tile& tile : rowOfTiles)
                if (gone.count(tile.entity)) tile.entity = nullptr;
        chunk->entities.clear();
        chunk->entitiesByKind.clear();
        for (Entity* creature : kept) {
            // A kept creature may have been fighting a removed one.
            if (gone.count(creature->fightTarget)) creature->fightTarget = nullptr;
            chunk->AddEntity(creature);
        }
        for (const Entity* creature : gone) delete creature;
        removed += static_cast<int32_t>(gone.size());
    }
    return removed;
}
