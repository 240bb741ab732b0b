/*
 * Builds item definitions from the text item files and keeps them by id for lookup. Load goes from
 * the list of files to the ids in each one, and ReadItem turns one id's section into an Item, with
 * helpers for the keys that hold several values. A bad value in those helpers is logged or
 * reported and a default stands in, so one faulty entry does not end the load. Make and Get index
 * the stored definitions, while Find, and NameOf through it, only search them, so they depend on
 * Load having run.
 */
#include "items/item_registry.h"

#include <stdexcept>
#include <vector>

#include "content_error.h"
#include "items/tile.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr int kMaxAttributeAmount = 999;

// Groups of four list values (name, active, amount, extraInfo) become attributes;
// the first group of a name wins.
void ReadAttributes(const EidDocument& doc, const ContentSource& source, Item& item) {
    const std::vector<std::string> values = Eid::GetList(doc, "attributes");
    // An absent or empty list passes, since 0 % 4 is 0. Six values drop the whole list, even the
    // first full group, because nothing tells where a value is missing.
    if (values.size() % 4 != 0) {
        LOG("ERROR: attributes for item '" + item.name +
                "' need to be in groups of 4 (name, active, amount, extraInfo).",
            kLogRed);
        return;
    }
    for (size_t i = 0; i < values.size(); i += 4) {
        ItemAttribute attribute;
        attribute.name = values[i];
        // Catching here limits a bad flag to its own attribute: it is stored as inactive and the
        // groups after it are still read.
        try {
            attribute.active = Eid::ToBool(values[i + 1]);
        } catch (const std::invalid_argument& e) {
            ReportContentError(source, "attributes",
                               "attribute '" + attribute.name + "': " + e.what());
            attribute.active = false;
        }
        // Amounts size things later (a light radius, a number of items given), so
        // they are kept to a sane range.
        if (!ParseLeadingInt(values[i + 2], attribute.amount) ||
            attribute.amount < -kMaxAttributeAmount || attribute.amount > kMaxAttributeAmount) {
            ReportContentError(source, "attributes",
                               "attribute '" + attribute.name + "': amount '" + values[i + 2] +
                                   "' is not a whole number in -" +
                                   std::to_string(kMaxAttributeAmount) + ".." +
                                   std::to_string(kMaxAttributeAmount));
            attribute.amount = 0;
        }
        attribute.extraInfo = values[i + 3];
        // emplace leaves an existing key alone, which is what lets the first group of a name win;
        // assigning through the index would let the last one win.
        item.attributes.emplace(attribute.name, attribute);
    }
}

// Three numbers r, g, b; anything else keeps the glyph white.
void ReadSpriteColor(const EidDocument& doc, Item& item) {
    if (!Eid::HasKey(doc, "spriteColor")) {
        LOG("ERROR: Couldn't find spriteColor parameter for item '" + item.name + "'.", kLogRed);
        return;
    }
    const std::vector<std::string> values = Eid::GetList(doc, "spriteColor");
    if (values.size() < 3) {
        LOG("ERROR: spriteColor for item '" + item.name + "' needs 3 values.", kLogRed);
        return;
    }
    // Parsed into a local first, so a bad third value cannot leave the item with a half-read
    // colour.
    Rgb color{};
    for (int i = 0; i < 3; ++i) {
        if (!ParseLeadingFloat(values[i], color[i])) {
            LOG("ERROR: Couldn't find spriteColor parameter for item '" + item.name + "'.",
                kLogRed);
            return;
        }
    }
    item.spriteColor = color;
}

// Four whole numbers: consume effect, consume amount, use effect, use amount. A
// missing or malformed value is reported and reads as 0.
void ReadEffects(const EidDocument& doc, const ContentSource& source, Item& item) {
    const std::vector<std::string> values = Eid::GetList(doc, "effects");
    if (values.size() != 4) {
        ReportContentError(source, "effects",
                           "needs 4 whole numbers, found " + std::to_string(values.size()));
    }
    // With only two values the use pair stays 0. Effect 0 matches no case in Inventory::ApplyItem,
    // so that action is refused.
    int effects[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < values.size(); ++i) {
        if (!ParseLeadingInt(values[i], effects[i])) {
            ReportContentError(source, "effects", "'" + values[i] + "' is not a whole number");
            effects[i] = 0;
        }
    }
    item.consumeEffect = effects[0];
    item.consumeAmount = static_cast<float>(effects[1]);
    item.useEffect = effects[2];
    item.useAmount = static_cast<float>(effects[3]);
}

