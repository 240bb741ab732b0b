// The inventory: entries and labels, equipment, picking up, item effects on the body,
// the item panel actions and the tile actions, over a small hand-made item set.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "action_log.h"
#include "inventory/inventory.h"
#include "items/item_container.h"
#include "items/item_registry.h"
#include "items/tile.h"
#include "items/tile_registry.h"
#include "map/chunk.h"
#include "player/player.h"
#include "player/sound_out.h"

namespace {

// A scripted source of random numbers: it hands out the given values in order and then the
// fallback for as long as it is asked. Draws({5, 7}) gives 5, 7, 0, 0 and so on.
RandomDraw Draws(std::deque<int> values, int fallback = 0) {
    // The queue sits behind a shared pointer so that copies of the returned function draw from one
    // sequence; it also lets the lambda, which is not mutable, pop values.
    auto queue = std::make_shared<std::deque<int>>(std::move(values));
    return [queue, fallback] {
        if (queue->empty()) return fallback;
        const int v = queue->front();
        queue->pop_front();
        return v;
    };
}

// The defaults suit attributes that merely have to be present, such as canMine. Others carry a
// value in `extra`: the id of the item left over, or the path of a sound.
ItemAttribute Attribute(const std::string& name, int amount = 1,
                        const std::string& extra = "nthng") {
    return ItemAttribute{name, true, amount, extra};
}

// The test framework builds a new fixture for each test, so items and tiles that one test defines
// or alters are not there in the next. SetUp fills the two registries; the pack starts empty and
// the hands bare.
class InventoryTest : public ::testing::Test {
  protected:
    ItemRegistry items;
    TileRegistry tiles;
    Inventory inventory;
    Player player;
    ActionLog log;
    SoundOut sounds;
    // The paths handed to the sound callback, in order. No sound has to be heard for a test to
    // check which one was asked for.
    std::vector<std::string> played;

    void SetUp() override {
        sounds.play = [this](const std::string& path) { played.push_back(path); };
        // The knife wears out after three blows and has no tool uses, so it also serves as the
        // weapon that can neither chop nor butcher.
        Define("KNIFE", "Knife", false, 0.5f, [](Item& i) {
            i.equipType = EquipType::Weapon;
            i.maxDurability = i.durability = 3;
            i.equipModifier = 4;
        });
        Define("MEAT", "Meat", true, 0.2f, [](Item& i) {
            i.consumable = true;
            i.consumeEffect = 3;
            i.consumeAmount = 20;
            i.consumeTxt = "You eat the meat.";
        });
        // Effect 3 feeds, as the "eat" row of the effects table shows. The attribute's extra text
        // is the id of the item handed out once the beans are eaten.
        Define("BEANS", "Beans", true, 0.3f, [](Item& i) {
            i.consumable = true;
            i.consumeEffect = 3;
            i.consumeAmount = 15;
            i.consumeTxt = "Cold from the can.";
            i.attributes["giveItemOnConsume"] = Attribute("giveItemOnConsume", 1, "EMPTY_CAN");
        });
        Define("EMPTY_CAN", "Empty Can", false, 0.1f, [](Item&) {});
        // Bottles do not stack, so each keeps an entry with its own liquid. The weapon slot lets
        // one be held, which is what filling it from a tile needs.
        Define("BOTTLE", "Bottle", false, 0.4f, [](Item& i) {
            i.holdsLiquid = true;
            i.equipType = EquipType::Weapon;
            i.consumeEffect = 2;
            i.consumeAmount = 30;
            i.useEffect = 2;
            i.consumeTxt = "You drink.";
        });
        Define("BANDAGE", "Bandage", true, 0.1f, [](Item& i) {
            i.consumable = true;
            i.useEffect = 7;
            i.useAmount = 1;
            i.useTxt = "You wrap the wound.";
            i.attributes["makesSoundOnUse"] =
                Attribute("makesSoundOnUse", 1, "dat/sounds/wrap.wav");
        });
        // For an item worn on the back the modifier is added to the carrying limit of 10: 15 with
        // the backpack, 13 with the satchel.
        Define("BACKPACK", "Backpack", false, 1.0f, [](Item& i) {
            i.equipType = EquipType::Back;
            i.equipModifier = 5;
        });
        Define("SATCHEL", "Satchel", false, 0.5f, [](Item& i) {
            i.equipType = EquipType::Back;
            i.equipModifier = 3;
        });
        // Each fire costs a lighter one point of durability; when the last is gone, the item named
        // by burnsOutInto takes its place.
        Define("LIGHTER", "Lighter", false, 0.05f, [](Item& i) {
            i.equipType = EquipType::Weapon;
            i.maxDurability = i.durability = 15;
            i.attributes["canBurnThings"] = Attribute("canBurnThings");
            i.rules.burnsOutInto = "LIGHTER_EMPTY";
        });
        Define("LIGHTER_EMPTY", "Empty Lighter", false, 0.05f, [](Item&) {});
        // Matches have no durability set: burning spends the match itself, not a share of its
        // wear.
        Define("MATCHES", "Matches", true, 0.05f, [](Item& i) {
            i.consumable = true;
            i.equipType = EquipType::Weapon;
            i.attributes["canBurnThings"] = Attribute("canBurnThings");
        });
        // A durability of 2 makes the chalk good for exactly two marks, and its sprite colour is
        // the colour a marked tile takes.
        Define("CHALK", "Chalk", false, 0.05f, [](Item& i) {
            i.equipType = EquipType::Weapon;
            i.maxDurability = i.durability = 2;
            i.spriteColor = {0.9f, 0.9f, 0.8f};
            i.attributes["canMarkTiles"] = Attribute("canMarkTiles");
        });
        Define("HOE", "Hoe", false, 1.5f, [](Item& i) {
            i.equipType = EquipType::Weapon;
            i.attributes["canTillTiles"] = Attribute("canTillTiles");
        });
        // One material may build both a wall and a floor, each named by its own rule. No build
        // cost is set, and the button then asks for one rock.
        Define("ROCK", "Rock", true, 1.0f, [](Item& i) {
            i.rules.buildsWall = "TILE_STONE";
            i.rules.buildsFloor = "TILE_STONE_FLOOR";
        });
        Define("STICK", "Stick", true, 0.3f, [](Item&) {});
        Define("CHEST", "Chest", false, 5.0f, [](Item& i) { i.rules.holdsItems = true; });

        // The numbers matter: a tile keeps its id but not its name, so the tests tell what a tile
        // has become by its id.
        AddTile("TILE_GRASS", 1, "tile_grass");
        AddTile("TILE_DIRT", 2, "tile_dirt");
        // AddTile returns the registered tile itself, so a change made through the reference shows
        // in each copy that Make hands out later.
        AddTile("TILE_STONE", 6, "tile_stone").walkable = false;
        AddTile("TILE_STONE_FLOOR", 7, "tile_stone_floor");
        AddTile("TILE_SOIL", 35, "tile_soil").changesOverTime = true;
        // Picking the bush yields one stick and turns the cell into the replacement, dirt, whose
        // id is 2.
        Tile& bush = AddTile("TILE_BUSH", 12, "tile_bush");
        bush.collectible = true;
        bush.collectibleName = "STICK";
        bush.replacement = "TILE_DIRT";
        // Whether a tile can be tilled is kept in a separate table under the tile's name. Dirt has
        // no entry there, and that is why a hoe does nothing to it.
        tiles.work["TILE_GRASS"].tillable = true;
    }

    // `setup` runs after the common fields are filled in and before the item is copied into the
    // registry, so whatever it sets is in the registered item. Defining an id again replaces the
    // earlier item.
    template <typename Setup>
    void Define(const std::string& id, const std::string& name, bool stackable, float weight,
                Setup setup) {
        Item item;
        item.id = id;
        item.name = name;
        item.stackable = stackable;
        item.weight = weight;
        setup(item);
        items.items[id] = item;
    }

    // Registers the tile both ways, name by id and tile by name. The tests finish with one
    // returned reference before they add the next tile.
    Tile& AddTile(const std::string& name, int id, const std::string& sprite) {
        Tile tile;
        tile.id = id;
        tile.sprite = sprite;
        tiles.names[id] = name;
        return tiles.tiles[name] = tile;
    }

