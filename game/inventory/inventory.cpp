// The inventory's entries: adding, removing, compacting, labels and lookups.

#include "inventory/inventory.h"

#include <algorithm>

#include "items/item_registry.h"

namespace {

// Index of the first entry with that id, or -1.
int FirstWithId(const std::vector<Item>& items, const std::string& id) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return static_cast<int>(i);
    return -1;
}

// Index of the first entry with that id that can take `units` more, or -1.
int FirstWithRoom(const std::vector<Item>& items, const std::string& id, int units) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id && items[i].amount <= kMaxStackAmount - units)
            return static_cast<int>(i);
    return -1;
}

// Adds units to the entry at `index`; what does not fit goes into new entries of the
// same item at the end. Computed wide, so no amount ever wraps around.
void AddUnits(std::vector<Item>& items, size_t index, const Item& item, long long units) {
    Item& entry = items[index];
    if (units <= 0) { // taking away: an entry below 1 is dropped by Compact
        entry.amount = static_cast<int>(std::max<long long>(entry.amount + units, 0));
        return;
    }
    const long long room = std::max(0, kMaxStackAmount - entry.amount);
    const long long here = std::min(room, units);
    entry.amount += static_cast<int>(here);
    for (units -= here; units > 0;) {
        items.push_back(item);
        const long long part = std::min<long long>(units, kMaxStackAmount);
        items.back().amount = static_cast<int>(part);
        units -= part;
    }
}

} // namespace

// A stackable item always ends up in one entry, also when several units arrive at
// once and none is carried yet (unless the entry would pass kMaxStackAmount).
void Inventory::AddItem(const Item& item, int count) {
    const int existing = item.stackable ? FirstWithId(items, item.id) : -1;
    const long long units = static_cast<long long>(count) * item.amount;
    if (existing >= 0) {
        AddUnits(items, static_cast<size_t>(existing), item, units);
        carriedWeight += item.weight;
    } else if (item.stackable && count > 0) {
        items.push_back(item);
        items.back().amount = 0;
        AddUnits(items, items.size() - 1, item, units);
        carriedWeight += item.weight * static_cast<float>(count);
    } else {
        for (int i = 0; i < count; ++i) {
            items.push_back(item);
            carriedWeight += item.weight;
        }
    }
    RebuildLabels();
}

void Inventory::AddItemById(const std::string& id, int count, ItemRegistry& registry) {
    for (int i = 0; i < count; ++i) {
        Item copy = registry.Make(id);
        const int existing = copy.stackable ? FirstWithRoom(items, id, copy.amount) : -1;
        if (existing >= 0)
            items[static_cast<size_t>(existing)].amount += copy.amount;
        else
            items.push_back(copy);
        carriedWeight += copy.weight;
    }
    RebuildLabels();
}

// Only the first entry with the id gives up units: removing one unit must never
// take units from several entries at once.
bool Inventory::RemoveItem(const std::string& id, int count) {
    const int index = FirstWithId(items, id);
    // False covers two cases, no such id and an entry that still has units left, so callers can't
    // use it to tell whether anything was taken.
    if (index < 0) return false;
    return RemoveAt(index, count);
}

bool Inventory::RemoveAt(int index, int count) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
    Item& entry = items[static_cast<size_t>(index)];
    entry.amount -= count;
    carriedWeight -= entry.weight;
    // Decided before the erase, since entry refers into the vector and no longer names this item
    // afterwards.
    const bool usedUp = entry.amount < 1;
    if (usedUp) items.erase(items.begin() + index);
    RebuildLabels();
    return usedUp;
}

// Survivors keep their relative order, but indexes after a dropped entry shift down, so an index
// held across this call may name another item.
void Inventory::Compact() {
    std::vector<Item> kept;
    kept.reserve(items.size());
    for (Item& item : items)
        if (item.amount >= 1) kept.push_back(std::move(item));
    items = std::move(kept);
    RebuildLabels();
    // Summed afresh from amounts and unit weights, replacing the running total that adding and
    // removing adjust step by step.
    carriedWeight = 0.0f;
    for (const Item& item : items) carriedWeight += static_cast<float>(item.amount) * item.weight;
}

// Labels are matched to items by index, so this has to run after any change to the entries, their
// order or their amounts.
void Inventory::RebuildLabels() {
    labels.clear();
    labels.reserve(items.size());
    for (const Item& item : items) {
        std::string label = item.DisplayName();
        if (item.amount > 1) label += " x " + std::to_string(item.amount);
        labels.push_back(label);
    }
}

void Inventory::Clear() {
    items.clear();
    labels.clear();
    equipment.clear();
    carriedWeight = 0.0f;
    // Equipment was emptied without going through the unequip path, so a Back item's bonus has to
    // be cancelled by resetting the limit.
    weightLimit = kBaseWeightLimit;
}

std::pair<bool, int> Inventory::FindItem(const std::string& id) const {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const bool fullVessel =
            item.coveredIn != LiquidKind::Nothing && item.liquidAmount >= 100.0f;
        if (item.id == id && !fullVessel) return {true, static_cast<int>(i)};
    }
    // Index 0 is also a valid position, so callers must test the flag before using the number.
    return {false, 0};
}

// The pointer goes into the vector: adding or removing entries can invalidate it, so copy what is
// needed before doing either.
Item* Inventory::EntryAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(index)];
}
