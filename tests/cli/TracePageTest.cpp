// A page with a path a trace left and a trace label, drawn by
// `mirtas render`.
#include "app/ClassRegistry.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "tracks/PathShapes.h"
#include "tracks/TracePoints.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;

TEST(TracePage, RenderDrawsThePathsTracesLeft)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trace.kvm2"));
    {
        TManualClock clock(1704067200000);
        TScriptedMessages messages;
        TAppContext ctx(clock, messages);
        registerAllClasses(ctx.ObjClassList());
        TAuthorBook &book = ctx.AuthorBook();
        book.NewPageCreate();
        TMetaPage *page = book.Pages(1);
        ASSERT_NE(page, nullptr);
        // The class is looked up by its registered name; if it does not make a TFreeShape, the
        // cast gives null and the test stops here.
        auto made = ctx.ObjClassList().CreateObject(QStringLiteral("フリー軌跡"), ctx.MakeInfo());
        auto *path = dynamic_cast<TFreeShape *>(made.get());
        ASSERT_NE(path, nullptr);
        path->Param.LineColor = 0x0000FF; // red
        path->Param.Width = 3;
        // Two strokes: across the top, then down the left.
        path->SetPoints({kBreakPoint, {100, 100}, {300, 100}, kBreakPoint, {100, 200}, {100, 400}, kBreakPoint});
        path->SetPointCount(6);
        path->Maker()->Update();
        page->AddObj(std::move(made));
        TLoadSave files({messages, nullptr, nullptr, &ctx.SysInfo()});
        // Saving inside this block lets the context and its objects go before the command line
        // opens the file.
        ASSERT_TRUE(files.SaveToFile(book, file));
    }

    const QString png = dir.filePath(QStringLiteral("page.png"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(MIRTAS_BIN),
            {QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), png});
    p.waitForFinished(60000);
    // Standard error is printed on failure, so a render that fails shows its reason.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // A pixel counts as red only when red is high and the other channels are low, which leaves
    // some room for edge shading.
    auto red = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    // Point (200, 100) is the midpoint of the first stroke from (100, 100) to (300, 100), and
    // (100, 300) is the midpoint of the second stroke.
    EXPECT_TRUE(red(200, 100));
    EXPECT_TRUE(red(100, 300));
    EXPECT_FALSE(red(200, 150)); // nothing between the strokes
    // Without the break, a segment would join (100, 100) to (100, 200) and cross this point.
    EXPECT_FALSE(red(100, 150)); // the break leaves a gap
}