    Tile Grass() { return tiles.Make("TILE_GRASS"); }
    void Carry(const std::string& id, int count = 1) { inventory.AddItemById(id, count, items); }
    // Equips the last entry, so the item must have just made a new entry. A stackable item that
    // joined an earlier stack would leave some other item last, and that one would be equipped.
    void Hold(const std::string& id) {
        Carry(id);
        inventory.Equip(static_cast<int>(inventory.items.size()) - 1);
    }
    // Adds up all entries of the id, because items that do not stack take one entry each. A worn
    // or held item has left the pack and is not counted.
    int Count(const std::string& id) const {
        int n = 0;
        for (const Item& item : inventory.items)
            if (item.id == id) n += item.amount;
        return n;
    }
};

TEST_F(InventoryTest, StackableItemsShareAnEntryAndLabelsShowTheAmount) {
    Carry("MEAT", 2);
    Carry("KNIFE", 2);
    // The two pieces of meat share one entry and the two knives take one each: 1 + 2 = 3.
    ASSERT_EQ(inventory.items.size(), 3u);
    EXPECT_EQ(inventory.labels[0], "Meat x 2");
    EXPECT_EQ(inventory.labels[1], "Knife");

    // Several units of a stackable item arriving at once still make one entry.
    Inventory other;
    // A covering shows in the label, before the name. The knife is made stackable here so that the
    // label has to carry both the covering and the amount.
    Item bloody = items.Make("KNIFE");
    bloody.coveredIn = LiquidKind::Blood;
    bloody.stackable = true;
    other.AddItem(bloody, 2);
    EXPECT_EQ(other.labels, std::vector<std::string>{"Bloody Knife x 2"});

    Item meat = items.Make("MEAT");
    // The item brings an amount of its own. Adding it once to the two units carried must give 2 +
    // 3 = 5, not 3.
    meat.amount = 3;
    inventory.AddItem(meat, 1);
    EXPECT_EQ(inventory.items[0].amount, 5);
    // Labels run parallel to the entries, one for each index, so the two lists must keep the same
    // length.
    EXPECT_EQ(inventory.items.size(), inventory.labels.size());
}

// A stack never grows past 9999 units, so it never overflows: the units beyond go
// into a new entry, however they arrive.
TEST_F(InventoryTest, AStackNeverPassesItsBound) {
    // One way of adding units to a stack of meat, with the amounts expected afterwards, entry by
    // entry in pack order.
    struct Case {
        const char* name;
        int carried; // the stack before
        int added;   // units added
        bool byId;   // through AddItemById rather than AddItem
        std::vector<int> after;
    };
    // Past the bound the first entry stays at 9999 and the rest follows in a second: 9990 + 20 =
    // 10010 leaves 11 over, 9998 + 3 = 10001 leaves 2. Filling up to exactly 9999 must not open a
    // second entry.
    const Case cases[] = {
        {"one more onto a full stack", 9999, 1, false, {9999, 1}},
        {"one more by id onto a full stack", 9999, 1, true, {9999, 1}},
        {"filling up the stack", 9990, 9, false, {9999}},
        {"past the stack", 9990, 20, false, {9999, 11}},
        {"by id past the stack", 9998, 3, true, {9999, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory bag;
        bag.AddItem(items.Make("MEAT"), c.carried);
        if (c.byId)
            bag.AddItemById("MEAT", c.added, items);
        else
            bag.AddItem(items.Make("MEAT"), c.added);
        std::vector<int> amounts;
        for (const Item& item : bag.items) amounts.push_back(item.amount);
        EXPECT_EQ(amounts, c.after);
    }
}

// RemoveItem returns true when the entry has been used up. False therefore covers two cases: no
// such item, and units taken with some still left, as when three pieces of meat become two.
TEST_F(InventoryTest, RemovingTakesFromTheFirstEntryOnly) {
    EXPECT_FALSE(inventory.RemoveItem("MEAT", 1));
    Carry("MEAT", 3);
    EXPECT_FALSE(inventory.RemoveItem("MEAT", 1));
    EXPECT_EQ(Count("MEAT"), 2);
    EXPECT_TRUE(inventory.RemoveItem("MEAT", 2));
    EXPECT_TRUE(inventory.items.empty());

    // Two entries of one id: one unit comes from the first and nowhere else.
    Item pair = items.Make("KNIFE");
    // A knife does not stack, but its amount can still be 2. The knife added next makes a second
    // entry, so the amounts are 2 and 1, and taking one unit must leave 1 and 1.
    pair.amount = 2;
    inventory.AddItem(pair, 1);
    Carry("KNIFE");
    EXPECT_FALSE(inventory.RemoveItem("KNIFE", 1));
    EXPECT_EQ(inventory.items[0].amount, 1);
    EXPECT_EQ(inventory.items[1].amount, 1);
}

TEST_F(InventoryTest, CompactDropsEmptyEntriesAndWeighsEveryUnit) {
    Carry("ROCK", 3);
    Carry("STICK", 2);
    Carry("KNIFE");
    // Writing to the amount directly leaves the weight and the labels as they were. Compact drops
    // the emptied entry and works both out again: 3 rocks of 1.0 and a knife of 0.5 make 3.5.
    inventory.items[1].amount = 0;
    inventory.Compact();
    ASSERT_EQ(inventory.items.size(), 2u);
    EXPECT_FLOAT_EQ(inventory.carriedWeight, 3.5f);
    EXPECT_EQ(inventory.labels, (std::vector<std::string>{"Rock x 3", "Knife"}));

    inventory.Clear();
    EXPECT_TRUE(inventory.items.empty());
    EXPECT_FLOAT_EQ(inventory.carriedWeight, 0);
    // With nothing worn on the back, the limit is the basic 10.
    EXPECT_FLOAT_EQ(inventory.weightLimit, 10);
}

// FindItem returns whether it found an entry, and its index. A bottle with 100 units is full and
// cannot serve as a vessel to fill, so the search goes on to the empty one at index 1.
TEST_F(InventoryTest, FindItemSkipsFullVessels) {
    Carry("BOTTLE", 2);
    inventory.items[0].coveredIn = LiquidKind::Water;
    inventory.items[0].liquidAmount = 100;
    EXPECT_EQ(inventory.FindItem("BOTTLE"), (std::pair<bool, int>{true, 1}));
    // Now both bottles are full, and the answer is the same as for an item that is not carried at
    // all.
    inventory.items[1] = inventory.items[0];
    EXPECT_FALSE(inventory.FindItem("BOTTLE").first);
    EXPECT_FALSE(inventory.FindItem("ROCK").first);
}

TEST_F(InventoryTest, BackItemsRaiseTheCarryingLimitWhileWorn) {
    Carry("BACKPACK");
    inventory.Equip(0);
    EXPECT_FLOAT_EQ(inventory.weightLimit, 15);
    EXPECT_TRUE(inventory.items.empty());
    Carry("SATCHEL");
    // The satchel is the only entry in the pack, hence index 0. Equipping it swaps it with the
    // worn backpack, which returns to the pack; the modifiers do not add up, so the limit is 13
    // and not 18.
    inventory.Equip(0);
    EXPECT_FLOAT_EQ(inventory.weightLimit, 13);
    EXPECT_TRUE(inventory.SlotHoldsItem(EquipType::Back, "SATCHEL"));
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].id, "BACKPACK");
    inventory.Unequip(EquipType::Back);
    EXPECT_FLOAT_EQ(inventory.weightLimit, 10);
    EXPECT_FALSE(inventory.IsSlotFilled(EquipType::Back));
    EXPECT_EQ(inventory.items.size(), 2u);
    // Both bags are back in the pack and weigh 1.0 + 0.5.
    EXPECT_FLOAT_EQ(inventory.carriedWeight, 1.5f);
}

TEST_F(InventoryTest, EquippingTheSecondOfTwoEntriesWearsThatOne) {
    Carry("KNIFE", 2);
    // The two knives are told apart by their wear, since both have the same id. Equipping by id
    // instead of by index would take the fresh one.
    inventory.items[1].durability = 1;
    inventory.Equip(1);
    EXPECT_FLOAT_EQ(inventory.Equipped(EquipType::Weapon)->durability, 1);
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_FLOAT_EQ(inventory.items[0].durability, 3);

    // The worn knife breaks on its next blow; the fresh one stays in the pack.
    EXPECT_TRUE(inventory.WearWeapon());
    EXPECT_FALSE(inventory.IsSlotFilled(EquipType::Weapon));
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_FLOAT_EQ(inventory.items[0].durability, 3);

    Carry("ROCK");
    inventory.items[1].equipType = EquipType::None;
    // The rock is at index 1, behind the fresh knife. The size of the equipment is checked so that
    // not even an empty slot is left behind for an item that has none.
    inventory.Equip(1);
    EXPECT_EQ(inventory.equipment.size(), 0u) << "an item with no slot is not worn";
}

// Runs ApplyItem over a table of bodies and items. The item passed in need not be in the pack: its
// own liquid goes down and the player changes, and the return value says whether the effect
// applied at all.
TEST_F(InventoryTest, ItemEffectsOnTheBody) {
    // Fields left out of a row keep these defaults, so an expected body of {60} says that health
    // rose to 60 and nothing else changed. The order is health, thirst, hunger, bleeding,
    // sickness, covering.
    struct Body {
        float health = 50, thirst = 50, hunger = 50;
        int bleeding = 0, sickness = 0, covered = LiquidKind::Nothing;
    };
    // The item's side of a row: whether it is a vessel, how much it contains, the liquid held and
    // the liquid on its outside. The last two are separate, as water can wet the outside without
    // filling the vessel.
    struct Vessel {
        bool holds = false;
        float amount = 0;
        int held = LiquidKind::Nothing, covered = LiquidKind::Nothing;
    };
    // `value` goes into the consume or the use amount, depending on the mode, and the effect
    // number likewise. `liquidAfter` is what the vessel must still contain.
    struct Case {
        const char* what;
        ApplyMode mode;
        int effect;
        float value;
        Vessel item;
        Body before;
        bool applied;
        Body after;
        float liquidAfter;
    };
    const ApplyMode C = ApplyMode::Consume, U = ApplyMode::UseOnSelf;
    const int W = LiquidKind::Water, B = LiquidKind::Blood;
    // A dose is 25 units whatever the effect's value: 30 units leave 5, and thirst rises by the
    // value, 50 + 30 = 80, capped at 100. A bandage takes one point off bleeding; with a value of
    // 0 or with guts on it, it adds one to sickness too. A bandage on an unwounded body still
    // counts as applied.
    const Case cases[] = {
        {"heal", C, 1, 10, {}, {}, true, {60}, 0},
        {"heal on self also cleans", U, 1, 10, {}, {50, 50, 50, 0, 0, B}, true, {60}, 0},
        {"drink a dose", C, 2, 30, {true, 30, W, W}, {}, true, {50, 80}, 5},
        {"drinking stops at 100", C, 2, 30, {true, 100, W, W}, {50, 90}, true, {50, 100}, 75},
        {"an empty vessel gives nothing", C, 2, 30, {true, 0}, {}, false, {}, 0},
        {"the last dose empties it", C, 2, 30, {true, 25, W, W}, {}, true, {50, 80}, 0},
        {"drink without a vessel", C, 2, 10, {}, {}, true, {50, 60}, 0},
        {"pouring water washes blood",
         U,
         2,
         0,
         {true, 50, W, W},
         {50, 50, 50, 0, 0, B},
         true,
         {},
         25},
        {"pouring held water wets", U, 2, 0, {true, 50, W}, {}, true, {50, 50, 50, 0, 0, W}, 25},
        {"pouring from empty fails", U, 2, 0, {true, 0}, {}, false, {}, 0},
        {"eat", C, 3, 20, {}, {}, true, {50, 50, 70}, 0},
        {"harm that wounds", C, 4, 10, {}, {}, true, {40, 50, 50, 1, 0, B}, 0},
        {"harm", U, 5, 10, {}, {}, true, {40}, 0},
        {"covering cannot be eaten", C, 6, 5, {}, {}, false, {}, 0},
        {"cover in mud", U, 6, 5, {}, {}, true, {50, 50, 50, 0, 0, LiquidKind::Mud}, 0},
        {"bandage", U, 7, 1, {}, {50, 50, 50, 2}, true, {50, 50, 50, 1}, 0},
        {"dirty bandage", U, 7, 0, {}, {50, 50, 50, 1}, true, {50, 50, 50, 0, 1}, 0},
        {"gutsy bandage",
         U,
         7,
         1,
         {false, 0, 0, LiquidKind::Guts},
         {50, 50, 50, 1},
         true,
         {50, 50, 50, 0, 1},
         0},
        {"bandage on no wound", U, 7, 1, {}, {}, true, {}, 0},
        {"bandages are not eaten", C, 7, 1, {}, {50, 50, 50, 2}, false, {50, 50, 50, 2}, 0},
        {"no such effect", U, 9, 1, {}, {}, false, {}, 0},
    };
    // Each row gets a new item and a new player, so no effect carries over into the next row.
    for (const Case& c : cases) {
        Item item;
        item.id = "THING";
        (c.mode == C ? item.consumeEffect : item.useEffect) = c.effect;
        (c.mode == C ? item.consumeAmount : item.useAmount) = c.value;
        item.holdsLiquid = c.item.holds;
        item.liquidAmount = c.item.amount;
        item.heldLiquid = c.item.held;
        item.coveredIn = c.item.covered;
        Player p;
        p.health = c.before.health;
        p.thirst = c.before.thirst;
        p.hunger = c.before.hunger;
        p.bleeding = c.before.bleeding;
        p.sickness = c.before.sickness;
        p.coveredIn = c.before.covered;
        EXPECT_EQ(inventory.ApplyItem(c.mode, item, p), c.applied) << c.what;
        EXPECT_FLOAT_EQ(p.health, c.after.health) << c.what;
        EXPECT_FLOAT_EQ(p.thirst, c.after.thirst) << c.what;
        EXPECT_FLOAT_EQ(p.hunger, c.after.hunger) << c.what;
        EXPECT_EQ(p.bleeding, c.after.bleeding) << c.what;
        EXPECT_EQ(p.sickness, c.after.sickness) << c.what;
        EXPECT_EQ(p.coveredIn, c.after.covered) << c.what;
        EXPECT_FLOAT_EQ(item.liquidAmount, c.liquidAfter) << c.what;
    }

    // An item with no units left is refused, although effect 1 is one that heals in the table
    // above.
    Item none;
    none.amount = 0;
    none.consumeEffect = 1;
    none.consumeAmount = 5;
    EXPECT_FALSE(inventory.ApplyItem(ApplyMode::Consume, none, player));
    EXPECT_FLOAT_EQ(player.health, 100);
}

TEST_F(InventoryTest, AnEmptiedVesselCanBeFilledWithAnyLiquid) {
    Carry("BOTTLE");
    Item& bottle = inventory.items[0];
    bottle.heldLiquid = LiquidKind::Blood;
    // Exactly one dose is left, so drinking brings the amount to 0. The kind of liquid must then
    // be forgotten too, or the bottle would go on refusing everything but blood.
    bottle.liquidAmount = 25;
    ASSERT_TRUE(inventory.ApplyItem(ApplyMode::Consume, bottle, player));
    EXPECT_EQ(bottle.heldLiquid, LiquidKind::Nothing);
    // Equipping moves the bottle out of the pack, so the reference taken above is not used from
    // here on; the bottle is reached through its slot instead.
    inventory.Equip(0);
    Tile puddle = Grass();
    puddle.liquid = LiquidKind::Water;
    EXPECT_TRUE(inventory.CollectFromTile(puddle, items, tiles));
    EXPECT_EQ(inventory.Equipped(EquipType::Weapon)->heldLiquid, LiquidKind::Water);
    // One fill from a tile gives 25 units, the same as the dose drunk.
    EXPECT_FLOAT_EQ(inventory.Equipped(EquipType::Weapon)->liquidAmount, 25);
}

TEST_F(InventoryTest, ConsumeUsesUpTheUnitAndHandsOutWhatItLeaves) {
    Carry("BEANS");
    int selected = 0;
    // The beans are worth 15, so hunger is expected to end at 65.
    player.hunger = 50;
    EXPECT_TRUE(ConsumeSelected(inventory, selected, player, log, sounds, items));
    EXPECT_FLOAT_EQ(player.hunger, 65);
    // The selection is cleared with the eaten entry and does not jump to the can, although the can
    // now lies at index 0.
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(played, std::vector<std::string>{sounds.registry.at("crunch")});
    // The log line is made of the item's name and its own consume text, one after the other.
    EXPECT_EQ(log.Last(), "You eat the Beans. Cold from the can.");
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].id, "EMPTY_CAN");

    // The empty can is not consumable: it is refused by name and stays in the pack.
    selected = 0;
    EXPECT_FALSE(ConsumeSelected(inventory, selected, player, log, sounds, items));
    EXPECT_EQ(log.Last(), "You can't consume Empty Can.");
    EXPECT_EQ(inventory.items.size(), 1u);

    // A vessel is drunk from, not used up.
    Carry("BOTTLE");
    // The bottle is the second entry, after the can. Drinking takes 25 of its 50 units, and since
    // the entry stays, so does the selection.
    inventory.items[1].heldLiquid = LiquidKind::Water;
    inventory.items[1].liquidAmount = 50;
    selected = 1;
    played.clear();
    EXPECT_TRUE(ConsumeSelected(inventory, selected, player, log, sounds, items));
    EXPECT_EQ(played, std::vector<std::string>{sounds.registry.at("drink")});
    EXPECT_EQ(selected, 1);
    EXPECT_FLOAT_EQ(inventory.items[1].liquidAmount, 25);

    // The pack has two entries, so 7 points past its end and must be refused instead of read.
    selected = 7;
    EXPECT_FALSE(ConsumeSelected(inventory, selected, player, log, sounds, items));
}

