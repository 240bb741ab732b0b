// What the player does to the selected tile with items: drop, collect, containers and
// corpses, and changing the tile (burn, mark, till, place stone).

#include "action_log.h"
#include "entities/entity.h"
#include "inventory/building.h"
#include "inventory/inventory.h"
#include "items/item_container.h"
#include "items/item_registry.h"
#include "items/tile.h"
#include "items/tile_registry.h"
#include "map/chunk.h"
#include "player/player.h"
#include "player/sound_out.h"

namespace {

constexpr int kDroppedContainerCapacity = 999;
constexpr int32_t kSoilGrowthTime = 120;

// What the player is told when rebuilding a tile is refused, by TileOccupant.
constexpr const char* kBuildRefusals[] = {
    "",                                        // Nothing
    "You can't build where you stand.",        // Player
    "There is a creature on that space.",      // Creature
    "There is a container on that space.",     // Container
    "There is already an item on that space.", // Item
};

// Drops the selection when the entry it named is gone.
void ResetSelectionIfRemoved(bool removed, int& selectedIndex) {
    if (removed) selectedIndex = 0;
}

} // namespace

bool DropSelected(Inventory& inventory, int& selectedIndex, Tile& tile, Chunk& chunk,
                  ActionLog& log) {
    const Item* entry = inventory.EntryAt(selectedIndex);
    if (!entry || tile.hasItem) {
        log.Append("There is already an item on that space.");
        return false;
    }
    const std::string id = entry->id;
    log.Append("You drop the " + entry->DisplayName() + ".");
    tile.hasItem = true;
    tile.itemName = id;
    tile.collectible = true;
    if (entry->rules.holdsItems) tile.items = chunk.NewContainer(kDroppedContainerCapacity);
    // The unit leaves the selected entry, not the first entry of that id: two
    // bottles of one id can hold different liquids.
    ResetSelectionIfRemoved(inventory.RemoveAt(selectedIndex, 1), selectedIndex);
    return true;
}

CollectResult CollectSelected(Inventory& inventory, Tile& tile, ActionLog& log,
                              const SoundOut& sounds, ItemRegistry& items, TileRegistry& tiles,
                              const RandomDraw& draw) {
    if (tile.items && !tile.items->items.empty()) {
        log.Append("This container still contains items.");
        return CollectResult::ContainerNotEmpty;
    }
    // A dose of the tile's liquid may go into the held vessel instead: the message says
    // so, as the player could not tell what was collected otherwise.
    const Item* held = inventory.Equipped(EquipType::Weapon);
    const bool mayFill =
        !tile.hasItem && tile.liquid != LiquidKind::Nothing && held && held->holdsLiquid;
    const float liquidBefore = mayFill ? held->liquidAmount : 0.0f;
    // What a pick-up takes: the loose item, else the tile's own.
    const std::string picked = tile.hasItem ? tile.itemName : tile.collectibleName;
    if (!inventory.CollectFromTile(tile, items, tiles, draw)) {
        log.Append("You can't collect that.");
        return CollectResult::Refused;
    }
    tile.items = nullptr;
    sounds.Named("collect");
    held = inventory.Equipped(EquipType::Weapon);
    if (mayFill && held && held->liquidAmount != liquidBefore)
        log.Append("You fill the " + held->name + ".");
    else if (const auto found = items.items.find(picked); found != items.items.end())
        log.Append("You pick up the " + found->second.DisplayName() + ".");
    else
        log.Append("You collect an item off the ground.");
    return CollectResult::Collected;
}

bool PutSelectedInContainer(Inventory& inventory, int& selectedIndex, ItemContainer& container) {
    const Item* entry = inventory.EntryAt(selectedIndex);
    if (!entry) return false;
    if (!container.Put(*entry, 1)) return false;
    // The copy in the container was made from the selected entry, so that entry
    // gives up the unit; taking it from another entry of the id would duplicate it.
    ResetSelectionIfRemoved(inventory.RemoveAt(selectedIndex, 1), selectedIndex);
    return true;
}

