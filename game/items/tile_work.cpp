/*
 * Reads from a tile's section what tools get out of it, and picks the yields that match one tool
 * use. The two keys are handled apart, so a malformed value in one leaves the other's result
 * standing.
 */
#include "items/tile_work.h"

#include <stdexcept>

#include "items/item_rules.h"

namespace {

constexpr int kMostPerYield = 99;

} // namespace

std::vector<TileYield> TileWork::For(const std::string& use) const {
    std::vector<TileYield> found;
    for (const TileYield& y : yields)
        if (y.use == use) found.push_back(y);
    return found;
}

TileWork ReadTileWork(const EidDocument& doc, const ContentSource& source) {
    TileWork work;
    if (Eid::HasKey(doc, "tillable")) {
        try {
            work.tillable = Eid::GetBool(doc, "tillable");
        } catch (const std::invalid_argument& e) {
            ReportContentError(source, "tillable", e.what());
        }
    }
    if (!Eid::HasKey(doc, "worked")) return work;
    const std::vector<std::string> values = Eid::GetList(doc, "worked");
    // With a stray value the groups cannot be told apart, so the whole list is dropped: 7 values
    // give no yields, 6 give at most two.
    if (values.size() % 3 != 0) {
        ReportContentError(source, "worked",
                           "needs groups of 3 (tool use, item, count), found " +
                               std::to_string(values.size()) + " values");
        return work;
    }
    for (size_t i = 0; i < values.size(); i += 3) {
        TileYield y{values[i], values[i + 1], 0};
        // An unchanged text means the use is not in kToolUses; only this group is skipped.
        if (ToolVerb(y.use) == y.use) {
            ReportContentError(source, "worked", "'" + y.use + "' is not a tool use");
            continue;
        }
        if (!ParseLeadingInt(values[i + 2], y.count) || y.count < 1 || y.count > kMostPerYield) {
            ReportContentError(source, "worked",
                               "count '" + values[i + 2] + "' is not a whole number in 1.." +
                                   std::to_string(kMostPerYield));
            continue;
        }
        work.yields.push_back(y);
    }
    return work;
}
