// The figure family on a page: painting 200 mixed figures into an 800x600
// picture through their kept pictures, and hit-testing a point against them.
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

using namespace mirtas;

namespace {

const char *const kNames[] = {"四角形", "平行四辺形", "台形", "正方形", "菱形", "長方形", "三角形",
                              "直角三角形", "直角2等辺3角形", "正三角形", "二等辺三角形", "楕円", "真円",
                              "円弧", "扇形", "多角形", "正五角形", "正六角形", "正多角形"};

// A page of figures spread over 800 x 600, every fourth one left unpainted.
class TFigurePage {
public:
    explicit TFigurePage(int aCount) : FContext(FClock, FMessages)
    {
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        for (int i = 0; i < aCount; ++i) {
            std::unique_ptr<TCommonObj> made =
                FContext.MakeInfo().CreateObject(QString::fromUtf8(kNames[i % std::size(kNames)]));
            auto *obj = dynamic_cast<TDrawObj *>(made.get());
            if (!obj)
                continue;
            made.release();
            FFigures.emplace_back(obj);
            obj->Param.FaceColor = rgbToColor(40 + i % 200, 120, 255 - i % 200);
            obj->Param.Coating = i % 4 != 0;
            obj->Move({60.0 + (i * 37) % 680, 60.0 + (i * 53) % 480});
            obj->Maker()->SetCenter();
            obj->Maker()->Update();
        }
    }
    const std::vector<std::unique_ptr<TDrawObj>> &Figures() const { return FFigures; }

private:
    TManualClock FClock;
    TScriptedMessages FMessages;
    TAppContext FContext;
    std::vector<std::unique_ptr<TDrawObj>> FFigures;
};

// One repaint of the page from the figures' kept pictures.
void BM_PaintFigurePage(benchmark::State &state, const TFigurePage &p)
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        for (const auto &obj : p.Figures())
            obj->Paint(canvas);
    }
    benchmark::DoNotOptimize(image.constBits());
}

// The page drawn from the figures' own fields (what a rebuilt or printed
// page costs).
void BM_DrawFigurePage(benchmark::State &state, const TFigurePage &p)
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        for (const auto &obj : p.Figures())
            obj->DrawObj(canvas);
    }
    benchmark::DoNotOptimize(image.constBits());
}

// A click on the page: every figure is asked whether the point is its own.
void BM_HitFigurePage(benchmark::State &state, const TFigurePage &p)
{
    const TRealPoint points[] = {{400, 300}, {123, 456}, {700, 80}, {20, 590}};
    std::size_t k = 0;
    for (auto _ : state) {
        const TRealPoint at = points[k++ % std::size(points)];
        int hits = 0;
        for (const auto &obj : p.Figures())
            hits += obj->Search(at, k_All) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const TFigurePage page(200);
    benchmark::RegisterBenchmark("BM_PaintFigurePage", BM_PaintFigurePage, std::cref(page))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DrawFigurePage", BM_DrawFigurePage, std::cref(page))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HitFigurePage", BM_HitFigurePage, std::cref(page))
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
