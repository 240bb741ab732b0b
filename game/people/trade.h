#pragma once
// Trading with a person: one item it wants for one item it gives. A player wearing at
// the neck what puts traders off (a necklace of teeth) is refused, and remembered for it.

#include <string>

#include "entities/entity.h"
#include "random.h"

struct Inventory;
class ItemRegistry;

// Draws a fresh offer: three times in seven nothing, otherwise a wanted and a given
// item from the trade table.
void SetTradeOffer(Entity& person, RandomDraw draw = StdRandom);

// True while the item in the player's Neck slot puts traders off.
bool PutsOffTraders(const Inventory& inventory);

// "Trade?": a person who sees the necklace remembers it (trust -1, for good).
void StartTrade(Entity& person, const Inventory& inventory);

// What the trade section says, and whether "Confirm Trade" is offered.
struct TradeView {
    std::string text;
    bool canConfirm = false;
};
TradeView ViewTrade(const Entity& person, const Inventory& inventory, ItemRegistry& registry);

// "Confirm Trade": when the player carries the wanted item, it changes hands for the
// given one, the person remembers the trade and draws a new offer. False (nothing
// changes) without the item, without an offer, or while the necklace is worn.
bool ConfirmTrade(Entity& person, Inventory& inventory, ItemRegistry& registry,
                  RandomDraw draw = StdRandom);
