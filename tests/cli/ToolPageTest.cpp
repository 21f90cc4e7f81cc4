// A page with a ruler, a protractor and a clock, made with the program's
// own classes: the command line reads their values and draws their
// graduations and hands where their points are; the book read and saved
// again holds the same pages byte for byte.
#include "app/ClassRegistry.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

QByteArray runCli(const QStringList &args, const QString &dir, int &status)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(MIRTAS_BIN), args);
    p.waitForFinished(60000);
    status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The pages of a book file: the third of the seven sections the index
// after the header points at, past its page count and the pages' file
// offsets (which move with the sections before it).
QByteArray pagesOf(const QString &aPath)
{
    QFile f(aPath);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (bytes.size() < 4 + 28)
        return {};
    const qint32 header = qFromLittleEndian<qint32>(bytes.constData());
    auto at = [&](int i) { return qFromLittleEndian<qint32>(bytes.constData() + 4 + header + 4 * i); };
    const QByteArray section = bytes.mid(at(2), at(3) - at(2));
    const qint32 pages = section.size() >= 4 ? qFromLittleEndian<qint32>(section.constData()) : 0;
    return pages >= 0 && pages < 1000 ? section.mid(4 + 4 * pages) : QByteArray();
}

// Dark pixels along a row between x0 and x1 that start a new dark run.
int darkRuns(const QImage &aImage, int aY, int x0, int x1)
{
    int runs = 0;
    bool dark = false;
    for (int x = x0; x <= x1; ++x) {
        const bool d = qGray(aImage.pixel(x, aY)) < 110;
        runs += d && !dark;
        dark = d;
    }
    return runs;
}

} // namespace

TEST(ToolPage, ValuesGraduationsAndHandsOnThePageAndTheBookSavedAgainUnchanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tools.kvm2"));
    const QString again = dir.filePath(QStringLiteral("again.kvm2"));
    {
        TManualClock clock(1704067200000);
        TScriptedMessages messages;
        TAppContext ctx(clock, messages);
        registerAllClasses(ctx.ObjClassList());
        TAuthorBook &book = ctx.AuthorBook();
        book.NewPageCreate();
        TMetaPage *page = book.Pages(1);
        ASSERT_NE(page, nullptr);
        const std::pair<const char16_t *, TRealPoint> tools[] = {
            {u"定規", TRealPoint(40, 40)}, {u"分度器", TRealPoint(250, 400)}, {u"時計", TRealPoint(600, 380)}};
        for (const auto &[name, at] : tools) {
            auto obj = ctx.ObjClassList().CreateObject(QString::fromUtf16(name), ctx.MakeInfo());
            ASSERT_NE(obj, nullptr) << QString::fromUtf16(name).toStdString();
            const TRealPoint c = obj->BCenter();
            const QRect b = obj->BoundsRect();
            // The ruler by its top left corner, the others by their centre.
            obj->Move(name == std::u16string_view(u"定規") ? TRealPoint(at.rx - b.left(), at.ry - b.top())
                                                             : TRealPoint(at.rx - c.rx, at.ry - c.ry));
            obj->ReMake();
            page->AddObj(std::move(obj));
        }
        TLoadSave files({messages, nullptr, nullptr, &ctx.SysInfo()});
        ASSERT_TRUE(files.SaveToFile(book, file));
        // Read back and saved again: the same bytes.
        TAppContext ctx2(clock, messages);
        registerAllClasses(ctx2.ObjClassList());
        TLoadSave files2({messages, nullptr, nullptr, &ctx2.SysInfo()});
        ASSERT_TRUE(files2.LoadFromFile(ctx2.AuthorBook(), file).ok);
        ASSERT_TRUE(files2.SaveToFile(ctx2.AuthorBook(), again));
        ctx2.AuthorBook().CloseBook();
    }
    EXPECT_FALSE(pagesOf(file).isEmpty());
    EXPECT_EQ(pagesOf(again).toHex(), pagesOf(file).toHex());

    int status = -1;
    const QByteArray json = runCli({QStringLiteral("info"), file, QStringLiteral("--json")}, dir.path(), status);
    ASSERT_EQ(status, 0);
    const QJsonArray objects = QJsonDocument::fromJson(json)
                                   .object()
                                   .value(QStringLiteral("pages"))
                                   .toArray()[1]
                                   .toObject()
                                   .value(QStringLiteral("objects"))
                                   .toArray();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects[0].toObject().value(QStringLiteral("value")).toVariant().toString(), QStringLiteral("106"));
    EXPECT_EQ(objects[2].toObject().value(QStringLiteral("value")).toVariant().toString(), QStringLiteral("03:00:00"));

    const QString png = dir.filePath(QStringLiteral("page.png"));
    runCli({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), png},
           dir.path(), status);
    ASSERT_EQ(status, 0);
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(800, 600));
    // The ruler: a row just inside its measuring edge crosses a tick every
    // millimetre (about 3.78 pixels at 96 dpi): close to 100 ticks along it.
    EXPECT_GT(darkRuns(image, 40 + 5, 41, 438), 90);
    // The protractor: one-degree ticks near its arc, seen along a row just
    // below the top of the arc.
    EXPECT_GT(darkRuns(image, 400 - 170, 160, 340), 10);
    // The clock at 3:00: the hour hand points right from the centre, the
    // minute hand up.
    EXPECT_LT(qGray(image.pixel(600 + 40, 380)), 200);
    EXPECT_LT(qGray(image.pixel(600, 380 - 80)), 200);
    image.save(dir.filePath(QStringLiteral("keep.png")));
    if (!qEnvironmentVariableIsEmpty("MIRTAS_SCREENSHOTS"))
        image.save(qEnvironmentVariable("MIRTAS_SCREENSHOTS") + QStringLiteral("/tool-page.png"));
}
