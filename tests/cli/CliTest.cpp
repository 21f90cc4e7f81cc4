#include "persist/BookSamples.h"  // sample classes and books

#include "model/MetaPage.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "stream/MetaStream.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace mirtas::test;

namespace {

struct TRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

TRun run(const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("TMPDIR"), dir); // the run's temporary folder lands here
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIRTAS_BIN), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two pages after the common page; page 1 holds two shapes.
        TSampleWorld world;
        TAuthorBook &book = world.ctx->AuthorBook();
        fillSampleBook(book, 2, 2);
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        ASSERT_TRUE(files.SaveToFile(book, path(QStringLiteral("book.kvm2"))));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(CliTest, InfoJsonListsPagesObjectsAndGeometry)
{
    const TRun r = run({QStringLiteral("info"), path(QStringLiteral("book.kvm2")), QStringLiteral("--json")}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    QJsonParseError e;
    const QJsonObject doc = QJsonDocument::fromJson(r.out, &e).object();
    ASSERT_EQ(e.error, QJsonParseError::NoError) << r.out.constData();
    EXPECT_TRUE(doc.value(QStringLiteral("header")).toString().startsWith(QStringLiteral("Mirtas ")));
    EXPECT_EQ(doc.value(QStringLiteral("version")).toDouble(), 2.01f);
    EXPECT_EQ(doc.value(QStringLiteral("width")).toInt(), 800);
    EXPECT_EQ(doc.value(QStringLiteral("height")).toInt(), 600);
    const QJsonArray pages = doc.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 3);
    const QJsonArray objects = pages[1].toObject().value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject first = objects[0].toObject();
    EXPECT_GT(first.value(QStringLiteral("id")).toInteger(), 0);
    EXPECT_EQ(first.value(QStringLiteral("points")).toArray().size(), 4);
    EXPECT_TRUE(first.value(QStringLiteral("value")).isNull());
    // The sample classes are not the program's own: they show as placeholders
    // that keep their stored records, and each is named in the warnings.
    EXPECT_EQ(first.value(QStringLiteral("class")).toString(), QStringLiteral("仮オブジェクト"));
    EXPECT_FALSE(doc.value(QStringLiteral("warnings")).toArray().isEmpty());
}

TEST_F(CliTest, DamagedAndForeignFilesGiveWarningsOrClearErrors)
{
    QByteArray bytes = readAll(path(QStringLiteral("book.kvm2")));
    // Cut the book in the middle of its pages: the rest is reported, not fatal.
    QFile cut(path(QStringLiteral("cut.kvm2")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() * 3 / 4));
    cut.close();
    const TRun r = run({QStringLiteral("info"), cut.fileName(), QStringLiteral("--json")}, dir.path());
    if (r.status == 0)
        EXPECT_FALSE(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("warnings")).toArray().isEmpty());
    else
        EXPECT_FALSE(r.err.isEmpty());

    struct Case { const char *name; QByteArray bytes; int status; };
    const Case cases[] = {
        {"garbage.kvm2", QByteArray(200, '\xEE'), 1},
        {"empty.kvm2", QByteArray(), 1},
        {"notes.txt", QByteArray("hello"), 1},
    };
    for (const auto &c : cases) {
        QFile f(path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const TRun bad = run({QStringLiteral("info"), f.fileName()}, dir.path());
        EXPECT_EQ(bad.status, c.status) << c.name;
        EXPECT_FALSE(bad.err.isEmpty()) << c.name;
    }
    EXPECT_EQ(run({QStringLiteral("info"), path(QStringLiteral("none.kvm2"))}, dir.path()).status, 1);
    EXPECT_EQ(run({QStringLiteral("info")}, dir.path()).status, 2);
}

TEST_F(CliTest, ConvertWritesANewBookAndNeverItsSource)
{
    const QString in = path(QStringLiteral("book.kvm2"));
    const QByteArray original = readAll(in);

    EXPECT_EQ(run({QStringLiteral("convert"), in, in}, dir.path()).status, 2);
    EXPECT_EQ(readAll(in), original);
    EXPECT_EQ(run({QStringLiteral("convert"), in, path(QStringLiteral("x.doc"))}, dir.path()).status, 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.doc"))));
    EXPECT_EQ(run({QStringLiteral("convert"), in, path(QStringLiteral("no/such/dir/x.kvm2"))}, dir.path()).status, 1);

    const QString tablet = path(QStringLiteral("copy.kvm3"));
    const TRun r = run({QStringLiteral("convert"), in, tablet}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const TRun info = run({QStringLiteral("info"), tablet, QStringLiteral("--json")}, dir.path());
    ASSERT_EQ(info.status, 0) << info.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(info.out).object().value(QStringLiteral("pages")).toArray().size(), 3);

    // The same book always converts to the same bytes (the document name
    // comes from the file read, so both copies are made from one file).
    const QString one = path(QStringLiteral("one.kvm2")), two = path(QStringLiteral("two.kvm2"));
    ASSERT_EQ(run({QStringLiteral("convert"), tablet, one}, dir.path()).status, 0);
    ASSERT_EQ(run({QStringLiteral("convert"), tablet, two}, dir.path()).status, 0);
    EXPECT_EQ(readAll(one), readAll(two));
}

TEST_F(CliTest, RenderDrawsAPageIntoAPictureOfThePageSize)
{
    const QString book = path(QStringLiteral("book.kvm2"));
    const QString png = path(QStringLiteral("page.png"));
    const TRun r = run({QStringLiteral("render"), book, QStringLiteral("--page"), QStringLiteral("1"),
                        QStringLiteral("--out"), png, QStringLiteral("--zoom"), QStringLiteral("0.5")},
                       dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(400, 300));
    // Something was drawn on the white page.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(drawn);

    struct Case { QStringList args; int status; };
    const Case bad[] = {
        {{QStringLiteral("--page"), QStringLiteral("9"), QStringLiteral("--out"), png}, 2},
        {{QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), png, QStringLiteral("--zoom"), QStringLiteral("nan")}, 2},
        {{QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), png, QStringLiteral("--zoom"), QStringLiteral("0")}, 2},
        {{QStringLiteral("--page"), QStringLiteral("1")}, 2},
        {{QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), path(QStringLiteral("no/dir/x.png"))}, 1},
    };
    for (const auto &c : bad)
        EXPECT_EQ(run(QStringList{QStringLiteral("render"), book} + c.args, dir.path()).status, c.status)
            << c.args.join(QLatin1Char(' ')).toStdString();
}
