// The player's vital signs: rates and thresholds, coverings, wounds, the immortality
// modes and the body steps of the world tick.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iterator>

#include "action_log.h"
#include "inventory/inventory.h"
#include "items/tile.h"
#include "map/world.h"
#include "player/player.h"
#include "player/warmth.h"

namespace {

// Drops the bool that TickVitals returns, so a test that cares about blood loss calls TickVitals
// itself.
void Tick(Player& player, int ticks) {
    for (int i = 0; i < ticks; ++i) player.TickVitals();
}

// Draws that give the listed values in turn, then `fallback`.
RandomDraw Draws(std::deque<int> values, int fallback = 0) {
    // The queue sits behind a shared_ptr so that copies of the returned callable go on with one
    // sequence. With the deque captured by value, each copy would start again from the first draw.
    auto queue = std::make_shared<std::deque<int>>(std::move(values));
    // No `mutable` is needed: the captured pointer stays const while the deque behind it shrinks.
    // Both returns deduce to int, as a lambda without a stated return type requires.
    return [queue, fallback] {
        if (queue->empty()) return fallback;
        const int v = queue->front();
        queue->pop_front();
        return v;
    };
}

// The same helper serves boots and shirt, since the slot is a parameter. The caller still has to
// store the item under the matching equipment index.
Item Waterproof(int slot) {
    Item item;
    item.id = "COAT";
    item.equipType = slot;
    item.attributes["isWaterproof"] = ItemAttribute{"isWaterproof", true, 1, "nthng"};
    return item;
}

// Each row compares three gauges after a whole number of periods, so a counter that is off by one
// tick shows up as a full point. The last row adds up both costs: in 100 ticks thirst takes 4 and
// hunger 3, which leaves 93.
TEST(PlayerVitalsTest, GaugesFallAndCostHealthAtTheirRates) {
    struct Case {
        const char* what;
        float thirst, hunger, temperature;
        int ticks;
        float health, thirstAfter, hungerAfter;
    };
    // Hunger below 70 keeps regeneration out of these cases.
    const Case cases[] = {
        {"thirst falls one point per 50 ticks", 60, 60, 98.5f, 100, 100, 58, 59},
        {"low thirst costs one health per 25 ticks", 30, 60, 98.5f, 100, 96, 28, 59},
        {"fever doubles the thirst rate and steps over 25", 30, 60, 99.5f, 50, 98, 28, 60},
        {"low hunger costs one per 50 ticks and one at its drop", 100, 30, 98.5f, 100, 97, 98, 29},
        // Empty gauges stay at 0 while they go on costing health.
        {"empty gauges stay empty", 0.5f, 0.5f, 98.5f, 100, 93, 0, 0},
    };
    // A new player for each row starts the hidden tick counters afresh; a shared one would carry
    // part of a period into the next case.
    for (const Case& c : cases) {
        Player player;
        player.thirst = c.thirst;
        player.hunger = c.hunger;
        player.bodyTemperature = c.temperature;
        // In the fever row thirst drops a point every 25 ticks instead of 50, so 50 ticks take 30
        // down to 28. The health cost keeps its own pace of one per 25 ticks, giving 98.
        Tick(player, c.ticks);
        EXPECT_FLOAT_EQ(player.health, c.health) << c.what;
        EXPECT_FLOAT_EQ(player.thirst, c.thirstAfter) << c.what;
        EXPECT_FLOAT_EQ(player.hunger, c.hungerAfter) << c.what;
    }
}

// Regeneration pays 2 points at a time when a counter reaches its mark. The mark is 100 ticks for
// a healthy body and 150 at sickness 2, so both sides of each mark are checked.
TEST(PlayerVitalsTest, RegenerationNeedsFoodAndNoBleedingAndSlowsWithSickness) {
    Player fed;
    fed.health = 50;
    Tick(fed, 99);
    EXPECT_FLOAT_EQ(fed.health, 50);
    Tick(fed, 1);
    EXPECT_FLOAT_EQ(fed.health, 52);

    Player sick;
    sick.health = 50;
    sick.sickness = 2;
    Tick(sick, 100);
    EXPECT_FLOAT_EQ(sick.health, 50);
    Tick(sick, 50);
    EXPECT_FLOAT_EQ(sick.health, 52);

    // A hungry spell past the mark must not stop regeneration for good.
    Player hungry;
    hungry.health = 50;
    hungry.hunger = 60;
    // These 120 ticks carry the counter beyond its mark of 100 while hunger blocks the payment.
    // Once hunger is back at 100, the very next tick must pay, so the counter has to be compared
    // with "at least" and not with "equal".
    Tick(hungry, 120);
    EXPECT_FLOAT_EQ(hungry.health, 50);
    hungry.hunger = 100;
    Tick(hungry, 1);
    EXPECT_FLOAT_EQ(hungry.health, 52);
}

// Health never grows past 100, whether from regeneration or from a healing item,
// and a body already above it (an old save) is not healed further.
TEST(PlayerVitalsTest, HealthIsCappedAtOneHundred) {
    struct Case {
        const char* what;
        float start;
        int ticks;
        float expected;
    };
    // From 99 a payment of 2 would give 101, so the sum has to be cut to 100. The 170 row rules
    // out a plain clamp to 100 on each tick, because that would take 70 points away from such a
    // body.
    const Case cases[] = {
        {"regeneration from 99 stops at 100", 99.0f, 100, 100.0f},
        {"regeneration at full health adds nothing over many ticks", 100.0f, 1000, 100.0f},
        {"a body above full health is not healed further", 170.0f, 100, 170.0f},
    };
    for (const Case& c : cases) {
        Player player;
        player.health = c.start;
        // Even 1000 ticks cost just 20 thirst and 10 hunger, so the longest row keeps both gauges
        // high and any change in health could come from regeneration alone.
        Tick(player, c.ticks);
        EXPECT_FLOAT_EQ(player.health, c.expected) << c.what;
    }

    Inventory inventory;
    Item salve;
    salve.id = "SALVE";
    salve.consumeEffect = 1;
    salve.consumeAmount = 30.0f;
    Player hurt;
    hurt.health = 90.0f;
    // Healing through an item takes another path than the tick and needs the same ceiling: 90 + 30
    // would be 120, and 100 is expected.
    ASSERT_TRUE(inventory.ApplyItem(ApplyMode::Consume, salve, hurt));
    EXPECT_FLOAT_EQ(hurt.health, 100.0f);
}

// One point is lost every 40 ticks at level 1, every 20 at level 2 and every 2 at level 3. The
// 200-tick row passes the regeneration mark twice; landing on exactly 0 shows that nothing was
// paid back.
TEST(PlayerVitalsTest, BleedingDamagesByLevelAndSuspendsRegeneration) {
    struct Case {
        int level, ticks, damage;
    };
    for (const Case c : {Case{1, 40, 1}, Case{2, 40, 2}, Case{3, 10, 5}, Case{3, 200, 100}}) {
        Player player;
        int bledTicks = 0;
        for (int i = 0; i < c.ticks; ++i) {
            // The level is set again before each tick so that the rate under test stays fixed,
            // whatever the tick itself does to the wound.
            player.bleeding = c.level;
            bledTicks += player.TickVitals() ? 1 : 0;
        }
        EXPECT_FLOAT_EQ(player.health, 100.0f - c.damage) << c.level << " x " << c.ticks;
        // TickVitals returns true on the ticks when the wound draws blood, and each such tick
        // costs one point, so the count must equal the damage.
        EXPECT_EQ(bledTicks, c.damage) << c.level;
    }
    // A wound that worsens after its counter passed the new mark still bleeds at once.
    Player worsening;
    worsening.bleeding = 1;
    // Thirty ticks are short of the level 1 mark of 40 but far beyond the level 3 mark of 2. A
    // test for equality with the new mark would miss it and the wound would stop bleeding.
    Tick(worsening, 30);
    worsening.bleeding = 3;
    EXPECT_TRUE(worsening.TickVitals());
}

TEST(PlayerVitalsTest, ImmortalityModesHoldHealth) {
    // Puts several drains on one body at once: a severe wound, two low gauges and a fire that
    // outlasts every run here. A mode that guards against just one of them would fail.
    auto dying = [](int32_t mode, float health) {
        Player p;
        p.immortalityMode = mode;
        p.health = health;
        p.bleeding = 3;
        p.thirst = 10;
        p.hunger = 10;
        p.coveredIn = LiquidKind::Fire;
        p.coverDuration = 1000;
        return p;
    };
    Player god = dying(ImmortalityMode::God, 3);
    // 200 ticks are long enough for the wound, both gauges and the fire to come due many times
    // over.
    Tick(god, 200);
    EXPECT_FLOAT_EQ(god.health, 3);

    Player fedGod;
    fedGod.immortalityMode = ImmortalityMode::God;
    fedGod.health = 50;
    Tick(fedGod, 100);
    EXPECT_FLOAT_EQ(fedGod.health, 50) << "God mode also stops regeneration";

    // Starting at 1 tests the floor itself: the first tick's loss must be swallowed whole, and so
    // must those of the next 50 ticks.
    Player buddha = dying(ImmortalityMode::Buddha, 1);
    buddha.TickVitals();
    EXPECT_FLOAT_EQ(buddha.health, 1);
    Tick(buddha, 50);
    EXPECT_FLOAT_EQ(buddha.health, 1);

    // Buddha mode sets a floor and does not freeze health. One tick of fire must lower 50, yet
    // must not throw it straight down to 1.
    Player falling = dying(ImmortalityMode::Buddha, 50);
    falling.TickVitals();
    EXPECT_LT(falling.health, 50);
    EXPECT_GT(falling.health, 1);

    // The control case: with the mode off, four ticks of fire alone cost more than the 3 points
    // left, so the same drains do kill.
    Player mortal = dying(ImmortalityMode::Off, 3);
    Tick(mortal, 4);
    EXPECT_TRUE(mortal.IsDead());
}

TEST(PlayerVitalsTest, CoverWithWashesExtendsAndReplaces) {
    struct Case {
        int32_t covered, elapsed, liquid, duration;
        int32_t coveredAfter, elapsedAfter;
    };
    // Water over another liquid washes it off and leaves the body dry. Water over water moves the
    // elapsed time back by the new duration, with a floor of 0: 15 - 10 = 5, while 5 - 10 gives 0.
    // Any other covering here replaces the old one and leaves the elapsed time alone.
    const Case cases[] = {
        {LiquidKind::Blood, 5, LiquidKind::Water, 15, LiquidKind::Nothing, 5},
        {LiquidKind::Strange, 5, LiquidKind::Water, 15, LiquidKind::Nothing, 5},
        {LiquidKind::Water, 15, LiquidKind::Water, 10, LiquidKind::Water, 5},
        {LiquidKind::Water, 5, LiquidKind::Water, 10, LiquidKind::Water, 0},
        {LiquidKind::Nothing, 0, LiquidKind::Mud, 10, LiquidKind::Mud, 0},
        {LiquidKind::Water, 3, LiquidKind::Blood, 20, LiquidKind::Blood, 3},
    };
    for (const Case& c : cases) {
        Player p;
        p.coveredIn = c.covered;
        p.coverElapsed = c.elapsed;
        p.CoverWith(c.liquid, c.duration);
        EXPECT_EQ(p.coveredIn, c.coveredAfter) << c.covered << " + " << c.liquid;
        EXPECT_EQ(p.coverElapsed, c.elapsedAfter) << c.covered << " + " << c.liquid;
        // The duration is overwritten in every case, even when washing leaves the body covered in
        // nothing.
        EXPECT_EQ(p.coverDuration, c.duration);
    }
}

TEST(PlayerVitalsTest, CoveringsDryOffAndFireBurns) {
    // 42 stands in for a liquid without a rule of its own: it must dry off like mud instead of
    // staying for good.
    for (int32_t liquid : {LiquidKind::Mud, 42}) {
        Player p;
        p.CoverWith(liquid, 3);
        // A duration of 3 covers three full ticks; the covering goes on the fourth, when the
        // elapsed time exceeds the duration. The elapsed time returns to 0 with it, so the next
        // covering does not start partly dried.
        Tick(p, 3);
        EXPECT_EQ(p.coveredIn, liquid);
        p.TickVitals();
        EXPECT_EQ(p.coveredIn, LiquidKind::Nothing) << liquid;
        EXPECT_EQ(p.coverElapsed, 0);
    }
    Player burning;
    burning.CoverWith(LiquidKind::Fire, 10);
    // Fire costs one health per tick. Five ticks stay inside the duration of 10, and 100 - 5
    // leaves 95.
    Tick(burning, 5);
    EXPECT_FLOAT_EQ(burning.health, 95);
}

TEST(PlayerVitalsTest, WoundLevelsStayWithinThree) {
    Player p;
    p.bleeding = 5;
    p.sickness = 7;
    // Levels are brought into range by the tick and not on assignment, so a caller may hold 5 or 7
    // until then.
    p.TickVitals();
    EXPECT_EQ(p.bleeding, 3);
    EXPECT_EQ(p.sickness, 3);
    EXPECT_EQ(BleedingLevelName(3), "!! Severe Bleeding !!");
    EXPECT_EQ(SicknessLevelName(0), "Feeling well");
    // A level below the range must still yield a name and not index outside the table of names.
    EXPECT_EQ(BleedingLevelName(-1), "No active bleeding");
}

TEST(PlayerVitalsTest, TakeDamageWoundsByEffectAndRespectsModes) {
    struct Case {
        int32_t mode, effect;
        float health;
        float healthAfter;
        int32_t bleedingAfter, coveredAfter;
    };
    // Effect 4 opens a wound and covers the body in blood, effect 5 takes health alone. God mode
    // holds the health but not the wound. Buddha mode turns 5 - 10 into 1.
    const Case cases[] = {
        {ImmortalityMode::Off, 4, 100, 90, 1, LiquidKind::Blood},
        {ImmortalityMode::Off, 5, 100, 90, 0, LiquidKind::Nothing},
        {ImmortalityMode::God, 4, 100, 100, 1, LiquidKind::Blood},
        {ImmortalityMode::Buddha, 5, 5, 1, 0, LiquidKind::Nothing},
    };
    for (const Case& c : cases) {
        Player p;
        p.immortalityMode = c.mode;
        p.health = c.health;
        p.TakeDamage(c.effect, 10);
        EXPECT_FLOAT_EQ(p.health, c.healthAfter) << c.mode << "/" << c.effect;
        EXPECT_EQ(p.bleeding, c.bleedingAfter);
        EXPECT_EQ(p.coveredIn, c.coveredAfter);
    }
    Player severe;
    severe.bleeding = 3;
    // A further wound on a body already at level 3 must not push it to 4.
    severe.TakeDamage(4, 1);
    EXPECT_EQ(severe.bleeding, 3);
}

// Every field is moved off its default first, so a field that Reset forgets cannot pass by
// accident. The health of -4 makes it a reset after death.
TEST(PlayerVitalsTest, ResetRestoresTheBodyButKeepsIdentityAndFacing) {
    Player p;
    p.name = "Mara";
    p.facing = Facing::Left;
    p.flashlightOn = true;
    p.health = -4;
    p.thirst = 3;
    p.bleeding = 2;
    p.sickness = 1;
    p.coveredIn = LiquidKind::Blood;
    p.bodyTemperature = 94;
    p.immortalityMode = ImmortalityMode::God;
    p.x_pos = 7;
    // A leftover counter would give the new life its first regeneration 33 ticks early.
    p.regenTicks = 33;
    p.Reset();
    EXPECT_EQ(p.name, "Mara");
    EXPECT_EQ(p.facing, Facing::Left);
    EXPECT_TRUE(p.flashlightOn);
    EXPECT_FLOAT_EQ(p.health, 100);
    EXPECT_FLOAT_EQ(p.thirst, 100);
    EXPECT_EQ(p.bleeding, 0);
    EXPECT_EQ(p.sickness, 0);
    EXPECT_EQ(p.coveredIn, LiquidKind::Nothing);
    EXPECT_FLOAT_EQ(p.bodyTemperature, 98.5f);
    EXPECT_EQ(p.immortalityMode, ImmortalityMode::Off);
    EXPECT_EQ(p.x_pos, 0);
    EXPECT_EQ(p.regenTicks, 0);
}

// The air, clothes and shelter set a temperature the body moves towards in small steps: 0.025 when
// wet, feverish or warming up, 0.01 when a dry body merely cools.
TEST(PlayerBodyStepsTest, BodyTemperatureDriftsTowardsWhatItsSurroundingsAllow) {
    struct Case {
        const char* what;
        Warmth warmth;
        float temperature;
        float after;
        int32_t sickness;
    };
    // A roof adds 18 degrees to the felt warmth, so 40 outside feels like 58 and allows a body of
    // 98.0. With clothes of 16 and no roof it feels like 56 and allows 97.5. From 97.99 a full
    // step would reach 98.015, so it must stop at 98.0.
    const Case cases[] = {
        // air, clothing, sheltered, wet
        {"mild air keeps a dry body", {70.0f, 0, false, false}, 98.5f, 98.5f, 0},
        {"a wet body cools fast", {70.0f, 0, false, true}, 98.5f, 98.475f, 0},
        {"a cold night cools slowly", {40.0f, 0, false, false}, 98.5f, 98.49f, 0},
        {"a roof warms a cold body back", {40.0f, 0, true, false}, 96.0f, 96.025f, 0},
        {"warming stops at what the air allows", {40.0f, 0, true, false}, 97.99f, 98.0f, 0},
        {"clothes hold the warmth", {40.0f, 16, false, false}, 97.5f, 97.5f, 0},
        {"a fever cools fast", {70.0f, 0, false, false}, 100.0f, 99.975f, 0},
        {"cold makes sick", {0.0f, 0, false, false}, 95.005f, 94.995f, 1},
        {"never below 94", {0.0f, 0, false, true}, 94.0f, 94.0f, 1},
    };
    for (const Case& c : cases) {
        Player p;
        p.bodyTemperature = c.temperature;
        p.TickBodyTemperature(c.warmth);
        // The tolerance allows for float rounding yet stays a hundred times below the smallest
        // step of 0.01.
        EXPECT_NEAR(p.bodyTemperature, c.after, 1e-4) << c.what;
        EXPECT_EQ(p.sickness, c.sickness) << c.what;
    }
    Player sicker;
    sicker.sickness = 2;
    sicker.bodyTemperature = 94.5f;
    // Cold below 95 raises sickness to at least 1; a body already at 2 must not be made better by
    // it.
    sicker.TickBodyTemperature(Warmth{0.0f, 0, false, false});
    EXPECT_EQ(sicker.sickness, 2);
}

TEST(PlayerBodyStepsTest, AirFollowsBiomeTimeLevelAndWeather) {
    struct Case {
        const char* what;
        int32_t biome, time, level, weather;
        bool sheltered;
        float air;
    };
    // Grassland runs from 40 at dawn (900) to 72 at 2250. Noon is two thirds of the way in time
    // but three quarters in warmth: 40 + 0.75 * 32 = 64, so the curve is not a straight line. 3375
    // is halfway to the next dawn at 4500, which makes a day 3600 long. Rain takes 6 off and wind
    // another 6, and neither counts under a roof. The underground and upstairs rows ignore biome,
    // hour and storm.
    const Case cases[] = {
        {"desert mid-afternoon, the warmest", Biome::Desert, 2250, Level::Ground,
         Weather::Clear, false, 95.0f},
        {"desert dawn, the coldest", Biome::Desert, 900, Level::Ground, Weather::Clear, false,
         34.0f},
        {"swamp dawn", Biome::Swamp, 900, Level::Ground, Weather::Clear, false, 44.0f},
        {"dry grassland mid-afternoon", Biome::DryGrassland, 2250, Level::Ground, Weather::Clear,
         false, 80.0f},
        {"grassland noon, three quarters warmed", Biome::Grassland, 1800, Level::Ground,
         Weather::Clear, false, 64.0f},
        {"grassland halfway from the warmest to dawn", Biome::Grassland, 3375, Level::Ground,
         Weather::Clear, false, 56.0f},
        {"an unknown biome breathes grassland air", 1, 900, Level::Ground, Weather::Clear, false,
         40.0f},
        {"rain outdoors", Biome::Grassland, 2250, Level::Ground, Weather::Rainy, false, 66.0f},
        {"rain and wind outdoors", Biome::Grassland, 2250, Level::Ground, Weather::Thunder, false,
         60.0f},
        {"the storm under a roof", Biome::Grassland, 2250, Level::Ground, Weather::Thunder, true,
         72.0f},
        {"underground", Biome::Desert, 100, Level::Underground, Weather::Thunder, false, 55.0f},
        {"upstairs", Biome::Desert, 100, Level::Upstairs, Weather::Clear, false, 65.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AirTemperature(c.biome, c.time, c.level, c.weather, c.sheltered), c.air, 1e-3)
            << c.what;

    Inventory dressed;
    Item hat, held;
    hat.equipType = EquipType::Hat;
    hat.warmth = 3;
    held.equipType = EquipType::Weapon;
    held.warmth = 9; // a held item is not worn
    dressed.equipment[EquipType::Hat] = hat;
    dressed.equipment[EquipType::Weapon] = held;
    EXPECT_EQ(ClothingWarmth(dressed), 3);
    const Warmth reading{40.0f, 3, true, false};
    // 40 of air, 3 of clothes and 18 for the shelter make 61.
    EXPECT_FLOAT_EQ(reading.Felt(), 61.0f);
    EXPECT_EQ(WarmthLines(reading), "Air : 40 \u00b0F (sheltered)\nClothes : +3 \u00b0F");
}

TEST(PlayerBodyStepsTest, StandingInLiquidWashesThenWets) {
    Inventory inventory;
    Tile water;
    water.liquid = LiquidKind::Water;
    Player p;
    p.coveredIn = LiquidKind::Blood;
    // Blood is still on, so the first step in water just washes it off. It takes the second step
    // to get wet, and there a draw of 20 becomes a duration of 30.
    p.TickStandingInLiquid(&water, inventory, Draws({20}));
    EXPECT_EQ(p.coveredIn, LiquidKind::Nothing);
    p.TickStandingInLiquid(&water, inventory, Draws({20}));
    EXPECT_EQ(p.coveredIn, LiquidKind::Water);
    EXPECT_EQ(p.coverDuration, 30);

    Tile fire;
    fire.liquid = LiquidKind::Fire;
    Player q;
    // Standing on a burning tile does not set the body alight through this step.
    q.TickStandingInLiquid(&fire, inventory, Draws({}));
    EXPECT_EQ(q.coveredIn, LiquidKind::Nothing);

    inventory.equipment[EquipType::Boots] = Waterproof(EquipType::Boots);
    Player booted;
    // Waterproof boots are enough here, whereas the rain test puts the protection in the shirt
    // slot.
    booted.TickStandingInLiquid(&water, inventory, Draws({}));
    EXPECT_EQ(booted.coveredIn, LiquidKind::Nothing);
}

TEST(PlayerBodyStepsTest, RainWetsUnlessRoofedOrProtected) {
    struct Case {
        const char* what;
        int32_t weather;
        bool roof, coat;
        int draw;
        bool wet;
    };
    // Draws 1 and 8 both leave 1 when divided by seven, and 2 does not. The dry rows for clear
    // weather, roof and coat use the winning draw, so that luck cannot explain the result.
    const Case cases[] = {
        {"rain, the one draw in seven", 1, false, false, 1, true},
        {"thunder too", 2, false, false, 8, true},
        {"other draws stay dry", 1, false, false, 2, false},
        {"clear weather", 0, false, false, 1, false},
        {"under a roof", 1, true, false, 1, false},
        {"waterproof shirt", 1, false, true, 1, false},
    };
    for (const Case& c : cases) {
        Inventory inventory;
        if (c.coat) inventory.equipment[EquipType::Shirt] = Waterproof(EquipType::Shirt);
        Tile tile;
        tile.hasRoof = c.roof;
        Player p;
        p.TickRain(c.weather, &tile, inventory, Draws({c.draw}));
        EXPECT_EQ(p.coveredIn == LiquidKind::Water, c.wet) << c.what;
    }
}

TEST(PlayerBodyStepsTest, BleedingStepLogsAndBloodiesTheTile) {
    ActionLog log;
    Tile tile;
    Player p;
    p.bleeding = 3;
    // At level 3 the wound bleeds on every second tick, so the first step must leave the log
    // empty.
    p.TickBleeding(&tile, log);
    EXPECT_TRUE(log.lines.empty());
    p.TickBleeding(&tile, log);
    EXPECT_EQ(log.Last(), "You are bleeding.");
    EXPECT_EQ(log.lines.back().tone, LogTone::Danger);
    EXPECT_EQ(tile.liquid, LiquidKind::Blood);
    // The timer starts from 0 so that the fresh blood gets its full time on the tile.
    EXPECT_EQ(tile.liquidTimer, 0);
}

TEST(PlayerBodyStepsTest, CoveringsSpreadToCarriedItemsAndDry) {
    Inventory inventory;
    Item stick;
    stick.id = "STICK";
    inventory.items = {stick, stick};
    Player p;
    p.coveredIn = LiquidKind::Mud;
    // First item: covered (4), drying time 30 + 10; second item: not covered (3).
    p.TickItemCoverings(inventory, Draws({4, 10, 3}));
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Mud);
    EXPECT_EQ(inventory.items[0].initialTickTime, 40);
    EXPECT_EQ(inventory.items[0].ticksUntilDry, 39);
    EXPECT_EQ(inventory.items[1].coveredIn, LiquidKind::Nothing);

    // With the player clean, no item can be covered afresh, and what remains is pure drying. 39
    // steps bring the count to 0 with the mud still on; the next one removes it.
    p.coveredIn = LiquidKind::Nothing;
    for (int i = 0; i < 39; ++i) p.TickItemCoverings(inventory, Draws({}));
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Mud);
    p.TickItemCoverings(inventory, Draws({}));
    EXPECT_EQ(inventory.items[0].coveredIn, LiquidKind::Nothing);
}

