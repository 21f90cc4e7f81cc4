/*
 * Runs the built mirtas program as a child process and checks its info, convert and render
 * commands by exit status, standard output and standard error. Each fixture test starts from a
 * fresh temporary folder holding book.kvm2, a three-page sample book saved by SetUp. That folder
 * is also the child's working folder and TMPDIR, so anything the program leaves there can be
 * inspected afterwards. One test without the fixture builds a session in-process and compares each
 * registered class against the table of known classes.
 */
#include "persist/BookSamples.h"  // sample classes and books
#include "persist/StaleFolder.h"

#include "cli/CliSession.h"
#include "model/AClassList.h"
#include "model/CommonObj.h"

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
#include <sys/stat.h>
#include <unistd.h>

using namespace mirtas;
using namespace mirtas::test;

namespace {

// status stays -1 unless the child exits normally, so a crash or kill is never mistaken for the
// refusal codes 1 and 2.
struct TRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts MIRTAS_BIN in dir with DISPLAY removed and waits up to 60 seconds. A timeout fails the
// current test through EXPECT_TRUE, but whatever output was read is still returned.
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

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own QTemporaryDir, which is deleted with the fixture along with everything
// the runs wrote into it.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two pages after the common page; page 1 holds two shapes.
        TSampleWorld world;
        TAuthorBook &book = world.ctx->AuthorBook();
        fillSampleBook(book, 2, 2);
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        // A fatal failure here stops the test before its body runs, so no body ever runs without a
        // saved book.
        ASSERT_TRUE(files.SaveToFile(book, path(QStringLiteral("book.kvm2"))));
    }
    // Only joins the name to the temporary folder; it does not check that the file exists.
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
    // The float 2.01f is widened to double for the comparison, so the JSON must carry that float's
    // exact value, not the decimal 2.01.
    EXPECT_EQ(doc.value(QStringLiteral("version")).toDouble(), 2.01f);
    EXPECT_EQ(doc.value(QStringLiteral("width")).toInt(), 800);
    EXPECT_EQ(doc.value(QStringLiteral("height")).toInt(), 600);
    const QJsonArray pages = doc.value(QStringLiteral("pages")).toArray();
    // Page 0, the common page, plus the two sample pages.
    ASSERT_EQ(pages.size(), 3);
    const QJsonArray objects = pages[1].toObject().value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject first = objects[0].toObject();
    EXPECT_GT(first.value(QStringLiteral("id")).toInteger(), 0);
    // Each sample shape reports its outline as four points.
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
    // Integer arithmetic keeps the first three quarters: a 1000-byte book keeps 750 bytes.
    cut.write(bytes.left(bytes.size() * 3 / 4));
    cut.close();
    const TRun r = run({QStringLiteral("info"), cut.fileName(), QStringLiteral("--json")}, dir.path());
    // Either outcome passes: a zero exit must carry at least one warning, and any other exit must
    // say something on standard error.
    if (r.status == 0)
        EXPECT_FALSE(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("warnings")).toArray().isEmpty());
    else
        EXPECT_FALSE(r.err.isEmpty());

    // Each refusal is one line on standard error, naming the file and what
    // is wrong with it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.kvm2"))));
    // A named pipe exists but is not a regular file, so this case needs the refusal to come from
    // the file's kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.kvm2"))).constData(), 0600), 0);
    // When bytes is empty the loop writes nothing, so the name is absent or is the folder or pipe
    // made above; says is one piece of the expected message.
    struct Case { const char *name; std::optional<QByteArray> bytes; QString says; };
    const Case cases[] = {
        {"garbage.kvm2", QByteArray(200, '\xEE'), QStringLiteral("読込み不能")}, // taken for the oldest layout
        {"empty.kvm2", QByteArray(), QStringLiteral("このファイルは開きません。")},
        {"one.kvm2", QByteArray(1, 'M'), QStringLiteral("このファイルは開きません。")},
        {"notes.txt", QByteArray("hello"), QStringLiteral("は開けません。")},
        {"none.kvm2", std::nullopt, QStringLiteral("ファイルがありません")},
        {"folder.kvm2", std::nullopt, QStringLiteral("フォルダーです")},
        {"pipe.kvm2", std::nullopt, QStringLiteral("普通のファイルではありません")},
    };
    for (const auto &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        if (c.bytes) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.bytes);
        }
        const TRun bad = run({QStringLiteral("info"), file}, dir.path());
        // A file that cannot be opened gives status 1, unlike the usage error checked after the
        // loop, which gives 2.
        EXPECT_EQ(bad.status, 1) << c.name;
        const QString err = QString::fromUtf8(bad.err);
        // Ours, that is (the platform may add notes of its own).
        EXPECT_EQ(err.count(QStringLiteral("mirtas: ")), 1) << c.name << ": " << bad.err.constData();
        EXPECT_TRUE(err.contains(c.says)) << c.name << ": " << bad.err.constData();
        // The message names the file, since c.name is also its base name under the folder.
        EXPECT_TRUE(err.contains(c.name)) << c.name << ": " << bad.err.constData();
        EXPECT_FALSE(err.contains(QStringLiteral("確認"))) << c.name; // no question asked
    }
    // No file argument at all is a usage error.
    EXPECT_EQ(run({QStringLiteral("info")}, dir.path()).status, 2);
}

