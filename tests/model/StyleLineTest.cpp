/*
 * Checks how TStyleLine turns a line style into on/off run lengths for a given pen width,
 * resolution and device, how a custom pattern is scaled and trimmed, that solid and dashed lines
 * really paint the expected pixels, and how zoomPen picks a pen colour and width from an object's
 * parameters and the zoom. Each test builds its own painter or parameters, so none depends on
 * another.
 */
#include "model/StyleLine.h"
#include "model/ZoomPen.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace mirtas;

TEST(StyleLine, PatternsScaleWithWidthAndDevice)
{
    // Each row gives the style, pen width, resolution, whether the target is a screen, and the
    // expected runs. Solid expects an empty pattern, and the trailing comments show the arithmetic
    // and rounding behind each expected run.
    struct Case { TLStyle style; int width; double dpi; bool screen; std::vector<int> pattern; };
    const Case cases[] = {
        {lsSolid, 1, 96, true, {}},
        {lsDot, 1, 96, true, {2, 1}},            // 1.5·4/3 = 2, 4/3 → 1
        {lsDash, 2, 96, true, {19, 4}},          // 7·2·4/3 = 18.67, 1.5·2·4/3 = 4
        {lsDashDot, 1, 72, true, {7, 2, 1, 2}},  // c = 1: 1.5 rounds half to even
        {lsDashDotDot, 1, 72, true, {7, 1, 1, 1, 1, 1}},
        {lsRailroad1, 12, 72, true, {22, 22}},   // k = 1.8 for widths 11..20
        {lsRailroad2, 3, 72, true, {3, 2}},      // 1.5 → 2 (half to even)
        {lsDash, 8, 600, false, {58, 12}},       // printer: w = round(8 / 8.33) = 1; 12.5 → 12
    };
    // The style is streamed on failure so the failing row can be told apart.
    for (const auto &c : cases)
        EXPECT_EQ(TStyleLine::patternFor(c.style, c.width, c.dpi, c.screen), c.pattern) << int(c.style);
}

TEST(StyleLine, CustomPatternAt96DpiEndsAtZeroAndStaysEven)
{
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    // The canvas is told 192 dpi, twice 96, so every run set below is expected to come back
    // doubled.
    TCanvas canvas(p, 192.0);
    canvas.setPen(clBlack, 1);
    TStyleLine s(canvas, lsSolid);
    // The runs stop at the zero, and the unpaired 3 is dropped so on/off pairs stay even. What is
    // left is 4, 2, doubled to 8, 4, giving a unit length of 12.
    s.setPattern({4, 2, 3, 0, 9});
    EXPECT_EQ(s.style(), lsCustom);
    EXPECT_EQ(s.pattern(), (std::vector<int>{8, 4})); // doubled for 192 dpi, odd tail dropped
    EXPECT_EQ(s.unitLength(), 12);
}

TEST(StyleLine, ZeroLengthPatternDrawsSolid)
{
    QImage img(40, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        TCanvas canvas(p);
        canvas.setPen(clBlack, 1);
        TStyleLine s(canvas, lsSolid);
        // A pattern whose only run is zero has no length, so the line is expected to be drawn as
        // solid.
        s.setPattern({0});
        s.line({0, 2}, {40, 2});
    }
    // Two pixels are skipped at each end, and the mask drops the alpha byte so that black reads as
    // 0.
    for (int x = 2; x < 38; ++x)
        EXPECT_EQ(img.pixel(x, 2) & 0xFFFFFF, 0u) << x;
}

TEST(StyleLine, DashedLineLeavesGaps)
{
    QImage img(60, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        TCanvas canvas(p, 72.0);
        canvas.setPen(clBlack, 1);
        TStyleLine(canvas, lsDash).line({0, 2.5}, {60, 2.5}); // 7 on, 2 off
    }
    // Only the low byte is tested, and below 128 counts as dark. With 7 of every 9 pixels on,
    // about 47 of 60 would be dark; the bounds leave room for edge shading and where the pattern
    // starts.
    int dark = 0;
    for (int x = 0; x < 60; ++x)
        dark += (img.pixel(x, 2) & 0xFF) < 128;
    EXPECT_GT(dark, 35);
    EXPECT_LT(dark, 55);
}

TEST(ZoomPen, ThinLinesFadeTowardsTheFallbackColour)
{
    TObjParam param;
    param.Width = 1;
    // Colours are stored with red in the low byte, as the red and blue comments show.
    param.LineColor = 0x0000FF;  // red
    param.FaceColor = 0xFF0000;  // blue
    param.Coating = false;
    // Near zoom 1: as stored.
    EXPECT_EQ(zoomPen(param, 1.25), (TPenChoice{0x0000FF, 1}));
    // Zoom 0.5: half line colour, half silver, one pixel.
    EXPECT_EQ(zoomPen(param, 0.5), (TPenChoice{0x6060DF, 1}));
    // Painted: fades towards the face colour.
    param.Coating = true;
    EXPECT_EQ(zoomPen(param, 0.5), (TPenChoice{0x7F007F, 1}));
    // Zoom 2: twice as wide.
    param.Width = 3;
    // Width 3 at zoom 2 gives 6.
    EXPECT_EQ(zoomPen(param, 2.0), (TPenChoice{0x0000FF, 6}));
    EXPECT_EQ(zoomPen(param, 1.7), (TPenChoice{0x0000FF, 5})); // 5.1 truncated
    // No outline.
    param.LineColor = clNone;
    EXPECT_EQ(zoomPen(param, 2.0).color, clNone);
}
