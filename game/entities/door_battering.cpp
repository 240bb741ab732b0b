// A door breaker battering a closed door between it and the player.

#include "entities/door_battering.h"

#include <algorithm>
#include <cstdlib>

#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "game.h"
#include "inventory/building.h"
#include "map/world.h"

namespace {

// Counts a diagonal step as one cell: a gap of 3 rows and 5 columns gives 5.
int32_t Distance(LocalPos a, LocalPos b) {
    return std::max(std::abs(a.first - b.first), std::abs(a.second - b.second));
}

} // namespace

bool BatterDoorTowardsPlayer(World& world, Chunk& chunk, Entity& e, LocalPos playerAt,
                             bool seesPlayer) {
    if (!world.game || seesPlayer) return false;
    const CreatureKind* kind = FindCreatureKind(e.kind);
    if (!kind || kind->doorBreakOdds <= 0) return false;
    const LocalPos at{e.x, e.y};
    const int32_t away = Distance(at, playerAt);
    if (away > kDoorSmellCells) return false;
    TileRegistry& tiles = world.game->tileRegistry;
    // The closed door beside it that brings it nearest the player.
    Tile* door = nullptr;
    // Starting at the creature's own distance means a door must be strictly nearer to count. With
    // the player 5 rows down and 2 columns across, only the step down qualifies, at distance 4. On
    // a tie the first step tried wins.
    int32_t nearest = away;
    for (const LocalPos step : {LocalPos{1, 0}, LocalPos{-1, 0}, LocalPos{0, 1}, LocalPos{0, -1}}) {
        const LocalPos cell{at.first + step.first, at.second + step.second};
        Tile* tile = world.GetTile(cell, chunk.coordinate);
        if (!tile || !IsClosedDoor(*tile, tiles) || Distance(cell, playerAt) >= nearest) continue;
        door = tile;
        nearest = Distance(cell, playerAt);
    }
    if (!door) return false;
    // Odds of 4 break the door on draws divisible by 4. Either way the action is spent, and the
    // earlier check for odds above 0 keeps this from dividing by zero.
    if (world.draw() % kind->doorBreakOdds != 0) return true;
    BreakDoor(*door, tiles);
    world.game->actionLog.Append("The " + e.name + " breaks down the door!", LogTone::Danger);
    return true;
}
