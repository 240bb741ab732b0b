#include "travel.h"

#include <algorithm>

#include "entities/entity.h"
#include "entities/pathfinding.h"
#include "game.h"
#include "player/player.h"

namespace {

// The direction of one orthogonal step from `from` to a neighbouring cell.
int DirectionTo(LocalPos from, LocalPos to) {
    if (to.first < from.first) return Direction::Up;
    if (to.first > from.first) return Direction::Down;
    if (to.second < from.second) return Direction::Left;
    if (to.second > from.second) return Direction::Right;
    return 0;
}

} // namespace

int FirstStepTowards(const Chunk& chunk, LocalPos from, LocalPos goal) {
    const LocalPos inside{std::clamp(goal.first, 0, kChunkSize - 1),
                          std::clamp(goal.second, 0, kChunkSize - 1)};
    // At the edge cell nearest a goal beyond it: over the edge.
    if (from == inside) return DirectionTo(from, goal);
    const Path path = FindPath(chunk, from, inside);
    if (path.size() < 2) return 0;
    // A diagonal step goes by the cell in the same column first.
    return DirectionTo(from, path[1]);
}

bool Travel::Begin(Game& game, int32_t row, int32_t column) {
    const World& world = game.world;
    goalRow = static_cast<int64_t>(world.currentChunk.first) * kChunkSize + row;
    goalColumn = static_cast<int64_t>(world.currentChunk.second) * kChunkSize + column;
    level = world.level;
    active = true;
    if (row == game.player.x_pos && column == game.player.y_pos) {
        active = false;
        return false;
    }
    // A first step shows there is a way; it is planned again when it is taken.
    const std::shared_ptr<Chunk> chunk = game.world.CurrentChunk();
    if (!chunk || FirstStepTowards(*chunk, {game.player.x_pos, game.player.y_pos}, {row, column}) == 0) {
        active = false;
        game.actionLog.Append("You see no way there.");
        return false;
    }
    return true;
}

bool Travel::Reached(const Game& game) const {
    const World& world = game.world;
    return static_cast<int64_t>(world.currentChunk.first) * kChunkSize + game.player.x_pos == goalRow &&
           static_cast<int64_t>(world.currentChunk.second) * kChunkSize + game.player.y_pos == goalColumn;
}

int Travel::NextStep(Game& game) {
    if (!active) return 0;
    World& world = game.world;
    const Player& player = game.player;
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    const int64_t baseRow = static_cast<int64_t>(world.currentChunk.first) * kChunkSize;
    const int64_t baseColumn = static_cast<int64_t>(world.currentChunk.second) * kChunkSize;
    // The goal in the current chunk's frame; a far goal stands just beyond its edge.
    const LocalPos goal{static_cast<int32_t>(std::clamp<int64_t>(goalRow - baseRow, -1, kChunkSize)),
                        static_cast<int32_t>(std::clamp<int64_t>(goalColumn - baseColumn, -1, kChunkSize))};
    const LocalPos here{player.x_pos, player.y_pos};
    const int direction =
        chunk && world.level == level && here != goal ? FirstStepTowards(*chunk, here, goal) : 0;
    if (direction == 0) {
        active = false;
        return 0;
    }
    const LocalPos next = CellTowards(here, direction);
    // A creature in the way is not struck or pushed by a travel; a follower steps aside.
    const Tile* ahead = world.GetTile(next);
    if (ahead && ahead->entity && ahead->entity->Alive() &&
        ahead->entity->behaviour != Behaviour::Follow) {
        game.actionLog.Append(ahead->entity->name + " is in the way.");
        active = false;
        return 0;
    }
    return direction;
}
