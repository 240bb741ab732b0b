// Applying items to the player's body: eating, drinking, pouring, healing, harming,
// covering and bandaging, and the "Consume" and "Body (Self)" actions around them.

#include <algorithm>

#include "action_log.h"
#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "player/player.h"
#include "player/sound_out.h"

namespace ItemEffect {
constexpr int Heal = 1;
constexpr int Drink = 2;
constexpr int Feed = 3;
constexpr int Harm = 4;
constexpr int HarmNoWound = 5;
constexpr int Cover = 6;
constexpr int Bandage = 7;
} // namespace ItemEffect

namespace {

constexpr float kLiquidDose = 25.0f;

bool HasLiquid(const Item& item) {
    return item.holdsLiquid && item.liquidAmount > 0.0f;
}

// The liquid a vessel pours: what it holds, else what it is covered in.
int PouredLiquid(const Item& item) {
    return item.heldLiquid != LiquidKind::Nothing ? item.heldLiquid : item.coveredIn;
}

// Takes one dose from a vessel. An emptied vessel holds nothing (so it can take any
// liquid again) and is no longer wet; it never goes below empty.
void TakeDose(Item& item) {
    item.liquidAmount -= kLiquidDose;
    if (item.liquidAmount > 0.0f) return;
    item.liquidAmount = 0.0f;
    item.heldLiquid = LiquidKind::Nothing;
    item.coveredIn = LiquidKind::Nothing;
}

} // namespace

bool Inventory::ApplyItem(ApplyMode mode, Item& item, Player& player) {
    if (item.amount < 1) return false;
    const bool consume = mode == ApplyMode::Consume;
    const int effect = consume ? item.consumeEffect : item.useEffect;
    const float amount = consume ? item.consumeAmount : item.useAmount;

    switch (effect) {
    case ItemEffect::Heal:
        player.Heal(amount);
        if (!consume) player.coveredIn = LiquidKind::Nothing;
        return true;
    case ItemEffect::Drink:
        if (consume) {
            // An empty vessel gives nothing to drink.
            if (item.holdsLiquid) {
                if (!HasLiquid(item)) return false;
                TakeDose(item);
            }
            player.thirst = std::clamp(player.thirst + amount, 0.0f, kFullGauge);
            return true;
        }
        if (!HasLiquid(item)) return false;
        player.CoverWith(PouredLiquid(item), 10);
        TakeDose(item);
        player.thirst = std::clamp(player.thirst + amount, 0.0f, kFullGauge);
        return true;
    case ItemEffect::Feed:
        player.hunger = std::clamp(player.hunger + amount, 0.0f, kFullGauge);
        return true;
    case ItemEffect::Harm:
    case ItemEffect::HarmNoWound: player.TakeDamage(effect, amount); return true;
    case ItemEffect::Cover:
        if (consume) return false;
        player.coveredIn = static_cast<int32_t>(amount);
        player.coverDuration = 30;
        return true;
    case ItemEffect::Bandage:
        if (consume) return false;
        // A bandage closes a wound; on an unwounded body it does nothing to bleeding.
        player.bleeding = std::max(0, player.bleeding - 1);
        if (amount == 0.0f || item.coveredIn == LiquidKind::Guts) player.sickness += 1;
        return true;
    default: return false;
    }
}

namespace {

// Uses up one unit of the entry just applied; the selection moves back one when the
// entry is gone.
void UseUpOne(Inventory& inventory, const Item& used, int& selectedIndex) {
    if (!used.consumable) return;
    if (inventory.RemoveAt(selectedIndex, 1)) selectedIndex -= 1;
}

// The line eating or drinking an item writes: what was done to which item, then the
// item's own words about it. Items that hurt are told as danger.
void LogConsumed(ActionLog& log, const Item& used) {
    std::string line;
    if (used.consumeEffect == ItemEffect::Feed)
        line = "You eat the " + used.DisplayName() + ".";
    else if (used.consumeEffect == ItemEffect::Drink && used.holdsLiquid)
        line = "You drink from the " + used.DisplayName() + ".";
    else if (used.consumeEffect == ItemEffect::Drink)
        line = "You drink the " + used.DisplayName() + ".";
    else
        line = "You consume the " + used.DisplayName() + ".";
    if (!used.consumeTxt.empty()) line += " " + used.consumeTxt;
    const bool hurts =
        used.consumeEffect == ItemEffect::Harm || used.consumeEffect == ItemEffect::HarmNoWound;
    log.Append(line, hurts ? LogTone::Danger : LogTone::Ordinary);
}

} // namespace

bool IsFood(const Item& item) {
    return item.consumeEffect == ItemEffect::Feed;
}

bool IsDrink(const Item& item) {
    return item.consumeEffect == ItemEffect::Drink;
}

bool ConsumeSelected(Inventory& inventory, int& selectedIndex, Player& player, ActionLog& log,
                     const SoundOut& sounds, ItemRegistry& registry) {
    Item* entry = inventory.EntryAt(selectedIndex);
    if (!entry) return false;
    const bool applied = inventory.ApplyItem(ApplyMode::Consume, *entry, player);
    const Item used = *entry;
    if (applied) {
        if (used.consumeEffect == ItemEffect::Feed) sounds.Named("crunch");
        if (used.consumeEffect == ItemEffect::Drink) sounds.Named("drink");
        if (used.consumable) {
            UseUpOne(inventory, used, selectedIndex);
            const ItemAttribute* leftover = used.GetAttribute("giveItemOnConsume");
            if (leftover && leftover->extraInfo != "nthng" &&
                registry.items.count(leftover->extraInfo))
                inventory.AddItemById(leftover->extraInfo, std::clamp(leftover->amount, 0, 999),
                                      registry);
        }
        LogConsumed(log, used);
    } else {
        log.Append("You can't consume " + used.DisplayName() + ".");
    }
    inventory.RebuildLabels();
    return applied;
}

bool UseSelectedOnSelf(Inventory& inventory, int& selectedIndex, Player& player, ActionLog& log,
                       const SoundOut& sounds) {
    Item* entry = inventory.EntryAt(selectedIndex);
    if (!entry) return false;
    const bool applied = inventory.ApplyItem(ApplyMode::UseOnSelf, *entry, player);
    const Item used = *entry;
    if (applied) {
        if (const ItemAttribute* sound = used.GetAttribute("makesSoundOnUse"))
            sounds.File(sound->extraInfo);
        UseUpOne(inventory, used, selectedIndex);
        log.Append(used.useTxt.empty() ? "You use the " + used.DisplayName() + " on yourself."
                                       : used.useTxt);
    } else {
        log.Append("You can't use " + used.DisplayName() + ".");
    }
    inventory.RebuildLabels();
    return applied;
}
