#pragma once
// The item definitions, read once at start-up from the item files. Every item that
// enters play is a copy made by Make.

#include <map>
#include <string>

#include "color.h"
#include "items/item.h"

class ItemRegistry {
  public:
    std::map<std::string, Item> items;         // id -> definition
    std::map<std::string, Rgb> colors;         // id -> sprite colour of the definition
    std::map<std::string, std::string> glyphs; // id -> glyph name drawn for the item on a tile

    // Reads "items/item_lists.eid" and every item file it names.
    void Load();
    // A copy of the definition; an unknown id registers and returns a blank item.
    Item Make(const std::string& id);
    // The definition itself; an unknown id registers a blank item.
    const Item& Get(const std::string& id);
    // The definition, or null for an id no item file defines (nothing is registered).
    const Item* Find(const std::string& id) const;
    // The name a player reads for an item id: its definition's display name, or
    // "Something" for an id without one (an id is never shown in its place).
    std::string NameOf(const std::string& id) const;
};

// Reads one item section: the keys in file order with their fallbacks. `file` is the
// item file (relative to the data folder), used in error lines.
Item ReadItem(const std::string& file, const std::string& id);

// The rules of a set trap on the tile (an item there that springs into another), or
// null.
const ItemRules* SetTrapOn(const Tile& tile, const ItemRegistry& items);
