/*
 * Paints figures onto a 200 × 160 white image and probes single pixels for the face, line or
 * background colour, and also checks hit tests with coating on and off. The paint helper sets a
 * red face and a blue line, recomputes the centre, rebuilds the kept picture with Update and then
 * paints. A test that needs other colours therefore has to paint by hand after calling Update
 * itself.
 */
#include "FigureFixture.h"

#include "figures/Arcs.h"
#include "figures/Circles.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/Triangles.h"
#include "model/CustomMaker.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace mirtas;
using mirtas::test::FigureTest;

namespace {

// These are opaque ARGB values, so they compare directly with what QImage::pixel returns on a
// Format_ARGB32 image.
constexpr QRgb kBack = 0xFFFFFFFF;
constexpr QRgb kFace = 0xFFFF0000; // red
constexpr QRgb kLine = 0xFF0000FF; // blue

// One pixel and the colour that is expected there.
struct Probe {
    QPoint at;
    QRgb want;
};

// The figure painted (through its kept picture) on white.
QImage paint(TDrawObj &aObj)
{
    aObj.Param.FaceColor = rgbToColor(255, 0, 0);
    aObj.Param.LineColor = rgbToColor(0, 0, 255);
    // Update comes after the colour changes so that the kept picture is rebuilt with red and blue
    // before Paint uses it.
    aObj.Maker()->SetCenter();
    aObj.Maker()->Update();
    QImage image(200, 160, QImage::Format_ARGB32);
    image.fill(kBack);
    QPainter painter(&image);
    TCanvas canvas(painter);
    aObj.Paint(canvas);
    // The painter is ended before the image is returned, so every stroke has landed.
    painter.end();
    return image;
}

void expectPixels(const QImage &aImage, std::initializer_list<Probe> aProbes)
{
    // On a mismatch, the message gives the place and the colour actually found, in hex.
    for (const Probe &p : aProbes)
        EXPECT_EQ(aImage.pixel(p.at), p.want) << "at " << p.at.x() << ", " << p.at.y() << std::hex << " got "
                                              << aImage.pixel(p.at);
}

} // namespace

TEST_F(FigureTest, RectangleIsFilledAndOutlined)
{
    auto r = make<TRectangle>();
    r->Move({20, 20});
    // Corners (20,20) .. (152,86).
    expectPixels(paint(*r), {{{80, 50}, kFace}, {{20, 50}, kLine}, {{80, 86}, kLine}, {{152, 30}, kLine},
                             {{16, 50}, kBack}, {{160, 50}, kBack}, {{80, 90}, kBack}});
    // Without coating, the inside shows the background while the outline stays.
    r->Param.Coating = false;
    expectPixels(paint(*r), {{{80, 50}, kBack}, {{20, 50}, kLine}});
    r->Param.Coating = true;
    // This is painted by hand, because paint would set the line colour back to blue. With no line
    // colour, the face stays red and nothing is drawn outside it.
    r->Param.LineColor = clNone;
    r->Maker()->Update();
    QImage image(200, 160, QImage::Format_ARGB32);
    image.fill(kBack);
    {
        // The block closes the painter before the pixels are probed.
        QPainter painter(&image);
        TCanvas canvas(painter);
        r->Paint(canvas);
    }
    expectPixels(image, {{{80, 50}, kFace}, {{10, 50}, kBack}});
}

TEST_F(FigureTest, CurvedAndSlantedFiguresPaintInsideTheirOutline)
{
    auto circle = make<TkCircles>(); // radius 32
    circle->Move({100, 80});
    // (132, 80) and (100, 48) lie 32 pixels right of and above the centre, on the outline.
    expectPixels(paint(*circle), {{{100, 80}, kFace}, {{120, 95}, kFace}, {{132, 80}, kLine}, {{100, 48}, kLine},
                                  {{126, 106}, kBack}, {{100, 40}, kBack}});

    auto tri = make<TkTriangl>(); // (12,-48) (12,48) (-36,48)
    tri->Move({100, 70});
    expectPixels(paint(*tri), {{{105, 100}, kFace}, {{112, 70}, kLine}, {{90, 118}, kLine}, {{80, 40}, kBack},
                               {{115, 100}, kBack}});

    auto sector = make<TkCircleoug>(); // centre, from straight up to the right, radius 80
    sector->Move({40, 120});
    expectPixels(paint(*sector), {{{80, 80}, kFace}, {{40, 100}, kLine}, {{60, 120}, kLine}, {{30, 100}, kBack},
                                  {{60, 130}, kBack}});
}