TEST_F(InventoryTest, UseOnSelfPlaysTheItemsSoundAndUsesItUp) {
    Carry("BANDAGE", 2);
    int selected = 0;
    player.bleeding = 2;
    // One of the two bandages is used: bleeding falls from 2 to 1, and the entry still has a unit,
    // so the selection stays on it.
    EXPECT_TRUE(UseSelectedOnSelf(inventory, selected, player, log, sounds));
    EXPECT_EQ(player.bleeding, 1);
    // The path comes from the bandage's makesSoundOnUse attribute, unlike the eating and drinking
    // sounds, which are looked up by name.
    EXPECT_EQ(played, std::vector<std::string>{"dat/sounds/wrap.wav"});
    EXPECT_EQ(log.Last(), "You wrap the wound.");
    EXPECT_EQ(Count("BANDAGE"), 1);
    EXPECT_EQ(selected, 0);

    Carry("ROCK");
    // The rock lies behind the bandages and has no use effect, so it is refused by name.
    selected = 1;
    EXPECT_FALSE(UseSelectedOnSelf(inventory, selected, player, log, sounds));
    EXPECT_EQ(log.Last(), "You can't use Rock.");
}

// Picking up a loose item clears the item from the tile, and a vessel lying in a liquid comes up
// full and wet. The scripted draws fix the two random times this sets.
TEST_F(InventoryTest, CollectingALooseItemTakesTheLiquidItLiesIn) {
    Tile tile = Grass();
    tile.hasItem = true;
    tile.itemName = "BOTTLE";
    tile.liquid = LiquidKind::Water;
    EXPECT_TRUE(inventory.CollectFromTile(tile, items, tiles, Draws({5, 7})));
    ASSERT_EQ(inventory.items.size(), 1u);
    const Item& bottle = inventory.items[0];
    EXPECT_EQ(bottle.heldLiquid, LiquidKind::Water);
    // Lying in the water fills the bottle completely, while a held bottle gains 25 units at a
    // time.
    EXPECT_FLOAT_EQ(bottle.liquidAmount, 100);
    EXPECT_EQ(bottle.coveredIn, LiquidKind::Water);
    // The first draw, 5, sets the drying time: 30 + 5 = 35. The starting value is kept beside the
    // countdown.
    EXPECT_EQ(bottle.ticksUntilDry, 35);
    EXPECT_EQ(bottle.initialTickTime, 35);
    EXPECT_FALSE(tile.hasItem);
    EXPECT_EQ(tile.itemName, "");
    // The second draw, 7, gives 501 + 7.
    EXPECT_EQ(tile.growthTime, 508);

    Tile unknown = Grass();
    unknown.hasItem = true;
    unknown.itemName = "NO_SUCH_ITEM";
    // An unknown id must leave the item on the tile.
    EXPECT_FALSE(inventory.CollectFromTile(unknown, items, tiles));
    EXPECT_TRUE(unknown.hasItem);
    // Looking up the unknown id must not create an entry for it in the registry, as indexing a map
    // would.
    EXPECT_EQ(items.items.count("NO_SUCH_ITEM"), 0u);
}

