// Picking things up off a tile: a loose item, a dose of liquid into the held vessel,
// or the tile itself.

#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "items/tile.h"
#include "items/tile_registry.h"

namespace {

bool IsRegisteredItem(const ItemRegistry& registry, const std::string& id) {
    return registry.items.count(id) > 0;
}

} // namespace

// Ids that are not registered are refused: a tile marked collectible only because an
// item was dropped on it names no item of its own, and collecting it must neither
// hand out a blank item nor turn the tile into a blank tile.
bool Inventory::CollectFromTile(Tile& tile, ItemRegistry& items, TileRegistry& tiles,
                                const RandomDraw& draw) {
    if (tile.hasItem) {
        if (tile.itemName.size() < 2 || !IsRegisteredItem(items, tile.itemName)) return false;
        Item item = items.Make(tile.itemName);
        if (tile.liquid != LiquidKind::Nothing) {
            if (item.holdsLiquid) {
                item.heldLiquid = tile.liquid;
                item.liquidAmount = 100.0f;
            }
            item.coveredIn = tile.liquid;
            item.ticksUntilDry = 30 + draw() % 31;
            item.initialTickTime = item.ticksUntilDry;
        }
        // A ripe crop picked from planted soil gives back one or two of its seeds.
        const bool harvest = tile.id == kPlantedSoilId && !item.rules.harvestSeeds.empty() &&
                             IsRegisteredItem(items, item.rules.harvestSeeds);
        tile.itemName.clear();
        tile.hasItem = false;
        tile.growthTime = 501 + draw() % 1000;
        AddItem(item, 1);
        if (harvest) AddItemById(item.rules.harvestSeeds, 1 + draw() % 2, items);
        return true;
    }

    Item* held = Equipped(EquipType::Weapon);
    const bool holdsVessel = held && held->holdsLiquid;
    if (tile.liquid != LiquidKind::Nothing && holdsVessel && FillFromTile(*held, tile)) return true;

    if (!tile.collectible || !IsRegisteredItem(items, tile.collectibleName) ||
        tiles.tiles.count(tile.replacement) == 0)
        return false;
    // Some tiles (an ore vein) are only worked with the right tool in hand.
    if (!tile.collectTool.empty() && !(held && held->GetAttribute(tile.collectTool))) return false;
    Item item = items.Make(tile.collectibleName);
    if (tile.liquid != LiquidKind::Nothing && !holdsVessel) item.coveredIn = tile.liquid;
    BecomeCollected(tile, tiles, draw);
    AddItem(item, 1);
    return true;
}

void BecomeCollected(Tile& tile, TileRegistry& tiles, const RandomDraw& draw) {
    tile.Become(tiles.Make(tile.replacement));
    // Ground that is a liquid by nature (the mud left by a pulled cattail) stays wet
    // like the generated mud, instead of drying off as a puddle does.
    if (tile.liquid != LiquidKind::Nothing) tile.liquidTimer = -1;
    tile.growthTime = 501 + draw() % 1000;
}
