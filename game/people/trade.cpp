/*
 * Handles the one standing offer a person holds in tradeWants and tradeGives, where "nthng" as the
 * wanted item means no offer. ViewTrade and ConfirmTrade apply the same two refusals, the worn
 * neck item first and the missing offer second, so a refusal shown is also a refusal when
 * confirmed. A completed trade replaces the offer at once.
 */
#include "people/trade.h"

#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "items/loot.h"

void SetTradeOffer(Entity& person, RandomDraw draw) {
    const TradeOffer offer = PickTradeOffer(draw);
    person.tradeWants = offer.wants;
    person.tradeGives = offer.gives;
}

bool PutsOffTraders(const Inventory& inventory) {
    const Item* worn = inventory.Equipped(EquipType::Neck);
    // The slot may be empty, which gives null and puts nobody off.
    return worn && worn->rules.putsOffTraders;
}

void StartTrade(Entity& person, const Inventory& inventory) {
    if (PutsOffTraders(inventory))
        person.Remember(MemoryType::Saw, 0, Mood{-1.0f, 0.0f, 0.0f}, "wearing a necklace of teeth",
                        true);
}

TradeView ViewTrade(const Entity& person, const Inventory& inventory, ItemRegistry& registry) {
    if (PutsOffTraders(inventory)) return {"\"...I don't want to trade with you.\"", false};
    if (person.tradeWants == "nthng") return {"I've got nothing to trade right now.", false};
    return {"Hey, if you have a " + registry.Make(person.tradeWants).DisplayName() +
                " then I'll trade you a " + registry.Make(person.tradeGives).DisplayName() +
                ". Deal?",
            true};
}

bool ConfirmTrade(Entity& person, Inventory& inventory, ItemRegistry& registry, RandomDraw draw) {
    if (PutsOffTraders(inventory) || person.tradeWants == "nthng") return false;
    if (!inventory.FindItem(person.tradeWants).first) return false;
    // Memory, removal and gift all read the current offer, so they must come before SetTradeOffer
    // overwrites it.
    person.Remember(MemoryType::Traded, 0, Mood{0.1f, 0.0f, 0.5f},
                    registry.Make(person.tradeWants).DisplayName(), false);
    inventory.RemoveItem(person.tradeWants, 1);
    inventory.AddItemById(person.tradeGives, 1, registry);
    SetTradeOffer(person, draw);
    return true;
}
