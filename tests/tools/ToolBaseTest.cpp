// The tools' shared base: own zones, the screen's scale, usable numbers.
#include "tools/ToolObj.h"

#include <gtest/gtest.h>
#include <limits>

namespace mirtas::test {
namespace {

TEST(ToolBase, UsableNumbersAndSquareZones)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // `usable` keeps a value only when it is finite and above zero; zero, negatives, NaN and
    // infinity all fall back to the given default, 7 here.
    for (const auto &[value, expected] : std::vector<std::pair<double, double>>{
             {2.5, 2.5}, {0.0, 7.0}, {-1.0, 7.0}, {nan, 7.0}, {inf, 7.0}})
        EXPECT_EQ(usable(value, 7.0), expected) << value;
    // A half-side of 5 about (10, 20) gives corners from (5, 15) to (15, 25), with the first and
    // third corners opposite.
    const TGrabRect zone = squareZone(TRealPoint(10, 20), 5);
    ASSERT_EQ(zone.size(), 4u);
    EXPECT_EQ(zone[0], TRealPoint(5, 15));
    EXPECT_EQ(zone[2], TRealPoint(15, 25));
}

} // namespace
} // namespace mirtas::test
