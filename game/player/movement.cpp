// The player's steps: encumbrance, getting stuck, walls and creatures, water sounds,
// coverings and trails, chunk crossing, and what the tile reached does (bear trap,
// stairs, buildings, background tint).

#include <algorithm>

#include "action_log.h"
#include "game.h"
#include "inventory/building.h"
#include "inventory/inventory.h"
#include "items/tile.h"
#include "map/world.h"
#include "player/entity_contact.h"
#include "player/movement.h"
#include "player/player.h"
#include "player/sound_out.h"
#include "tembrix/core/engine.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr const char* kSoundFolder = "dat/sounds/";
constexpr const char* kWadeSound = "dat/sounds/movement/water_wade.mp3";
constexpr const char* kEnterWaterSound = "dat/sounds/movement/enter_water.wav";
constexpr const char* kExitWaterSound = "dat/sounds/movement/exit_water.mp3";
constexpr const char* kBearTrapSound = "dat/sounds/bear_trap.mp3";
// Steps of game time a heavy load holds the next step back (half a second).
constexpr int32_t kStunSteps = 10;
// First cell of the attic on the upper level.
constexpr LocalPos kAtticFirstCell{14, 15};

// A permanent body of water (lake, swamp): water that never dries.
bool IsDeepWater(const Tile& tile) {
    return tile.liquid == LiquidKind::Water && tile.liquidTimer == -1;
}

} // namespace

void BuildAttic(World& world) {
    const auto upstairs = world.upstairsChunks.find(world.currentChunk);
    if (upstairs != world.upstairsChunks.end() && upstairs->second->kept) return;
    EidDocument attic;
    Eid::ReadSection(kAtticFile, kAtticSection, attic, true);
    // The attic lies inside this chunk and its neighbours; larger sizes are damage.
    const int32_t width = std::clamp(Eid::GetInt(attic, "width"), 0, 2 * kChunkSize);
    const int32_t height = std::clamp(Eid::GetInt(attic, "height"), 0, 2 * kChunkSize);
    // Written on the upper level whatever level the player stands on now.
    world.PlaceStructureTilesOnLevel(world.currentChunk, Eid::GetString(attic, "tiles"), width,
                                     height, kAtticFirstCell, Level::Upstairs);
}

bool StepMeetsWall(World& world, const Player& player, int direction) {
    const LocalPos to = CellTowards({player.x_pos, player.y_pos}, direction);
    if (!InsideChunk(to.first, to.second)) return false;
    const Tile* target = world.GetTile(to);
    return target && !target->entity && !target->walkable;
}

bool IsDaytime(int32_t timeOfDay) {
    // Both ends belong to the day: 2849 is still day, 2850 is night.
    return timeOfDay >= 900 && timeOfDay <= 2849;
}

Rgb BlowFlashColour(const Rgb& back) {
    constexpr Rgb kRed{0.6f, 0.0f, 0.0f};
    constexpr float kStrength = 0.35f;
    Rgb flash{};
    for (size_t i = 0; i < flash.size(); ++i) flash[i] = back[i] + (kRed[i] - back[i]) * kStrength;
    return flash;
}

Rgb BiomeBackground(int32_t biome) {
    if (biome == Biome::Desert) return {0.15f, 0.15f, 0.0f};
    if (biome == Biome::Grassland) return {0.0f, 0.2f, 0.15f};
    return {0.1f, 0.15f, 0.05f};
}

float BiomeFadeSeconds(int32_t biome) {
    return biome == Biome::Grassland ? 1.0f : 0.5f;
}

void BackgroundTint::Follow(World& world, int32_t x, int32_t y, bool stormActive) {
    if (IsDaytime(world.timeOfDay) && world.level == Level::Ground && !stormActive) {
        const int32_t biome = world.BiomeAt({x, y}, world.currentChunk);
        // Steps within one biome end here, so a fade under way is not started afresh by each step.
        if (biome == lastBiome) return;
        biomeColour = BiomeBackground(biome);
        // The fade gets the address of colour and goes on after this call, so the tint object has
        // to stay in place until the fade ends or is stopped.
        LerpVec3("bgColor", colour.data(), biomeColour[0], biomeColour[1], biomeColour[2],
                 BiomeFadeSeconds(biome));
        lastBiome = biome;
        return;
    }
    // Forgetting the biome makes the next daytime step on the ground tint again, so
    // coming back down the stairs or out of the night does not stay black.
    StopLerpVec3("bgColor");
    // Set after the fade has been stopped, because the fade writes to the same colour.
    colour = {0.0f, 0.0f, 0.0f};
    lastBiome = -1;
}

void Player::DirectionKey(int direction, StepContext& context) {
    // Only codes 1 to 4 pass, which the facing computed below relies on.
    if (direction < Direction::Up || direction > Direction::Right) return;
    if (aiming) {
        if (direction == Direction::Up) aimTarget.first -= 1;
        if (direction == Direction::Down) aimTarget.first += 1;
        if (direction == Direction::Left) aimTarget.second -= 1;
        if (direction == Direction::Right) aimTarget.second += 1;
        return;
    }
    movePlayer(direction, context);
    // Step codes and facing codes have the same order but start at 1 and 0, so Left is 3 as a step
    // and 2 as a facing.
    facing = direction - 1;
    // Looked up after the step, when position, chunk and level may all have changed.
    if (const Tile* underfoot = Underfoot(context.world))
        context.sounds.File(kSoundFolder + underfoot->walkSound);
}

void Player::StepTimers() {
    if (stunSteps <= 0) return;
    stunSteps -= 1;
    if (stunSteps == 0) movementLocked = false;
}

