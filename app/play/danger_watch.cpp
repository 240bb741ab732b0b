/*
 * Each call compares the player's health and the threatening creatures in the surrounding chunks
 * with what the previous call stored, then replaces both, so the same creature staying in view is
 * reported once.
 */
#include "danger_watch.h"

#include "entities/entity.h"
#include "game.h"

std::string DangerWatch::Look(Game& game) {
    World& world = game.world;
    const float before = health;
    health = game.player.health;
    std::string found;
    // A negative `before` means nothing was measured yet. Falling from 10 to 9 stays silent, 10 to
    // 8.5 reports.
    if (before >= 0.0f && before - health > kHurtAbove) found = "You are hurt";

    std::set<const Entity*> now;
    const ChunkTable& table = world.LevelTable(world.level);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const auto at = table.find({world.currentChunk.first + dx, world.currentChunk.second + dy});
            if (at == table.end() || !at->second) continue;
            const Chunk& chunk = *at->second;
            for (const Entity* entity : chunk.entities) {
                if (!entity->Threatening() || !world.PlayerSees(chunk, {entity->x, entity->y}))
                    continue;
                // Stored even when `found` is already set.
                now.insert(entity);
                if (found.empty() && !inView.count(entity)) found = entity->name + " comes into view";
            }
        }
    inView = std::move(now);
    return found;
}
