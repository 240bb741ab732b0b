/*
 * Draws item ids for loot and trades by reading a section of a data file and letting PickItem
 * choose from its list, with nothing cached between calls.
 */
#include "items/loot.h"

#include "random.h"
#include "tembrix/objects/tokenizer.h"

namespace {

std::vector<std::string> ReadItems(const std::string& file, const std::string& section) {
    EidDocument doc;
    Eid::ReadSection(file, section, doc, true);
    return Eid::GetList(doc, "items");
}

} // namespace

std::string PickItem(const std::vector<std::string>& items, const RandomDraw& draw) {
    // Returns before drawing, which also keeps a size of 0 from reaching the modulus below.
    if (items.empty()) return "nthng";
    return items[static_cast<size_t>(PositiveMod(draw(), static_cast<int>(items.size())))];
}

namespace LootTable {

std::string TierForRoll(int roll) {
    if (roll >= 92) return "VERY_RARE";
    if (roll >= 72) return "RARE";
    return "COMMON";
}

std::string Roll(const std::string& tableName, const RandomDraw& draw) {
    // The 101 possible rolls split into 72 common, 20 rare and 9 very rare.
    const std::string tier = TierForRoll(PositiveMod(draw(), 101));
    return PickItem(ReadItems("loot_tables/" + tableName, tier), draw);
}

} // namespace LootTable

TradeOffer PickTradeOffer(const RandomDraw& draw) {
    TradeOffer offer;
    // Remainders 0, 1 and 2 end here with both fields still "nthng".
    if (PositiveMod(draw(), 7) < 3) return offer;
    offer.wants = PickItem(ReadItems("loot_tables/trade.eid", "WANTS"), draw);
    offer.gives = PickItem(ReadItems("loot_tables/trade.eid", "REWARDS"), draw);
    return offer;
}
