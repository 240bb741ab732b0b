// Populating chunks with creatures, making people, and handing a creature on to the
// neighbouring chunk when it walks over an edge.
//
// Every random draw here is made in a fixed order, so a world generated from the same
// sequence of draws is the same world: the people's remaining steps (bringing back a
// stored person, the trade offer) make their draws in their places already.

#include <algorithm>
#include <cstdlib>

#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "entities/faction.h"
#include "game.h"
#include "map/world.h"
#include "people/person_file.h"
#include "people/quests.h"
#include "people/trade.h"

namespace {

// Chunk coordinates the world tick covers; a creature never walks outside them.
constexpr int32_t kFirstChunk = 0;
constexpr int32_t kLastChunk = 999;

Faction* FactionNamed(Game* game, const std::string& name) {
    return game ? game->factions.Find(name) : nullptr;
}

void Carry(Game* game, Entity& entity, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        if (game)
            entity.items.push_back(game->itemRegistry.Make(id));
        else {
            Item item;
            item.id = id;
            item.name = id;
            entity.items.push_back(item);
        }
    }
}

} // namespace

Entity* World::MakeCreature(int32_t kind, LocalPos at, const RandomDraw* uidDraw) {
    const CreatureKind* record = FindCreatureKind(kind);
    if (!record) return nullptr;
    auto* creature = new Entity(record->health, record->name, record->kind, record->behaviour,
                                record->hostile, record->sightRange, record->damage, at.first,
                                at.second, FactionNamed(game, record->faction),
                                uidDraw ? *uidDraw : draw);
    Carry(game, *creature, record->carries);
    creature->idleSounds = record->idleSounds;
    return creature;
}

void World::SpawnCreatures(Chunk& chunk) {
    for (int32_t i = 0;; ++i) {
        const int32_t passes = D(5);
        if (i >= passes) break;
        // Positions are drawn inside the chunk, so no creature starts beyond its edge.
        const int32_t x = D(kChunkSize);
        const int32_t y = D(kChunkSize);
        const int32_t v = D(20);

        // The kind table says which kind the roll makes on this cell's biome.
        const CreatureKind* record = KindSpawnedFor(v, Level::Ground, [&] {
            return BiomeAt({x, y}, chunk.coordinate);
        });
        if (!record) continue;
        if (record->kind == EntityKind::Person) {
            // A bandit hunting the player, or a calm wanderer (perhaps one met before).
            Entity* person =
                D(5) < 3 ? CreatePerson({x, y}, Behaviour::Hunter, FactionName::kBandit, false)
                         : CreatePerson({x, y}, Behaviour::Calm, FactionName::kHuman, true);
            chunk.AddEntity(person);
            continue;
        }
        Entity* creature = MakeCreature(record->kind, {x, y});
        creature->fightTarget = nullptr;
        chunk.AddEntity(creature);
    }
    // One living creature to a cell, none on the player, whatever the draws gave (and
    // whoever a structure put here); moving them draws nothing.
    SettleCreatures(chunk);
}

void World::SpawnCreaturesBelow(Chunk& chunk, const CellMask* keepClear) {
    // Fewer passes than on the ground: a first visit with a light is meant to be lived
    // through. Each creature is placed on an open, free cell (a few tries).
    constexpr int kTries = 12;
    const int32_t passes = ChunkD(3);
    for (int32_t i = 0; i < passes; ++i) {
        const int32_t v = ChunkD(20);
        const CreatureKind* record =
            KindSpawnedFor(v, Level::Underground, [] { return kAnyBiome; });
        if (!record) continue;
        for (int t = 0; t < kTries; ++t) {
            const LocalPos at{ChunkD(kChunkSize), ChunkD(kChunkSize)};
            const Tile& cell = chunk.At(at);
            if (!cell.walkable || cell.levelChange != 0 || LivingCreatureAt(chunk, at, nullptr) ||
                (keepClear && (*keepClear)[at.first][at.second]))
                continue;
            // Its uid comes from the cave's generator too: making the cave below a
            // chunk read back draws nothing from the game's.
            Entity* creature = MakeCreature(record->kind, at, &chunkDraw);
            creature->fightTarget = nullptr;
            chunk.AddEntity(creature);
            break;
        }
    }
}

