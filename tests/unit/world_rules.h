#pragma once
// The rules a world keeps after every tick, as one check for the tests: one living
// creature to a cell and none on the player, every creature inside its chunk, the
// player's gauges in their ranges, lightning marks that do not pile up and, when the
// start chunk with its shelter is in memory, a way out of the shelter that stays open.
// Empty when every rule holds; otherwise what is broken, and where.

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "entities/entity.h"
#include "game.h"
#include "map/structures.h"
#include "map/world.h"
#include "player/player.h"

// The most marked cells a world may hold: the aim line's and a few fading bolts.
constexpr size_t kMostMarkedCells = 200;

inline std::string BrokenWorldRule(World& world, const ChunkCoord* shelterChunk = nullptr) {
    Game& game = *world.game;
    const Player& player = game.player;
    const auto where = [](ChunkCoord c, int32_t x, int32_t y) {
        return "chunk " + std::to_string(c.first) + "," + std::to_string(c.second) + " cell " +
               std::to_string(x) + "," + std::to_string(y);
    };
    for (const int32_t level : {Level::Underground, Level::Ground, Level::Upstairs}) {
        std::set<std::tuple<ChunkCoord, int32_t, int32_t>> taken;
        for (const auto& [coordinate, chunk] : world.LevelTable(level))
            for (const Entity* e : chunk->entities) {
                if (!InsideChunk(e->x, e->y))
                    return e->name + " stands outside its chunk: " + where(coordinate, e->x, e->y);
                if (!e->Alive()) continue;
                if (!taken.insert({coordinate, e->x, e->y}).second)
                    return "two living creatures share " + where(coordinate, e->x, e->y);
                if (level == world.level && coordinate == world.currentChunk &&
                    e->x == player.x_pos && e->y == player.y_pos)
                    return e->name + " stands on the player at " + where(coordinate, e->x, e->y);
            }
    }
    if (!InsideChunk(player.x_pos, player.y_pos)) return "the player stands outside the chunk";
    const auto outside = [](float v, float low, float high) { return !(v >= low && v <= high); };
    if (outside(player.thirst, 0.0f, kFullGauge))
        return "thirst out of range: " + std::to_string(player.thirst);
    if (outside(player.hunger, 0.0f, kFullGauge))
        return "hunger out of range: " + std::to_string(player.hunger);
    if (player.health > kMaxHealth) return "health above full: " + std::to_string(player.health);
    if (outside(player.bodyTemperature, kLowestTemperature, kHottestTemperature))
        return "body temperature out of range: " + std::to_string(player.bodyTemperature);
    if (player.bleeding < 0 || player.bleeding > 3 || player.sickness < 0 || player.sickness > 3)
        return "a wound level out of range";
    if (world.markedCells.size() > kMostMarkedCells)
        return std::to_string(world.markedCells.size()) + " marked cells kept";
    if (shelterChunk) {
        const auto found = world.groundChunks.find(*shelterChunk);
        if (found != world.groundChunks.end() &&
            !LeadsToEdge(*found->second, kShelterDoorstep, game.tileRegistry))
            return "the shelter's way out is closed";
    }
    return "";
}
