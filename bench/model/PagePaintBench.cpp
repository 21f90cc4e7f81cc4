// Painting a page of 200 drawable objects into an 800 x 600 picture: from
// the pictures the objects keep (the screen), and from the objects' own
// fields at a zoom (thumbnails, printing).
#include "model/AClassList.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/MetaPage.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

// There are 200 objects on the page.
constexpr int kObjects = 200;

class TBenchShape : public TDrawObj {
public:
    using TDrawObj::TDrawObj;
    static const TObjInfo &ClassInfo()
    {
        // The info is built once, on the first call, and ties this class to its factory
        // MakeAs<TBenchShape>.
        static const TObjInfo info = ClassInfoOf(220, QStringLiteral("図形"), QStringLiteral("四角形"),
                                                 setOf(otSurface), setOf(atShow, atDrag), &MakeAs<TBenchShape>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

struct Fixture {
    TManualClock clock{1704067200000};
    TObjClassList classes;
    TMakeInfo2 info{classes, clock};
    std::unique_ptr<TAuthorPage> page = MakeObj<TAuthorPage>(info);
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};

    Fixture()
    {
        // The page bounds match the 800 x 600 picture.
        page->SetBoundsRect(QRect(0, 0, 800, 600));
        for (int i = 0; i < kObjects; ++i) {
            auto o = MakeObj<TBenchShape>(info);
            // For example, i = 10 gives x 370, y 530, w 50 and h 40. The modulo keeps every corner
            // near the page.
            const double x = (i * 37) % 720, y = (i * 53) % 540, w = 40 + i % 50, h = 30 + i % 40;
            // A slanted quadrilateral, so that no drawing takes a rectangle's shortcut.
            o->SetPoints({{x, y}, {x + w, y + 5}, {x + w - 5, y + h}, {x - 3, y + h - 4}});
            // Line widths cycle from 1 to 4, and every other object is coated.
            o->Param.Width = std::uint8_t(1 + i % 4);
            o->Param.LineColor = rgbToColor(i % 256, 0, 255 - i % 256);
            o->Param.Coating = i % 2 == 0;
            o->Param.FaceColor = rgbToColor(255, (i * 7) % 256, 128);
            o->Maker()->CreateName(false);
            o->Maker()->SetCenter();
            // ReMake runs once while the page is built, so the paint benchmarks find the objects
            // already made.
            o->ReMake();
            page->AddObj(std::move(o));
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_PaintPageKeptPictures(benchmark::State &state)
{
    Fixture &f = fixture();
    // The picture is not cleared, so each round paints over the previous one.
    for (auto _ : state) {
        QPainter painter(&f.image);
        TCanvas canvas(painter);
        f.page->Paint(canvas);
        painter.end();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PaintPageKeptPictures)->Unit(benchmark::kMillisecond);

void BM_ZoomPaintPage(benchmark::State &state)
{
    Fixture &f = fixture();
    // The argument is a percentage: 100 gives zoom 1.0 and 20 gives 0.2.
    const double zoom = double(state.range(0)) / 100.0;
    for (auto _ : state) {
        QPainter painter(&f.image);
        TCanvas canvas(painter);
        f.page->ZoomPaint(canvas, zoom);
        painter.end();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ZoomPaintPage)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts and painting need the application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
