// Equipment: wearing and taking off items, slot queries and weapon wear.

#include "inventory/inventory.h"

namespace {

bool IsWearableSlot(int slot) {
    return slot >= EquipType::Weapon && slot <= EquipType::Back;
}

} // namespace

// The unit worn comes from the chosen entry itself, so two entries of one id (two
// knives worn differently) keep their own state.
void Inventory::Equip(int index) {
    const Item* entry = EntryAt(index);
    if (!entry || !IsWearableSlot(entry->equipType)) return;
    Item copy = *entry;
    copy.amount = 1;
    const int slot = copy.equipType;

    const auto held = equipment.find(slot);
    if (held != equipment.end()) {
        Item old = held->second;
        held->second = copy;
        RemoveAt(index, 1);
        AddItem(old, 1);
        if (slot == EquipType::Back) weightLimit -= static_cast<float>(old.equipModifier);
    } else {
        equipment[slot] = copy;
        RemoveAt(index, 1);
    }
    if (slot == EquipType::Back) weightLimit += static_cast<float>(copy.equipModifier);
    Compact();
}

void Inventory::Unequip(int slot) {
    const auto held = equipment.find(slot);
    if (held == equipment.end()) return;
    const Item item = held->second;
    AddItem(item, 1);
    if (slot == EquipType::Back) weightLimit -= static_cast<float>(item.equipModifier);
    equipment.erase(held);
    Compact();
}

// Taking the item off and then removing one unit of its id could remove another
// entry of that id instead (a fresh knife for the broken one); dropping it from the
// slot removes exactly the worn unit.
void Inventory::DropWorn(int slot) {
    const auto held = equipment.find(slot);
    if (held == equipment.end()) return;
    if (slot == EquipType::Back) weightLimit -= static_cast<float>(held->second.equipModifier);
    equipment.erase(held);
    Compact();
}

bool Inventory::IsSlotFilled(int slot) const {
    return equipment.count(slot) > 0;
}

bool Inventory::SlotHoldsItem(int slot, const std::string& id) const {
    const Item* item = Equipped(slot);
    return item && item->id == id;
}

bool Inventory::HasTool(const std::string& use) const {
    for (const Item& item : items)
        if (item.amount > 0 && item.rules.Does(use)) return true;
    for (const auto& [slot, worn] : equipment)
        if (worn.rules.Does(use)) return true;
    return false;
}

bool Inventory::IsSlotWaterproof(int slot) const {
    const Item* item = Equipped(slot);
    return item && item->GetAttribute("isWaterproof") != nullptr;
}

const Item* Inventory::Equipped(int slot) const {
    const auto it = equipment.find(slot);
    return it == equipment.end() ? nullptr : &it->second;
}

Item* Inventory::Equipped(int slot) {
    const auto it = equipment.find(slot);
    return it == equipment.end() ? nullptr : &it->second;
}

bool Inventory::WearWeapon() {
    Item* weapon = Equipped(EquipType::Weapon);
    if (!weapon || weapon->maxDurability == -1.0f) return false;
    weapon->durability -= 1.0f;
    if (weapon->durability > 0.0f) return false;
    DropWorn(EquipType::Weapon);
    return true;
}

std::string EquipLine(const Item& item, bool on) {
    const std::string name = item.DisplayName();
    if (item.equipType == EquipType::Weapon)
        return on ? "You take the " + name + " in hand." : "You put the " + name + " away.";
    return on ? "You put on the " + name + "." : "You take off the " + name + ".";
}
