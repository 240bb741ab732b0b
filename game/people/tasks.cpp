/*
 * Drives one worker through its task list, one action per call. WorkThroughTasks first starts each
 * waiting task whose condition holds now and puts its index into activeTasks, then takes a single
 * started task and either moves the worker one cell or carries the task out. A finished task goes
 * back to waiting, so it can start again on a later call. GiveFarmerTasks fills such a list.
 */
#include "people/tasks.h"

#include "game.h"
#include "map/lines.h"
#include "map/world.h"

namespace {

constexpr int32_t kTaskSteps = 10;
constexpr int32_t kIdleTimer = 20;

// Cells beyond the edge are looked up relative to this chunk, and the result can be null.
Tile* CellOf(World& world, Chunk& chunk, LocalPos p) {
    if (InsideChunk(p.first, p.second)) return &chunk.tiles[p.first][p.second];
    return world.GetTile(p, chunk.coordinate);
}

bool Holds(const Tile& tile, const std::string& item) {
    return tile.hasItem && tile.itemName == item;
}

} // namespace

void WorkThroughTasks(World& world, Chunk& chunk, Entity& worker) {
    for (size_t i = 0; i < worker.tasks.size(); ++i) {
        Task& task = worker.tasks[i];
        if (task.active) continue;
        if (task.type == TaskType::Idle) {
            if (PositiveMod(world.draw(), 36) != 0) continue;
            task.target = {0, 0};
            task.timer = kIdleTimer;
        } else {
            bool found = false;
            for (const LocalPos& cell : task.candidates) {
                const Tile* tile = CellOf(world, chunk, cell);
                if (!tile) continue;
                const bool fits = task.type == TaskType::Fetch
                                      ? Holds(*tile, task.itemId)
                                      : tile->id == task.tileId && !tile->hasItem;
                if (fits) {
                    task.target = cell;
                    found = true;
                    break;
                }
            }
            if (!found) continue;
        }
        task.active = true;
        worker.activeTasks.insert(static_cast<int32_t>(i));
    }
    if (worker.activeTasks.empty()) return;

    const size_t index = static_cast<size_t>(*worker.activeTasks.begin());
    // An index can outlast a list that was replaced by a shorter one; it is dropped here.
    if (index >= worker.tasks.size()) {
        worker.activeTasks.erase(worker.activeTasks.begin());
        return;
    }
    Task& task = worker.tasks[index];
    const std::vector<LocalPos> line = StraightLine({worker.x, worker.y}, task.target, kTaskSteps);
    if (line.size() >= 3) {
        // One step per action, so the worker is seen walking to its field.
        worker.x = line[1].first;
        worker.y = line[1].second;
        return;
    }
    // The cell may have changed during the walk, so the conditions are tested again; if they fail,
    // the task still ends and can start anew.
    if (Tile* tile = CellOf(world, chunk, task.target)) {
        if (task.type == TaskType::Place && !tile->hasItem) {
            tile->hasItem = true;
            tile->itemName = task.itemId;
            tile->growthTicks = 0;
        } else if (task.type == TaskType::Fetch && Holds(*tile, task.itemId)) {
            Item item = world.game ? world.game->itemRegistry.Make(task.itemId) : Item{};
            item.id = task.itemId;
            worker.items.push_back(item);
            tile->hasItem = false;
            tile->itemName = "nthng";
        }
    }
    // The flag and the index go together: an active task without an index would be skipped above
    // and never run.
    task.active = false;
    task.target = {0, 0};
    worker.activeTasks.erase(static_cast<int32_t>(index));
}

void World::GiveFarmerTasks(Entity& farmer, const std::vector<LocalPos>& field) {
    Task fetch;
    fetch.type = TaskType::Fetch;
    fetch.itemId = "TOMATO";
    fetch.tileId = -1;
    fetch.candidates = field;
    Task plant;
    plant.type = TaskType::Place;
    plant.itemId = "TOMATO_SEEDS";
    plant.tileId = 35;
    plant.candidates = field;
    farmer.tasks = {fetch, plant};
}

void World::IntroduceCampers(Entity& first, Entity& second) {
    // Indexing is enough to create a default entry; an entry that exists is kept.
    first.relations[second.kind];
    second.relations[first.kind];
}
