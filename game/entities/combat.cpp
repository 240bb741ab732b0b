// Blows on creatures and on the player.

#include "entities/combat.h"

#include <algorithm>
#include <string>

#include "action_log.h"
#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "game.h"
#include "memorial.h"
#include "map/world.h"
#include "tembrix/core/engine.h"

namespace {

constexpr const char* kHitCreatureSound = "dat/sounds/hit_alive.mp3";
constexpr const char* kHitPlayerSound = "dat/sounds/human damaged.mp3";
constexpr float kFlashSeconds = 0.5f;

// Cells over the chunk's edge are skipped, because the coordinates index the tile array directly;
// a splash there is lost rather than passed to the neighbouring chunk.
void Bleed(Chunk& chunk, int32_t x, int32_t y) {
    if (InsideChunk(x, y)) chunk.tiles[x][y].SetLiquid(LiquidKind::Blood, false);
}

// Orthogonally next to the player (local positions compared, whatever the chunk).
bool BesidePlayer(const Player& player, const Entity& creature) {
    // The positions are only comparable when both are in the same chunk's frame; the tick keeps to
    // this by calling SwingAtPlayer for the player's chunk alone.
    const int32_t dx = creature.x - player.x_pos;
    const int32_t dy = creature.y - player.y_pos;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

} // namespace

// Takes health and nothing else: no sound, log line or blood, unlike the overload below.
void World::StrikeEntity(Entity& entity, float damage) {
    entity.health -= damage;
}

bool World::PlayerSees(const Chunk& chunk, LocalPos cell) {
    const ChunkTable& table = LevelTable(level);
    const auto found = table.find(chunk.coordinate);
    // Comparing the pointer as well as the coordinate rejects a chunk that shares the coordinate
    // but is not the one held in the current level's table.
    if (found == table.end() || found->second.get() != &chunk) return false;
    // The cell is moved into the frame of the player's chunk, which shownCells uses: row 3 of the
    // chunk one row further on becomes kChunkSize + 3. The end row and column are exclusive.
    const int32_t row = (chunk.coordinate.first - currentChunk.first) * kChunkSize + cell.first;
    const int32_t col = (chunk.coordinate.second - currentChunk.second) * kChunkSize + cell.second;
    return row >= shownCells.rowStart && row < shownCells.rowEnd && col >= shownCells.colStart &&
           col < shownCells.colEnd;
}

void World::StrikeEntity(Entity& entity, int32_t damage, ActionLog& log, Chunk& chunk,
                         const Entity* attacker, const char* playerVerb) {
    entity.health -= static_cast<float>(damage);
    if (game) game->sounds.File(kHitCreatureSound);
    const bool dead = entity.health <= 0.0f;
    // A null attacker stands for the player, whose blows are logged without a sight check.
    if (!attacker) {
        log.Append(dead ? "You kill " + entity.name + "."
                        : std::string("You ") + playerVerb + " " + entity.name + " for " +
                              std::to_string(damage) + ".");
    } else if (PlayerSees(chunk, {entity.x, entity.y})) {
        // Blows between creatures out of view would be lines about nothing the player
        // can find; those in view say who struck whom.
        log.Append(dead ? attacker->name + " kills " + entity.name + "."
                        : attacker->name + " hits " + entity.name + " for " +
                              std::to_string(damage) + " damage.");
    }

    Bleed(chunk, entity.x, entity.y);
    // Four of the eight outcomes also stain one orthogonal neighbour, so about half of the blows
    // leave a second bloody cell.
    switch (D(8)) {
    case 0: Bleed(chunk, entity.x + 1, entity.y); break;
    case 1: Bleed(chunk, entity.x, entity.y + 1); break;
    case 2: Bleed(chunk, entity.x - 1, entity.y); break;
    case 3: Bleed(chunk, entity.x, entity.y - 1); break;
    default: break; // no splash
    }
}

void entityAttacksPlayer(World& world, const Entity& attacker) {
    if (!world.game) return;
    Game& game = *world.game;
    Player& player = game.player;
    if (!BesidePlayer(player, attacker)) return;

    game.sounds.File(kHitPlayerSound);
    game.actionLog.Append(
        attacker.name + " hits you for " + std::to_string(attacker.damage) + " damage!",
        LogTone::Danger);
    // God mode skips just the health loss; the sound, message, cause of harm, wound and flash
    // still follow.
    if (player.immortalityMode != ImmortalityMode::God)
        player.health -= static_cast<float>(attacker.damage);
    player.harmedBy = KilledByCreature(attacker.name, attacker.isPerson);
    player.Wound();
    // Has to come after the damage, since it is what keeps a Buddha mode player at 1 health.
    player.ApplyBuddha();

    // A red flash that fades back to the colour the background shows at this hour.
    BackgroundTint& tint = game.backgroundTint;
    // At night, below ground or in a storm the flash fades to black instead of the biome's colour.
    const bool biomeLit =
        IsDaytime(world.timeOfDay) && world.level == Level::Ground && !world.clock.StormActive();
    const Rgb back = biomeLit ? tint.biomeColour : Rgb{0.0f, 0.0f, 0.0f};
    tint.colour = BlowFlashColour(back);
    // No starting colour is passed, so the flash must already be in tint.colour when the fade
    // begins.
    LerpVec3("bgColor", tint.colour.data(), back[0], back[1], back[2], kFlashSeconds);
}

// The tick calls this before the creature acts, so one that steps beside the player starts its
// swing on the following tick.
void SwingAtPlayer(World& world, Entity& creature) {
    if (!world.game || !creature.Alive() || !creature.hostile ||
        !BesidePlayer(world.game->player, creature)) {
        // Breaking contact or losing hostility discards a half-finished swing.
        creature.swingTicks = 0;
        return;
    }
    const CreatureKind* kind = FindCreatureKind(creature.kind);
    // With blowTicks at 3, as for a zombie, the count goes 1, 2, then 3 strikes and returns to 0.
    // A kind without a record strikes every tick.
    const int32_t blowTicks = kind ? std::max(kind->blowTicks, 1) : 1;
    creature.swingTicks += 1;
    if (creature.swingTicks < blowTicks) return;
    creature.swingTicks = 0;
    entityAttacksPlayer(world, creature);
}

bool MeansHarm(const Entity& creature) {
    if (creature.Threatening()) return true;
    const CreatureKind* kind = FindCreatureKind(creature.kind);
    // A hunting bull does not count by this test, as its kind does not hunt on sight, while a
    // zombie does. An unknown kind is treated as hunting on sight, as in Action::Hunt.
    return creature.Alive() && creature.behaviour == Behaviour::Hunter &&
           (!kind || kind->huntsOnSight);
}

void ReactToPlayerBlow(World& world, Entity& struck) {
    if (struck.behaviour == Behaviour::Calm || struck.behaviour == 2) {
        struck.behaviour = Behaviour::Hunter;
        struck.hostile = true;
    } else if (struck.behaviour == Behaviour::Hunter) {
        // Action::Hunt lets a kind that does not hunt on sight chase the player only while this
        // flag is set.
        struck.hostile = true;
    }
    if (!struck.isPerson) return;
    struck.Remember(MemoryType::Attacked, 0, Mood{0.0f, 0.0f, -1.0f}, "", true);

    const std::shared_ptr<Chunk> here = world.CurrentChunk();
    if (!here) return;
    // Copy the kinds first: a friend may be the struck creature's own kind.
    std::vector<int32_t> friendKinds;
    // Relations are keyed by creature kind, and both values must be strictly above 1 for that kind
    // to count as a friend.
    for (const auto& [kind, relation] : struck.relations)
        if (relation.trust > 1.0f && relation.happy > 1.0f) friendKinds.push_back(kind);
    for (int32_t kind : friendKinds) {
        const auto found = here->entitiesByKind.find(kind);
        if (found == here->entitiesByKind.end() || !found->second) continue;
        Entity& friendOf = *found->second;
        // By this line alone a friend at 0 drops to -2, then to -4 at a second blow; below -3,
        // with fear at most 5, FadeMemories turns a person into a hunter.
        friendOf.happy -= 2.0f;
        friendOf.Remember(MemoryType::Saw, 0, Mood{0.0f, 0.0f, -1.0f}, "attack my friend", true);
    }
}
