// One drag step on a page of 200 figures: a mouse move reaches the
// authoring handler, the dragged object's outline follows, and the area
// that changed is repainted (the page from the figures' kept pictures,
// clipped to it, then the handles and the outline over it).
#include "figures/RegisterFigures.h"
#include "interact/AuthorHandler.h"
#include "interact/PageView.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/MetaPage.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>

using namespace mirtas;

namespace {

const char *const kNames[] = {"四角形", "平行四辺形", "台形", "正方形", "菱形", "長方形", "三角形",
                              "直角三角形", "正三角形", "二等辺三角形", "楕円", "真円", "円弧", "扇形",
                              "多角形", "正五角形", "正六角形", "正多角形", "直線", "折れ線"};

// A page control that keeps what was invalidated and repaints it on demand.
class TBenchView : public IPageView, public IPageSurface {
public:
    void InvalidateRect(const QRect &aRect, bool) override { FDirty += aRect.intersected(FImage.rect()); }
    void Update() override { FDirty += FImage.rect(); }
    void SetCursor(TCursor aCursor) override { FCursor = aCursor; }
    TCursor Cursor() const override { return FCursor; }
    bool HasFocus() const override { return true; }
    void SetFocus() override {}
    TColor PixelAt(const QPoint &) override { return clNone; }
    QSize ClientSize() const override { return FImage.size(); }

    // Repaints what changed: the page clipped to it, then what the handler draws.
    void Repaint(TCustomCompo &aPage, TMouseEventHandler &aHandler)
    {
        if (FDirty.isEmpty())
            return;
        QPainter painter(&FImage);
        painter.setClipRegion(FDirty);
        painter.fillRect(FDirty.boundingRect(), Qt::white);
        TCanvas canvas(painter);
        const QRect area = FDirty.boundingRect();
        for (TCommonObj *obj : aPage.Objs())
            if (obj->BoundsRect().intersects(area))
                obj->Paint(canvas);
        aHandler.PaintOver(canvas);
        FDirty = QRegion();
    }
    QImage FImage{800, 600, QImage::Format_ARGB32_Premultiplied};

private:
    QRegion FDirty;
    TCursor FCursor = crDefault;
};

class TDragPage {
public:
    TDragPage() : FContext(FClock, FMessages)
    {
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        FContext.AuthorBook().NewPageCreate(QStringLiteral("/tmp/bench.kvm2"));
        FPage = FContext.AuthorBook().Pages(1);
        FContext.MakeInfo().Base = &FView;
        for (int i = 0; i < 200; ++i) {
            std::unique_ptr<TCommonObj> made =
                FContext.MakeInfo().CreateObject(QString::fromUtf8(kNames[i % std::size(kNames)]));
            if (!made)
                continue;
            made->Param.FaceColor = rgbToColor(40 + i % 200, 120, 255 - i % 200);
            made->Param.Coating = i % 4 != 0;
            made->Move({60.0 + (i * 37) % 680, 60.0 + (i * 53) % 480});
            made->Maker()->SetCenter();
            made->Maker()->Update();
            FPage->AddObj(std::move(made));
        }
        // The dragged one lies on top, in the middle of the page.
        std::unique_ptr<TCommonObj> dragged = FContext.MakeInfo().CreateObject(QStringLiteral("長方形"));
        dragged->Move({300, 250});
        dragged->Maker()->SetCenter();
        dragged->Maker()->Update();
        FDragged = FPage->AddObj(std::move(dragged));
        FHandler = std::make_unique<TAuthorHandler>(FView, FContext.MakeInfo());
        FHandler->RootObj = [this] { return FPage; };
        FHandler->Construct(nullptr);
        FHandler->SetAdsorbMode(true);
    }
    ~TDragPage()
    {
        FHandler.reset();
        FContext.MakeInfo().Base = nullptr;
    }

    TBenchView FView;
    TManualClock FClock;
    TScriptedMessages FMessages;
    TAppContext FContext;
    TMetaPage *FPage = nullptr;
    TCommonObj *FDragged = nullptr;
    std::unique_ptr<TAuthorHandler> FHandler;
};

void BM_DragStep(benchmark::State &state)
{
    TDragPage p;
    TAuthorHandler &h = *p.FHandler;
    const QPoint at = p.FDragged->BoundsRect().center();
    h.MouseDown(mbLeft, ssLeft, at.x(), at.y());
    h.MouseMove(ssLeft, at.x() + 1, at.y());
    h.MouseMove(ssLeft, at.x() + 2, at.y());
    p.FView.Repaint(*p.FPage, h);
    int step = 0;
    for (auto _ : state) {
        ++step;
        h.MouseMove(ssLeft, at.x() + 2 + step % 40, at.y() + step % 25);
        p.FView.Repaint(*p.FPage, h);
    }
    h.MouseUp(mbLeft, 0, at.x(), at.y());
    benchmark::DoNotOptimize(p.FView.FImage.constBits());
}

// The release that ends a drag: the object rebuilt where it was dropped,
// snapped against the page's points, and the area repainted.
void BM_DragRelease(benchmark::State &state)
{
    TDragPage p;
    TAuthorHandler &h = *p.FHandler;
    int step = 0;
    for (auto _ : state) {
        const QPoint at = p.FDragged->BoundsRect().center();
        const int dx = (++step % 2) ? 30 : -30;
        h.MouseDown(mbLeft, ssLeft, at.x(), at.y());
        for (int i = 1; i <= 3; ++i)
            h.MouseMove(ssLeft, at.x() + dx * i / 3, at.y());
        h.MouseUp(mbLeft, 0, at.x() + dx, at.y());
        p.FView.Repaint(*p.FPage, h);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_DragStep", BM_DragStep)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DragRelease", BM_DragRelease)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
