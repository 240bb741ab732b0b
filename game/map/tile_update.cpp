// The per-tick update of a chunk's tiles: spreading moss, sun shadows, the light
// reset, timed growth, fire (spreading, burning out, campfires cooking) and liquids
// drying.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game.h"
#include "items/tile_fades.h"
#include "map/world.h"

namespace {

constexpr const char* kCookedPath = "dat/sounds/cooked.mp3";
// A tile whose burn counter has reached this has burned once and never catches fire
// from a neighbour again.
constexpr int32_t kBurnedOnce = 6;
// A burning tile goes out once its burn counter passes this (after five ticks).
constexpr int32_t kLastBurningTick = 4;
// A liquid that is not permanent dries once its timer passes this (after 100 ticks).
constexpr int32_t kLastWetTick = 99;
// The tile a timed change turns into counts its next change from here.
constexpr int32_t kRegrowthTime = 400;

// The rules of the item lying on the tile, or null when nothing defined lies there.
const ItemRules* RulesOfItemOn(const Tile& tile, const ItemRegistry& items) {
    if (!tile.hasItem) return nullptr;
    const Item* lying = items.Find(tile.itemName);
    return lying ? &lying->rules : nullptr;
}

// A fire at `fire` in the chunk at `fireChunk` warms the player: by 0.15 on or next
// to it, by 0.1 up to four cells away (the straight line between them holds at most
// 2, or 3 to 5, cells). Distances count across chunk borders.
void WarmPlayer(Player& player, LocalPos fire, ChunkCoord fireChunk, ChunkCoord playerChunk) {
    const int32_t px = player.x_pos + (playerChunk.first - fireChunk.first) * kChunkSize;
    const int32_t py = player.y_pos + (playerChunk.second - fireChunk.second) * kChunkSize;
    const int32_t distance = std::max(std::abs(px - fire.first), std::abs(py - fire.second));
    float warmth = 0.0f;
    if (distance <= 1)
        warmth = 0.15f;
    else if (distance <= 4)
        warmth = 0.1f;
    else
        return;
    player.bodyTemperature = std::min(kHottestTemperature, player.bodyTemperature + warmth);
}

// One tick of a burning campfire: every cookable item counts down and, when done,
// gives its place to the cooked item (same amount), with the "cooked" sound.
void CookOnCampfire(ItemContainer& container, ItemRegistry& registry, const SoundOut& sounds) {
    for (Item& item : container.items) {
        const ItemAttribute* cookable = item.GetAttribute("cookable");
        if (!cookable) continue;
        item.cookingTicks -= 1;
        if (item.cookingTicks >= 1) continue;
        Item cooked = registry.Make(cookable->extraInfo);
        cooked.amount = item.amount;
        item = cooked;
        sounds.File(kCookedPath);
    }
}

} // namespace

void World::FadeToBaseColor(Tile& tile) {
    tile.colorTweenGuard.Start(tile.color.data(), tile.baseColor, kTileFadeSteps);
}

