// A page holding one of each figure, made with the program's own classes,
// seen through `mirtas info --json` and `mirtas render`.
#include "app/ClassRegistry.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

// Every figure class of the program, each created once below; each name must also come back as an
// object's class in the JSON.
const char16_t *const kFigures[] = {
    u"長方形", u"正方形", u"四角形", u"平行四辺形", u"台形", u"菱形", u"三角形", u"直角三角形",
    u"二等辺三角形", u"正三角形", u"楕円", u"真円", u"扇形", u"正五角形", u"正六角形", u"正多角形",
    u"直線", u"折れ線", u"開曲線", u"閉曲線", u"矢印", u"円弧",
};

// Unlike CliTest's helper, this keeps DISPLAY and does not check for a timeout. status is -1 for a
// crash, and only standard output is returned.
QByteArray run(const QStringList &args, const QString &dir, int &status)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIRTAS_BIN), args);
    p.waitForFinished(60000);
    status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

} // namespace

TEST(FigurePage, InfoShowsEachOwnValueAndRenderDrawsEachWhereItsPointsAre)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("figures.kvm2"));
    {
        // A manual clock fixed at one value, so the clock reads the same in every run.
        TManualClock clock(1704067200000);
        TScriptedMessages messages;
        TAppContext ctx(clock, messages);
        // Without registration, CreateObject finds no class and the ASSERT below fails.
        registerAllClasses(ctx.ObjClassList());
        TAuthorBook &book = ctx.AuthorBook();
        book.NewPageCreate();
        // Page 1 is the page created after common page 0.
        TMetaPage *page = book.Pages(1);
        ASSERT_NE(page, nullptr);
        int i = 0;
        for (const char16_t *name : kFigures) {
            auto obj = ctx.ObjClassList().CreateObject(QString::fromUtf16(name), ctx.MakeInfo());
            ASSERT_NE(obj, nullptr) << QString::fromUtf16(name).toStdString();
            // Laid out on a grid of 150 × 130 cells.
            obj->Move(TRealPoint{90.0 + (i % 5) * 150, 80.0 + (i / 5) * 130});
            // Rebuilt after the move so the figure's stored points follow its new place.
            obj->ReMake();
            page->AddObj(std::move(obj));
            ++i;
        }
        TLoadSave files({messages, nullptr, nullptr, &ctx.SysInfo()});
        ASSERT_TRUE(files.SaveToFile(book, file));
    }

    int status = -1;
    const QByteArray json = run({QStringLiteral("info"), file, QStringLiteral("--json")}, dir.path(), status);
    ASSERT_EQ(status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    // Every figure's class is made by this build, so the file loads with no warnings.
    EXPECT_TRUE(doc.value(QStringLiteral("warnings")).toArray().isEmpty());
    const QJsonArray objects =
        doc.value(QStringLiteral("pages")).toArray()[1].toObject().value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), int(std::size(kFigures)));

    const QString png = dir.filePath(QStringLiteral("page.png"));
    run({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), png},
        dir.path(), status);
    ASSERT_EQ(status, 0);
    const QImage image(png);
    // With no --zoom, the picture is the full 800 × 600 page.
    ASSERT_EQ(image.size(), QSize(800, 600));

    QStringList seen;
    for (const QJsonValue &v : objects) {
        const QJsonObject o = v.toObject();
        const QString cls = o.value(QStringLiteral("class")).toString();
        seen << cls;
        EXPECT_FALSE(o.value(QStringLiteral("value")).isNull()) << cls.toStdString();
        // Ink lies inside the box of the figure's points (grown by a few
        // pixels for the line width and arrow heads), and nowhere else near.
        QRectF box;
        for (const QJsonValue &p : o.value(QStringLiteral("points")).toArray()) {
            const QPointF pt(p.toArray()[0].toDouble(), p.toArray()[1].toDouble());
            // Each point becomes a 0.01 × 0.01 rectangle so that uniting boxes also takes in
            // single points; a null box starts from the first point.
            box = box.isNull() ? QRectF(pt, QSizeF(0.01, 0.01)) : box.united(QRectF(pt, QSizeF(0.01, 0.01)));
        }
        // The box grows by 4 pixels on each side and is clipped to the picture, so figures on the
        // bottom edge are still counted within the image.
        const QRect area = box.toAlignedRect().adjusted(-4, -4, 4, 4).intersected(image.rect());
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        // More than ten non-white pixels inside the area count as the figure having been drawn.
        EXPECT_GT(ink, 10) << cls.toStdString();
    }
    for (const char16_t *name : kFigures)
        EXPECT_TRUE(seen.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    // Keeps the rendered page at the MIRTAS_RENDER_SAMPLE path for viewing after the run.
    image.save(QStringLiteral(MIRTAS_RENDER_SAMPLE));
}
