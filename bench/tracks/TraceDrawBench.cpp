// Drawing a path shape of 10,000 points (a long drag wandering over the
// page, in a few strokes) onto a 1024 × 768 page image: the goal is under
// 2 ms. Measured both as the shape's drawing and as its paint from the kept
// picture, at the widths pens and drags use; and the stroke itself, which a
// path pays once after each change (and wherever its picture cannot be
// copied: printing, zoomed drawing).
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/MakeInfo.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "tracks/PathShapes.h"
#include "tracks/RegisterTracks.h"
#include "tracks/TracePoints.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace mirtas;

namespace {

struct TPage {
    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    TAppContext ctx{clock, messages};
    std::unique_ptr<TFreeShape> shape;

    TPage(int aPoints, int aWidth)
    {
        registerModelClasses(ctx.ObjClassList());
        registerTrackClasses(ctx.ObjClassList());
        ctx.SysInfo().SetSysMode(smExec);
        shape = MakeObj<TFreeShape>(ctx.MakeInfo());
        shape->Param.Width = aWidth;
        shape->Param.LineColor = 0x0000FF;
        // A wandering path over the page, broken into strokes of 2,000.
        TGrabRect points{kBreakPoint};
        for (int i = 0; i < aPoints; ++i) {
            if (i > 0 && i % 2000 == 0)
                points.push_back(kBreakPoint);
            const double t = i * 0.01;
            points.push_back({512 + 450 * std::sin(t * 1.3) * std::cos(t * 0.07),
                              384 + 330 * std::cos(t * 0.9) * std::sin(t * 0.11 + 1)});
        }
        points.push_back(kBreakPoint);
        shape->SetPoints(points);
        shape->SetPointCount(int(points.size()) - 1);
        shape->Maker()->Update();
    }
};

void drawInto(QImage &aImage, TFreeShape &aShape, bool aPicture)
{
    aImage.fill(Qt::white);
    QPainter painter(&aImage);
    TCanvas canvas(painter);
    if (aPicture)
        aShape.Paint(canvas);
    else
        aShape.DrawObj(canvas, aShape.Points());
}

} // namespace

// Arguments: points, line width.
static void BM_PathShapeDraw(benchmark::State &state)
{
    TPage page(int(state.range(0)), int(state.range(1)));
    QImage image(1024, 768, QImage::Format_RGB32);
    for (auto _ : state)
        drawInto(image, *page.shape, false);
}
BENCHMARK(BM_PathShapeDraw)->Args({10000, 1})->Args({10000, 3})->Args({10000, 10})->Unit(benchmark::kMillisecond);

static void BM_PathShapePaint(benchmark::State &state)
{
    TPage page(int(state.range(0)), int(state.range(1)));
    QImage image(1024, 768, QImage::Format_RGB32);
    for (auto _ : state)
        drawInto(image, *page.shape, true);
}
BENCHMARK(BM_PathShapePaint)->Args({10000, 1})->Args({10000, 3})->Args({10000, 10})->Unit(benchmark::kMillisecond);

static void BM_PathStroke(benchmark::State &state)
{
    TPage page(int(state.range(0)), int(state.range(1)));
    QImage image(1024, 768, QImage::Format_RGB32);
    TFreeShape &shape = *page.shape;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawBrokenPolyline(canvas, shape.Points(), shape.PointCount(), shape.Param.LineColor, shape.Param.Width);
    }
}
BENCHMARK(BM_PathStroke)->Args({10000, 1})->Args({10000, 3})->Args({10000, 10})->Unit(benchmark::kMillisecond);

// The image is only filled: what the numbers above include besides drawing.
static void BM_PageFillOnly(benchmark::State &state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    for (auto _ : state)
        image.fill(Qt::white);
}
BENCHMARK(BM_PageFillOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
