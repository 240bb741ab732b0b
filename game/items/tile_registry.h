#pragma once
// The tile definitions, read once at start-up from the tile files and read-only
// afterwards (apart from unknown names, which register a blank tile on first use).

#include <cstdint>
#include <map>
#include <string>

#include "items/tile.h"
#include "items/tile_work.h"

class TileRegistry {
  public:
    std::map<std::string, Tile> tiles;    // tile name -> definition
    std::map<int32_t, std::string> names; // tile id -> tile name
    std::map<std::string, TileWork> work; // tile name -> what tools do to it (when anything)

    // Reads "tiles/tile_lists.eid" and every tile list file it names.
    void Load();
    // A copy of the named definition; an unknown name registers and returns a blank tile.
    Tile Make(const std::string& name);
    // The name registered for an id; an unknown id registers an empty name.
    const std::string& NameOf(int32_t id);
    // Make(NameOf(id)).
    Tile MakeById(int32_t id);
    // What tools do to a tile in play, by its id; null when nothing.
    const TileWork* WorkOf(const Tile& tile) const;
};

// Reads one tile section: the keys in file order with their fallbacks. `file` is the
// tile list file (relative to the data folder), used in error lines.
Tile ReadTile(const std::string& file, const std::string& name);
