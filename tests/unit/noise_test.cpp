/*
 * Checks that seeded noise fields stay between -1 and 1, spread far enough, change smoothly and
 * repeat for equal settings. The parameterised tests build their generators through one helper and
 * take the noise type, and where needed its limits, from the current case. A separate test at the
 * end adds fractal layers to a copy of one field and compares the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "noise/noise.h"

namespace {

NoiseGenerator Make(NoiseType type, int seed, float frequency) {
    NoiseGenerator n;
    n.SetNoiseType(type);
    n.SetSeed(seed);
    n.SetFrequency(frequency);
    return n;
}

struct TypeCase {
    const char* name;
    NoiseType type;
    float minSpread; // how far from 0 the field must reach somewhere
    float maxSlope;  // largest change per unit of lattice distance
};

class NoiseTypeTest : public ::testing::TestWithParam<TypeCase> {};

// Samples a grid that crosses 0 on both axes, where flooring negative
// coordinates goes wrong first.
TEST_P(NoiseTypeTest, StaysInRangeAndReachesOut) {
    const TypeCase& c = GetParam();
    // The negative seed and the largest int are here because seed arithmetic overflows or changes
    // sign there first.
    for (int seed : {1, 1337, -5, 2147483647}) {
        const NoiseGenerator n = Make(c.type, seed, 1.0f);
        float lo = 1.0f, hi = -1.0f;
        for (int i = -150; i < 150; ++i)
            for (int j = -150; j < 150; ++j) {
                // At frequency 1 the coordinates are lattice units, so the grid spans about -5.5
                // to 5.5 by -6.1 to 6.1 and passes through many cells.
                const float v = n.GetNoise(i * 0.037, j * 0.041);
                ASSERT_GE(v, -1.0f);
                ASSERT_LE(v, 1.0f);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        EXPECT_LT(lo, -c.minSpread) << c.name << " seed " << seed;
        EXPECT_GT(hi, c.minSpread) << c.name << " seed " << seed;
    }
}

TEST_P(NoiseTypeTest, NeighbouringSamplesDifferLittle) {
    const TypeCase& c = GetParam();
    const NoiseGenerator n = Make(c.type, 42, 1.0f);
    const double step = 0.001;
    for (int i = -400; i < 400; ++i) {
        const double x = i * 0.0173, y = i * -0.0291 + 0.5;
        const float v = n.GetNoise(x, y);
        // A slope limit of 12 allows a change of 0.012 over this step; a jump at a cell border
        // would be larger.
        EXPECT_LE(std::fabs(n.GetNoise(x + step, y) - v), c.maxSlope * step) << x << "," << y;
        EXPECT_LE(std::fabs(n.GetNoise(x, y + step) - v), c.maxSlope * step) << x << "," << y;
    }
}

TEST_P(NoiseTypeTest, SameSettingsSameFieldOtherSeedOtherField) {
    const TypeCase& c = GetParam();
    const NoiseGenerator a = Make(c.type, 99, 0.035f);
    const NoiseGenerator b = Make(c.type, 99, 0.035f);
    const NoiseGenerator other = Make(c.type, 100, 0.035f);
    double difference = 0.0;
    for (int i = 0; i < 500; ++i) {
        const double x = 15000.0 + i * 7.3, y = 15000.0 - i * 3.1;
        ASSERT_EQ(a.GetNoise(x, y), b.GetNoise(x, y));
        difference += std::fabs(a.GetNoise(x, y) - other.GetNoise(x, y));
    }
    EXPECT_GT(difference / 500.0, 0.05);
}

TEST_P(NoiseTypeTest, FrequencyScalesTheCoordinates) {
    const TypeCase& c = GetParam();
    const NoiseGenerator slow = Make(c.type, 7, 0.085f);
    const NoiseGenerator unit = Make(c.type, 7, 1.0f);
    for (int i = 0; i < 50; ++i) {
        const double x = 1500.0 + i * 1.7, y = -300.0 + i * 0.9;
        // The factor is the float 0.085f, as given to the generator; the double 0.085 would shift
        // the scaled coordinates slightly.
        EXPECT_NEAR(slow.GetNoise(x, y), unit.GetNoise(x * 0.085f, y * 0.085f), 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, NoiseTypeTest,
    ::testing::Values(TypeCase{"OpenSimplex2", NoiseType::OpenSimplex2, 0.7f, 12.0f},
                      TypeCase{"ValueCubic", NoiseType::ValueCubic, 0.3f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoiseTest, FractalLayersStayInRangeAndAddDetail) {
    NoiseGenerator plain = Make(NoiseType::ValueCubic, 5, 0.6f);
    // The copy keeps seed, type and frequency, so a difference can come only from the fractal
    // layers.
    NoiseGenerator layered = plain;
    layered.SetFractalType(FractalType::FBm);
    double difference = 0.0;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) {
            const float v = layered.GetNoise(i * 0.1, j * 0.1);
            ASSERT_GE(v, -1.0f);
            ASSERT_LE(v, 1.0f);
            difference += std::fabs(v - plain.GetNoise(i * 0.1, j * 0.1));
        }
    // Over 900 samples this asks for an average change of just above 0.0011.
    EXPECT_GT(difference, 1.0);
}

} // namespace
