// Twenty animations playing at once on a lesson page of 200 figures
// (rectangles and ellipses; twenty of them animated through three keys
// each). One frame: the clock moves on by one 32 ms tick, the timers due
// run (every moving object placed from the time since its step started),
// and the page is painted once, through its own paint, into an image the
// size of the page (1024 × 768).
//
// Goal: a frame under 4 ms, so that ticks keep their 32 ms pace with the
// compositor's 16 ms paint beside them on a classroom machine. The second
// figure is the ticks alone, without the painting.
#include "actions/RegisterActions.h"
#include "anim/AnimPlayer.h"
#include "anim/Animator.h"
#include "anim/KeyMotion.h"
#include "anim/RegisterAnim.h"
#include "figures/Circles.h"
#include "figures/Rectangles.h"
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/ManualScheduler.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

using namespace mirtas;

namespace {

constexpr int kObjects = 200;
constexpr int kAnimated = 20;
constexpr int kKeyMs = 10000; // each of the three steps
const QSize kPage(1024, 768);

QByteArray recordOf(const TCommonObj &aObj)
{
    TMetaStream out;
    writeObject(out, aObj);
    return out.data();
}

struct TAnimPage {
    TAnimPage() : FContext(FClock, FMessages)
    {
        TMakeInfo2 &info = FContext.MakeInfo();
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        registerActionClasses(FContext.ObjClassList());
        registerAnimClasses(FContext.ObjClassList());
        installActionLinks(info);
        info.Scheduler = &FScheduler;

        // The teacher's page: figures in a grid, every tenth animated.
        FContext.AuthorBook().NewPageCreate();
        TMetaPage *author = FContext.AuthorBook().Pages(1);
        std::vector<QByteArray> records;
        for (int i = 0; i < kObjects; ++i) {
            std::unique_ptr<TCommonObj> obj;
            if (i % 2)
                obj = MakeObj<TkCircle>(info);
            else
                obj = MakeObj<TRectangle>(info);
            obj->Maker()->CreateName(false);
            obj->Param.FaceColor = rgbToColor(40 + i % 200, 120, 255 - i % 200);
            obj->Param.Coating = i % 4 != 0;
            obj->Move({10.0 + (i % 20) * 50, 10.0 + (i / 20) * 75});
            obj->Maker()->SetCenter();
            obj->Maker()->Update();
            TCommonObj *placed = author->AddObj(std::move(obj));
            records.push_back(recordOf(*placed));
            if (i % (kObjects / kAnimated))
                continue;
            auto anim = MakeObj<TAnimator>(info);
            anim->Maker()->CreateName(false);
            anim->SetLinkedObj(placed);
            if (i % 20 == 0) { // half of them turn as they go
                anim->ActParam.ExeType = TExeType(1u << exRotate);
                anim->ActParam.Angle = 3.14159;
            }
            TRealPoint at = placed->BCenter();
            const TRealPoint way[3] = {{300, 40}, {-120, 200}, {-180, -240}};
            for (int k = 0; k < 3; ++k) {
                at = {at.rx + way[k].rx, at.ry + way[k].ry};
                if (TCommonObj *key = anim->AddVirtObj(at))
                    key->Param.FaceColor = rgbToColor(255 - k * 80, 60 * k, 30);
                anim->SetTime(k, kKeyMs);
            }
            records.push_back(recordOf(*anim));
        }

        // The same page as a lesson reads it.
        FContext.SysInfo().SetSysMode(smExec);
        FPage = MakeObj<TExecPage>(info);
        FPage->SetBoundsRect(QRect(QPoint(0, 0), kPage));
        for (const QByteArray &r : records) {
            TMetaStream in(r);
            TCommonObj *obj = FPage->AddObj(readObject(in, info).obj);
            if (auto *a = dynamic_cast<TAnimatex *>(obj))
                FAnims.push_back(a);
        }
        FPage->UpdateLink(FPage.get());
        for (TAnimatex *a : FAnims) {
            a->Open(1);
            a->Player()->Start();
        }
    }
    ~TAnimPage()
    {
        FPage.reset();
        FContext.MakeInfo().Scheduler = nullptr;
    }

    // One tick of the clock; an animation that ran out starts again.
    void Tick()
    {
        FScheduler.advance(anim::kTickMs);
        for (TAnimatex *a : FAnims)
            if (a->Player()->State() == TAnimPlayer::psEnded)
                a->Player()->Start();
    }
    int Playing() const
    {
        int n = 0;
        for (const TAnimatex *a : FAnims)
            n += a->Player()->State() == TAnimPlayer::psRunning;
        return n;
    }

    TManualClock FClock{1704067200000};
    TManualScheduler FScheduler{FClock};
    TScriptedMessages FMessages;
    TAppContext FContext;
    std::unique_ptr<TExecPage> FPage;
    std::vector<TAnimatex *> FAnims;
};

void BM_AnimFrame20Of200(benchmark::State &state)
{
    TAnimPage p;
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        p.Tick();
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        p.FPage->Paint(canvas);
    }
    benchmark::DoNotOptimize(image.constBits());
    state.counters["playing"] = p.Playing();
}

void BM_AnimTicks20Of200(benchmark::State &state)
{
    TAnimPage p;
    for (auto _ : state)
        p.Tick();
    state.counters["playing"] = p.Playing();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_AnimFrame20Of200", BM_AnimFrame20Of200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AnimTicks20Of200", BM_AnimTicks20Of200)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
