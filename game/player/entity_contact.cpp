// The player's step into a tile with a creature on it: a blow with the held weapon or
// the bare hands on a living creature, otherwise a push one tile further.

#include "player/entity_contact.h"

#include "entities/combat.h"
#include "entities/entity.h"
#include "game.h"
#include "inventory/inventory.h"
#include "items/tile.h"
#include "map/world.h"
#include "people/names.h"
#include "people/quests.h"
#include "player/movement.h"
#include "player/player.h"

bool EntityIsAlive(const Entity& entity) {
    return entity.Alive();
}

bool StrikeConfirmed(Player& player, Entity& creature, int32_t now, ActionLog& log) {
    if (!creature.isPerson || creature.Threatening()) return true;
    const bool same = player.warnedPerson == &creature && player.warnedUid == creature.uid;
    if (same && now >= player.warnedAt && now - player.warnedAt < kStrikeConfirmSteps) {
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

// A push that has no room says so; the player stays where they are either way.
static void PushOrSay(World& world, Chunk& holder, Entity& creature, Tile& tile, int32_t dx,
                      int32_t dy, ActionLog& log) {
    if (!PushEntity(world, holder, creature, tile, dx, dy))
        log.Append("There is no room to push " + creature.name + " there.");
}

void MeetCreature(Player& player, Entity& creature, Chunk& holder, Tile& tile, int32_t dx,
                  int32_t dy, StepContext& context) {
    const Item* weapon = context.inventory.HeldItem();
    if (!EntityIsAlive(creature)) {
        PushOrSay(context.world, holder, creature, tile, dx, dy, context.log);
        return;
    }
    if (!StrikeConfirmed(player, creature, context.world.clock.stepNumber, context.log)) {
        if (!weapon) PushOrSay(context.world, holder, creature, tile, dx, dy, context.log);
        return;
    }
    if (!weapon) {
        PlayerAttacksEntity(context.world, creature, kBareHandDamage, &holder, "punch");
        return;
    }
    PlayerAttacksEntity(context.world, creature, weapon->equipModifier, &holder);
    context.inventory.WearWeapon();
}

void PlayerAttacksEntity(World& world, Entity& entity, int32_t damage, Chunk* holder,
                         const char* verb) {
    const std::shared_ptr<Chunk> current = world.CurrentChunk();
    Chunk* chunk = holder ? holder : current.get();
    if (!chunk || !world.game) return;
    const bool wasAlive = entity.Alive();
    world.StrikeEntity(entity, damage, world.game->actionLog, *chunk, nullptr, verb);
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

bool PushEntity(World& world, Chunk& holder, Entity& entity, Tile& from, int32_t dx, int32_t dy) {
    // It may be shoved into a wall, but never onto another living creature or the player.
    const LocalPos back{entity.x, entity.y};
    const LocalPos landing{entity.x + dx, entity.y + dy};
    if (world.CellTaken(holder, landing, entity)) return false;
    from.entity = nullptr;
    entity.x = landing.first;
    entity.y = landing.second;
    // Over the edge it is handed on (and seated there), or it stays where it was.
    if (!world.TransferEntity(entity, holder, back))
        holder.At({entity.x, entity.y}).entity = &entity;
    world.reseatEntities = true;
    return true;
}
