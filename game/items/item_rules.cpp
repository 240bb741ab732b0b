/*
 * Fills an ItemRules record from the optional keys of an item entry and answers questions about
 * tool uses. Each key goes to a small reader chosen by its kind of value; a reader writes only
 * when the key is present, and a malformed flag or count is reported and leaves the field as it
 * was.
 */
#include "items/item_rules.h"

#include <stdexcept>

#include "items/item.h"

namespace {

// An absent key keeps the default quietly; a present one must be a bool.
void ReadFlag(const EidDocument& doc, const ContentSource& source, const char* key, bool& out) {
    if (!Eid::HasKey(doc, key)) return;
    // GetBool throws before the assignment takes place, so out still holds its default when the
    // error is reported.
    try {
        out = Eid::GetBool(doc, key);
    } catch (const std::invalid_argument& e) {
        ReportContentError(source, key,
                           std::string(e.what()) + " (found '" + Eid::GetString(doc, key) + "')");
    }
}

// An absent key keeps the default quietly; a present one must be a whole number of
// at least `least`.
void ReadCount(const EidDocument& doc, const ContentSource& source, const char* key, int least,
               int& out) {
    if (!Eid::HasKey(doc, key)) return;
    // Parsed into a local so that a refused value never reaches out: a buildCost of 0 with least 1
    // is reported and the cost stays 1.
    int value = 0;
    const std::string text = Eid::GetString(doc, key);
    if (!ParseLeadingInt(text, value) || value < least) {
        ReportContentError(source, key,
                           "'" + text + "' is not a whole number of at least " +
                               std::to_string(least));
        return;
    }
    out = value;
}

void ReadName(const EidDocument& doc, const char* key, std::string& out) {
    if (Eid::HasKey(doc, key)) out = Eid::GetString(doc, key);
}

} // namespace

// Expects a freshly made record: tool uses are appended, so a second read into the same one would
// keep the first list as well.
void ReadItemRules(const EidDocument& doc, const ContentSource& source, ItemRules& rules) {
    ReadName(doc, "growsInto", rules.growsInto);
    ReadFlag(doc, source, "spreads", rules.spreads);
    ReadFlag(doc, source, "keepsFire", rules.keepsFire);
    ReadName(doc, "burnsOutInto", rules.burnsOutInto);
    ReadName(doc, "springsInto", rules.springsInto);
    ReadCount(doc, source, "springDamage", 0, rules.springDamage);
    ReadFlag(doc, source, "keepsFooting", rules.keepsFooting);
    ReadFlag(doc, source, "putsOffTraders", rules.putsOffTraders);
    ReadFlag(doc, source, "holdsItems", rules.holdsItems);
    ReadName(doc, "buildsWall", rules.buildsWall);
    ReadName(doc, "buildsFloor", rules.buildsFloor);
    ReadCount(doc, source, "buildCost", 1, rules.buildCost);
    ReadFlag(doc, source, "placesDoor", rules.placesDoor);
    if (Eid::HasKey(doc, "toolUse")) {
        for (const std::string& use : Eid::GetList(doc, "toolUse")) {
            // ToolVerb hands back its argument for a use outside kToolUses, so equality means
            // unknown; "cutting" gives "Cut" and is kept. This works only while no verb in the
            // table is spelled exactly like its use.
            if (ToolVerb(use) == use)
                ReportContentError(source, "toolUse", "'" + use + "' is not a tool use");
            else
                rules.toolUses.push_back(use);
        }
    }
    ReadCount(doc, source, "butcherYield", 0, rules.butcherYield);
    ReadName(doc, "harvestSeeds", rules.harvestSeeds);
}

bool ItemRules::Does(const std::string& use) const {
    for (const std::string& own : toolUses)
        if (own == use) return true;
    return false;
}

std::string ToolVerb(const std::string& use) {
    for (const ToolUse& known : kToolUses)
        if (use == known.name) return known.verb;
    return use;
}

std::string BuildLabel(bool wall, const Item& material) {
    return std::string(wall ? "Place Wall" : "Place Floor") + " ( " +
           std::to_string(material.rules.buildCost) + " x " + material.name + " )";
}
