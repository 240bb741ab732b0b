/*
 * Works out the texts shown for an item and applies liquids to it. A covering comes from the
 * carrier's body through StepItemCovering and wears off by a countdown; a held liquid comes from a
 * tile through FillFromTile, which asks CanTakeLiquid first. The two are separate fields, so one
 * item can have both.
 */
#include "items/item.h"

#include "items/tile.h"

std::string EquipSlotName(int equipType) {
    switch (equipType) {
    case EquipType::Weapon: return "Weapon";
    case EquipType::Hat: return "Hat";
    case EquipType::Shirt: return "Shirt";
    case EquipType::Pants: return "Pants";
    case EquipType::Boots: return "Boots";
    case EquipType::Gloves: return "Gloves";
    case EquipType::Neck: return "Neck";
    case EquipType::Back: return "Back";
    default: return "None";
    }
}

const ItemAttribute* Item::GetAttribute(const std::string& attributeName) const {
    const auto it = attributes.find(attributeName);
    return it == attributes.end() ? nullptr : &it->second;
}

std::string Item::DisplayName() const {
    if (coveredIn == LiquidKind::Nothing) return name;
    return CoveringName(coveredIn) + " " + name;
}

std::string Item::LiquidLabel() const {
    const int shown = heldLiquid != LiquidKind::Nothing ? heldLiquid : coveredIn;
    switch (shown) {
    case LiquidKind::Water: return "Water";
    case LiquidKind::Blood: return "Blood";
    case LiquidKind::Fire: return "Fire";
    default: return "Nothing";
    }
}

void StepItemCovering(Item& item, int bodyCoveredIn, const RandomDraw& draw) {
    if (bodyCoveredIn != LiquidKind::Nothing && draw() % 7 == 4) {
        item.coveredIn = bodyCoveredIn;
        // A draw of 200 gives 30 + 18 = 48 ticks.
        item.ticksUntilDry = 30 + draw() % 91;
        item.initialTickTime = item.ticksUntilDry;
    }
    // Runs in the same call that sets the timer, so a timer of 30 already leaves as 29; the
    // covering goes on the first call that finds 0.
    if (item.ticksUntilDry < 1)
        item.coveredIn = LiquidKind::Nothing;
    else
        item.ticksUntilDry -= 1;
}

bool CanTakeLiquid(const Item& item, int liquid) {
    if (!item.holdsLiquid || liquid == LiquidKind::Nothing) return false;
    if (item.heldLiquid == LiquidKind::Nothing) return true;
    // The limit is tested before the dose is added: 75 is accepted and becomes 100, which is then
    // refused.
    return item.liquidAmount < 100.0f && item.heldLiquid == liquid;
}

bool FillFromTile(Item& item, Tile& tile) {
    if (!CanTakeLiquid(item, tile.liquid)) return false;
    // Copied before SetLiquid below clears tile.liquid.
    item.heldLiquid = tile.liquid;
    item.liquidAmount += 25.0f;
    // A dose from a puddle uses it up; a lake, a swamp or a mud hole (a liquid that
    // never dries) is not emptied by a bottle.
    if (tile.liquidTimer != -1) tile.SetLiquid(LiquidKind::Nothing, false);
    return true;
}
