#pragma once
// What the player carries: item entries in pick-up order with their display labels,
// one item per equipment slot, the carried weight and the carry limit.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "color.h"
#include "items/item.h"
#include "items/item_container.h"
#include "random.h"

class ItemRegistry;
class TileRegistry;
struct Chunk;
struct ItemContainer;
struct Player;
struct ActionLog;
struct SoundOut;
struct Tile;

// Carrying limit without a Back item.
constexpr float kBaseWeightLimit = 10.0f;
// Units one inventory entry holds at most, as many as a container holds: a stack
// never grows past it (so it never overflows); further units start a new entry.
constexpr int kMaxStackAmount = kMaxContainerUnits;

// How an item is applied to the player's body.
enum class ApplyMode { Consume, UseOnSelf };

struct Inventory {
    std::vector<Item> items;
    std::vector<std::string> labels; // parallel to items
    std::map<int, Item> equipment;   // slot (EquipType 1..8) -> worn item
    Rgb colour{1.0f, 1.0f, 1.0f};    // the player's glyph colour
    float carriedWeight = 0.0f;
    float weightLimit = kBaseWeightLimit;

    // --- entries (inventory.cpp) ---------------------------------------------------------
    // Adds `count` copies of an item; a stackable item joins its entry with
    // count x its amount (up to kMaxStackAmount; the rest in new entries).
    void AddItem(const Item& item, int count);
    // Adds `count` copies of the definition with that id, stacking where it can
    // (up to kMaxStackAmount an entry).
    void AddItemById(const std::string& id, int count, ItemRegistry& registry);
    // Takes `count` units from the first entry with that id. True when that entry was
    // used up and removed.
    bool RemoveItem(const std::string& id, int count);
    // Takes `count` units from the entry at `index`. True when it was used up and removed.
    bool RemoveAt(int index, int count);
    // Drops entries whose amount is below 1, rebuilds labels and recomputes the weight.
    void Compact();
    // Labels: display name, with " x " and the amount when above 1.
    void RebuildLabels();
    // Empties everything: entries, equipment, weight 0 and the base carrying limit.
    void Clear();
    // {found, index} of the first entry with that id that is not a full liquid vessel.
    std::pair<bool, int> FindItem(const std::string& id) const;
    // The entry at `index`, or null when no entry has that index.
    Item* EntryAt(int index);
    bool OverEncumbered() const { return carriedWeight > weightLimit; }

    // --- equipment (equipment.cpp) -------------------------------------------------------
    // Wears one unit of the entry at `index` in its slot; what the slot held goes back
    // to the list. A Back item raises the carrying limit by its modifier.
    void Equip(int index);
    // Puts the slot's item back into the list.
    void Unequip(int slot);
    // The worn item is used up or broken: it leaves its slot and never returns to the list.
    void DropWorn(int slot);
    bool IsSlotFilled(int slot) const;
    bool SlotHoldsItem(int slot, const std::string& id) const;
    // True when a carried or worn item serves as a tool for `use` ("cutting").
    bool HasTool(const std::string& use) const;
    // The slot's item has the attribute "isWaterproof"; an empty slot is not waterproof.
    bool IsSlotWaterproof(int slot) const;
    // The item worn in a slot, or null.
    const Item* Equipped(int slot) const;
    Item* Equipped(int slot);
    // The item held in hand (the Weapon slot), or null; its light shines at night.
    const Item* HeldItem() const { return Equipped(EquipType::Weapon); }
    // A blow wears the weapon: one durability point unless it never wears; at 0 it
    // breaks, leaving the slot and the list. True when it broke.
    bool WearWeapon();

    // --- picking up (collect.cpp) --------------------------------------------------------
    // Picks up what lies on a tile: its loose item, else a dose of its liquid into the
    // held vessel, else the tile itself when it is collectible. A ripe crop picked from
    // planted soil brings one or two of its seeds. True on success.
    bool CollectFromTile(Tile& tile, ItemRegistry& items, TileRegistry& tiles,
                         const RandomDraw& draw = StdRandom);