// Follows one bottle and one stack of sticks through several tiles. A held vessel that can take
// the tile's liquid is filled first; otherwise the tile itself is collected.
TEST_F(InventoryTest, CollectingFillsTheHeldVesselOrTakesTheTile) {
    Hold("BOTTLE");
    Tile puddle = Grass();
    puddle.liquid = LiquidKind::Water;
    EXPECT_TRUE(inventory.CollectFromTile(puddle, items, tiles));
    EXPECT_EQ(puddle.liquid, LiquidKind::Nothing);
    EXPECT_FLOAT_EQ(inventory.Equipped(EquipType::Weapon)->liquidAmount, 25);

    // Holding water, the vessel cannot take blood; a bloody bush still gives its stick,
    // clean because a vessel was held.
    Tile bush = tiles.Make("TILE_BUSH");
    bush.liquid = LiquidKind::Blood;
    // The bush becomes dirt. As the stick comes up clean, no draw goes into a drying time, and the
    // 9 goes straight to the growth time: 501 + 9 = 510.
    EXPECT_TRUE(inventory.CollectFromTile(bush, items, tiles, Draws({9})));
    EXPECT_EQ(bush.id, 2);
    EXPECT_EQ(bush.growthTime, 510);
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].id, "STICK");
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Nothing);

    // With the hand empty the water has no vessel to go into. The bottle returns to the pack
    // behind the stick, so the stick is still entry 0.
    inventory.Unequip(EquipType::Weapon);
    Tile wetBush = tiles.Make("TILE_BUSH");
    wetBush.liquid = LiquidKind::Water;
    EXPECT_TRUE(inventory.CollectFromTile(wetBush, items, tiles));
    EXPECT_EQ(inventory.items[0].amount, 2);
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Nothing) << "joins the stack";

    Tile grass = Grass();
    // Dry grass has no loose item, no liquid and nothing to collect.
    EXPECT_FALSE(inventory.CollectFromTile(grass, items, tiles));
}

// An ore vein gives its ore only to a held tool with the attribute the tile names; the
// vein stays as it was otherwise.
TEST_F(InventoryTest, AnOreVeinIsWorkedOnlyWithItsTool) {
    Define("IRON_ORE", "Iron Ore", true, 0.8f, [](Item&) {});
    Define("PICKAXE", "Pickaxe", false, 1.8f, [](Item& i) {
        i.equipType = EquipType::Weapon;
        i.attributes["canMine"] = Attribute("canMine");
    });
    Tile& vein = AddTile("TILE_ORE_VEIN", 73, "tile_ore_vein");
    vein.collectible = true;
    vein.collectibleName = "IRON_ORE";
    vein.replacement = "TILE_DIRT";
    // The tile names an attribute, not an item, so whatever tool carries canMine can work the
    // vein. The hoe carries a different attribute and is refused just like bare hands.
    vein.collectTool = "canMine";
    for (const char* held : {"", "HOE", "PICKAXE"}) {
        SCOPED_TRACE(held);
        // A new inventory takes away the tool of the previous pass as well as the pack. The
        // registries are kept, so the ore and the pickaxe need defining just once.
        inventory = Inventory();
        if (*held) Hold(held);
        Tile cell = tiles.Make("TILE_ORE_VEIN");
        const bool mined = std::string(held) == "PICKAXE";
        EXPECT_EQ(inventory.CollectFromTile(cell, items, tiles), mined);
        // A worked vein turns into dirt, id 2; a refused one keeps its id, 73, and no ore is
        // handed out.
        EXPECT_EQ(cell.id, mined ? 2 : 73);
        EXPECT_EQ(Count("IRON_ORE"), mined ? 1 : 0);
    }
}

