/*
 * Pins how doubles become integers and how stored float versions compare against double literals.
 * RoundReal rounds halves away from zero and RoundEven rounds halves to even. Both clamp to the
 * int range and send NaN to 0. RoundEven64 does the same over std::int64_t.
 */
#include "platform/Rounding.h"
#include "platform/Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mirtas;

TEST(Rounding, HalvesAwayFromZeroAndToEven)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case { double x; int real; int even; };
    // 0.49999999999999994 must give 0: adding 0.5 to it gives exactly 1.0 in double, so rounding
    // has to look at x itself. 2147483646.5 separates the two modes at the top of the range:
    // RoundReal goes to 2147483647, and RoundEven stays at 2147483646. -2147483648.5 reaches kMin
    // both ways, because away-from-zero overshoots and is clamped.
    const Case cases[] = {
        {0.5, 1, 0},
        {1.5, 2, 2},
        {2.5, 3, 2},
        {-0.5, -1, 0},
        {-1.5, -2, -2},
        {-2.5, -3, -2},
        {0.49999999999999994, 0, 0},
        {2.4, 2, 2},
        {-2.6, -3, -3},
        {std::nan(""), 0, 0},
        {1e300, kMax, kMax},
        {-1e300, kMin, kMin},
        {std::numeric_limits<double>::infinity(), kMax, kMax},
        {2147483647.5, kMax, kMax},
        {2147483646.5, kMax, 2147483646},
        {-2147483648.5, kMin, kMin},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RoundReal(c.x), c.real) << c.x;
        EXPECT_EQ(RoundEven(c.x), c.even) << c.x;
    }
}

TEST(Rounding, Wide)
{
    EXPECT_EQ(RoundEven64(2.5), 2);
    EXPECT_EQ(RoundEven64(3.5), 4);
    // 5e9 is past the 32-bit range, so this checks that the wide version does not narrow on the
    // way.
    EXPECT_EQ(RoundEven64(5e9 + 0.5), 5000000000LL);
    EXPECT_EQ(RoundEven64(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundEven64(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundEven64(std::nan("")), 0);
}

TEST(Version, ComparesAsFloat32)
{
    // A plain double comparison gets these wrong: 2.11f is below 2.11 and
    // 2.2f above 2.2 once widened.
    ASSERT_LT(double(2.11f), 2.11);
    ASSERT_GT(double(2.2f), 2.2);

    // Each version is stored as a float and checked against the same double. Equality and at-least
    // must hold, so the comparison narrows the double to float before comparing.
    for (double v : {2.11, 2.2, 1.19}) {
        const float stored = float(v);
        EXPECT_TRUE(VersionIs(stored, v)) << v;
        EXPECT_TRUE(VersionAtLeast(stored, v)) << v;
        EXPECT_FALSE(VersionBelow(stored, v)) << v;
    }
    // 2.1f against 2.11 stays below after narrowing, so near versions are still kept apart.
    EXPECT_TRUE(VersionBelow(2.1f, 2.11));
    EXPECT_TRUE(VersionBelow(1.18f, 1.19));
    EXPECT_TRUE(VersionAtLeast(2.2f, 2.11));
    EXPECT_FALSE(VersionIs(2.11f, 2.2));
    EXPECT_FALSE(VersionAtLeast(1.19f, 2.2));
}
