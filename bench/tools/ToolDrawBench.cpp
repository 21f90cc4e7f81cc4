// Drawing the ruler and the protractor as the page draws them, at zoom 1
// and 2: every graduation, mark and number is drawn by code each time (the
// tools are translucent, so no kept picture stands in for them).
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/ManualScheduler.h"
#include "platform/MessageService.h"
#include "tools/RegisterTools.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

using namespace mirtas;

namespace {

// Member order matters here: clock, scheduler and messages are declared before ctx, so they exist
// when the context is built from them. The destructor body clears the context's pointer to this
// page's scheduler while ctx is still alive.
struct TToolPage {
    TToolPage() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerToolClasses(ctx->ObjClassList());
        ctx->MakeInfo().Scheduler = &scheduler;
    }
    ~TToolPage() { ctx->MakeInfo().Scheduler = nullptr; }

    // The tool is made from its class name and shifted so its first point lands at (20, 20). For
    // example, a first point at (5, 40) gives an offset of (15, -20). The maker is then recentred
    // on the moved points.
    std::unique_ptr<TDrawObj> make(const QString &aName)
    {
        std::unique_ptr<TCommonObj> obj = ctx->MakeInfo().CreateObject(aName);
        std::unique_ptr<TDrawObj> tool(dynamic_cast<TDrawObj *>(obj.release()));
        // Its top left corner at (20, 20).
        const TRealPoint at = tool->Points().front();
        tool->Move(TRealPoint(20 - at.rx, 20 - at.ry));
        tool->Maker()->SetCenter();
        return tool;
    }

    TManualClock clock{1704067200000};
    TManualScheduler scheduler{clock};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

// Only the ZMDrawObj call inside the loop is timed. Making the tool, scaling the points and sizing
// the image happen before it. The image is never refilled, so each pass draws over the last.
void drawTool(benchmark::State &state, const QString &aName)
{
    TToolPage page;
    std::unique_ptr<TDrawObj> tool = page.make(aName);
    const double zoom = double(state.range(0));
    TGrabRect points = tool->Points();
    // Points are scaled by the zoom, so (20, 20) at zoom 2 becomes (40, 40).
    for (TRealPoint &p : points)
        p = TRealPoint(p.rx * zoom, p.ry * zoom);
    const QRect box = tool->BoundsRect();
    // The image leaves a 20-pixel margin past the bounds, then takes the zoom. A right edge of 300
    // at zoom 2 gives a width of (300 + 20) × 2 = 640.
    QImage image(int((box.right() + 20) * zoom), int((box.bottom() + 20) * zoom), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TCanvas canvas(painter, 96);
    for (auto _ : state)
        tool->ZMDrawObj(canvas, points, zoom);
}

void DrawRuler(benchmark::State &state) { drawTool(state, QStringLiteral("定規")); }
void DrawProtractor(benchmark::State &state) { drawTool(state, QStringLiteral("分度器")); }
BENCHMARK(DrawRuler)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawProtractor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set before QGuiApplication is constructed, so fonts and painting
    // work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
