/*
 * Checks Random from three sides: exact replay from a seed, the bounds and spread of its draws,
 * and where default-made sources get their seed. Replay is judged through Draws, which makes a
 * fixed mix of calls and returns the results as one vector to compare. The seeding tests work on
 * process-wide state, the HALVANE_SEED variable and the base seed, so their fixture puts the
 * variable back and reads it again afterwards. Under a base seed a source's sequence depends on
 * its place in the order of creation, so those tests reload or set the seed before making the
 * sources they compare.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogRecorder.h"

namespace Engine {
namespace {

// A mix of every operation, so a change in any of them shows.
std::vector<double> Draws(Random& random) {
    // Ints and floats convert to double without loss, so comparing two of these vectors compares
    // the exact draws, 8 rounds of 5.
    std::vector<double> values;
    for (int i = 0; i < 8; ++i) {
        values.push_back(random.Range(-50, 50));
        values.push_back(random.Range(-1.0f, 1.0f));
        values.push_back(random.Value());
        values.push_back(random.Next());
        values.push_back(random.NextDouble());
    }
    return values;
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    Random a(12345);
    Random b(12345);
    Random c(12346);
    const std::vector<double> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    EXPECT_EQ(a.Seed(), 12345u);
}

// Saved seeds and HALVANE_SEED replays rely on the sequence never changing between builds or platforms.
TEST(RandomTest, SequenceIsPinned) {
    Random random(42);
    // Each draw moves the state on, so the order of the calls below is pinned along with the
    // values; an extra draw in between would shift the rest.
    EXPECT_EQ(random.NextUInt64(), 1546998764402558742u);
    std::array<int, 6> ints{};
    for (int& value : ints) value = random.Range(0, 1000);
    EXPECT_EQ(ints, (std::array<int, 6>{378, 680, 924, 991, 769, 719}));
    EXPECT_EQ(random.NextDouble(), 0.8500084439109727);
}

TEST(RandomTest, IntegerRangeStaysInBoundsAndReachesBothEnds) {
    struct Bounds {
        int min;
        int max;
    };
    // The upper bound is exclusive: {0, 1} can only give 0, and {10, 17} gives 10 to 16. No case
    // has more than 7 possible values, so 2000 draws are ample to meet both ends. The last two
    // pairs sit at the limits of int.
    const std::vector<Bounds> cases = {
        {0, 1}, {0, 2}, {-3, 3}, {10, 17}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random random(7);
    for (const Bounds& bounds : cases) {
        // Started at the opposite extremes so that the first draw replaces both.
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(bounds.min, bounds.max);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_EQ(lowest, bounds.min) << bounds.min << ".." << bounds.max;
        EXPECT_EQ(highest, bounds.max - 1) << bounds.min << ".." << bounds.max;
    }
    for (int i = 0; i < 2000; ++i) {
        // This span is 2^32 - 1 wide, which does not fit in an int, so a width computed in int
        // would overflow.
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const int below = random.Next(5);
        EXPECT_TRUE(below >= 0 && below < 5);
        EXPECT_GE(random.Next(), 0);
        EXPECT_LT(random.Next(), INT_MAX);
    }
}

TEST(RandomTest, EmptyOrReversedRangesAreDefined) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed integer range gives back its first bound, whereas the reversed float range below
    // still draws between the two.
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-4), 0);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 200; ++i) {
        const float swapped = random.Range(1.0f, -1.0f);
        EXPECT_TRUE(swapped >= -1.0f && swapped <= 1.0f) << swapped;
        // The difference of these bounds is beyond the largest float, so a plain max - min in
        // float would become infinite.
        const float widest = random.Range(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
        EXPECT_TRUE(std::isfinite(widest));
    }
    // NaN bounds are a caller bug; they must not be undefined behaviour, and they come back as NaN.
    EXPECT_TRUE(std::isnan(random.Range(std::nanf(""), 1.0f)));
}

TEST(RandomTest, RealDrawsStayInTheirIntervals) {
    Random random(11);
    float lowestValue = 1;
    float highestValue = 0;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Value();
        ASSERT_TRUE(value >= 0.0f && value <= 1.0f);
        lowestValue = std::min(lowestValue, value);
        highestValue = std::max(highestValue, value);
        const double unit = random.NextDouble();
        // NextDouble excludes 1, while Value above may return it.
        ASSERT_TRUE(unit >= 0.0 && unit < 1.0);
        const float pitch = random.Range(0.9f, 1.2f);
        ASSERT_TRUE(pitch >= 0.9f && pitch <= 1.2f);
    }
    // Of 20000 even draws about 20 fall within 0.001 of each end, so both limits are reached with
    // room to spare.
    EXPECT_LT(lowestValue, 0.001f);
    EXPECT_GT(highestValue, 0.999f);
}

// With a fixed seed this is deterministic; the tolerance only has to catch a biased or shifted draw.
TEST(RandomTest, SmallRangesAreUniform) {
    Random random(2024);
    std::array<int, 6> counts{};
    constexpr int DRAWS = 60000;
    for (int i = 0; i < DRAWS; ++i) ++counts[static_cast<std::size_t>(random.Range(0, 6))];
    // Each bucket expects 10000 hits and may be off by 500, that is 5 percent.
    for (int count : counts) EXPECT_NEAR(count, DRAWS / 6, DRAWS / 6 / 20);
}

TEST(RandomTest, ShuffleAndChoose) {
    Random random(5);
    std::vector<int> values(20);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int> shuffled = values;
    random.Shuffle(shuffled);
    EXPECT_NE(shuffled, values);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), values.begin()));

    // A new source with the same seed is needed, because `random` has already moved on.
    Random again(5);
    std::vector<int> replay = values;
    again.Shuffle(replay);
    EXPECT_EQ(replay, shuffled);

    std::vector<int> empty;
    EXPECT_EQ(random.Choose(empty), nullptr);
    const int* chosen = random.Choose(values);
    ASSERT_NE(chosen, nullptr);
    // The result points into the vector itself, so it is valid only as long as the vector's
    // storage is.
    EXPECT_TRUE(chosen >= values.data() && chosen < values.data() + values.size());
}

// Restores HALVANE_SEED and the process-wide seeding after each test.
class RandomSeedingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string, since a later setenv may invalidate the pointer from getenv. The
        // optional keeps an unset variable apart from one that is set but empty.
        if (const char* value = std::getenv("HALVANE_SEED")) _saved = value;
        Log::SetEcho(false);
    }
    void TearDown() override {
        if (_saved) {
            setenv("HALVANE_SEED", _saved->c_str(), 1);
        } else {
            unsetenv("HALVANE_SEED");
        }
        // Has to follow the restore above, or the seed of the finished test would be read again.
        Random::ReloadEnvironmentSeed();
        Log::SetEcho(true);
    }

    // The draws of the first `count` default-made sources after the seed is read again.
    static std::vector<std::vector<double>> Run(int count) {
        // Reloading also restarts the creation order, so source i of one run matches source i of
        // the next.
        Random::ReloadEnvironmentSeed();
        std::vector<std::vector<double>> runs;
        for (int i = 0; i < count; ++i) {
            Random random;
            runs.push_back(Draws(random));
        }
        return runs;
    }

private:
    std::optional<std::string> _saved;
};

TEST_F(RandomSeedingTest, EnvironmentSeedReplaysSourcesInCreationOrder) {
    setenv("HALVANE_SEED", "987654321", 1);
    const auto first = Run(3);
    const auto second = Run(3);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(Random::BaseSeed(), 987654321u);

    setenv("HALVANE_SEED", "987654322", 1);
    EXPECT_NE(Run(1)[0], first[0]);
}

TEST_F(RandomSeedingTest, SetBaseSeedMatchesTheEnvironment) {
    setenv("HALVANE_SEED", "77", 1);
    const auto fromEnvironment = Run(2);
    // Two sources were already made by Run, yet `a` and `b` match the first two, so setting the
    // base seed restarts the order as well.
    Random::SetBaseSeed(77);
    Random a;
    Random b;
    EXPECT_EQ(Draws(a), fromEnvironment[0]);
    EXPECT_EQ(Draws(b), fromEnvironment[1]);
}

TEST_F(RandomSeedingTest, WithoutASeedSourcesDiffer) {
    unsetenv("HALVANE_SEED");
    const auto runs = Run(2);
    EXPECT_NE(runs[0], runs[1]);
    EXPECT_EQ(Random::BaseSeed(), std::nullopt);
}

TEST_F(RandomSeedingTest, InvalidSeedWarnsAndFallsBackToTheClock) {
    // The last entry has only digits but exceeds the largest 64-bit value, 18446744073709551615.
    for (const char* bad : {"", "abc", "12x", "-5", "99999999999999999999"}) {
        ::Testing::LogRecorder log;
        setenv("HALVANE_SEED", bad, 1);
        const auto runs = Run(2);
        const auto warnings = log.Only(LogLevel::Warning);
        EXPECT_EQ(Random::BaseSeed(), std::nullopt) << bad;
        EXPECT_NE(runs[0], runs[1]) << bad;
        // Two sources were made but one warning is expected, so the complaint comes once per
        // reload and not per source. The recorder is new in each pass, which keeps the counts
        // apart.
        ASSERT_EQ(warnings.size(), 1u) << bad;
        EXPECT_NE(warnings[0].find("HALVANE_SEED"), std::string::npos);
    }
}

}  // namespace
}  // namespace Engine
