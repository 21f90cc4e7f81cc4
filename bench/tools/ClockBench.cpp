// The clock: its dial and hands drawn by code at zoom 1 and 2 (what a
// zoomed page, a print or a page picture costs), the page's paint from the
// kept pictures, and one tick of a running clock (the time moved on, the
// hands drawn again over the kept dial, the clock painted).
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "tools/Clock.h"
#include "tools/RegisterTools.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

using namespace mirtas;

namespace {

// One clock, 360 pixels across, every hand shown, its top at (200, 20).
struct TClockPage {
    TClockPage() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerToolClasses(ctx->ObjClassList());
        std::unique_ptr<TCommonObj> made = ctx->MakeInfo().CreateObject(QStringLiteral("時計"));
        obj.reset(dynamic_cast<TClockModel *>(made.release()));
        const TRealPoint top = obj->Points().front();
        obj->Move(TRealPoint(200 - top.rx, 20 - top.ry));
        obj->SetHandsShown(kAllHands);
        obj->Data(QStringLiteral("固有値"), QStringLiteral("10:09:30"));
        obj->Maker()->SetCenter();
        obj->Maker()->ReMake(nullptr);
    }

    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
    std::unique_ptr<TClockModel> obj;
};

QImage pageImage(double aZoom)
{
    QImage image(int(420 * aZoom), int(420 * aZoom), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void DrawClock(benchmark::State &state)
{
    TClockPage page;
    const double zoom = double(state.range(0));
    TGrabRect points = page.obj->Points();
    for (TRealPoint &p : points)
        p = TRealPoint(p.rx * zoom, p.ry * zoom);
    QImage image = pageImage(zoom);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TCanvas canvas(painter, 96);
    for (auto _ : state)
        page.obj->ZMDrawObj(canvas, points, zoom);
}
BENCHMARK(DrawClock)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PaintClock(benchmark::State &state)
{
    TClockPage page;
    QImage image = pageImage(1.0);
    QPainter painter(&image);
    TCanvas canvas(painter, 96);
    for (auto _ : state)
        page.obj->Paint(canvas);
}
BENCHMARK(PaintClock)->Unit(benchmark::kMicrosecond);

void ClockTick(benchmark::State &state)
{
    TClockPage page;
    QImage image = pageImage(1.0);
    QPainter painter(&image);
    TCanvas canvas(painter, 96);
    int time = page.obj->Time();
    for (auto _ : state) {
        page.obj->SetClockTime(++time);
        page.obj->Paint(canvas);
    }
}
BENCHMARK(ClockTick)->Unit(benchmark::kMicrosecond);

} // namespace
