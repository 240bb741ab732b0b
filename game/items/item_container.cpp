#include "items/item_container.h"

bool ItemContainer::Put(const Item& item, int count) {
    if (static_cast<long long>(items.size()) >= capacity) return false;
    items.push_back(item);
    items.back().amount = count;
    return true;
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