void Player::movePlayer(int direction, StepContext& context) {
    if (movementLocked) {
        context.heldBack = true;
        return;
    }
    World& world = context.world;

    // Too heavy a load: this step goes ahead, the next waits half a second.
    if (context.inventory.OverEncumbered()) {
        movementLocked = true;
        stunSteps = kStunSteps;
    }

    if (const Tile* underfoot = Underfoot(world)) {
        if (underfoot->liquid == LiquidKind::Mud || IsDeepWater(*underfoot)) {
            const Item* boots = context.inventory.Equipped(EquipType::Boots);
            if (context.draw() % 5 == 3 && !(boots && boots->rules.keepsFooting)) {
                context.log.Append("You get stuck in the liquid.");
                context.heldBack = true;
                return;
            }
        }
    }

    int32_t x = x_pos;
    int32_t y = y_pos;
    if (direction == Direction::Up) x -= 1;
    if (direction == Direction::Down) x += 1;
    if (direction == Direction::Left) y -= 1;
    if (direction == Direction::Right) y += 1;
    // A way up or down onto a cell that cannot be stood on is not taken at all.
    if (RefuseBlockedLevelChange(world, {x, y}, context.log)) return;
    const LocalPos before{x_pos, y_pos};
    const ChunkCoord chunkBefore = world.currentChunk;
    stepPlayerTo(x, y, context);
    const bool landed = before != LocalPos{x_pos, y_pos} || chunkBefore != world.currentChunk;

    // What the tile under the player does, also after a refused step.
    if (Tile* underfoot = Underfoot(world)) {
        const ItemRules* trap =
            world.game ? SetTrapOn(*underfoot, world.game->itemRegistry) : nullptr;
        if (trap) {
            if (immortalityMode != ImmortalityMode::God)
                Harm(static_cast<float>(trap->springDamage), "Caught in a bear trap");
            Wound();
            ApplyBuddha();
            context.sounds.File(kBearTrapSound);
            underfoot->itemName = trap->springsInto;
        }
    }

    // Only a step that landed takes the player up or down: standing on a way down and
    // walking into a wall stays on this level.
    if (landed) ChangeLevelUnderfoot(*this, context);

    if (const Tile* underfoot = Underfoot(world)) {
        if (underfoot->id == StepTileId::IndoorFloor) {
            if (!insideBuilding) {
                insideBuilding = true;
                context.log.Append("You enter a building.");
            }
        } else if (insideBuilding) {
            insideBuilding = false;
            context.log.Append("You exit the building.");
        }
    }

    context.tint.Follow(world, x_pos, y_pos, context.stormActive);
}

void Player::stepPlayerTo(int32_t x, int32_t y, StepContext& context) {
    World& world = context.world;
    Inventory& inventory = context.inventory;

    // The occupant and the wall of the target, over the chunk's edge as well: the first
    // cell of the next chunk is met as any other.
    Chunk* holder = nullptr;
    LocalPos local{x, y};
    const std::shared_ptr<Chunk> here = world.CurrentChunk();
    if (!here) return;
    if (world.ResolveCell(*here, {x, y}, holder, local)) {
        Tile& target = holder->At(local);
        Entity* occupant = target.entity;
        if (!occupant) occupant = World::LivingCreatureAt(*holder, local, nullptr);
        if (occupant && StepsAside(*occupant) && holder == here.get()) {
            // The follower takes the player's cell; the step goes on as onto open ground.
            SwapWithFollower(world, *occupant, target, x_pos, y_pos);
        } else if (occupant && StepsAside(*occupant)) {
            // Over a chunk's edge there is no swapping: the follower is in the way.
            context.log.Append(occupant->name + " is in the way.");
            return;
        } else if (occupant) {
            MeetCreature(*this, *occupant, *holder, target, x - x_pos, y - y_pos, context);
            return;
        }
        // Walking into a closed door opens it; the step is spent on the door.
        if (world.game && OpenDoor(target, world.game->tileRegistry)) {
            context.log.Append("You open the door.");
            return;
        }
        if (!target.walkable) {
            context.log.Append("You can't walk there.");
            return;
        }
    } else if (InsideChunk(x, y)) {
        return;
    }

    Tile* target = world.GetTile({x, y});
    Tile* current = Underfoot(world);
    if (target && current) {
        if (IsDeepWater(*target)) {
            const bool puddle = current->liquid == LiquidKind::Water && current->liquidTimer != -1;
            context.sounds.File(puddle ? kWadeSound : kEnterWaterSound);
        } else if (current->liquid == LiquidKind::Water || current->liquidTimer == -1) {
            context.sounds.File(kExitWaterSound);
        }
    }

    const int32_t liquid = target ? target->liquid : LiquidKind::Nothing;
    const int32_t covering = coveredIn;
    if (covering == LiquidKind::Nothing || covering == LiquidKind::Mud ||
        liquid != LiquidKind::Nothing || context.draw() % 5 < 2) {
        x_pos = x;
        y_pos = y;
        if (liquid != LiquidKind::Nothing && context.draw() % 5 > 1 &&
            !inventory.IsSlotWaterproof(EquipType::Boots))
            CoverWith(liquid, 10);
    } else {
        // A covered body leaves a trail on the tile it leaves.
        if (current) current->SetLiquid(covering, false);
        x_pos = x;
        y_pos = y;
    }

    if (!InsideChunk(x_pos, y_pos)) {
        LocalPos position{x_pos, y_pos};
        world.StepIntoNextChunk(position);
        x_pos = position.first;
        y_pos = position.second;
    }
}
