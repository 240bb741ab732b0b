// The creatures' turn of a world tick and the action of one creature: fading memories
// and mood, perception of the player and of the nearest creature, a step chosen by
// the behaviour (wander, fight enemies, hunt the player) and the effects of the tile
// it ends on (liquids, bear traps, footsteps).

#include <algorithm>
#include <cstdio>

#include "entities/combat.h"
#include "entities/creature_kinds.h"
#include "entities/door_battering.h"
#include "entities/entity.h"
#include "entities/faction.h"
#include "entities/pathfinding.h"
#include "game.h"
#include "map/world.h"
#include "people/tasks.h"

namespace {

constexpr int32_t kPlayerSightSteps = 20;
constexpr int32_t kCreatureSightSteps = 10;
// Cells a follower may walk in one tick: a held direction key steps every 125 ms,
// four steps to a 500 ms tick.
constexpr size_t kFollowerStepsPerTick = 4;
constexpr float kMemoryFade = 0.98f;
constexpr float kForgottenBelow = 0.01f;
constexpr const char* kBearTrapSound = "dat/sounds/bear_trap.mp3";
constexpr const char* kQuietSteps[3] = {"dat/sounds/movement/grass1_quiet.wav",
                                        "dat/sounds/movement/grass2_quiet.wav",
                                        "dat/sounds/movement/grass3_quiet.wav"};

bool Orthogonal(LocalPos a, LocalPos b) {
    const int32_t dx = a.first - b.first, dy = a.second - b.second;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

bool Diagonal(LocalPos a, LocalPos b) {
    const int32_t dx = a.first - b.first, dy = a.second - b.second;
    return (dx == 1 || dx == -1) && (dy == 1 || dy == -1);
}

// Both have a faction and one of the two lists the other as an enemy. A faction that
// is not in the table any more is reported and makes no enemies.
bool AreEnemies(Factions& factions, const Entity& self, const Entity& other) {
    if (!self.faction || !other.faction) return false;
    Faction* theirs = factions.Find(other.faction->name);
    if (!theirs) {
        std::printf("Faction '%s' does not exist.\n", other.faction->name.c_str());
        return false;
    }
    Faction* mine = factions.Find(self.faction->name);
    if (!mine) {
        std::printf("Faction '%s' does not exist.\n", self.faction->name.c_str());
        return false;
    }
    return theirs->enemies.count(mine->name) > 0 || mine->enemies.count(theirs->name) > 0;
}

// One action of one creature: what it perceived, and the step it is working out.
class Action {
  public:
    Action(Entity& self, World& world, Chunk& chunk)
        : e(self), world(world), chunk(chunk), game(*world.game), player(game.player),
          playersChunk(chunk.coordinate == world.currentChunk), before{self.x, self.y} {}

    void Run() {
        FadeMemories();
        Perceive();
        // A zombie at a closed door with the player behind it batters the door.
        if (BatterDoorTowardsPlayer(world, chunk, e, playerAt, !IsBlocked(toPlayer))) {
            Finish();
            return;
        }
        const int32_t w = world.draw() % 10;
        switch (e.behaviour) {
        case Behaviour::Wander: Wander(w); break;
        case Behaviour::Calm: Engage(w); break;
        case Behaviour::Hunter: Hunt(w); break;
        case Behaviour::Follow: Follow(); break;
        case Behaviour::Work: WorkThroughTasks(world, chunk, e); break;
        default: break;
        }
        Finish();
    }

  private:
    Entity& e;
    World& world;
    Chunk& chunk;
    Game& game;
    Player& player;
    const bool playersChunk;
    const LocalPos before;
    LocalPos playerAt{0, 0}; // the player's position in this chunk's frame
    Path toPlayer;
    Entity* nearest = nullptr;
    Path toNearest;
    bool drifted = false; // carried by water rather than walking

    int D(int n) { return world.draw() % n; }

    Tile* TileAt(LocalPos p) {
        if (InsideChunk(p.first, p.second)) return &chunk.tiles[p.first][p.second];
        return world.GetTile(p, chunk.coordinate);
    }

    void MoveTo(LocalPos p) {
        e.x = p.first;
        e.y = p.second;
    }

    void MoveIfWalkable(LocalPos p) {
        const Tile* tile = TileAt(p);
        if (tile && tile->walkable) MoveTo(p);
    }

    void FadeMemories() {
        if (!e.isPerson) return;
        for (size_t i = 0; i < e.memories.size();) {
            Memory& memory = e.memories[i];
            if (memory.subject != 0) e.relations[memory.subject];
            memory.age += 1;
            if (!memory.permanent) {
                memory.change.trust *= kMemoryFade;
                memory.change.fear *= kMemoryFade;
                memory.change.happy *= kMemoryFade;
                const float left = memory.change.trust + memory.change.fear + memory.change.happy;
                if (left < kForgottenBelow) {
                    e.memories.erase(e.memories.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            }
            ++i;
        }
        // An angry person that is not too afraid hunts; one that has calmed down is
        // calm again. Following goes on until the player ends it or anger does.
        if (e.happy < -3.0f && e.fear <= 5.0f)
            e.behaviour = Behaviour::Hunter;
        else if (e.behaviour != Behaviour::Work && e.behaviour != Behaviour::Follow &&
                 e.happy >= -2.5f)
            e.behaviour = Behaviour::Calm;
    }

    void Perceive() {
        const ChunkCoord here = world.currentChunk;
        playerAt = {(here.first - chunk.coordinate.first) * kChunkSize + player.x_pos,
                    (here.second - chunk.coordinate.second) * kChunkSize + player.y_pos};
        // The line's tiles are looked up around this creature's own chunk, so walls
        // block its sight where they really stand.
        toPlayer = SightLine(world, chunk.coordinate, {e.x, e.y}, playerAt, kPlayerSightSteps);

        e.detectRange = e.sightRange;
        if (!IsDaytime(world.timeOfDay) || world.level != Level::Ground) e.detectRange *= 2;

        if (playersChunk && !e.idleSounds.empty() && D(26) == 1)
            game.sounds.File(
                e.idleSounds[static_cast<size_t>(D(static_cast<int>(e.idleSounds.size())))]);

        for (Entity* other : chunk.entities) {
            if (other == &e || !other->Alive()) continue;
            Path line = SightLine(world, chunk.coordinate, {e.x, e.y}, {other->x, other->y},
                                  kCreatureSightSteps);
            if (IsBlocked(line)) continue;
            if (!nearest || line.size() < toNearest.size()) {
                nearest = other;
                toNearest = std::move(line);
            }
        }
    }

    // A follower keeps a step behind the player, over chunk edges too (the step out of
    // the chunk is handed on by the tick), and walks as many cells in a tick as a
    // walking player does, so it keeps up.
    // A wall in the way is walked around inside the player's chunk.
    void Follow() {
        if (!IsBlocked(toPlayer)) {
            CatchUp(toPlayer);
            return;
        }
        if (!playersChunk) return;
        CatchUp(FindPath(chunk, {e.x, e.y}, playerAt));
    }

    // Up to kFollowerStepsPerTick cells along a way to the player, stopping one cell short.
    void CatchUp(const Path& way) {
        if (way.size() < 3) return;
        const size_t cells = std::min<size_t>(kFollowerStepsPerTick, way.size() - 2);
        MoveTo(way[cells]);
    }

    void Hunt(int32_t w) {
        // Night and the levels off the ground double how far it notices the player.
        const bool seen =
            !IsBlocked(toPlayer) && static_cast<int32_t>(toPlayer.size()) < e.detectRange;
        // Zombies and hunting people go after a player they see; a hunting animal only
        // after one who attacked it (and it calms down once it loses them).
        const CreatureKind* kind = FindCreatureKind(e.kind);
        const bool afterPlayer = e.hostile || !kind || kind->huntsOnSight;
        e.chasingPlayer = seen && afterPlayer;
        // A hunter after the player means harm, however calm it grew while it saw
        // nobody: it strikes once it reaches the player.
        if (e.chasingPlayer) e.hostile = true;
        if (e.chasingPlayer && playersChunk && kind && !kind->angrySound.empty() && D(21) == 0)
            game.sounds.File(kind->angrySound);
        Engage(w);
    }

    void Engage(int32_t w) {
        if (e.health <= 5.0f) { // too hurt to fight
            e.fightTarget = nullptr;
            e.hostile = false;
            Wander(w);
            return;
        }
        if (!nearest) {
            if (e.chasingPlayer) {
                Chase(w);
                return;
            }
            e.fightTarget = nullptr;
            e.hostile = false;
            Wander(w);
            return;
        }
        if (e.chasingPlayer) {
            Chase(w);
            return;
        }
        if (!AreEnemies(game.factions, e, *nearest)) {
            Wander(w);
            return;
        }
        const int32_t length = static_cast<int32_t>(toNearest.size());
        if (length < e.sightRange) e.fightTarget = nearest;
        if (length < 3) { // side by side: strike
            if (Entity* target = e.fightTarget) {
                world.StrikeEntity(*target, e.damage, game.actionLog, chunk, &e);
                if (!target->Alive()) {
                    e.fightTarget = nullptr;
                    e.hostile = false;
                }
            }
            Wander(w);
            return;
        }
        MoveIfWalkable(toNearest[1]);
    }

    void Chase(int32_t w) {
        if (IsBlocked(toPlayer)) {
            Wander(w);
            return;
        }
        // Guts hide the player's smell from zombies.
        if (player.coveredIn == LiquidKind::Guts && e.name == "Zombie") e.chasingPlayer = false;
        const Path path = playersChunk ? FindPath(chunk, {e.x, e.y}, playerAt) : toPlayer;
        if (path.size() == 1) {
            MoveIfWalkable(path[0]);
        } else if (path.size() >= 2) {
            // From a corner of the player the way ends on the player's own cell, where
            // no step may end: it steps beside the player instead, where it can strike.
            if (path[1] == playerAt && Diagonal({e.x, e.y}, playerAt)) {
                for (const LocalPos& side :
                     {LocalPos{e.x, playerAt.second}, LocalPos{playerAt.first, e.y}}) {
                    const Tile* tile = TileAt(side);
                    if (tile && tile->walkable && !world.CellTaken(chunk, side, e)) {
                        MoveTo(side);
                        return;
                    }
                }
                return;
            }
            MoveIfWalkable(path[1]);
        }
    }

    void Wander(int32_t w) {
        if (Orthogonal({e.x, e.y}, {player.x_pos, player.y_pos})) {
            e.nextToPlayer = true;
            return;
        }
        e.nextToPlayer = false;
        const Tile* under = TileAt({e.x, e.y});
        if (under && under->liquid == LiquidKind::Water) {
            e.x -= 1; // carried one row up
            drifted = true;
            return;
        }
        static constexpr int32_t kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                 {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        if (w < 8) {
            e.x += kSteps[w][0];
            e.y += kSteps[w][1];
        }
    }

    void Finish() {
        const LocalPos now{e.x, e.y};
        const Tile* target = TileAt(now);
        // No step ends on the player, in a wall or on another living creature, here or
        // over the edge.
        if (now == playerAt || !target || !target->walkable || world.CellTaken(chunk, now, e)) {
            MoveTo(before);
            return;
        }
        Tile& tile = *TileAt(now);
        const bool aliveBefore = e.Alive();
        const char* death = " burns to death."; // what killed it, told below
        if (tile.liquid != LiquidKind::Nothing) {
            e.coveredIn = tile.liquid;
            e.coverTicks = 10 + D(21);
        } else if (e.coveredIn != LiquidKind::Nothing) {
            if (e.coveredIn == LiquidKind::Fire) e.health -= 5.0f;
            tile.SetLiquid(e.coveredIn, false);
        }
        if (e.coverTicks < 1)
            e.coveredIn = LiquidKind::Nothing;
        else
            e.coverTicks -= 1;

        const bool stepped = now != before && !drifted;
        if (stepped && playersChunk) {
            if (const ItemRules* trap = SetTrapOn(tile, game.itemRegistry)) {
                game.sounds.File(kBearTrapSound);
                e.health -= static_cast<float>(trap->springDamage);
                tile.itemName = trap->springsInto;
                death = " dies in a bear trap.";
            }
            game.sounds.File(kQuietSteps[D(3)]);
        }
        // A death by fire or by a trap is told as a death by a blow is: when in view.
        if (aliveBefore && !e.Alive() && world.PlayerSees(chunk, now))
            game.actionLog.Append(e.name + death);
    }
};

} // namespace

void Entity::Act(World& world, Chunk& chunk) {
    if (!world.game) return;
    Action(*this, world, chunk).Run();
}

void World::TickChunkEntities(Chunk& chunk) {
    if (!game) return;
    for (Entity* entity : chunk.entities)
        if (InsideChunk(entity->x, entity->y)) chunk.tiles[entity->x][entity->y].entity = nullptr;
    const bool playersChunk = chunk.coordinate == currentChunk;
    // An entity handed on to a neighbour leaves the list: the index stays put so the
    // one that moved up into its place is not skipped.
    for (size_t i = 0; i < chunk.entities.size(); ++i) {
        Entity& entity = *chunk.entities[i];
        if (!entity.Alive()) continue;
        if (playersChunk) SwingAtPlayer(*this, entity);
        // Followers keep up with the player, so they act every tick.
        if (D(10) < 3 || entity.fightTarget || entity.chasingPlayer ||
            entity.behaviour == Behaviour::Follow) {
            const LocalPos before{entity.x, entity.y};
            entity.Act(*this, chunk);
            if (TransferEntity(entity, chunk, before)) --i;
        }
    }
    chunk.SeatEntities();
}