bool TakeFromContainer(Inventory& inventory, std::vector<Item>& source, int index) {
    if (index < 0 || static_cast<size_t>(index) >= source.size()) return false;
    inventory.AddItem(source[static_cast<size_t>(index)], 1);
    source.erase(source.begin() + index);
    return true;
}

bool BurnTile(Inventory& inventory, Tile& tile, const SoundOut& sounds, ItemRegistry& registry) {
    Item* burner = inventory.Equipped(EquipType::Weapon);
    if (!burner || !burner->GetAttribute("canBurnThings")) return false;
    tile.SetLiquid(LiquidKind::Fire, false);
    sounds.File("dat/sounds/start_fire.mp3");
    if (burner->consumable) {
        inventory.DropWorn(EquipType::Weapon);
    } else {
        // A spent burner may leave something in hand (a lighter, an empty one). The
        // name is copied first: wearing out removes the burner.
        const std::string leaves = burner->rules.burnsOutInto;
        if (inventory.WearWeapon() && !leaves.empty()) inventory.AddItemById(leaves, 1, registry);
    }
    return true;
}

bool MarkTile(Inventory& inventory, Tile& tile, const SoundOut& sounds) {
    Item* marker = inventory.Equipped(EquipType::Weapon);
    if (!marker || !marker->GetAttribute("canMarkTiles")) return false;
    sounds.File("dat/sounds/chalk.mp3");
    tile.color = marker->spriteColor;
    inventory.WearWeapon();
    return true;
}

TileOccupant OccupantOf(const Tile& tile, const Chunk* owner, bool playerHere) {
    if (playerHere) return TileOccupant::Player;
    if (tile.entity) return TileOccupant::Creature;
    if (owner)
        for (const Entity* e : owner->entities)
            if (e && e->x == tile.localPos.first && e->y == tile.localPos.second)
                return TileOccupant::Creature;
    if (tile.items) return TileOccupant::Container;
    if (tile.hasItem) return TileOccupant::Item;
    return TileOccupant::Nothing;
}

const char* BuildRefusal(TileOccupant occupant) {
    return kBuildRefusals[static_cast<int>(occupant)];
}

bool CanTill(const Tile& tile, const TileRegistry& tiles) {
    const TileWork* work = tiles.WorkOf(tile);
    return work && work->tillable;
}

bool TillTile(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
              ActionLog& log) {
    const Item* tool = inventory.Equipped(EquipType::Weapon);
    if (!tool || !tool->GetAttribute("canTillTiles")) return false;
    if (!CanTill(tile, tiles)) return false;
    if (!MayTillUnder(occupant)) {
        log.Append(BuildRefusal(occupant));
        return false;
    }
    tile.Become(tiles.MakeById(kPlantedSoilId));
    tile.growthTime = kSoilGrowthTime;
    return true;
}

std::vector<const Item*> BuildingMaterials(const Inventory& inventory, bool wall) {
    std::vector<const Item*> found;
    for (const Item& entry : inventory.items) {
        const std::string& builds = wall ? entry.rules.buildsWall : entry.rules.buildsFloor;
        if (builds.empty() || !inventory.FindItem(entry.id).first) continue;
        bool listed = false;
        int carried = 0;
        for (const Item* material : found) listed = listed || material->id == entry.id;
        for (const Item& other : inventory.items)
            if (other.id == entry.id) carried += other.amount;
        if (!listed && carried >= entry.rules.buildCost) found.push_back(&entry);
    }
    return found;
}

bool PlaceStone(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
                bool wall, ActionLog& log, const std::string& materialId) {
    const Item* material = nullptr;
    for (const Item* carried : BuildingMaterials(inventory, wall))
        if (!material && (materialId.empty() || carried->id == materialId)) material = carried;
    if (!material) return false;
    if (RefuseToBuild(tile, occupant, tiles, log)) return false;
    // Copied first: using up the material removes its entry.
    const std::string id = material->id;
    const int cost = material->rules.buildCost;
    tile.Become(tiles.Make(wall ? material->rules.buildsWall : material->rules.buildsFloor));
    // One unit at a time, so each unit's weight leaves the load.
    for (int i = 0; i < cost; ++i) inventory.RemoveItem(id, 1);
    return true;
}

