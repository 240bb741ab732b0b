// Walls taken down with a tool; doors placed, opened, closed and broken.

#include "inventory/building.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "action_log.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "items/tile.h"
#include "items/tile_registry.h"

namespace {

// Tiles that are walls: what may be taken down with a tool.
constexpr const char* kWallTiles[] = {"TILE_STONE", "TILE_WOOD_WALL", "TILE_METAL_WALL"};
// What a wall taken down leaves: bare ground (never a floor, which would give its
// stone a second time).
constexpr const char* kGroundUnderWalls = "TILE_DIRT";

// The name the registry holds for the tile's id, or null for an unknown id.
const std::string* NameOfTile(const Tile& tile, const TileRegistry& tiles) {
    const auto found = tiles.names.find(tile.id);
    // The pointer refers to the registry's own string, so it is good only while that entry stays
    // in `names`.
    return found == tiles.names.end() ? nullptr : &found->second;
}

bool TileIs(const Tile& tile, const TileRegistry& tiles, const char* name) {
    const std::string* own = NameOfTile(tile, tiles);
    // Compares the text, not the pointers; a tile with an unknown id matches no name.
    return own && *own == name;
}

// Becomes the named tile; the biome stays with the place.
void Rebuild(Tile& tile, TileRegistry& tiles, const char* name) {
    // Read before Become, which overwrites the tile with a freshly made one and would lose the
    // place's biome.
    const int16_t biome = tile.biome;
    tile.Become(tiles.Make(name));
    tile.biome = biome;
}

} // namespace

bool IsWall(const Tile& tile, const TileRegistry& tiles) {
    const std::string* own = NameOfTile(tile, tiles);
    // `*own` is a std::string, so std::find compares it with each listed name by content.
    return own &&
           std::find(std::begin(kWallTiles), std::end(kWallTiles), *own) != std::end(kWallTiles);
}

bool HoldsWallTool(const Inventory& inventory) {
    const Item* held = inventory.Equipped(EquipType::Weapon);
    return held && held->rules.Does(kWallBreakingUse);
}

std::string WallToolRefusal(ItemRegistry& items) {
    std::vector<std::string> names;
    for (const auto& [id, item] : items.items)
        if (item.rules.Does(kWallBreakingUse)) names.push_back(item.name);
    // Sorted so that the sentence does not depend on the order in which the registry lists its
    // items.
    std::sort(names.begin(), names.end());
    std::string tools;
    for (size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with " or ", those between with ", ": of three names, i = 1 adds
        // ", " and i = 2 adds " or ", giving "Club, Hoe or Stone Axe"; two names get only " or ".
        if (i > 0) tools += i + 1 == names.size() ? " or " : ", ";
        tools += names[i];
    }
    return "You need a " + tools + " to take down a wall.";
}

bool TakeDownWall(Inventory& inventory, Tile& tile, TileRegistry& tiles, ItemRegistry& items,
                  ActionLog& log) {
    // A tile that is no wall fails silently; only a missing tool is worth a line in the log.
    if (!IsWall(tile, tiles)) return false;
    if (!HoldsWallTool(inventory)) {
        log.Append(WallToolRefusal(items));
        return false;
    }
    // Copied before Rebuild, which replaces the tile's collectibleName with that of bare ground.
    const std::string gives = tile.collectibleName;
    Rebuild(tile, tiles, kGroundUnderWalls);
    // A wall whose collectible is not a registered item still comes down, but nothing joins the
    // pack.
    if (items.items.count(gives)) {
        inventory.AddItemById(gives, 1, items);
        log.Append("You take down the wall and keep the " + items.NameOf(gives) + ".");
    } else {
        log.Append("You take down the wall.");
    }
    // Wears only after the wall is down, so a tool on its last point (durability 1 to 0) finishes
    // this wall and then leaves the hand.
    inventory.WearWeapon();
    return true;
}

bool IsClosedDoor(const Tile& tile, const TileRegistry& tiles) {
    return TileIs(tile, tiles, kClosedDoorTile);
}

bool IsOpenDoor(const Tile& tile, const TileRegistry& tiles) {
    return TileIs(tile, tiles, kOpenDoorTile);
}

std::string BuildOverRefusal(const Tile& tile, const TileRegistry& tiles) {
    if (IsWall(tile, tiles)) return "Take down the wall first.";
    if (IsDoor(tile, tiles)) return "Take the door away first.";
    return "";
}

const Item* CarriedDoor(const Inventory& inventory) {
    // FindItem passes over full liquid vessels, so an id found only on such entries does not
    // count. The pointer returned leads into `inventory.items` and must not be used once that list
    // changes.
    for (const Item& item : inventory.items)
        if (item.rules.placesDoor && inventory.FindItem(item.id).first) return &item;
    return nullptr;
}

bool RefuseToBuild(const Tile& tile, TileOccupant occupant, const TileRegistry& tiles,
                   ActionLog& log) {
    // The tile's own reason comes before the occupant's, so at most one line is logged: a wall
    // with an item on it says "Take down the wall first."
    if (const std::string refused = BuildOverRefusal(tile, tiles); !refused.empty()) {
        log.Append(refused);
        return true;
    }
    if (!MayBuildOver(occupant)) {
        log.Append(BuildRefusal(occupant));
        return true;
    }
    return false;
}

std::string PlaceDoorLabel(const Item& door) {
    return "Place Door ( 1 x " + door.name + " )";
}

bool PlaceDoor(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
               ActionLog& log) {
    const Item* door = CarriedDoor(inventory);
    if (!door) return false;
    // Asked before anything changes, so a refusal costs no door.
    if (RefuseToBuild(tile, occupant, tiles, log)) return false;
    // Copied first: using up the door removes its entry.
    const std::string id = door->id;
    Rebuild(tile, tiles, kClosedDoorTile);
    // The result is not needed: it tells whether the entry was used up, not whether a unit was
    // taken.
    inventory.RemoveItem(id, 1);
    log.Append("You set the door in place.");
    return true;
}

// Logs nothing itself; ToggleDoor adds the line for the player.
bool OpenDoor(Tile& tile, TileRegistry& tiles) {
    if (!IsClosedDoor(tile, tiles)) return false;
    Rebuild(tile, tiles, kOpenDoorTile);
    return true;
}

bool ToggleDoor(Tile& tile, TileOccupant occupant, TileRegistry& tiles, ActionLog& log) {
    // Opening ignores the occupant, which matters only for closing. The return here also keeps a
    // door just opened from reaching the closing steps below.
    if (OpenDoor(tile, tiles)) {
        log.Append("You open the door.");
        return true;
    }
    if (!IsOpenDoor(tile, tiles)) return false;
    // A door swings shut only on an empty doorway: closing it would bury what is there.
    if (occupant == TileOccupant::Player) {
        log.Append("You are standing in the doorway.");
        return false;
    }
    // The player was handled above, so this stops a creature, a container or a loose item.
    if (!MayBuildOver(occupant)) {
        log.Append(BuildRefusal(occupant));
        return false;
    }
    Rebuild(tile, tiles, kClosedDoorTile);
    log.Append("You close the door.");
    return true;
}

// Does not check that the tile is a door: whatever tile is passed gets rebuilt, so the caller must
// test it first.
void BreakDoor(Tile& tile, TileRegistry& tiles) {
    const std::string leaves = tile.replacement;
    // A replacement name the registry does not know falls back to bare ground, so Make is never
    // asked for an unregistered replacement.
    Rebuild(tile, tiles, tiles.tiles.count(leaves) ? leaves.c_str() : kGroundUnderWalls);
}
