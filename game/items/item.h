#pragma once
// One record serves as an item definition (read from the item files) and as an
// item in play (a copy of its definition whose instance fields change with use).

#include <string>
#include <unordered_map>

#include "color.h"
#include "items/item_rules.h"
#include "items/liquids.h"
#include "random.h"

struct Tile;

// Equipment slots an item can be worn in; None = cannot be equipped.
namespace EquipType {
constexpr int None = 0;
constexpr int Weapon = 1;
constexpr int Hat = 2;
constexpr int Shirt = 3;
constexpr int Pants = 4;
constexpr int Boots = 5;
constexpr int Gloves = 6;
constexpr int Neck = 7;
constexpr int Back = 8;
} // namespace EquipType

// "Weapon", "Hat", ... for slots 1..8, "None" for any other value.
std::string EquipSlotName(int equipType);

// A named capability of an item ("isWaterproof", "emmissive", ...). Each use reads
// the fields it needs.
struct ItemAttribute {
    std::string name = "nthng";
    bool active = true;
    int amount = 0;
    std::string extraInfo = "nthng";
};

struct Item {
    std::string name;
    std::string id;
    std::string description;
    bool stackable = false;
    bool holdsLiquid = false;
    bool consumable = false;
    int amount = 1;
    std::string consumeTxt;
    std::string useTxt;
    int consumeEffect = 0;
    float consumeAmount = 0.0f;
    int useEffect = 0;
    float useAmount = 0.0f;
    float weight = 0.0f;
    float liquidAmount = 0.0f;
    int coveredIn = LiquidKind::Nothing;
    int heldLiquid = LiquidKind::Nothing;
    int ticksUntilDry = 0;
    int initialTickTime = 0;
    int equipType = EquipType::None;
    int equipModifier = 0;
    std::string sprite = "#";
    Rgb spriteColor{1.0f, 1.0f, 1.0f};
    float maxDurability = -1.0f;
    float durability = 0.0f;
    std::unordered_map<std::string, ItemAttribute> attributes;
    // Degrees of felt warmth (Fahrenheit) the item gives while worn; read for
    // wearables only (warmth.h adds up what is worn).
    int warmth = 0;
    // Ticks left on a burning campfire before a cookable item turns into its cooked form.
    int cookingTicks = 16;

    // What the item does when it grows, burns, springs, is worn, is dropped or is
    // built with (the optional rule keys of its entry).
    ItemRules rules;

    // The attribute of that name, or null when the item does not have it.
    const ItemAttribute* GetAttribute(const std::string& attributeName) const;
    // "Wet Stick" for a stick covered in water; the plain name when clean.
    std::string DisplayName() const;
    // What the item panel names: the held liquid, else the covering; only Water,
    // Blood and Fire are named, everything else reads "Nothing".
    std::string LiquidLabel() const;
};

// One tick of coverings on a carried item: a covered body covers the item now and
// then (one draw in seven) for 30..120 ticks; otherwise a covering dries a tick at a
// time and falls off once its time has run out.
void StepItemCovering(Item& item, int bodyCoveredIn, const RandomDraw& draw = StdRandom);

// True when a liquid container can take one more dose of `liquid`: it is empty, or it
// holds that liquid below 100.
bool CanTakeLiquid(const Item& item, int liquid);
// Fills a container with one dose (25) of the liquid lying on the tile; a passing
// liquid (a puddle) is taken off the tile, a lasting one (a lake, liquid timer -1)
// stays. False, and nothing changes, when the tile is dry or the container cannot
// take it.
bool FillFromTile(Item& item, Tile& tile);
