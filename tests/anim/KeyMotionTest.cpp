/*
 * Checks the pure helpers behind a key-to-key step: point interpolation between grab rectangles,
 * the tick count of a step's duration, per-channel colour blending, and how a total turn is shared
 * over the keys by their times. Each helper is called directly with fixed numbers, so no page or
 * timer is involved.
 */
#include "anim/KeyMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mirtas::anim {
namespace {

TEST(KeyMotion, PointsTravelStraightToTheKeyAtEveryShareOfTheStep)
{
    const TGrabRect from{{0, 0}, {10, 0}, {10, 10}};
    const TGrabRect to{{100, 50}, {120, 50}}; // fewer points: the last one is shared
    // Points pair by index; the third start point has no partner, so it heads for the key's last
    // point (120, 50).
    const TStepMotion m = TStepMotion::Between(from, to);
    struct Case { double rate; TGrabRect points; };
    const Case cases[] = {
        {0.0, from},
        {0.5, {{50, 25}, {65, 25}, {65, 30}}},
        {1.0, {{100, 50}, {120, 50}, {120, 50}}},
    };
    for (const Case &c : cases) {
        const TGrabRect at = m.At(c.rate);
        ASSERT_EQ(at.size(), c.points.size());
        for (size_t j = 0; j < at.size(); ++j) {
            EXPECT_DOUBLE_EQ(at[j].rx, c.points[j].rx) << c.rate << " point " << j;
            EXPECT_DOUBLE_EQ(at[j].ry, c.points[j].ry) << c.rate << " point " << j;
        }
    }
    // A key without points leaves the object where it is.
    EXPECT_EQ(TStepMotion::Between(from, {}).At(1.0)[2].rx, 10);
}

TEST(KeyMotion, StepsTakeWholeTicksAndAtLeastOne)
{
    // Durations round down to whole ticks, and one under a tick, even 0 ms, still takes one.
    const std::pair<int, int> cases[] = {{1000, 31}, {500, 15}, {32, 1}, {31, 1}, {0, 1}};
    for (const auto &[ms, ticks] : cases)
        EXPECT_EQ(StepTicks(ms), ticks) << ms;
}

TEST(KeyMotion, ColoursBlendPerChannelAndOnlyBetweenPlainColours)
{
    // A colour that is not plain: a blend from it stays as it is, and a blend toward it keeps the
    // start colour.
    const TColor none = 0x1FFFFFFF;
    struct Case { TColor from, to; double rate; TColor expected; };
    const Case cases[] = {
        {0x000000, 0xFF0080, 0.5, 0x800040}, // 127.5 → 128 and 64: half to even
        {0x000000, 0x000001, 0.5, 0x000000}, // 0.5 → 0
        {0x000000, 0x000003, 0.5, 0x000002}, // 1.5 → 2
        {0x102030, 0x102030, 0.3, 0x102030},
        {0xFFFFFF, 0x000000, 1.0, 0x000000},
        {none, 0x000000, 0.5, none},
        {0x000000, none, 0.5, 0x000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendColor(c.from, c.to, c.rate), c.expected) << std::hex << c.from << " " << c.to;
}

TEST(KeyMotion, TurnIsSharedByTime)
{
    const double pi = std::numbers::pi;
    // 180° over 2000 ms: 2.88° a tick.
    EXPECT_NEAR(TurnPerTick({1000, 1000}, pi) * 180 / pi, 2.88, 1e-9);
    EXPECT_DOUBLE_EQ(TurnBefore({1000, 500, 500}, 0, pi), 0.0);
    // Times 1000, 500, 500 total 2000 ms: before key 1 lies 1000/2000 of the turn, before key 2
    // lies 1500/2000.
    EXPECT_DOUBLE_EQ(TurnBefore({1000, 500, 500}, 1, pi), pi / 2);
    EXPECT_DOUBLE_EQ(TurnBefore({1000, 500, 500}, 2, pi), pi * 3 / 4);
    // With every time zero, the whole turn still comes before key 1.
    EXPECT_DOUBLE_EQ(TurnBefore({0, 0}, 1, pi), pi);
}

} // namespace
} // namespace mirtas::anim
