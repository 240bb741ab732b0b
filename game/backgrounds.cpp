/*
 * Loads the character backgrounds from one content file: the SECTIONS section lists the names, and
 * each named section then fills one record. Content mistakes are reported and loading continues; a
 * file that cannot be read gives an empty result.
 */
#include "backgrounds.h"

#include "content_error.h"
#include "tembrix/objects/tokenizer.h"

std::vector<Background> LoadBackgrounds() {
    const std::string file = "backgrounds/bgs.eid";
    std::vector<Background> backgrounds;
    EidDocument sections;
    Eid::ReadSection(file, "SECTIONS", sections, true);
    for (const std::string& section : Eid::GetList(sections, "sections")) {
        const ContentSource source{file, "background", section};
        // A fresh document for each section keeps keys from carrying over from the previous
        // background.
        EidDocument doc;
        Eid::ReadSection(file, section, doc, true);
        Background background;
        background.name = Eid::GetString(doc, "name");
        background.description = Eid::GetString(doc, "description");
        background.items = Eid::GetList(doc, "items");
        for (const std::string& text : Eid::GetList(doc, "itemAmounts")) {
            int amount = 0;
            if (!ParseLeadingInt(text, amount) || amount < 0 || amount > kMaxStartingAmount) {
                ReportContentError(source, "itemAmounts",
                                   "'" + text + "' is not a whole number in 0.." +
                                       std::to_string(kMaxStartingAmount));
                // A bad amount becomes 0 instead of being skipped, so later amounts stay beside
                // their items: "2,x,5" gives 2, 0, 5.
                amount = 0;
            }
            background.itemAmounts.push_back(amount);
        }
        if (background.items.size() != background.itemAmounts.size()) {
            ReportContentError(source, "itemAmounts",
                               std::to_string(background.itemAmounts.size()) + " amounts for " +
                                   std::to_string(background.items.size()) + " items");
        }
        backgrounds.push_back(std::move(background));
    }
    return backgrounds;
}
