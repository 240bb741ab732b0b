/*
 * Checks loot rolls and trade offers against small tables written to a temporary directory. Most
 * tests script the random draws, so each expected item follows from the numbers passed in: for
 * loot, the first draw picks the tier and the second the item. One test uses the seeded game
 * generator instead and compares tier frequencies. Missing tables, missing sections and empty
 * lists must all give "nthng".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/loot.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

// Returns the values in order, then repeats the last one. The shared state lets copies of the draw
// advance one sequence. The list must not be empty, since the index v.size() - 1 would wrap
// around.
RandomDraw Sequence(std::vector<int> values) {
    auto state = std::make_shared<std::pair<std::vector<int>, size_t>>(std::move(values), 0);
    return [state]() {
        auto& [v, i] = *state;
        return v[i < v.size() ? i++ : v.size() - 1];
    };
}

struct LootFiles : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    void SetUp() override {
        ClearLogForTesting();
        // The table path is relative, so the directory has to change before the file is written.
        cwd = std::make_unique<ScopedCwd>(dir.path);
        WriteTextFile("dat/eid/loot_tables/house.eid",
                      "COMMON {\n items : [C0, C1, C2];\n}\nRARE {\n items : [R0, R1];\n}\n"
                      "VERY_RARE {\n items : [V0];\n}\n");
    }
    void TearDown() override { cwd.reset(); }
};

TEST_F(LootFiles, TierBoundaries) {
    const std::pair<int, const char*> rolls[] = {
        {0, "C0"},   {71, "C0"},  {72, "R0"},  {91, "R0"},
        {92, "V0"},  {100, "V0"}, {101, "C0"}, // the draw is taken modulo 101
        {193, "V0"},
    };
    for (const auto& [roll, expected] : rolls) {
        EXPECT_EQ(LootTable::Roll("house.eid", Sequence({roll, 0})), expected) << roll;
    }
    EXPECT_EQ(LootTable::TierForRoll(71), "COMMON");
    EXPECT_EQ(LootTable::TierForRoll(91), "RARE");
    EXPECT_EQ(LootTable::TierForRoll(92), "VERY_RARE");
    // The second draw picks the item within the tier, modulo its length.
    EXPECT_EQ(LootTable::Roll("house.eid", Sequence({5, 2})), "C2");
    // 4 modulo 3 items is 1, hence C1.
    EXPECT_EQ(LootTable::Roll("house.eid", Sequence({5, 4})), "C1");
    EXPECT_EQ(LootTable::Roll("house.eid", Sequence({80, 3})), "R1");
}

TEST_F(LootFiles, TiersAppearInProportion) {
    GameGenerator().Seed(7);
    std::map<char, int> tiers;
    // 200 rolls for each of the 101 values: about 14400 common, 4000 rare and 1800 very rare. The
    // first letter of an item tells its tier.
    const int rolls = 20200;
    for (int i = 0; i < rolls; ++i) ++tiers[LootTable::Roll("house.eid")[0]];
    EXPECT_NEAR(tiers['C'] / double(rolls), 72.0 / 101, 0.02);
    EXPECT_NEAR(tiers['R'] / double(rolls), 20.0 / 101, 0.02);
    EXPECT_NEAR(tiers['V'] / double(rolls), 9.0 / 101, 0.02);
}

TEST_F(LootFiles, EmptyOrMissingTablesGiveNothing) {
    WriteTextFile("dat/eid/loot_tables/bare.eid", "COMMON {\n items : [];\n}\n");
    EXPECT_EQ(LootTable::Roll("bare.eid", Sequence({3, 3})), "nthng");
    EXPECT_EQ(LootTable::Roll("bare.eid", Sequence({95, 3})), "nthng"); // no section at all
    EXPECT_EQ(LootTable::Roll("nowhere.eid", Sequence({3, 3})), "nthng");
    EXPECT_TRUE(LogHasLineEndingWith("'dat/eid/loot_tables/nowhere.eid', but can't find file."));
}

TEST_F(LootFiles, TradeOffers) {
    WriteTextFile("dat/eid/loot_tables/trade.eid",
                  "WANTS {\n items : [W0, W1];\n}\nREWARDS {\n items : [G0, G1, G2];\n}\n");
    for (int draw : {0, 1, 2, 7, 9}) { // remainders 0..2 of 7: nothing to trade
        const TradeOffer offer = PickTradeOffer(Sequence({draw, 1, 1}));
        EXPECT_EQ(offer.wants, "nthng") << draw;
        EXPECT_EQ(offer.gives, "nthng") << draw;
    }
    // 3 is the lowest remainder that trades; the next draws pick the wanted item, then the reward.
    const TradeOffer offer = PickTradeOffer(Sequence({3, 1, 2}));
    EXPECT_EQ(offer.wants, "W1");
    EXPECT_EQ(offer.gives, "G2");
    EXPECT_EQ(PickTradeOffer(Sequence({6, 4, 4})).gives, "G1");

    // Without a REWARDS section the wanted item is still picked and only the reward is "nthng".
    WriteTextFile("dat/eid/loot_tables/trade.eid", "WANTS {\n items : [W0];\n}\n");
    const TradeOffer half = PickTradeOffer(Sequence({4, 0, 0}));
    EXPECT_EQ(half.wants, "W0");
    EXPECT_EQ(half.gives, "nthng");
}

} // namespace