Entity* World::CreatePerson(LocalPos position, int32_t behaviour, const std::string& factionName,
                            bool reuse) {
    const CreatureKind& kind = *FindCreatureKind(EntityKind::Person);
    auto* person = new Entity(kind.health, kind.name, kind.kind, behaviour, false, kind.sightRange,
                              kind.damage, position.first, position.second,
                              FactionNamed(game, factionName), draw);
    if (behaviour == Behaviour::Hunter) {
        person->hostile = true;
        person->happy = -5.0f;
    }
    person->isPerson = true;
    // One time in six a stored person of this save may come back instead.
    const bool broughtBack = D(6) == 2 && reuse && BringBackStoredPerson(*this, *person);
    Carry(game, *person, kind.carries);
    // One time in three the person offers a trade.
    if (D(3) == 1) SetTradeOffer(*person, draw);
    // About one in four new people asks the player for help (a stored person keeps its
    // own quest, or none once the player has helped); nobody hostile asks.
    if (game && !broughtBack && !person->hostile)
        MaybeGiveQuest(*person, game->people, QuestDraw(person->uid));
    return person;
}

bool World::TransferEntity(Entity& entity, Chunk& chunk, LocalPos back) {
    const ChunkCoord from = chunk.coordinate;
    // Both axes at once: a diagonal step over a chunk's corner goes to the corner's
    // neighbour, not into the side neighbour with one axis still outside.
    const int32_t sx = entity.x < 0 ? -1 : (entity.x > kChunkSize - 1 ? 1 : 0);
    const int32_t sy = entity.y < 0 ? -1 : (entity.y > kChunkSize - 1 ? 1 : 0);
    if (sx == 0 && sy == 0) return false;
    const ChunkCoord to{from.first + sx, from.second + sy};
    const LocalPos arrival{entity.x - sx * kChunkSize, entity.y - sy * kChunkSize};
    // The neighbour must be one the world ticks, inside the 3 x 3 block around the
    // player and in memory on this level, and the cell it lands on must be free;
    // otherwise the creature stays where it was.
    const bool covered = to.first >= kFirstChunk && to.first <= kLastChunk &&
                         to.second >= kFirstChunk && to.second <= kLastChunk;
    const bool nearPlayer = std::abs(to.first - currentChunk.first) <= 1 &&
                            std::abs(to.second - currentChunk.second) <= 1;
    ChunkTable& table = LevelTable(level);
    const auto target = table.find(to);
    const bool lands = covered && nearPlayer && target != table.end() &&
                       target->second.get() != &chunk &&
                       !CellTaken(chunk, {entity.x, entity.y}, entity);
    if (!lands) {
        entity.x = back.first;
        entity.y = back.second;
        SettleCreature(chunk, entity);
        return false;
    }
    entity.x = arrival.first;
    entity.y = arrival.second;

    const auto found = std::find(chunk.entities.begin(), chunk.entities.end(), &entity);
    if (found != chunk.entities.end()) chunk.entities.erase(found);
    const auto byKind = chunk.entitiesByKind.find(entity.kind);
    if (byKind != chunk.entitiesByKind.end() && byKind->second == &entity) {
        // Keep the map pointing at the first creature of the kind still here.
        chunk.entitiesByKind.erase(byKind);
        for (Entity* other : chunk.entities)
            if (other->kind == entity.kind) {
                chunk.entitiesByKind.emplace(other->kind, other);
                break;
            }
    }
    for (size_t i = 0; i < chunk.entities.size(); ++i)
        chunk.entities[i]->listIndex = static_cast<int32_t>(i);
    for (auto& row : chunk.tiles)
        for (Tile& tile : row)
            if (tile.entity == &entity) tile.entity = nullptr;
    // Fights stay within a chunk: no pointer may outlive the chunk it points into.
    entity.fightTarget = nullptr;
    for (Entity* other : chunk.entities)
        if (other->fightTarget == &entity) other->fightTarget = nullptr;

    Chunk& next = *target->second;
    next.AddEntity(&entity);
    if (InsideChunk(entity.x, entity.y)) next.tiles[entity.x][entity.y].entity = &entity;
    return true;
}