TEST_F(FigureTest, ArcIsALineUnlessPainted)
{
    auto arc = make<TkCircleko>();
    arc->Move({40, 120});
    QImage image = paint(*arc);
    // Without coating the arc is only its line: (40, 40) is 80 above the centre, and the inside at
    // (80, 80) stays white.
    expectPixels(image, {{{40, 40}, kLine}, {{97, 63}, kLine}, {{80, 80}, kBack}});
    arc->Param.Coating = true;
    // With coating and atCenter, the inside is filled and line pixels appear next to the centre
    // (40, 120).
    arc->Param.ActType = setOf(atShow, atCenter);
    image = paint(*arc);
    expectPixels(image, {{{100, 70}, kFace}, {{60, 100}, kBack}, {{44, 120}, kLine}, {{40, 116}, kLine}});
}

TEST_F(FigureTest, HitTests)
{
    auto r = make<TRectangle>(); // (0,0) .. (132,66)
    auto e = make<TkCircle>();   // half axes 60 across, 48 up and down
    auto tri = make<TkTriangl>();
    auto sector = make<TkCircleoug>();
    // painted is the hit expected with coating on, and empty is the hit expected with it off.
    // Without coating, only points near the outline hit; for example (2, 30) is 2 pixels inside
    // the rectangle's left side.
    struct Case {
        TDrawObj *obj;
        TRealPoint at;
        bool painted, empty;
    };
    const Case cases[] = {
        {r.get(), {60, 30}, true, false},  {r.get(), {2, 30}, true, true},    {r.get(), {-3, 30}, false, false},
        {e.get(), {0, 0}, true, false},    {e.get(), {58, 2}, true, true},    {e.get(), {50, 40}, false, false},
        {tri.get(), {5, 30}, true, false}, {tri.get(), {10, 0}, true, true},  {tri.get(), {-20, -20}, false, false},
        {sector.get(), {40, -40}, true, false}, {sector.get(), {2, -40}, true, true},
        {sector.get(), {-20, -20}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.obj->Param.ObjName.toStdString() + " at " + std::to_string(c.at.rx) + ", " + std::to_string(c.at.ry));
        c.obj->Param.Coating = true;
        EXPECT_EQ(c.obj->PtInObj(c.at), c.painted);
        // Search must agree with PtInObj while the figure is coated.
        EXPECT_EQ(c.obj->Search(c.at, k_All) != nullptr, c.painted);
        c.obj->Param.Coating = false;
        EXPECT_EQ(c.obj->PtInObj(c.at), c.empty);
    }
}

TEST_F(FigureTest, AnEllipseIsSearchedWithinItsBoxGrownByTheLineWidth)
{
    // An empty ellipse, half axes 60 across and 48 up and down, about (0, 0):
    // a click near its outline finds it only within the box of the outline
    // grown by the line width.
    struct Case {
        int width;
        TRealPoint at;
        bool found;
    };
    const Case cases[] = {
        {1, {61, 0}, true},  {1, {62, 0}, false}, {3, {62, 0}, true},  {1, {-61, 0}, true},
        {1, {0, 49}, true},  {1, {0, 50}, false}, {3, {0, 50}, true},  {1, {0, -49}, true},
        {1, {30, 30}, false}, // well inside: the outline is far
    };
    for (const Case &c : cases) {
        // Each case builds a fresh ellipse so that the width set here is its only change, and
        // SetCenter runs after the width is set.
        auto e = make<TkCircle>();
        e->Param.Coating = false;
        e->Param.Width = c.width;
        e->Maker()->SetCenter();
        EXPECT_EQ(e->Search(c.at, k_All) != nullptr, c.found)
            << "width " << c.width << " at " << c.at.rx << ", " << c.at.ry;
    }
}

TEST_F(FigureTest, TurnedEllipseIsHitAllOver)
{
    auto e = make<TkCircle>();
    // A quarter turn of π/4 takes the ellipse's axis ends away from the places where the unturned
    // box would look for them.
    e->Rotate(std::numbers::pi / 4);
    e->Maker()->SetCenter();
    // Inside the ellipse, but outside the box of its turned axis ends.
    const TRealPoint tip{50, 25};
    EXPECT_TRUE(e->PtInObj(tip));
    EXPECT_NE(e->Search(tip, k_All), nullptr);
}
