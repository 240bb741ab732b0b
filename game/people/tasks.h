#pragma once
// Workers (behaviour 6) walk through a task list: fetch an item lying on one of the
// candidate cells, put an item on an empty cell of the right tile, or now and then
// wander to a spot. The garden-house farmer picks ripe tomatoes and plants seeds.

#include "entities/entity.h"

class World;
struct Chunk;

// One action of a worker: tasks that can start become active, then the worker takes
// one step towards the target of its first active task, or does the task when it is
// there. Only the worker's position changes before the caller finishes the step.
void WorkThroughTasks(World& world, Chunk& chunk, Entity& worker);
