// The player's step into a tile with a creature on it: a blow with the held weapon on
// a living creature, otherwise a push one tile further.

#include "player/entity_contact.h"

#include "entities/combat.h"
#include "entities/entity.h"
#include "game.h"
#include "items/tile.h"
#include "map/world.h"
#include "people/names.h"
#include "people/quests.h"
#include "player/player.h"

bool EntityIsAlive(const Entity& entity) {
    return entity.Alive();
}

bool StrikeConfirmed(Player& player, Entity& creature, double now, ActionLog& log) {
    if (!creature.isPerson || creature.Threatening()) return true;
    const bool same = player.warnedPerson == &creature && player.warnedUid == creature.uid;
    if (same && now >= player.warnedAt && now - player.warnedAt < kStrikeConfirmSeconds) {
        player.warnedAt = now;
        return true;
    }
    // The player meets them here: a person still called "Human" gets a name now, as
    // when selected.
    if (creature.name == "Human") creature.name = Names::PersonName();
    log.Append(creature.name + " is not hostile. Step into them again to attack.");
    player.warnedPerson = &creature;
    player.warnedUid = creature.uid;
    player.warnedAt = now;
    return false;
}

void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage) {
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    if (!chunk || !world.game) return;
    const bool wasAlive = entity.Alive();
    world.StrikeEntity(entity, damage, world.game->actionLog, *chunk);
    ReactToPlayerBlow(world, entity);
    if (wasAlive && !entity.Alive()) CountKill(world.game->people, entity);
}

bool StepsAside(const Entity& entity) {
    return entity.Alive() && entity.behaviour == Behaviour::Follow;
}

void SwapWithFollower(World& world, Entity& follower, Tile& from, int32_t playerRow,
                      int32_t playerColumn) {
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    if (!chunk || !InsideChunk(playerRow, playerColumn)) return;
    from.entity = nullptr;
    follower.x = playerRow;
    follower.y = playerColumn;
    chunk->At({playerRow, playerColumn}).entity = &follower;
    world.reseatEntities = true;
    if (world.game) world.game->actionLog.Append("You swap places with " + follower.name + ".");
}

void PushEntity(World& world, Entity& entity, Tile& from, int32_t dx, int32_t dy) {
    from.entity = nullptr;
    entity.x += dx;
    entity.y += dy;
    // Nothing checks where it lands: a push can shove a creature into a wall. Over
    // the edge it is handed on (and seated there), or it stops at the edge.
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    if (!chunk) return;
    if (!world.TransferEntity(entity, *chunk)) chunk->At({entity.x, entity.y}).entity = &entity;
    world.reseatEntities = true;
}