void World::UpdateChunkTiles(ChunkCoord coordinate, Player& player) {
    ChunkTable& table = LevelTable(level);
    const auto found = table.find(coordinate);
    if (found == table.end() || !game) return;
    const std::shared_ptr<Chunk> chunkRef = found->second;
    Chunk& chunk = *chunkRef;
    TileRegistry& tiles = game->tileRegistry;
    const ItemRegistry& items = game->itemRegistry;
    const bool isCurrent = coordinate == currentChunk;

    chunk.shadowed.clear();
    std::vector<LocalPos> spreadTo;
    for (int32_t x = 0; x < kChunkSize; ++x) {
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& tile = chunk.tiles[x][y];

            // A spreading item (living moss) creeps onto a dry walkable neighbour,
            // overgrowing a loose item there but not a container with items inside.
            // Nothing else on this pass changes what lies on this tile before the
            // campfire check below, so one look-up serves both.
            const ItemRules* lying = RulesOfItemOn(tile, items);
            if (lying && lying->spreads) {
                LocalPos target{x, y};
                switch (D(101)) {
                case 0: target = {x, y + 1}; break;
                case 1: target = {x, y - 1}; break;
                case 2: target = {x + 1, y}; break;
                case 3: target = {x - 1, y}; break;
                default: break;
                }
                if (target != LocalPos{x, y}) {
                    Tile* into = GetTile(target, coordinate);
                    if (into && into->walkable && into->liquid == LiquidKind::Nothing &&
                        !into->items) {
                        into->itemName = tile.itemName;
                        into->hasItem = true;
                    }
                }
            }

            if (tile.castsShadow) CastSunShadow(chunk, tile.localPos);

            if (!tile.lit) tile.light = 1.0f;
            tile.lit = false;

            // Timed change; nothing grows while the tile is wet. The creature on the
            // tile, and what lies on it, stay when it changes.
            if (tile.changesOverTime) {
                tile.growthTicks += 1;
                if (tile.growthTicks >= tile.growthTime) {
                    if (tile.liquid != LiquidKind::Nothing) {
                        tile.growthTicks -= 1;
                    } else if (tile.id == kPlantedSoilId) {
                        // Planted soil stays: its timed change ripens the seeds on it.
                        if (lying && !lying->growsInto.empty()) tile.itemName = lying->growsInto;
                        tile.growthTicks = 0;
                        continue;
                    } else {
                        Entity* standing = tile.entity;
                        ItemContainer* container = tile.items;
                        const bool hadItem = tile.hasItem;
                        const std::string item = tile.itemName;
                        tile.Become(tiles.Make(tile.timedReplacement));
                        tile.entity = standing;
                        if (hadItem) {
                            tile.hasItem = true;
                            tile.itemName = item;
                            tile.items = container;
                        }
                        tile.growthTicks = 0;
                        tile.growthTime = kRegrowthTime;
                    }
                }
            }

            if (tile.liquid == LiquidKind::Fire) {
                // Smoke rises over fires of the chunk the effect grid shows.
                if (isCurrent && x > 0 && D(3) == 1) effectGrid[x - 1][y] = Effect::Smoke;

                if (lying && lying->keepsFire) {
                    if (tile.items) CookOnCampfire(*tile.items, game->itemRegistry, game->sounds);
                    WarmPlayer(player, {x, y}, coordinate, currentChunk);
                    continue; // a campfire neither spreads, burns out nor dries
                }

                tile.burnTicks += 1;
                switch (D(10)) {
                case 0: spreadTo.emplace_back(x + 1, y); break;
                case 1: spreadTo.emplace_back(x, y + 1); break;
                case 2: spreadTo.emplace_back(x - 1, y); break;
                case 3: spreadTo.emplace_back(x, y - 1); break;
                default: break;
                }
                WarmPlayer(player, {x, y}, coordinate, currentChunk);

                if (tile.burnTicks > kLastBurningTick) {
                    if (tile.burntReplacement != -1) {
                        const int32_t burnTicks = tile.burnTicks;
                        Entity* standing = tile.entity;
                        tile.Become(tiles.MakeById(tile.burntReplacement));
                        tile.burnTicks = burnTicks;
                        tile.entity = standing;
                    }
                    tile.liquid = LiquidKind::Nothing;
                    tile.liquidTimer = 0;
                    FadeToBaseColor(tile);
                    tile.burnTicks += 1;
                    if (tile.burnTicks > 99) tile.burnTicks = 0;
                }
            }

            if (tile.liquid != LiquidKind::Nothing && tile.liquidTimer != -1) {
                tile.liquidTimer += 1;
                if (tile.liquidTimer > kLastWetTick) {
                    tile.liquid = LiquidKind::Nothing;
                    tile.liquidTimer = 0;
                    FadeToBaseColor(tile);
                }
            }
        }
    }

    for (const LocalPos& cell : spreadTo) {
        Tile* catches = GetTile(cell, coordinate);
        if (catches && catches->burnTicks < kBurnedOnce && catches->burnTicks != -1 &&
            catches->liquid == LiquidKind::Nothing) {
            catches->liquid = LiquidKind::Fire;
            catches->liquidTimer = 0;
        }
    }
}
