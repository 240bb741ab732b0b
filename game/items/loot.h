#pragma once
// Loot and trade tables: item ids drawn from data files, read anew at every roll.

#include <string>
#include <vector>

#include "random.h"

namespace LootTable {

// The rarity section a roll of 0..100 falls into: "COMMON" (0..71), "RARE" (72..91)
// or "VERY_RARE" (92..100).
std::string TierForRoll(int roll);
// An item id from the table "loot_tables/" + name: a tier by rarity, then an item of
// that tier. "nthng" when the tier lists no items (or the file is missing).
std::string Roll(const std::string& tableName, const RandomDraw& draw = StdRandom);

} // namespace LootTable

// What a person asks for and what it gives in return; "nthng" for nothing.
struct TradeOffer {
    std::string wants = "nthng";
    std::string gives = "nthng";
};

// A fresh trade offer: three times in seven nothing to trade, otherwise one id from
// the WANTS list and one from the REWARDS list of "loot_tables/trade.eid", each picked
// on its own ("nthng" for an empty list).
TradeOffer PickTradeOffer(const RandomDraw& draw = StdRandom);

// An element of `items` picked by one draw; "nthng" for an empty list.
std::string PickItem(const std::vector<std::string>& items, const RandomDraw& draw);