TEST(ActionLogTest, KeepsTheNewestThousandLinesEachWithItsTone) {
    ActionLog log;
    for (int i = 0; i < 1040; ++i)
        log.Append("line " + std::to_string(i), i % 2 ? LogTone::Danger : LogTone::Ordinary);
    ASSERT_EQ(log.lines.size(), 1000u);
    EXPECT_EQ(log.lines.front(), "line 40");
    EXPECT_EQ(log.lines.front().tone, LogTone::Ordinary);
    EXPECT_EQ(log.Last(), "line 1039");
    EXPECT_EQ(log.lines.back().tone, LogTone::Danger);
}

// A line's tone is the one it was written with, whatever its words say: an alarm
// reworded keeps its colour, and words that once were an alarm's do not make one.
TEST(ActionLogTest, RunsOfTheSameLineFoldIntoOneAndEachKeepsItsTone) {
    const struct {
        const char* line;
        LogTone tone;
    } written[] = {
        {"Cat dies.", LogTone::Ordinary},
        {"Cat dies.", LogTone::Ordinary},
        {"Cat dies.", LogTone::Ordinary},
        {"Zombie hits you for 8 damage!", LogTone::Danger},
        {"Your throat is parched.", LogTone::Warning},
        {"You are thirsty.", LogTone::Ordinary},
        {"You are thirsty.", LogTone::Warning},
        {"Game saved.", LogTone::Good},
    };
    ActionLog log;
    for (const auto& w : written) log.Append(w.line, w.tone);
    const struct {
        const char* shown;
        LogTone tone;
    } expected[] = {
        {"Cat dies. \u00d73", LogTone::Ordinary},
        {"Zombie hits you for 8 damage!", LogTone::Danger},
        {"Your throat is parched.", LogTone::Warning},
        {"You are thirsty.", LogTone::Ordinary},
        {"You are thirsty.", LogTone::Warning}, // the same words in another tone stand apart
        {"Game saved.", LogTone::Good},
    };
    // Folding needs neighbours with the same words and the same tone, so the eight lines give six
    // entries. Collapsed builds a separate view and leaves the log itself as it was.
    const auto entries = log.Collapsed();
    // Stops the test on a wrong count, since the loop below uses one index for both lists.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Shown(), expected[i].shown);
        EXPECT_EQ(entries[i].tone, expected[i].tone) << expected[i].shown;
    }
    EXPECT_EQ(log.lines.size(), std::size(written)) << "every line is kept as it was said";
}

