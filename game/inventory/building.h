#pragma once
// Building that serves: walls taken down again with a tool, and doors that are made,
// set in place, opened and closed. A closed door is a tile nobody walks through (it is
// not walkable and blocks sight); an open door is walked through like a floor. The
// player opens a closed door by walking into it or from the tile's options; creatures
// cannot open one, but a zombie that smells the player behind it may break it down.
//
//     if (IsWall(tile, tiles)) TakeDownWall(inventory, tile, tiles, items, log);
//     if (IsDoor(tile, tiles)) ToggleDoor(tile, occupant, tiles, log);

#include <string>

class ItemRegistry;
struct Item;
class TileRegistry;
struct ActionLog;
struct Inventory;
struct Tile;
enum class TileOccupant;

// The two tiles of a door.
constexpr const char* kOpenDoorTile = "TILE_DOOR";
constexpr const char* kClosedDoorTile = "TILE_DOOR_CLOSED";

// --- walls ---------------------------------------------------------------------------
// A tile the player builds or finds as a wall (stone, wood or metal).
bool IsWall(const Tile& tile, const TileRegistry& tiles);
// The held item can take a wall down (its tool uses include breaking).
bool HoldsWallTool(const Inventory& inventory);
// "You need a Club, Hoe or Stone Axe to take down a wall.", naming every tool that
// breaks walls, by name.
std::string WallToolRefusal(ItemRegistry& items);
// "Take Down Wall": with a wall tool in hand the wall gives back what it was built of
// (its collectible item, one) and leaves bare ground; the tool wears. Refused, with a
// line in the log, without a tool. False when the tile is no wall or it was refused.
bool TakeDownWall(Inventory& inventory, Tile& tile, TileRegistry& tiles, ItemRegistry& items,
                  ActionLog& log);

// --- doors ---------------------------------------------------------------------------
bool IsClosedDoor(const Tile& tile, const TileRegistry& tiles);
bool IsOpenDoor(const Tile& tile, const TileRegistry& tiles);
inline bool IsDoor(const Tile& tile, const TileRegistry& tiles) {
    return IsClosedDoor(tile, tiles) || IsOpenDoor(tile, tiles);
}
// The first carried item that places a door, or null.
const Item* CarriedDoor(const Inventory& inventory);
// "Place Door ( 1 x Door )": the button naming the door carried.
std::string PlaceDoorLabel(const Item& door);
// Why nothing (a wall, a floor, a door) can be built into the tile itself: a wall is
// taken down first, so its stone is given back, and a door is taken away first, so it
// is not lost. Empty where building may go on.
std::string BuildOverRefusal(const Tile& tile, const TileRegistry& tiles);
// Whether nothing may be built on the tile now: a wall or door on it (BuildOverRefusal)
// or something standing there (BuildRefusal); the reason goes to the log. True when
// refused.
bool RefuseToBuild(const Tile& tile, TileOccupant occupant, const TileRegistry& tiles,
                   ActionLog& log);
// "Place Door": one carried door becomes a closed door on the tile, where nothing
// stands or lies and no wall or door stands (else the refusal is logged). False when
// refused or no door is carried.
bool PlaceDoor(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
               ActionLog& log);
// Opens a closed door. False when the tile is no closed door.
bool OpenDoor(Tile& tile, TileRegistry& tiles);
// "Open Door" / "Close Door": a closed door opens; an open door closes unless something
// stands or lies in the doorway (the refusal is logged). True when the door moved.
bool ToggleDoor(Tile& tile, TileOccupant occupant, TileRegistry& tiles, ActionLog& log);
// A door broken down: the doorway becomes the ground the door's tile leaves behind.
void BreakDoor(Tile& tile, TileRegistry& tiles);
