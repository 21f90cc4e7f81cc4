// One frame of the sprite compositor on a 1016 × 740 page of 200 figures:
// the moving objects restored from the cached background, drawn again with
// what lies in front of them, and the changed areas copied to the screen.
// One sprite, and ten at once.
#include "animation/SpriteList.h"
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/RegisterModel.h"
#include "platform/ManualScheduler.h"
#include "platform/MessageService.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace mirtas;

namespace {

// These are the names handed to CreateObject, and the 20 entries are cycled by i % 20.
const char *const kNames[] = {"四角形", "平行四辺形", "台形", "正方形", "菱形", "長方形", "三角形",
                              "直角三角形", "正三角形", "二等辺三角形", "楕円", "真円", "円弧", "扇形",
                              "多角形", "正五角形", "正六角形", "正多角形", "直線", "折れ線"};
const QSize kPage(1016, 740);

struct TSpritePage {
    TSpritePage() : FContext(FClock, FMessages)
    {
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        FContext.AuthorBook().NewPageCreate(QStringLiteral("/tmp/bench.kvm2"));
        FPage = FContext.AuthorBook().Pages(1);
        // A name that CreateObject does not make is skipped, so FObjs can hold fewer than 200
        // objects, while run() reads up to FObjs[173] when it starts ten sprites.
        for (int i = 0; i < 200; ++i) {
            std::unique_ptr<TCommonObj> made =
                FContext.MakeInfo().CreateObject(QString::fromUtf8(kNames[i % std::size(kNames)]));
            if (!made)
                continue;
            made->Param.FaceColor = rgbToColor(40 + i % 200, 120, 255 - i % 200);
            made->Param.Coating = i % 4 != 0;
            // x is 60 + (i * 37) % 880 and y is 60 + (i * 53) % 600; for example, i = 30 gives (60
            // + 230, 60 + 390) = (290, 450). Every figure starts inside the 1016 × 740 page.
            made->Move({60.0 + (i * 37) % 880, 60.0 + (i * 53) % 600});
            made->Maker()->SetCenter();
            made->Maker()->Update();
            FObjs.push_back(FPage->AddObj(std::move(made)));
        }
        // The sprite list is driven by ticks from FScheduler, and its callback copies each changed
        // rect of the composed frame onto FScreen at the same position. FSprites is declared after
        // FScreen, so it is destroyed first.
        FSprites = std::make_unique<TSpriteList>(std::make_unique<TSchedulerTicks>(FScheduler), [this](const QRect &r) {
            QPainter p(&FScreen);
            p.drawImage(r.topLeft(), FSprites->Frame(), r);
        });
    }

    // One frame: every sprite moved a little, composed, shown. Whether it
    // was composed (not dropped).
    bool Frame(int aStep)
    {
        // Every sprite's target is moved by ±3 in x (+3 on odd steps) and ±2 in y (−2 when the
        // step divides by 3); for example, step 6 moves it by (−3, −2).
        for (const auto &s : FSprites->Sprites())
            s->Target->Move({(aStep % 2) ? 3.0 : -3.0, (aStep % 3) ? 2.0 : -2.0});
        // Only the front sprite is passed to MoveSprite, and its result is what counts as
        // composed, so at least one sprite must have been started.
        const bool composed = FSprites->MoveSprite(FSprites->Sprites().front().get());
        FSprites->PaintTick();
        return composed;
    }

    TManualClock FClock;
    // The scheduler takes FClock, which is declared above it and is therefore built first.
    TManualScheduler FScheduler{FClock};
    TScriptedMessages FMessages;
    TAppContext FContext;
    TMetaPage *FPage = nullptr;
    std::vector<TCommonObj *> FObjs;
    QImage FScreen{kPage, QImage::Format_RGB32};
    std::unique_ptr<TSpriteList> FSprites;
};

void run(benchmark::State &state, int aSprites)
{
    TSpritePage p;
    for (int i = 0; i < aSprites; ++i)
        p.FSprites->Start(*p.FPage, *p.FObjs[size_t(20 + i * 17)], kPage);
    // One PaintTick runs before the timed loop starts.
    p.FSprites->PaintTick();
    int step = 0, composed = 0;
    QRect area;
    for (auto _ : state) {
        // step is incremented before the call, so the first frame is step 1.
        composed += p.Frame(++step);
        // The bounding box of everything the front sprite covered is kept, and its area is
        // reported as sprite_px.
        area = area.united(p.FSprites->Sprites().front()->DrawRect);
    }
    benchmark::DoNotOptimize(p.FScreen.constBits());
    // kAvgIterations divides the count by the iteration count, so the counter gives the share of
    // frames that were composed.
    state.counters["composed"] = benchmark::Counter(composed, benchmark::Counter::kAvgIterations);
    state.counters["sprite_px"] = area.width() * area.height();
}

void BM_SpriteFrameOneOf200(benchmark::State &state) { run(state, 1); }
void BM_SpriteFrameTenOf200(benchmark::State &state) { run(state, 10); }

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_SpriteFrameOneOf200", BM_SpriteFrameOneOf200)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SpriteFrameTenOf200", BM_SpriteFrameTenOf200)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
