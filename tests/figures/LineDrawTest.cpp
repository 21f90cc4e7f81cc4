// Drawing the line figures into a picture and finding them with the mouse.
#include "LineFixture.h"

#include "figures/Arrow.h"
#include "figures/ArrowShape.h"
#include "figures/ClosedCurve.h"
#include "figures/Curve.h"
#include "figures/CurveSampling.h"
#include "figures/LineSampling.h"
#include "figures/MultiLine.h"
#include "figures/Straight.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <QImage>
#include <QPainter>

using namespace mirtas;
using namespace mirtas::test;

namespace {

constexpr QRgb kPaper = 0xFF808080; // grey, so that white shows too

QImage paint(TDrawObj &aObj, int w = 200, int h = 150)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPaper);
    aObj.ReMake();
    QPainter painter(&image);
    TCanvas canvas(painter);
    aObj.Paint(canvas);
    painter.end();
    return image;
}

QRgb rgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

TEST_F(LineTest, StraightLineIsDrawnWithItsPen)
{
    auto line = make<TStraight>({{10, 20}, {110, 20}});
    line->Param.LineColor = clRed;
    const QImage image = paint(*line);
    EXPECT_EQ(image.pixel(10, 20), rgb(clRed));
    EXPECT_EQ(image.pixel(60, 20), rgb(clRed));
    EXPECT_EQ(image.pixel(110, 20), rgb(clRed));
    EXPECT_EQ(image.pixel(60, 22), kPaper);
    EXPECT_EQ(image.pixel(120, 20), kPaper);

    line->Param.Width = 5;
    const QImage wide = paint(*line);
    EXPECT_EQ(wide.pixel(60, 22), rgb(clRed));
    EXPECT_EQ(wide.pixel(60, 25), kPaper);
}

TEST_F(LineTest, CurvesArrowsAndPolylinesAreDrawn)
{
    // The closed curve is filled white and outlined black.
    auto closed = make<TClosedCurve>();
    closed->Move({20, 20}, nullptr, true);
    QImage image = paint(*closed);
    EXPECT_EQ(image.pixel(64, 64), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), kPaper);
    const QPoint rim = RealToPoint(closed->SplPoints()[5]);
    EXPECT_EQ(image.pixel(rim), qRgb(0, 0, 0));

    // The arrow's head is filled in the line colour; the shaft is drawn.
    auto arrow = make<TkArrow>({{20, 50}, {52, 50}, {150, 50}, {150, 10}});
    image = paint(*arrow);
    EXPECT_EQ(image.pixel(40, 50), rgb(clNavy));
    EXPECT_EQ(image.pixel(45, 53), rgb(clNavy)); // inside the head, off the shaft
    EXPECT_EQ(image.pixel(100, 50), rgb(clNavy));
    EXPECT_EQ(image.pixel(150, 30), rgb(clNavy));
    EXPECT_EQ(image.pixel(100, 55), kPaper);

    // The open curve passes through its points, not along its control polygon.
    auto curve = make<TCurve>({{10, 100}, {100, 20}, {190, 100}});
    image = paint(*curve);
    EXPECT_EQ(image.pixel(10, 100), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(100, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(55, 60), kPaper); // the chord's middle lies inside the arch

    auto polyline = make<TMultiLine>({{10, 10}, {60, 10}, {60, 60}});
    image = paint(*polyline);
    EXPECT_EQ(image.pixel(35, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(60, 35), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(35, 35), kPaper);
}

TEST_F(LineTest, FoundNearTheDrawnLine)
{
    // A horizontal line is found 5 pixels off, though its box is one pixel high.
    auto line = make<TStraight>({{10, 20}, {110, 20}});
    EXPECT_EQ(line->Search({60, 26}, k_All), line.get());
    EXPECT_EQ(line->Search({60, 27}, k_All), nullptr);

    // Near a curve, not near its control polygon.
    auto curve = make<TCurve>({{0, 100}, {100, 0}, {200, 100}});
    const TGrabRect samples = OpenCurveSamples(curve->Points(), kDrawSpacing);
    const TRealPoint on = samples[samples.size() / 4];
    EXPECT_EQ(curve->Search(on, k_All), curve.get());
    EXPECT_EQ(curve->Search({on.rx + 3, on.ry + 2}, k_All), curve.get());
    EXPECT_EQ(curve->Search({100, 40}, k_All), nullptr);

    auto closed = make<TClosedCurve>();
    EXPECT_EQ(closed->Search({44, 44}, k_All), closed.get());
    closed->Param.Coating = false;
    EXPECT_EQ(closed->Search({44, 44}, k_All), nullptr);

    auto arrow = make<TkArrow>();
    const TArrowHead head = ArrowHeadOf(arrow->Points(), 1);
    EXPECT_EQ(arrow->Search(head.side1, k_All), arrow.get());
    EXPECT_EQ(arrow->Search({30, -15}, k_All), nullptr);
}
