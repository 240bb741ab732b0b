/*
 * Keeps a list of item entries under two limits, the number of entries and the sum of their
 * amounts, both checked by Put before it changes anything.
 */
#include "items/item_container.h"

#include <algorithm>

bool ItemContainer::Put(const Item& item, int count) {
    if (static_cast<long long>(items.size()) >= capacity) return false;
    // A count below 1 weighs one unit, as in Units: at 9998 units a count of 0 or 1 still fits and
    // 2 is refused.
    if (Units() + std::max(count, 1) > kMaxContainerUnits) return false;
    items.push_back(item);
    items.back().amount = count;
    return true;
}

long long ItemContainer::Units() const {
    long long units = 0;
    for (const Item& item : items) units += std::max(item.amount, 1);
    return units;
}

std::vector<std::string> ItemContainer::Labels() const {
    std::vector<std::string> labels;
    labels.reserve(items.size());
    for (const Item& item : items) {
        std::string label = item.DisplayName();
        if (item.amount >= 2) label += " x " + std::to_string(item.amount);
        labels.push_back(label);
    }
    return labels;
}

void ItemContainer::Erase(std::size_t index) {
    if (index < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}