TEST(PlayerBodyStepsTest, ThirstAndHungerAlarmsAreLoggedOnceAsTheGaugesFall) {
    const struct {
        float thirst, hunger;
        const char* line; // nullptr: nothing logged
        LogTone tone;
    } cases[] = {
        {40.02f, 100.0f, "You are thirsty.", LogTone::Warning},
        {10.02f, 100.0f, "You are dying of thirst!", LogTone::Danger},
        {100.0f, 40.005f, "You are hungry.", LogTone::Warning},
        {100.0f, 10.005f, "You are starving!", LogTone::Danger},
        {39.0f, 100.0f, nullptr, LogTone::Ordinary}, // already below the mark: no second alarm
    };
    // Each case has its own log, so Last() cannot show an alarm left over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no alarm");
        World world; // no chunk: nothing underfoot
        Inventory inventory;
        Player p;
        p.thirst = c.thirst;
        p.hunger = c.hunger;
        // The next tick takes a point from the gauge that sits just above its mark.
        p.thirstTicks = c.thirst < 100.0f ? 49 : 0;
        p.hungerTicks = c.hunger < 100.0f ? 99 : 0;
        ActionLog log;
        p.TickBodyBeforeWeather(world, inventory, log, Draws({}));
        if (c.line) {
            EXPECT_EQ(log.Last(), c.line);
            EXPECT_EQ(log.lines.back().tone, c.tone);
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

} // namespace