TEST_F(CliTest, ConvertWritesANewBookAndNeverItsSource)
{
    const QString in = path(QStringLiteral("book.kvm2"));
    const QByteArray original = readAll(in);

    // Source and target with the same path are refused as usage, and the source is then compared
    // byte for byte.
    EXPECT_EQ(run({QStringLiteral("convert"), in, in}, dir.path()).status, 2);
    EXPECT_EQ(readAll(in), original);
    // Another name of the same file, by a hard or a symbolic link.
    const QString hard = path(QStringLiteral("hard.kvm2")), soft = path(QStringLiteral("soft.kvm2"));
    // A hard link is a second name for the same inode, so a comparison of paths alone would not
    // catch it.
    ASSERT_EQ(::link(QFile::encodeName(in).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(in, soft));
    for (const QString &other : {hard, soft}) {
        EXPECT_EQ(run({QStringLiteral("convert"), in, other}, dir.path()).status, 2) << other.toStdString();
        EXPECT_EQ(readAll(in), original);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(hard).constData(), &st), 0);
        // A target replaced by rename or unlink would leave the shared inode with one link, so a
        // count of 2 shows neither name was replaced.
        EXPECT_EQ(st.st_nlink, 2u); // never replaced
    }
    // An unknown target extension is refused before any file is created.
    EXPECT_EQ(run({QStringLiteral("convert"), in, path(QStringLiteral("x.doc"))}, dir.path()).status, 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.doc"))));
    // A write error says which file and why, once.
    const QString nowhere = path(QStringLiteral("no/such/dir/x.kvm2"));
    const TRun unwritable = run({QStringLiteral("convert"), in, nowhere}, dir.path());
    EXPECT_EQ(unwritable.status, 1);
    const QString said = QString::fromUtf8(unwritable.err);
    // A count of exactly one means the write error is not reported again by a second layer.
    EXPECT_EQ(said.count(QStringLiteral("書けません")), 1) << unwritable.err.constData();
    // Expects the message, a space, the full target path and then a full-width bracket opening the
    // reason.
    EXPECT_TRUE(said.contains(QStringLiteral("ファイルへ書けません ") + nowhere + QStringLiteral("（"))) << unwritable.err.constData();

    const QString tablet = path(QStringLiteral("copy.kvm3"));
    const TRun r = run({QStringLiteral("convert"), in, tablet}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // The .kvm3 copy is read back by info and must still list three pages.
    const TRun info = run({QStringLiteral("info"), tablet, QStringLiteral("--json")}, dir.path());
    ASSERT_EQ(info.status, 0) << info.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(info.out).object().value(QStringLiteral("pages")).toArray().size(), 3);

    // The same book always converts to the same bytes (the document name
    // comes from the file read, so both copies are made from one file).
    const QString one = path(QStringLiteral("one.kvm2")), two = path(QStringLiteral("two.kvm2"));
    ASSERT_EQ(run({QStringLiteral("convert"), tablet, one}, dir.path()).status, 0);
    ASSERT_EQ(run({QStringLiteral("convert"), tablet, two}, dir.path()).status, 0);
    // Two converts of one source must produce identical bytes.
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
    // The 800 × 600 page at zoom 0.5 gives 400 × 300.
    EXPECT_EQ(image.size(), QSize(400, 300));
    // Something was drawn on the white page.
    bool drawn = false;
    // Stops at the first pixel whose RGB is not white; the 0xFFFFFF mask drops alpha.
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(drawn);

    struct Case { QStringList args; int status; };
    // Page 9 does not exist, nan and 0 are not usable zooms, and a missing --out is incomplete
    // usage, so all of these give 2. An unwritable output path is a run failure and gives 1.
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

TEST_F(CliTest, ConvertOfABookThatLostSomethingWritesOnlyWhenForced)
{
    // Page 2's first object gets a length that runs past the end: the rest
    // of page 2 cannot be read.
    const QByteArray bytes = readAll(path(QStringLiteral("book.kvm2")));
    TMetaStream s(bytes);
    s.readString();
    // Skips the first two int32 offsets of the section index; the third, read next, is where the
    // page section starts.
    s.skip(4 * 2);
    s.seek(s.readInt32()); // the page section
    // Skips the page count and the offsets of pages 0 and 1, then reads page 2's offset.
    s.skip(4 * 3);
    s.seek(s.readInt32()); // page 2
    // Reads the record's int32 length and skips that many bytes, which brings the stream to the
    // child count.
    s.skip(s.readInt32()); // its record
    s.skip(4);             // its child count
    const qint64 firstChild = s.position();
    // A fresh stream over the unchanged bytes is positioned at the first child, and that child's
    // length is overwritten.
    s = TMetaStream(bytes);
    s.seek(firstChild);
    s.writeInt32(0x7FFFFFF0);
    const QString in = path(QStringLiteral("damaged.kvm2"));
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(s.data());
    f.close();

    const QString out = path(QStringLiteral("out.kvm2"));
    const TRun refused = run({QStringLiteral("convert"), in, out}, dir.path());
    // Without --force the program exits with 1, writes no output file, and names both --force and
    // page 2 on standard error.
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("--force"))) << refused.err.constData();
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("（頁 2）"))) << refused.err.constData();

    // The same convert with --force writes the file and exits with 0.
    const TRun forced = run({QStringLiteral("convert"), in, out, QStringLiteral("--force")}, dir.path());
    EXPECT_EQ(forced.status, 0) << forced.err.constData();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(CliTest, MediaFoldersOfKilledRunsAreRemovedByTheNextRun)
{
    // Makes a leftover folder in the run's TMPDIR whose name matches the pattern checked below.
    const QString stale = makeStaleFolder(dir.path(), QStringLiteral("mirtas-dead01"));
    const TRun r = run({QStringLiteral("info"), path(QStringLiteral("book.kvm2"))}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_FALSE(QFileInfo::exists(stale));
    // The run's own folder went with it.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("mirtas-*")}, QDir::Dirs).isEmpty());
}

TEST(CliClasses, EveryClassOfTheProgramAgreesWithTheTableOfKnownClasses)
{
    // A real session with the program's classes, built in-process without running the binary.
    TCliSession session;
    TObjClassList &classes = session.Context().ObjClassList();
    TMakeInfo2 &info = session.Context().MakeInfo();
    for (int i = 0; i < classes.Count(); ++i) {
        const TObjInfo cls = classes.Items(i);
        const std::optional<bool> known = classes.KnownComposite(cls.Name);
        ASSERT_TRUE(known.has_value()) << cls.Name.toStdString() << " is not in the table";
        // An instance of each class is created so its composite kind and storage can be asked
        // directly.
        std::unique_ptr<TCommonObj> obj = cls.ObjClass(info);
        // A book stores its page section in place of a child list.
        const bool childList = obj->AsCompo() != nullptr && obj->StoredAsRecord();
        EXPECT_EQ(childList, *known) << cls.Name.toStdString();
    }
}