// "Collect" says what it did: filling the held vessel names it, anything else names
// the item picked up.
TEST_F(InventoryTest, CollectSaysWhenItFillsTheHeldVessel) {
    // The text must follow from what was done and not from what is held: the second row holds a
    // bottle but finds no liquid, so it names the stick.
    const struct {
        const char* what;
        bool holdBottle;
        const char* tile;
        int liquid;
        const char* said;
    } cases[] = {
        {"a puddle into the bottle", true, "TILE_GRASS", LiquidKind::Water, "You fill the Bottle."},
        {"a bush while holding the bottle", true, "TILE_BUSH", LiquidKind::Nothing,
         "You pick up the Stick."},
        {"a wet bush with empty hands", false, "TILE_BUSH", LiquidKind::Water,
         "You pick up the Stick."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear has to empty the hand too. If the second row's bottle were still held, the water
        // of the third row would go into it and the text would name the bottle.
        inventory.Clear();
        if (c.holdBottle) Hold("BOTTLE");
        Chunk chunk;
        Tile& tile = chunk.At({2, 2});
        tile.Become(std::string(c.tile) == "TILE_GRASS" ? Grass() : tiles.Make(c.tile));
        tile.liquid = c.liquid;
        EXPECT_EQ(CollectSelected(inventory, tile, log, sounds, items, tiles),
                  CollectResult::Collected);
        EXPECT_EQ(log.Last(), c.said);
    }
}

// Filling a vessel takes up a puddle but never empties a lake, a swamp or a mud hole;
// the mud a pulled cattail leaves is lasting ground like generated mud.
TEST_F(InventoryTest, LastingLiquidsStayWhenAVesselIsFilledOrTheirPlantPulled) {
    // `timer` is the tile's liquidTimer: -1 marks a liquid that lasts, and 0 or more one that a
    // single fill takes away.
    struct Case {
        const char* source;
        int liquid;
        int timer;
        bool stays;
    };
    const Case cases[] = {
        {"rain puddle", LiquidKind::Water, 57, false},
        {"blood on the ground", LiquidKind::Blood, 0, false},
        {"lake", LiquidKind::Water, -1, true},
        {"mud hole", LiquidKind::Mud, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        inventory.Clear();
        Hold("BOTTLE");
        Tile tile = Grass();
        tile.liquid = c.liquid;
        tile.liquidTimer = c.timer;
        // Four fills of 25 bring the bottle to 100. A puddle is gone after the first, so the loop
        // stops there with 25 units in the bottle.
        for (int dose = 1; dose <= 4; ++dose) {
            ASSERT_TRUE(inventory.CollectFromTile(tile, items, tiles)) << dose;
            if (!c.stays) break;
        }
        EXPECT_EQ(tile.liquid, c.stays ? c.liquid : LiquidKind::Nothing);
        EXPECT_EQ(tile.id, 1) << "the ground under the liquid is unchanged";
        EXPECT_EQ(inventory.Equipped(EquipType::Weapon)->heldLiquid, c.liquid);
        EXPECT_FLOAT_EQ(inventory.Equipped(EquipType::Weapon)->liquidAmount, c.stays ? 100 : 25);
    }
    // A full bottle at the lake takes nothing more, and the lake is still there.
    Tile lake = Grass();
    lake.liquid = LiquidKind::Water;
    lake.liquidTimer = -1;
    // The bottle is still the one held at the end of the loop, filled to 100 by the last row, so
    // this check depends on that row being one whose liquid stays.
    EXPECT_FALSE(inventory.CollectFromTile(lake, items, tiles));
    EXPECT_EQ(lake.liquid, LiquidKind::Water);

    // The mud tile brings its liquid with it but is given no timer here. The pulled plant's cell
    // must receive the -1 when it turns into mud.
    Tile& mud = AddTile("TILE_MUD", 4, "tile_mud");
    mud.liquid = LiquidKind::Mud;
    Tile& cattail = AddTile("TILE_CATTAIL", 18, "tile_cattail");
    cattail.collectible = true;
    cattail.collectibleName = "STICK";
    cattail.replacement = "TILE_MUD";
    // Empties the hand, so that what is collected next is the plant and not a vessel's fill.
    inventory.Clear();
    Tile pulled = tiles.Make("TILE_CATTAIL");
    ASSERT_TRUE(inventory.CollectFromTile(pulled, items, tiles));
    EXPECT_EQ(pulled.id, 4);
    EXPECT_EQ(pulled.liquid, LiquidKind::Mud);
    EXPECT_EQ(pulled.liquidTimer, -1) << "the mud does not dry off like a puddle";
}

TEST_F(InventoryTest, DropThenCollectLeavesTheTileAsItWas) {
    Chunk chunk;
    Tile& tile = chunk.At({3, 3});
    tile.Become(Grass());
    Carry("ROCK", 2);
    int selected = 0;
    // A drop puts down a single unit, so one of the two rocks stays selected in the pack.
    EXPECT_TRUE(DropSelected(inventory, selected, tile, chunk, log));
    EXPECT_TRUE(tile.hasItem);
    EXPECT_EQ(tile.itemName, "ROCK");
    EXPECT_EQ(Count("ROCK"), 1);
    // A tile has room for one loose item. The refusal must cost nothing: the rock picked up next
    // makes two again.
    EXPECT_FALSE(DropSelected(inventory, selected, tile, chunk, log));
    EXPECT_EQ(log.Last(), "There is already an item on that space.");

    EXPECT_EQ(CollectSelected(inventory, tile, log, sounds, items, tiles),
              CollectResult::Collected);
    EXPECT_EQ(log.Last(), "You pick up the Rock.");
    EXPECT_EQ(played.back(), sounds.registry.at("collect"));
    EXPECT_EQ(Count("ROCK"), 2);

    // The grass was never collectible: a second collect gets nothing and keeps the grass.
    EXPECT_EQ(CollectSelected(inventory, tile, log, sounds, items, tiles), CollectResult::Refused);
    EXPECT_EQ(log.Last(), "You can't collect that.");
    EXPECT_EQ(tile.id, 1);
    EXPECT_EQ(inventory.items.size(), 1u);

    // The pack has one entry, so index 4 points past its end.
    int none = 4;
    EXPECT_FALSE(DropSelected(inventory, none, chunk.At({0, 0}), chunk, log));
}

TEST_F(InventoryTest, ChestsHoldItemsUntilEmptied) {
    Chunk chunk;
    Tile& tile = chunk.At({1, 1});
    tile.Become(Grass());
    Carry("CHEST");
    Carry("MEAT", 3);
    int selected = 0;
    // Dropping an item whose rules say it holds items gives the tile a container. The chest leaves
    // index 0 and the meat moves up into it, so the selection stays 0 but now means the meat.
    ASSERT_TRUE(DropSelected(inventory, selected, tile, chunk, log));
    ASSERT_NE(tile.items, nullptr);
    EXPECT_EQ(tile.items->capacity, 999);
    EXPECT_EQ(selected, 0);

    selected = 0; // the meat
    ASSERT_TRUE(PutSelectedInContainer(inventory, selected, *tile.items));
    EXPECT_EQ(Count("MEAT"), 2);
    // A chest with something in it has its own result, distinct from Refused, and stays where it
    // is with its contents.
    EXPECT_EQ(CollectSelected(inventory, tile, log, sounds, items, tiles),
              CollectResult::ContainerNotEmpty);
    EXPECT_EQ(log.Last(), "This container still contains items.");

    // The amount is set by hand to show that a stack is taken whole: 2 in the pack and 4 in the
    // chest make 6.
    tile.items->items[0].amount = 4;
    ASSERT_TRUE(TakeFromContainer(inventory, tile.items->items, 0));
    EXPECT_EQ(Count("MEAT"), 6) << "a stackable item joins its stack whole";
    // The chest is empty now, so index 0 is out of range and nothing may be taken.
    EXPECT_FALSE(TakeFromContainer(inventory, tile.items->items, 0));

    EXPECT_EQ(CollectSelected(inventory, tile, log, sounds, items, tiles),
              CollectResult::Collected);
    // The emptied chest goes back into the pack, and the tile must not keep pointing to its
    // container.
    EXPECT_EQ(tile.items, nullptr);
    EXPECT_EQ(Count("CHEST"), 1);

    ItemContainer full;
    // One rock fills this container. The refused meat must stay in the pack, or it would be lost
    // between the two.
    full.capacity = 1;
    full.Put(items.Make("ROCK"), 1);
    selected = 0;
    EXPECT_FALSE(PutSelectedInContainer(inventory, selected, full));
    EXPECT_EQ(Count("MEAT"), 6);
}

// An empty and a full bottle share an id: every action on the selected (full) one
// must take that one, or the water is duplicated or the wrong bottle leaves.
TEST_F(InventoryTest, ItemActionsTakeTheSelectedEntryNotTheFirstOfItsId) {
    // An action that takes one item out of the pack. The loop sets up the same two bottles for
    // each, so another action can be checked by adding a row.
    struct Case {
        const char* action;
        std::function<bool(int& selected, Chunk& chunk, Tile& tile)> run;
    };
    const std::vector<Case> cases = {
        {"put in container",
         [&](int& selected, Chunk& chunk, Tile&) {
             // The bottle must arrive with its water. `at` throws when the container is empty, so
             // a missing bottle fails the test instead of reading past the end.
             ItemContainer& chest = *chunk.NewContainer(999);
             if (!PutSelectedInContainer(inventory, selected, chest)) return false;
             EXPECT_EQ(chest.items.at(0).heldLiquid, LiquidKind::Water);
             EXPECT_EQ(chest.items.at(0).liquidAmount, 100.0f);
             return true;
         }},
        {"drop", [&](int& selected, Chunk& chunk,
                     Tile& tile) { return DropSelected(inventory, selected, tile, chunk, log); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        inventory.Clear();
        Carry("BOTTLE", 2);
        // Entry 1 is the full bottle. RemoveItem goes by id and takes from the first entry, so an
        // action that relied on it here would remove the empty one.
        Item& full = inventory.items[1];
        full.heldLiquid = full.coveredIn = LiquidKind::Water;
        full.liquidAmount = 100.0f;
        Chunk chunk;
        Tile& tile = chunk.At({2, 2});
        tile.Become(Grass());
        int selected = 1;
        ASSERT_TRUE(c.run(selected, chunk, tile));
        ASSERT_EQ(inventory.items.size(), 1u);
        EXPECT_EQ(inventory.items[0].heldLiquid, LiquidKind::Nothing)
            << "the empty bottle stays, the full one went";
        // The selected entry was the last one, so the selection moves back to the bottle that
        // remains.
        EXPECT_EQ(selected, 0);
    }
}

// Eating the selected one of two non-stacking entries of one id uses up that entry.
TEST_F(InventoryTest, ConsumingUsesUpTheSelectedEntry) {
    // Unlike the meat and the beans, the apple does not stack, so two of them make two entries
    // with one id.
    Define("APPLE", "Apple", false, 0.2f, [](Item& i) {
        i.consumable = true;
        i.consumeEffect = 3;
        i.consumeAmount = 5;
    });
    Carry("APPLE", 2);
    // Mud on the first apple tells the two apart: after the second is eaten, the one left must be
    // the muddy one.
    inventory.items[0].coveredIn = LiquidKind::Mud;
    int selected = 1;
    ASSERT_TRUE(ConsumeSelected(inventory, selected, player, log, sounds, items));
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Mud) << "the muddy apple was not eaten";
}

TEST_F(InventoryTest, BurningSpendsTheBurner) {
    Tile tile = Grass();
    // With nothing in hand there is nothing to light a fire with, and the tile must stay as it
    // was.
    EXPECT_FALSE(BurnTile(inventory, tile, sounds, items));
    EXPECT_EQ(tile.liquid, LiquidKind::Nothing);

    Carry("MATCHES", 3);
    // Equipping takes one match out of the stack of three. The fire uses up the match in hand, so
    // the slot is empty and two are left.
    inventory.Equip(0);
    EXPECT_TRUE(BurnTile(inventory, tile, sounds, items));
    EXPECT_EQ(tile.liquid, LiquidKind::Fire);
    EXPECT_EQ(played.back(), "dat/sounds/start_fire.mp3");
    EXPECT_FALSE(inventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_EQ(Count("MATCHES"), 2);

    // A lighter running dry becomes an empty lighter; a spare lighter stays full.
    Carry("LIGHTER", 2);
    // The pack now has the matches and then two lighters. The last lighter gets a single point of
    // durability and is the one equipped, so that the next fire empties it.
    inventory.items.back().durability = 1;
    inventory.Equip(static_cast<int>(inventory.items.size()) - 1);
    // The first tile is already on fire, so the lighter is tried on another one.
    Tile other = Grass();
    EXPECT_TRUE(BurnTile(inventory, other, sounds, items));
    EXPECT_FALSE(inventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_EQ(Count("LIGHTER_EMPTY"), 1);
    // The loop below would pass without checking anything if no lighter were left, so the count is
    // settled first.
    ASSERT_EQ(Count("LIGHTER"), 1);
    for (const Item& item : inventory.items) {
        if (item.id == "LIGHTER") {
            EXPECT_FLOAT_EQ(item.durability, 15);
        }
    }
}

TEST_F(InventoryTest, MarkingPaintsTheTileAndWearsTheChalk) {
    Hold("CHALK");
    Tile first = Grass();
    Tile second = Grass();
    // The first mark takes the durability from 2 to 1 and the chalk stays in hand. The second uses
    // it up.
    EXPECT_TRUE(MarkTile(inventory, first, sounds));
    EXPECT_EQ(first.color, (Rgb{0.9f, 0.9f, 0.8f}));
    EXPECT_EQ(played.back(), "dat/sounds/chalk.mp3");
    EXPECT_TRUE(inventory.IsSlotFilled(EquipType::Weapon));
    EXPECT_TRUE(MarkTile(inventory, second, sounds));
    EXPECT_FALSE(inventory.IsSlotFilled(EquipType::Weapon));
    // Worn-out chalk is gone for good and does not return to the pack.
    EXPECT_EQ(Count("CHALK"), 0);
    EXPECT_FALSE(MarkTile(inventory, second, sounds));
}

TEST_F(InventoryTest, TillingTurnsGrassIntoSoilOnly) {
    // This log hides the fixture's, so the messages checked here come from this test's calls
    // alone.
    ActionLog log;
    Tile grass = Grass();
    // Without a hoe even grass cannot be tilled.
    EXPECT_FALSE(TillTile(inventory, grass, TileOccupant::Nothing, tiles, log));
    Hold("HOE");
    Tile dirt = tiles.Make("TILE_DIRT");
    EXPECT_FALSE(TillTile(inventory, dirt, TileOccupant::Nothing, tiles, log));
    EXPECT_EQ(dirt.id, 2);
    // Soil would bury what lies on the grass; the player may stand on it.
    EXPECT_FALSE(TillTile(inventory, grass, TileOccupant::Container, tiles, log));
    EXPECT_EQ(log.Last(), "There is a container on that space.");
    EXPECT_EQ(grass.id, 1);
    EXPECT_TRUE(TillTile(inventory, grass, TileOccupant::Player, tiles, log));
    EXPECT_EQ(grass.id, 35);
    // New soil starts with a growth time of 120.
    EXPECT_EQ(grass.growthTime, 120);
}

// Tall grass is tilled as grass is; other ground is not, and the screen says why.
TEST_F(InventoryTest, TallGrassTillsToo) {
    Tile& tall = AddTile("TILE_TALLGRASS", 3, "tile_tall_grass");
    // A plant that can be collected by hand may also be tillable; the hoe must not be turned away
    // because of it.
    tall.collectible = true;
    tiles.work["TILE_TALLGRASS"].tillable = true;
    Hold("HOE");
    for (const char* name : {"TILE_GRASS", "TILE_TALLGRASS", "TILE_DIRT"}) {
        SCOPED_TRACE(name);
        Tile tile = tiles.Make(name);
        const bool tillable = std::string(name) != "TILE_DIRT";
        // CanTill is given the tile and the registry but not the inventory, so it answers for the
        // ground alone. TillTile also needs the hoe, which is held here, and so the two must
        // agree.
        EXPECT_EQ(CanTill(tile, tiles), tillable);
        EXPECT_EQ(TillTile(inventory, tile, TileOccupant::Nothing, tiles, log), tillable);
        // Tilled ground must have the id that planted soil is known by; dirt keeps its own id.
        EXPECT_EQ(tile.id == kPlantedSoilId, tillable);
    }
}

// What each tool does to each tile: the use it has, the yields the tile gives for it,
// what the tile becomes, and the wear on the tool; more than collecting by hand gives.
TEST_F(InventoryTest, ToolsWorkTilesByWhatTheyDo) {
    Define("AXE", "Axe", false, 1.5f, [](Item& i) {
        i.equipType = EquipType::Weapon;
        i.maxDurability = i.durability = 10;
        // Tools are matched by the names of their uses. A use is offered when the held tool has it
        // and the tile lists a yield for it.
        i.rules.toolUses = {"chopping"};
    });
    Define("BLADE", "Blade", false, 0.4f, [](Item& i) {
        i.equipType = EquipType::Weapon;
        i.maxDurability = i.durability = 10;
        i.rules.toolUses = {"cutting"};
    });
    Define("LOG", "Log", true, 2.0f, [](Item&) {});
    Define("PLANT_FIBER", "Plant Fiber", true, 0.1f, [](Item&) {});
    AddTile("TILE_SAPLING", 20, "tile_sapling");
    Tile& tree = AddTile("TILE_TREE", 11, "tile_tree");
    tree.collectible = true;
    tree.collectibleName = "STICK";
    tree.replacement = "TILE_SAPLING";
    // Each yield is a use, an item id and an amount. Chopping gives two sticks and a log, while
    // collecting by hand gives the one stick named above; both leave a sapling.
    tiles.work["TILE_TREE"].yields = {{"chopping", "STICK", 2}, {"chopping", "LOG", 1}};
    Tile& tall = AddTile("TILE_TALLGRASS", 3, "tile_tall_grass");
    tall.collectible = true;
    tall.collectibleName = "PLANT_FIBER";
    tall.replacement = "TILE_GRASS";
    tiles.work["TILE_TALLGRASS"].yields = {{"cutting", "PLANT_FIBER", 2}};

    // The four rows without uses each break the match in another way: a blade cannot chop, tall
    // grass has nothing to chop, a knife has no tool use and bare hands hold no tool.
    const struct {
        const char* tool; // "" = bare hands
        const char* tile;
        std::vector<std::string> uses;
        const char* label;
        const char* logged;
        std::vector<std::pair<const char*, int>> gets;
        int becomes;
    } cases[] = {
        {"AXE",
         "TILE_TREE",
         {"chopping"},
         "Chop ( 2 x Stick, 1 x Log )",
         "You get 2 x Stick, 1 x Log.",
         {{"STICK", 2}, {"LOG", 1}},
         20},
        {"BLADE",
         "TILE_TALLGRASS",
         {"cutting"},
         "Cut ( 2 x Plant Fiber )",
         "You get 2 x Plant Fiber.",
         {{"PLANT_FIBER", 2}},
         1},
        {"BLADE", "TILE_TREE", {}, "", "", {}, 11},
        {"AXE", "TILE_TALLGRASS", {}, "", "", {}, 3},
        {"KNIFE", "TILE_TREE", {}, "", "", {}, 11}, // a weapon that is no tool
        {"", "TILE_TREE", {}, "", "", {}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " at " + c.tile);
        inventory = Inventory();
        log.lines.clear();
        if (*c.tool) Hold(c.tool);
        Tile tile = tiles.Make(c.tile);
        EXPECT_EQ(TileWorkUses(inventory, tile, tiles), c.uses);
        // Rows without a use still ask for chopping, so that WorkTile itself has to refuse and not
        // just the list of uses offered.
        const std::string use = c.uses.empty() ? "chopping" : c.uses[0];
        if (!c.uses.empty()) EXPECT_EQ(TileWorkLabel(use, tile, tiles, items), c.label);
        EXPECT_EQ(
            WorkTile(inventory, tile, TileOccupant::Nothing, use, items, tiles, log, Draws({})),
            !c.uses.empty());
        EXPECT_EQ(tile.id, c.becomes);
        for (const auto& [id, count] : c.gets) EXPECT_EQ(Count(id), count) << id;
        if (!c.uses.empty()) {
            // One piece of work costs one point of wear: 10 - 1 = 9.
            EXPECT_FLOAT_EQ(inventory.Equipped(EquipType::Weapon)->durability, 9.0f);
            EXPECT_EQ(log.Last(), c.logged);
        }
    }
    // A tool works round the player but buries nothing.
    inventory = Inventory();
    Hold("BLADE");
    Tile grass = tiles.Make("TILE_TALLGRASS");
    // The tile itself has no item on it; the occupant argument alone causes the refusal. The grass
    // must come through unchanged, because the next call cuts the same tile.
    EXPECT_FALSE(WorkTile(inventory, grass, TileOccupant::Item, "cutting", items, tiles, log));
    EXPECT_EQ(log.Last(), "There is already an item on that space.");
    EXPECT_TRUE(WorkTile(inventory, grass, TileOccupant::Player, "cutting", items, tiles, log));
    // By hand the tree gives one stick.
    inventory = Inventory();
    Tile byHand = tiles.Make("TILE_TREE");
    // The log is listed for chopping alone, so bare hands do not get it.
    ASSERT_TRUE(inventory.CollectFromTile(byHand, items, tiles, Draws({})));
    EXPECT_EQ(Count("STICK"), 1);
    EXPECT_EQ(Count("LOG"), 0);
}

// Butchering with a cutting tool gives more meat and leather than taking the corpse's
// items by hand; without one, or from a corpse with nothing to butcher, nothing.
TEST_F(InventoryTest, ButcheringGivesMoreThanLeavingTheCorpse) {
    Define("BLADE", "Blade", false, 0.4f, [](Item& i) {
        i.equipType = EquipType::Weapon;
        i.maxDurability = i.durability = 10;
        i.rules.toolUses = {"cutting"};
    });
    // The butcher yield is added to the unit that the corpse holds: a hide gives 1 + 1 = 2. The
    // horn has no yield and comes out as the single unit it is.
    Define("HIDE", "Hide", true, 0.4f, [](Item& i) { i.rules.butcherYield = 1; });
    Define("HORN", "Horn", true, 0.4f, [](Item&) {});
    // Must come before cow() is called, because the items it makes are copies of the registered
    // ones. Meat then gives 1 + 2 = 3.
    items.items["MEAT"].rules.butcherYield = 2;
    const auto cow = [this] {
        return std::vector<Item>{items.Make("HIDE"), items.Make("HORN"), items.Make("MEAT")};
    };
    const struct {
        const char* what;
        const char* tool;
        // The last row's corpse has just a horn: with nothing that yields more, butchering is
        // refused and the horn stays where it is.
        std::vector<Item> corpse;
        bool butchered;
        int hide, horn, meat;
    } cases[] = {
        {"knife", "BLADE", cow(), true, 2, 1, 3},
        {"weapon that does not cut", "KNIFE", cow(), false, 0, 0, 0},
        {"bare hands", "", cow(), false, 0, 0, 0},
        {"nothing to butcher", "BLADE", {items.Make("HORN")}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory = Inventory();
        if (*c.tool) Hold(c.tool);
        // ButcherCorpse empties the list it is given, so it works on a copy and the row stays as
        // written.
        std::vector<Item> corpse = c.corpse;
        log.lines.clear();
        EXPECT_EQ(ButcherCorpse(inventory, corpse, log), c.butchered);
        // The corpse is used up completely or left alone, and a refusal writes nothing to the log.
        EXPECT_EQ(corpse.empty(), c.butchered);
        EXPECT_EQ(log.lines.empty(), !c.butchered);
        if (c.butchered) EXPECT_EQ(log.Last(), "You butcher the corpse.");
        EXPECT_EQ(Count("HIDE"), c.hide);
        EXPECT_EQ(Count("HORN"), c.horn);
        EXPECT_EQ(Count("MEAT"), c.meat);
    }
    // Taken by hand, the corpse gives one of each.
    inventory = Inventory();
    // The loop below takes entry 0 again and again, and it ends because each take removes that
    // entry from the corpse.
    std::vector<Item> corpse = cow();
    while (!corpse.empty()) TakeFromContainer(inventory, corpse, 0);
    EXPECT_EQ(Count("HIDE") + Count("MEAT"), 2);
}

// A ripe crop picked from planted soil gives back one or two seeds; picked anywhere
// else (a dropped tomato), none.
TEST_F(InventoryTest, ARipeCropGivesBackSeeds) {
    Define("TOMATO_SEEDS", "Tomato Seeds", true, 0.05f, [](Item&) {});
    Define("TOMATO", "Tomato", true, 0.2f, [](Item& i) { i.rules.harvestSeeds = "TOMATO_SEEDS"; });
    int seeds = 0;
    const int harvests = 200;
    // A small generator with a fixed start, so that each run of the test prints the same figure.
    // Unsigned arithmetic wraps around by definition, so the multiplication may overflow.
    RandomDraw draw = [state = 12345u]() mutable {
        state = state * 1103515245u + 12345u;
        // Uses bits 16 to 30, as the low bits of such a generator repeat quickly. The result lies
        // between 0 and 32767 and so is never negative, which keeps a remainder taken from it
        // non-negative too.
        return static_cast<int>((state >> 16) & 0x7fff);
    };
    for (int i = 0; i < harvests; ++i) {
        inventory = Inventory();
        // The soil is what makes the tomato count as a harvest: the same item lying on grass,
        // further down, gives no seeds.
        Tile soil = tiles.Make("TILE_SOIL");
        soil.hasItem = true;
        soil.itemName = "TOMATO";
        ASSERT_TRUE(inventory.CollectFromTile(soil, items, tiles, draw));
        EXPECT_EQ(Count("TOMATO"), 1);
        // Even the unluckiest harvest must give a seed back, so that a crop can be planted again.
        EXPECT_TRUE(Count("TOMATO_SEEDS") == 1 || Count("TOMATO_SEEDS") == 2);
        seeds += Count("TOMATO_SEEDS");
    }
    const double average = static_cast<double>(seeds) / harvests;
    std::printf("seeds per harvested tomato: %.2f over %d harvests\n", average, harvests);
    EXPECT_GE(average, 1.0);
    inventory = Inventory();
    Tile grass = Grass();
    grass.hasItem = true;
    grass.itemName = "TOMATO";
    ASSERT_TRUE(inventory.CollectFromTile(grass, items, tiles, draw));
    EXPECT_EQ(Count("TOMATO_SEEDS"), 0);
}

TEST_F(InventoryTest, PlacingStoneCostsARock) {
    ActionLog log;
    Tile tile = Grass();
    // Nothing to build with: the call fails and the ground stays grass. The log stays empty as
    // well, as the check after the first two builds confirms.
    EXPECT_FALSE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, true, log));
    EXPECT_EQ(tile.id, 1);
    Carry("ROCK", 2);
    // The flag chooses between the rock's two rules: true builds the wall, tile 6, and false the
    // floor, tile 7.
    EXPECT_TRUE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, true, log));
    EXPECT_EQ(tile.id, 6);
    EXPECT_FALSE(tile.walkable);
    Tile ground = Grass();
    EXPECT_TRUE(PlaceStone(inventory, ground, TileOccupant::Nothing, tiles, false, log));
    EXPECT_EQ(ground.id, 7);
    EXPECT_TRUE(inventory.items.empty());
    EXPECT_TRUE(log.lines.empty());

    // Any material builds by its own rules: a brick wall takes two bricks and builds no
    // floor; the button names the cost.
    tile = Grass(); // fresh ground: nothing is built over the wall
    // Dirt stands for the brick wall: its id, 2, differs from the 6 of a rock wall, and as it is
    // no wall tile it can be built over again further down.
    Define("BRICK", "Brick", true, 2.0f, [](Item& i) {
        i.rules.buildsWall = "TILE_DIRT";
        i.rules.buildCost = 2;
    });
    // The ids of the materials offered, in the order given. A material is offered when its rules
    // build the thing asked for and enough of it is carried.
    const auto ids = [this](bool wall) {
        std::vector<std::string> found;
        for (const Item* material : BuildingMaterials(inventory, wall))
            found.push_back(material->id);
        return found;
    };
    Carry("BRICK");
    EXPECT_TRUE(ids(true).empty()) << "one brick is not enough";
    EXPECT_FALSE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, true, log));
    Carry("BRICK");
    // The label below reads the first material, so the list must be known to have one.
    ASSERT_EQ(ids(true), std::vector<std::string>{"BRICK"});
    EXPECT_EQ(BuildLabel(true, *BuildingMaterials(inventory, true)[0]), "Place Wall ( 2 x Brick )");
    // The brick has no rule for a floor, so enough bricks still offer none.
    EXPECT_TRUE(ids(false).empty());
    EXPECT_FALSE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, false, log));
    EXPECT_TRUE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, true, log));
    EXPECT_EQ(tile.id, 2);
    EXPECT_TRUE(inventory.items.empty());
    EXPECT_FLOAT_EQ(inventory.carriedWeight, 0.0f) << "both bricks leave the load";

    // With two materials each is offered once, in pack order, and the one picked is used.
    Carry("ROCK", 2);
    Carry("BRICK", 2);
    EXPECT_EQ(ids(true), (std::vector<std::string>{"ROCK", "BRICK"}));
    EXPECT_EQ(ids(false), std::vector<std::string>{"ROCK"});
    EXPECT_EQ(BuildLabel(false, *BuildingMaterials(inventory, false)[0]),
              "Place Floor ( 1 x Rock )");
    // Naming the brick passes over the rocks, which come first in the pack; a rock would have made
    // tile 6.
    EXPECT_TRUE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, true, log, "BRICK"));
    EXPECT_EQ(tile.id, 2);
    EXPECT_EQ(Count("BRICK"), 0);
    EXPECT_EQ(Count("ROCK"), 2);
    // The bricks are used up and build no floor anyway. The rocks could make one, but they must
    // not be used in place of the material that was named.
    EXPECT_FALSE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, false, log, "BRICK"));
}

