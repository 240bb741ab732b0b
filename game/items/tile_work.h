#pragma once
// What tools do to a tile: whether a tilling tool turns it into soil, and what a tool
// of each use (kToolUses) gets from it. Read from the optional tile keys "tillable"
// and "worked"; kept beside the tile definitions rather than in every tile in play,
// since only the definition ever changes them.

#include <string>
#include <vector>

#include "content_error.h"
#include "tembrix/objects/tokenizer.h"

// One thing a tool gets from a tile: `count` units of `item` for a tool of `use`.
struct TileYield {
    std::string use;
    std::string item;
    int count = 0;
};

struct TileWork {
    bool tillable = false;
    std::vector<TileYield> yields;

    // The yields for one tool use, in file order.
    std::vector<TileYield> For(const std::string& use) const;
};

// Reads "tillable" (bool) and "worked" (groups of three: tool use, item id, count of
// 1..99). A malformed value is reported; a malformed group is left out.
TileWork ReadTileWork(const EidDocument& doc, const ContentSource& source);

// "2 x Stick, 1 x Log": what the yields give, by the names `nameOf` gives item ids.
template <typename NameOf>
std::string YieldsLine(const std::vector<TileYield>& yields, const NameOf& nameOf) {
    std::string line;
    for (const TileYield& y : yields)
        line += (line.empty() ? "" : ", ") + std::to_string(y.count) + " x " + nameOf(y.item);
    return line;
}