// What a worn item adds to the body's felt warmth: required of every wearable (not
// of held items), in degrees -20..40; anything else is reported and reads as 0.
void ReadWarmthOfWearable(const EidDocument& doc, const ContentSource& source, Item& item) {
    constexpr int kCoolest = -20, kWarmest = 40;
    // Needs equipType already set, so ReadItem must read that key before calling this.
    if (item.equipType < EquipType::Hat || item.equipType > EquipType::Back) return;
    const int warmth = ReadRequiredInt(doc, "warmth", source, 0);
    // A value outside the range is not clamped: 41 leaves the field at its initial 0.
    if (warmth < kCoolest || warmth > kWarmest) {
        ReportContentError(source, "warmth",
                           std::to_string(warmth) + " is outside " + std::to_string(kCoolest) +
                               ".." + std::to_string(kWarmest));
        return;
    }
    item.warmth = warmth;
}

} // namespace

Item ReadItem(const std::string& file, const std::string& id) {
    const ContentSource source{file, "item", id};
    Item item;
    EidDocument doc;
    Eid::ReadSection(file, id, doc, true);

    // The name comes first because the attribute and colour readers put it in their log messages.
    item.name = Eid::GetString(doc, "name");
    item.id = id;
    item.description = Eid::GetString(doc, "description");
    item.weight = Eid::GetFloat(doc, "weight");
    item.stackable = ReadRequiredBool(doc, "stackable", source);
    item.holdsLiquid = ReadRequiredBool(doc, "holdsLiquid", source);
    item.consumable = ReadRequiredBool(doc, "consumable", source);
    item.amount = ReadRequiredInt(doc, "amount", source, 1);
    item.consumeTxt = Eid::GetString(doc, "consumeTxt");
    item.useTxt = Eid::GetString(doc, "useTxt");
    item.equipType = ReadRequiredInt(doc, "equipType", source, EquipType::None);
    item.sprite = Eid::GetString(doc, "sprite");
    item.maxDurability = Eid::GetFloat(doc, "durability");
    // A definition starts unworn, so copies made from it begin at full durability.
    item.durability = item.maxDurability;
    ReadAttributes(doc, source, item);
    ReadSpriteColor(doc, item);
    if (item.equipType != EquipType::None)
        item.equipModifier = ReadRequiredInt(doc, "equipModifier", source, 0);
    ReadEffects(doc, source, item);
    ReadItemRules(doc, source, item.rules);
    ReadWarmthOfWearable(doc, source, item);
    return item;
}

void ItemRegistry::Load() {
    LOG("Loading Items from files...", kLogYellow);
    EidDocument lists;
    Eid::ReadSection("items/item_lists.eid", "LISTS", lists, true);
    for (const auto& entry : lists.values) {
        std::string listName = entry.first;
        // With CRLF line ends a carriage return can be left at the front of a key, and it would
        // otherwise become part of the file path.
        if (!listName.empty() && listName.front() == '\r') listName.erase(0, 1);
        const std::string file = "items/" + listName;
        LOG(file, kLogGrey);
        EidDocument sections;
        Eid::ReadSection(file, "SECTIONS", sections, true);
        for (const std::string& id : Eid::GetList(sections, "sections")) {
            Item item = ReadItem(file, id);
            // Colour and glyph are copied out before the move below empties the item's strings. An
            // id met again replaces its entry in all three maps, so they stay in step.
            colors[id] = item.spriteColor;
            glyphs[id] = item.sprite;
            items[id] = std::move(item);
        }
    }
    LOG("Loaded Items!", kLogGreen);
}

// Returns a copy the caller may change without touching the definition. Indexing with an unknown
// id stores a blank Item under it, so code that must tell the two apart checks first, as
// ConsumeSelected does with count.
Item ItemRegistry::Make(const std::string& id) {
    return items[id];
}

// Refers to the stored definition itself, so a later Load that reads the same id changes what the
// caller sees.
const Item& ItemRegistry::Get(const std::string& id) {
    return items[id];
}

const Item* ItemRegistry::Find(const std::string& id) const {
    const auto definition = items.find(id);
    return definition != items.end() ? &definition->second : nullptr;
}

std::string ItemRegistry::NameOf(const std::string& id) const {
    const Item* definition = Find(id);
    return definition ? definition->name : "Something";
}

// The result points into the registry's own definition, not a copy; it is null for an unknown id
// and for an item with an empty springsInto.
const ItemRules* SetTrapOn(const Tile& tile, const ItemRegistry& items) {
    const Item* lying = items.Find(tile.itemName);
    return lying && !lying->rules.springsInto.empty() ? &lying->rules : nullptr;
}