    // --- item use (item_use.cpp) ---------------------------------------------------------
    // Applies an item's consume or use effect to the player. False when the item has
    // no such effect or cannot give it now (nothing changes then).
    bool ApplyItem(ApplyMode mode, Item& item, Player& player);
};

// What equipping (`on`) or unequipping an item tells the player: "You take the Knife in
// hand.", "You put the Knife away.", "You put on the Hat.", "You take off the Hat.".
std::string EquipLine(const Item& item, bool on);

// --- actions of the item panels, called by the game screen (item_use.cpp) -------------
// Items eaten ("Eat" in the current item) and items drunk ("Drink").
bool IsFood(const Item& item);
bool IsDrink(const Item& item);
// "Consume" (and "Eat", "Drink") on the entry at `selectedIndex`: applies it, plays its
// sound, uses up one unit of a consumable (moving the selection back when the entry is
// gone), hands out what it leaves behind and logs what was eaten or drunk ("You eat
// the Tomato." and the item's own words).
bool ConsumeSelected(Inventory& inventory, int& selectedIndex, Player& player, ActionLog& log,
                     const SoundOut& sounds, ItemRegistry& registry);
// "Body (Self)" on the entry at `selectedIndex`, the same way with the use effect.
bool UseSelectedOnSelf(Inventory& inventory, int& selectedIndex, Player& player, ActionLog& log,
                       const SoundOut& sounds);

// --- actions on the selected tile (tile_actions.cpp) ---------------------------------
// Drops one unit of the selected entry on the tile (owned by `chunk`), logged ("You
// drop the Stick."). A dropped item that holds items (a campfire, a chest) brings an
// empty container. False when
// nothing is selected or the tile already holds an item (logged).
bool DropSelected(Inventory& inventory, int& selectedIndex, Tile& tile, Chunk& chunk,
                  ActionLog& log);
// What "Collect" did.
enum class CollectResult { Collected, ContainerNotEmpty, Refused };
// "Collect" on the tile: refuses while its container holds items, else picks up and
// logs the outcome ("You pick up the Stick.", or "You fill the " + the vessel's name +
// "." when the held vessel took a dose of the tile's liquid). The caller clears the tile selection
// afterwards in every case.
CollectResult CollectSelected(Inventory& inventory, Tile& tile, ActionLog& log,
                              const SoundOut& sounds, ItemRegistry& items, TileRegistry& tiles,
                              const RandomDraw& draw = StdRandom);
// Puts one unit of the selected entry into a container; the inventory gives it up
// only when the container took it.
bool PutSelectedInContainer(Inventory& inventory, int& selectedIndex, ItemContainer& container);
// Takes entry `index` of a container (or a corpse's items) into the inventory.
bool TakeFromContainer(Inventory& inventory, std::vector<Item>& source, int index);
// "Burn Tile" with the held item: sets the tile on fire and spends the burner (what
// it burns out into, if anything, takes its place in the pack).
bool BurnTile(Inventory& inventory, Tile& tile, const SoundOut& sounds, ItemRegistry& registry);
// "Mark Tile" with the held item: paints the tile in the item's colour.
bool MarkTile(Inventory& inventory, Tile& tile, const SoundOut& sounds);
// What stands on a tile that rebuilding it (a wall, a floor, tilled soil) would bury:
// the tile forgets its creature, container and item when it becomes another.
enum class TileOccupant { Nothing, Player, Creature, Container, Item };
// The first found of: the player (`playerHere`), a creature alive or dead (linked to the
// tile, or standing at its place in `owner`, the chunk that holds the tile, when known),
// a container, a loose item.
TileOccupant OccupantOf(const Tile& tile, const Chunk* owner, bool playerHere);
// What the player is told when rebuilding a tile is refused for what stands on it; the
// empty text for Nothing.
const char* BuildRefusal(TileOccupant occupant);
// A wall or a floor may be laid only where nothing stands; soil may also be tilled
// under the player's feet.
inline bool MayBuildOver(TileOccupant occupant) { return occupant == TileOccupant::Nothing; }
inline bool MayTillUnder(TileOccupant occupant) {
    return occupant == TileOccupant::Nothing || occupant == TileOccupant::Player;
}
// What a collected tile leaves: its replacement (a liquid that stays, a fresh regrowth
// time). Collecting and working a tile with a tool both end so.
void BecomeCollected(Tile& tile, TileRegistry& tiles, const RandomDraw& draw);
// The tile a tilling tool makes, where seeds ripen and crops are harvested.
constexpr int32_t kPlantedSoilId = 35;
// True when a tilling tool can turn the tile into soil (a tillable tile: grass, tall
// grass).
bool CanTill(const Tile& tile, const TileRegistry& tiles);
// "Till Tile" with the held item: a tillable tile becomes soil (tile id 35) that grows
// in 120 ticks. Refused (logged) while a creature, a container or an item is on the
// tile (`occupant`, from OccupantOf); the player may stand on it.
bool TillTile(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
              ActionLog& log);
