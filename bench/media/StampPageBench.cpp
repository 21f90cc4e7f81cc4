// A lesson page of 50 stamps, each turned and scaled differently, drawn
// again from a warm render cache (nothing moved since the last drawing), as
// every repaint of the page does.
#include "figures/RegisterFigures.h"
#include "media/PictureFrame.h"
#include "media/PictureStore.h"
#include "media/RegisterMedia.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace mirtas;

namespace {

void StampPageWarm(benchmark::State &state)
{
    // The picture library is rooted at this folder, with the picture kept in its Stamp subfolder.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Stamp"));
    {
        // A 120 x 90 picture, transparent apart from one filled ellipse.
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setBrush(QColor(230, 80, 60));
        p.drawEllipse(QRect(5, 5, 110, 80));
        p.end();
        picture.save(dir.filePath(QStringLiteral("Stamp/apple.png")));
    }
    TManualClock clock{0};
    TScriptedMessages messages;
    TAppContext context(clock, messages);
    registerModelClasses(context.ObjClassList());
    registerFigureClasses(context.ObjClassList());
    registerMediaClasses(context.ObjClassList());
    // Media holds a raw pointer to this local object and is reset at the end of the function.
    TMediaServices media{TPictureLibrary(dir.path())};
    context.MakeInfo().Media = &media;
    TAuthorBook &book = context.AuthorBook();
    book.NewPageCreate();
    book.SetPage(1);
    TMetaPage *page = book.WorkPage();
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<TCommonObj> obj = context.MakeInfo().CreateObject(QStringLiteral("スタンプ"));
        obj->Data(QStringLiteral("ファイル名"), QStringLiteral("apple.png"));
        auto *stamp = static_cast<TPictureFrame *>(obj.get());
        // side runs from 40 to 100 in steps of 15. For example, i = 7 gives side 70 and height 52
        // (70 * 3 / 4), placed at (665, 0).
        const int side = 40 + (i % 5) * 15;
        stamp->GrabToPolygon(TPictureFrame::FrameOf(QRect((i % 10) * 95, (i / 10) * 110, side, side * 3 / 4)));
        stamp->Maker()->SetCenter();
        // The turn centre is set to BCenter, and each stamp turns by a different amount, 0.1 +
        // 0.13 * i.
        stamp->SetRCenter(stamp->BCenter());
        stamp->Rotate(0.1 + i * 0.13);
        if (stamp->Maker())
            stamp->Maker()->ReMake(nullptr);
        page->AddObj(std::move(obj));
    }
    // The grid reaches x = 955 and y = 515 (9 * 95 + 100 and 4 * 110 + 75), so every stamp fits
    // inside the picture before it is turned.
    QImage target(1016, 740, QImage::Format_RGB32);
    auto draw = [&] {
        target.fill(Qt::white);
        QPainter p(&target);
        TCanvas canvas(p);
        book.Paint(canvas);
    };
    draw(); // the cache warms
    // What was drawn (a check that the stamps are on the page).
    long long coloured = 0;
    // Counts the pixels that are not white, using the colour bits only. Below 25,000 (500 per
    // stamp on average), the stamps count as not drawn.
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            coloured += (target.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    if (coloured < 50 * 500) {
        state.SkipWithError("the stamps were not drawn");
        return;
    }
    state.counters["coloured_px"] = double(coloured);
    for (auto _ : state) {
        // Each round includes the white fill, the same as the first drawing.
        draw();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["stamps"] = 50;
    // The book is closed while Media still points at live services, and only then is the pointer
    // cleared.
    book.CloseBook();
    context.MakeInfo().Media = nullptr;
}
BENCHMARK(StampPageWarm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
