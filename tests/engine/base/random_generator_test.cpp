/*
 * Checks the generator by its exact numbers: each test seeds it, draws through Draw or a typed
 * call, and compares the results with fixed values, with bounds or with an earlier run. Seed,
 * state words, index and mask belong to one generator that the tests share. A test therefore seeds
 * before it draws, and the fixture puts back the plain mask and the game seed afterwards.
 */
#include "engine/base/random_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::vector<uint32_t> Draw(int count) {
    std::vector<uint32_t> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(Random_Next());
    return numbers;
}

class RandomGenerator : public ::testing::Test {
protected:
    void TearDown() override {
        Random_SetLegacyMask(false);
        Random_Seed(kRandomGameSeed);
    }
};

TEST_F(RandomGenerator, SeedFillsTheStateFromTheLinearCongruentialSequence) {
    Random_Seed(0);
    EXPECT_EQ(Random_State()[0], 38u);
    EXPECT_EQ(Random_State()[1], 162u);
    EXPECT_EQ(Random_State()[2], 567u);
    EXPECT_EQ(Random_Index(), 0);
    EXPECT_EQ(Random_GetSeed(), 0u);

    // The first product overflows: the signed shift and the mask keep the high half positive.
    Random_Seed(kRandomGameSeed);
    EXPECT_EQ(Random_State()[0], 2147466614u);
    EXPECT_EQ(Random_State()[1], 2147460828u);
    EXPECT_EQ(Random_State()[2], 23822u);
    EXPECT_EQ(Random_GetSeed(), kRandomGameSeed);

    Random_Seed(0xFFFFFFFFu);
    EXPECT_EQ(Random_State()[0], 35u);
}

TEST_F(RandomGenerator, DrawsTheKnownSequences) {
    const std::array<std::pair<uint32_t, std::vector<uint32_t>>, 2> cases = {{
        {0, {3451936207u, 4135062255u, 1095073265u, 2780593969u, 3765700327u, 2312216226u}},
        {kRandomGameSeed, {3255950009u, 692655584u, 3714899727u, 1745209893u, 1484111426u, 2419444037u}},
    }};
    for (const auto& [seed, expected] : cases) {
        Random_Seed(seed);
        EXPECT_EQ(Draw(int(expected.size())), expected) << "seed " << seed;
        // The index steps down by one per draw and wraps at 16: six draws from 0 leave (16 - 6) &
        // 15 = 10.
        EXPECT_EQ(Random_Index(), int((16 - expected.size()) & 15));
    }
}

TEST_F(RandomGenerator, SameSeedGivesTheSameNumbers) {
    Random_Seed(kRandomGameSeed);
    // Forty draws take the index round the 16 state words more than twice.
    const auto first = Draw(40);
    Random_Seed(kRandomGameSeed);
    EXPECT_EQ(Draw(40), first);
}

TEST_F(RandomGenerator, LegacyMaskKeepsTheStateAlreadyProduced) {
    Random_Seed(kRandomGameSeed);
    // Draws first, so the state compared is one the generator has worked on and not just the
    // seed's fill.
    Draw(5);
    const std::vector<uint32_t> before(Random_State(), Random_State() + 16);
    Random_SetLegacyMask(true);
    EXPECT_EQ(std::vector<uint32_t>(Random_State(), Random_State() + 16), before);
    // The two masks differ only in bit 2, which (a << 5) never reaches, so the draws stay the same.
    Random_Seed(kRandomGameSeed);
    EXPECT_EQ(Draw(3), (std::vector<uint32_t>{3255950009u, 692655584u, 3714899727u}));
}

TEST_F(RandomGenerator, IntDrawsModuloTheMagnitude) {
    Random_Seed(kRandomGameSeed);
    EXPECT_EQ(Random_Int(5), 3255950009u % 5);
    EXPECT_EQ(Random_Int(-5), 692655584u % 5);
    // The magnitude of INT32_MIN, 2147483648, does not fit an int32_t, so the modulus must be
    // unsigned: 3714899727 leaves 1567416079.
    EXPECT_EQ(Random_Int(INT32_MIN), 3714899727u % 2147483648u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_LT(Random_Int(-5), 5u);
        EXPECT_LT(Random_Int(5), 5u);
    }
}

TEST_F(RandomGenerator, RealScalesTheUnsignedDraw) {
    Random_Seed(kRandomGameSeed);
    // Dividing by 2^32 keeps the factor below 1 even for the largest draw; here it is about 0.758,
    // giving 7.58.
    EXPECT_DOUBLE_EQ(Random_Real(10.0), 10.0 * (3255950009.0 / 4294967296.0));
    for (int i = 0; i < 200; ++i) {
        const double r = Random_Real(1.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

}  // namespace