std::vector<std::string> TileWorkUses(const Inventory& inventory, const Tile& tile,
                                      const TileRegistry& tiles) {
    std::vector<std::string> uses;
    const Item* tool = inventory.Equipped(EquipType::Weapon);
    const TileWork* work = tiles.WorkOf(tile);
    if (!tool || !work) return uses;
    for (const ToolUse& use : kToolUses)
        if (tool->rules.Does(use.name) && !work->For(use.name).empty()) uses.push_back(use.name);
    return uses;
}

std::string TileWorkLabel(const std::string& use, const Tile& tile, const TileRegistry& tiles,
                          const ItemRegistry& items) {
    const TileWork* work = tiles.WorkOf(tile);
    const auto nameOf = [&items](const std::string& id) { return items.NameOf(id); };
    return ToolVerb(use) + " ( " + (work ? YieldsLine(work->For(use), nameOf) : "") + " )";
}

bool WorkTile(Inventory& inventory, Tile& tile, TileOccupant occupant, const std::string& use,
              ItemRegistry& items, TileRegistry& tiles, ActionLog& log, const RandomDraw& draw) {
    Item* tool = inventory.Equipped(EquipType::Weapon);
    const TileWork* work = tiles.WorkOf(tile);
    if (!tool || !tool->rules.Does(use) || !work) return false;
    const std::vector<TileYield> yields = work->For(use);
    if (yields.empty() || tiles.tiles.count(tile.replacement) == 0) return false;
    if (!MayTillUnder(occupant)) {
        log.Append(BuildRefusal(occupant));
        return false;
    }
    for (const TileYield& y : yields) inventory.AddItemById(y.item, y.count, items);
    const auto nameOf = [&items](const std::string& id) { return items.NameOf(id); };
    log.Append("You get " + YieldsLine(yields, nameOf) + ".");
    BecomeCollected(tile, tiles, draw);
    inventory.WearWeapon();
    return true;
}

bool ButcherCorpse(Inventory& inventory, std::vector<Item>& corpseItems, ActionLog& log) {
    Item* tool = inventory.Equipped(EquipType::Weapon);
    if (!tool || !tool->rules.Does(kButcheringUse) || !Butcherable(corpseItems)) return false;
    // Everything the corpse carries comes away, the butchered parts with their extra.
    for (Item& item : corpseItems) {
        Item taken = item;
        taken.amount = item.amount * (1 + item.rules.butcherYield);
        inventory.AddItem(taken, 1);
    }
    corpseItems.clear();
    log.Append("You butcher the corpse.");
    inventory.WearWeapon();
    return true;
}

bool Butcherable(const std::vector<Item>& corpseItems) {
    for (const Item& item : corpseItems)
        if (item.rules.butcherYield > 0) return true;
    return false;
}

bool CanDrinkFrom(const Tile& tile) {
    return tile.liquid == LiquidKind::Water;
}

bool DrinkFromTile(Inventory& inventory, Tile& tile, Player& player, ActionLog& log,
                   const SoundOut& sounds, ItemRegistry& registry) {
    if (!CanDrinkFrom(tile)) return false;
    // A bottle full of the tile's water, drunk from once.
    Item vessel = registry.Make(kHandDrinkVessel);
    vessel.amount = 1;
    vessel.heldLiquid = LiquidKind::Water;
    vessel.liquidAmount = 100.0f;
    if (!inventory.ApplyItem(ApplyMode::Consume, vessel, player)) {
        log.Append("You can't drink that.");
        return false;
    }
    sounds.Named("drink");
    if (tile.liquidTimer != -1) tile.SetLiquid(LiquidKind::Nothing, false);
    log.Append("You drink the water.");
    return true;
}