TEST_F(InventoryTest, StoneIsNotLaidOverAWallOrADoorWhichWouldBeLost) {
    // The door cannot be walked on either, just like the wall, yet the two need different
    // refusals, so being unwalkable is not enough to choose the text.
    AddTile("TILE_DOOR_CLOSED", 60, "tile_door_closed").walkable = false;
    const struct {
        const char* tile;
        const char* refusal;
    } cases[] = {{"TILE_STONE", "Take down the wall first."},
                 {"TILE_DOOR_CLOSED", "Take the door away first."}};
    for (const auto& c : cases)
        for (const bool wall : {true, false}) {
            SCOPED_TRACE(std::string(c.tile) + (wall ? ", a wall" : ", a floor"));
            ActionLog log;
            inventory.items.clear();
            // The rock is there so that the tile is the reason for the refusal. Without a material
            // the call would fail too, but with nothing in the log.
            Carry("ROCK", 1);
            Tile tile = tiles.Make(c.tile);
            EXPECT_FALSE(PlaceStone(inventory, tile, TileOccupant::Nothing, tiles, wall, log));
            EXPECT_EQ(tile.id, tiles.Make(c.tile).id);
            EXPECT_EQ(log.Last(), c.refusal);
            // A refused build must not cost the rock.
            EXPECT_EQ(inventory.items.size(), 1u);
        }
}

} // namespace
