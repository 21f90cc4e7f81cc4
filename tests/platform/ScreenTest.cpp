/*
 * Checks TScreenScale, which turns pixels per inch into pixels per millimetre at 25.4 mm per inch.
 * It falls back to 96 dpi for zero, negative, 5000, NaN or a null screen.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>

using namespace mirtas;

TEST(Screen, MillimetreScale)
{
    EXPECT_DOUBLE_EQ(TScreenScale{}.pixelsPerMM(), 96.0 / 25.4);
    EXPECT_DOUBLE_EQ(TScreenScale::fromDpi(144).pixelsPerMM(), 144.0 / 25.4);
    for (double bad : {0.0, -96.0, 5000.0, std::nan("")})
        EXPECT_DOUBLE_EQ(TScreenScale::fromDpi(bad).pixelsPerInch, 96.0) << bad;
    EXPECT_DOUBLE_EQ(TScreenScale::fromScreen(nullptr).pixelsPerInch, 96.0);
    EXPECT_GT(TScreenScale::fromScreen(QGuiApplication::primaryScreen()).pixelsPerMM(), 0.0);
}
