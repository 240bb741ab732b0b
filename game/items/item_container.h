#pragma once
// Items stored on a tile (a chest, a campfire). The chunk owns its containers; a
// tile only points at one.

#include <cstddef>
#include <string>
#include <vector>

#include "items/item.h"

struct ItemContainer {
    std::vector<Item> items;
    int capacity = 999;

    // Appends a copy of `item` standing for `count` units, unless the container
    // already holds `capacity` entries.
    bool Put(const Item& item, int count);
    // One line per entry: the display name, with " x " and the amount from 2 up.
    std::vector<std::string> Labels() const;
    // Removes the entry at `index`; an index past the end does nothing.
    void Erase(std::size_t index);
};
