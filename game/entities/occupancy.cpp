// Where a creature may stand: one living creature to a cell, never on the player,
// always inside its own chunk. Every path that puts a creature somewhere (a step, a
// spawn, a hand-over at a chunk edge, a push, a file read back) asks these.

#include <algorithm>
#include <cstdlib>

#include "entities/entity.h"
#include "game.h"
#include "map/world.h"

namespace {

// The chunk offset (-1, 0 or 1) of a local coordinate one chunk step at most outside.
int32_t ChunkStep(int32_t local) {
    if (local < 0) return -1;
    if (local >= kChunkSize) return 1;
    return 0;
}

} // namespace

bool World::ResolveCell(Chunk& from, LocalPos cell, Chunk*& owner, LocalPos& local) {
    const int32_t sx = ChunkStep(cell.first), sy = ChunkStep(cell.second);
    local = {cell.first - sx * kChunkSize, cell.second - sy * kChunkSize};
    owner = nullptr;
    if (!InsideChunk(local.first, local.second)) return false;
    if (sx == 0 && sy == 0) {
        owner = &from;
        return true;
    }
    ChunkTable& table = LevelTable(level);
    const auto found = table.find({from.coordinate.first + sx, from.coordinate.second + sy});
    if (found == table.end()) return false;
    owner = found->second.get();
    return true;
}

bool World::PlayerStandsAt(const Chunk& chunk, LocalPos local) {
    if (!game || chunk.coordinate != currentChunk) return false;
    const auto found = LevelTable(level).find(currentChunk);
    if (found == LevelTable(level).end() || found->second.get() != &chunk) return false;
    return local == LocalPos{game->player.x_pos, game->player.y_pos};
}

Entity* World::LivingCreatureAt(const Chunk& chunk, LocalPos local, const Entity* except) {
    for (Entity* other : chunk.entities)
        if (other != except && other->Alive() && other->x == local.first &&
            other->y == local.second)
            return other;
    return nullptr;
}

bool World::CellTaken(Chunk& from, LocalPos cell, const Entity& self) {
    Chunk* owner = nullptr;
    LocalPos local;
    if (!ResolveCell(from, cell, owner, local)) return true;
    return PlayerStandsAt(*owner, local) || LivingCreatureAt(*owner, local, &self);
}

bool World::SettleCreature(Chunk& chunk, Entity& creature, const LocalPos* alsoTaken) {
    const LocalPos at{creature.x, creature.y};
    const auto free = [&](LocalPos cell, bool needWalkable) {
        if (!InsideChunk(cell.first, cell.second)) return false;
        if (needWalkable && !chunk.At(cell).walkable) return false;
        if (alsoTaken && cell == *alsoTaken) return false;
        return !PlayerStandsAt(chunk, cell) && !LivingCreatureAt(chunk, cell, &creature);
    };
    // A corpse takes no cell from anyone; it is only brought inside the chunk.
    const bool living = creature.Alive();
    const LocalPos inside{std::clamp(at.first, 0, kChunkSize - 1),
                          std::clamp(at.second, 0, kChunkSize - 1)};
    creature.x = inside.first;
    creature.y = inside.second;
    if (!living || free(inside, false)) return true;
    // The nearest free cell, ring by ring around where it was; walkable ground first,
    // then any free cell at all.
    for (const bool needWalkable : {true, false})
        for (int32_t ring = 1; ring < kChunkSize; ++ring)
            for (int32_t dx = -ring; dx <= ring; ++dx)
                for (int32_t dy = -ring; dy <= ring; ++dy) {
                    if (std::abs(dx) != ring && std::abs(dy) != ring) continue;
                    const LocalPos cell{inside.first + dx, inside.second + dy};
                    if (!free(cell, needWalkable)) continue;
                    creature.x = cell.first;
                    creature.y = cell.second;
                    return true;
                }
    return false;
}

void World::SettleCreatures(Chunk& chunk) {
    for (Entity* creature : chunk.entities) SettleCreature(chunk, *creature);
}