// The carried materials that build a wall (or a floor) and of which enough units are
// carried for their cost, one per id in pack order.
std::vector<const Item*> BuildingMaterials(const Inventory& inventory, bool wall);
// "Place Wall" / "Place Floor": the building material's cost in units becomes the
// wall or floor tile it builds (a rock: stone wall or stone floor). Refused (logged)
// while anything stands on it (`occupant`, from OccupantOf): nothing is buried in a
// wall, nor is the player walled in; nor over a wall or a door, which would be lost
// (BuildOverRefusal).
// `materialId` picks the material; empty, the first.
bool PlaceStone(Inventory& inventory, Tile& tile, TileOccupant occupant, TileRegistry& tiles,
                bool wall, ActionLog& log, const std::string& materialId = "");
// The tool uses of the held item that get something from the tile (in kToolUses
// order): "chopping" for an axe at a tree, "cutting" for a knife at tall grass.
std::vector<std::string> TileWorkUses(const Inventory& inventory, const Tile& tile,
                                      const TileRegistry& tiles);
// The button for working the tile with a use: "Chop ( 2 x Stick, 1 x Log )".
std::string TileWorkLabel(const std::string& use, const Tile& tile, const TileRegistry& tiles,
                          const ItemRegistry& items);
// "Chop" / "Cut" with the held tool: the tile's yields for that use join the pack
// (logged: "You get 2 x Stick, 1 x Log."), the tile becomes what collecting it leaves
// (a tree a sapling, tall grass grass) and the tool wears. Refused (logged) while a
// creature, a container or an item is on the tile; the player may stand on it.
bool WorkTile(Inventory& inventory, Tile& tile, TileOccupant occupant, const std::string& use,
              ItemRegistry& items, TileRegistry& tiles, ActionLog& log,
              const RandomDraw& draw = StdRandom);
// True when a corpse carries something butchering gives more of (meat, leather).
bool Butcherable(const std::vector<Item>& corpseItems);
// "Butcher" with a held cutting tool: everything the corpse carries joins the pack,
// each butchered part with its extra units (a cow's meat and leather twice over);
// logged, and the tool wears. False, with nothing taken, without a cutting tool or
// when nothing on the corpse is butchered.
bool ButcherCorpse(Inventory& inventory, std::vector<Item>& corpseItems, ActionLog& log);
// The item whose drink a drink with bare hands equals.
constexpr const char* kHandDrinkVessel = "WATER_BOTTLE";
// True when the player can drink from the tile: it holds water. What is held in hand
// stays there.
bool CanDrinkFrom(const Tile& tile);
// "Drink": one drink of the tile's water, as drinking it from a water bottle gives (the
// thirst it quenches, the sound); a puddle is used up, a lake or a stream is not.
bool DrinkFromTile(Inventory& inventory, Tile& tile, Player& player, ActionLog& log,
                   const SoundOut& sounds, ItemRegistry& registry);
