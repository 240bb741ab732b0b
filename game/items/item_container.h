#pragma once
// Items stored on a tile (a chest, a campfire). The chunk owns its containers; a
// tile only points at one.

#include <cstddef>
#include <string>
#include <vector>

#include "items/item.h"

// Most units (the amounts of all entries together) a container ever holds. A chunk
// file stores one id per unit and its reader accepts no more than this, so a
// container filled to the brim is written and read back whole.
constexpr int kMaxContainerUnits = 9999;

struct ItemContainer {
    std::vector<Item> items;
    int capacity = 999;

    // Appends a copy of `item` standing for `count` units, unless the container
    // already holds `capacity` entries or the units would pass kMaxContainerUnits.
    bool Put(const Item& item, int count);
    // The amounts of all entries together (an entry counts at least one unit).
    long long Units() const;
    // One line per entry: the display name, with " x " and the amount from 2 up.
    std::vector<std::string> Labels() const;
    // Removes the entry at `index`; an index past the end does nothing.
    void Erase(std::size_t index);
};
