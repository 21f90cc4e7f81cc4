// A book assembled byte by byte here, as another program (or a build with
// more classes) would have written it: classes this build does not make,
// among them a composite with children in the middle of a page, a page shown
// over a common page other than page 0, both stamp lists, a still picture and
// a media file. The real program reads it with nothing lost, and converting
// it gives back every section it does not rewrite byte for byte.
#include "platform/Cp932.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace mirtas;

// Little-endian bytes in the stored kinds.
class TBytes {
public:
    TBytes &u8(quint8 v) { return put(v); }
    TBytes &i32(qint32 v) { return put(v); }
    TBytes &i64(qint64 v) { return put(v); }
    TBytes &f32(float v) { return put(v); }
    TBytes &f64(double v) { return put(v); }
    TBytes &raw(const QByteArray &b) { FData += b; return *this; }
    // int32 length, then the text in code page 932 (no terminator).
    TBytes &str(const QString &s) { const QByteArray b = cp932::encode(s); i32(qint32(b.size())); return raw(b); }
    // The same with one 0 byte after the text.
    TBytes &zstr(const QString &s) { const QByteArray b = cp932::encode(s) + '\0'; i32(qint32(b.size())); return raw(b); }
    TBytes &zeros(int n) { return raw(QByteArray(n, '\0')); }
    qint64 size() const { return FData.size(); }
    void patch(qint64 at, qint32 v) { qToLittleEndian(v, FData.data() + at); }
    const QByteArray &bytes() const { return FData; }

private:
    template <typename T> TBytes &put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        FData.append(b, sizeof(T));
        return *this;
    }
    QByteArray FData;
};

// The parameter record: zstring class name, int32 48, the 48-byte image,
// string text.
QByteArray param(const QString &aClass, quint8 aLayer, qint32 aValue, const QString &aText)
{
    TBytes image;
    image.zeros(4).raw(QByteArray(1, char(aLayer))).zeros(3).i32(30); // name slot, layer, priority
    image.raw(QByteArray(1, '\0')).i32(0x00000009).raw(QByteArray(1, '\2')).zeros(2); // lock, kinds, width
    image.i32(4).i32(0x000000FF).i32(0x1FFFFFFF); // handles, line colour, face colour
    image.raw(QByteArray(1, '\0')).raw(QByteArray(1, '\1')).zeros(2).zeros(4); // transparency, painted, text slot
    image.i32(aValue).i32(0);
    TBytes p;
    p.zstr(aClass).i32(48).raw(image.bytes()).str(aText);
    return p.bytes();
}

// An object record: int32 length, float32 2.11, the parameters, int32 10,
// int64 id, string name, then the class's data (outline and options).
QByteArray record(const QString &aClass, qint64 aId, const QString &aText, const QByteArray &aData,
                  quint8 aLayer = 10, qint32 aValue = 0)
{
    TBytes body;
    body.f32(2.11f).raw(param(aClass, aLayer, aValue, aText)).i32(10).i64(aId);
    body.str(aClass + QStringLiteral("[%1]").arg(aId)).raw(aData);
    TBytes r;
    r.i32(qint32(body.size())).raw(body.bytes());
    return r.bytes();
}

// A four-point outline and some option bytes of a class of its own.
QByteArray outlineAndOptions(double x)
{
    TBytes d;
    d.i32(64);
    for (const auto &[px, py] : {std::pair{x, 5.0}, {x + 40, 5.0}, {x + 40, 35.0}, {x, 35.0}})
        d.f64(px).f64(py);
    d.i32(0x51525354).str(QStringLiteral("～－①㎝"));
    return d.bytes();
}

QByteArray leaf(const QString &aClass, qint64 aId, const QString &aText = QString())
{
    return record(aClass, aId, aText, outlineAndOptions(double(aId % 100)));
}

// A composite: its record followed by the child list.
QByteArray composite(const QByteArray &aRecord, const std::vector<QByteArray> &aChildren)
{
    TBytes c;
    c.raw(aRecord).i32(qint32(aChildren.size()));
    for (const QByteArray &child : aChildren)
        c.raw(child);
    return c.bytes();
}

const QByteArray kNoOutline = TBytes().i32(0).bytes();

// A page's note: an empty text box in its 160 × 56 frame (eight points),
// its handle record (scale 1.0, the rest zero), the drawable fields, then
// the box record (version 1.0, line-breaking on,
// no margins, no border, word wrap, no marks, left-justified, top) with an
// empty text block.
QByteArray note(qint64 aId)
{
    TBytes d;
    d.i32(128);
    for (const auto &[px, py] : {std::pair{0.0, 0.0}, {160.0, 0.0}, {160.0, 56.0}, {0.0, 56.0}, {0.0, 28.0},
                                 {160.0, 28.0}, {80.0, 0.0}, {80.0, 56.0}})
        d.f64(px).f64(py);
    d.f32(1.0f).zeros(24);
    d.i64(0).f64(0).i64(0).i64(0);
    d.f32(1.0f).u8(1).f64(0).f64(0).f64(0).f64(0).u8(0).u8(2).u8(0).u8(2).u8(1).u8(0);
    d.i32(8).i32(0).i32(0);
    return record(QStringLiteral("Sys文字編集"), aId, QString(), d.bytes());
}

// A page: its record (the common page's id as its text, its number as its
// value), its objects, then its system objects with their two editors.
QByteArray page(qint64 aId, int aNo, const QString &aCommon, const std::vector<QByteArray> &aObjects)
{
    const QByteArray pageRecord = record(QStringLiteral("ミルタス頁"), aId, aCommon, kNoOutline, 0, aNo);
    const QByteArray sysRecord = record(QStringLiteral("SysObjesホルダ"), aId + 100, QString(), kNoOutline);
    return composite(pageRecord, aObjects)
        + composite(sysRecord, {note(aId + 200), note(aId + 201)});
}

struct TPicture {
    QString name;
    qint32 width = 0, height = 0;
    QByteArray bytes;
};

// Sections with absolute offsets inside: each is built for where it starts.
using TSectionAt = std::function<QByteArray(qint64 aAt)>;

TSectionAt pageSection(std::vector<QByteArray> aPages, QByteArray aBook)
{
    return [aPages, aBook](qint64 aAt) {
        TBytes s;
        s.i32(qint32(aPages.size()));
        const qint64 table = s.size();
        for (size_t i = 0; i < aPages.size(); ++i)
            s.i32(0);
        s.raw(aBook).i32(qint32(aPages.size()));
        for (size_t i = 0; i < aPages.size(); ++i) {
            s.patch(table + 4 * qint64(i), qint32(aAt + s.size()));
            s.raw(aPages[i]);
        }
        return s.bytes();
    };
}

TSectionAt stampList(std::vector<TPicture> aEntries)
{
    return [aEntries](qint64 aAt) {
        TBytes s;
        s.str(QStringLiteral("Stamp List V 2.0")).i32(qint32(aEntries.size()));
        const qint64 table = s.size();
        for (size_t i = 0; i < aEntries.size(); ++i)
            s.i32(0);
        for (size_t i = 0; i < aEntries.size(); ++i) {
            s.patch(table + 4 * qint64(i), qint32(aAt + s.size()));
            s.str(aEntries[i].name).i32(qint32(aEntries[i].bytes.size())).raw(aEntries[i].bytes);
        }
        return s.bytes();
    };
}

TSectionAt stillList(std::vector<TPicture> aEntries)
{
    return [aEntries](qint64 aAt) {
        TBytes s;
        s.str(QStringLiteral("Image List V 2.0"));
        const qint64 lengthAt = s.size();
        s.i64(0).i32(qint32(aEntries.size()));
        const qint64 table = s.size();
        for (size_t i = 0; i < aEntries.size(); ++i)
            s.i32(0);
        for (size_t i = 0; i < aEntries.size(); ++i) {
            s.patch(table + 4 * qint64(i), qint32(aAt + s.size()));
            const TPicture &p = aEntries[i];
            s.str(QStringLiteral("Info")).str(p.name).i32(p.width).i32(p.height).zeros(16);
            s.i32(qint32(p.bytes.size())).raw(p.bytes);
        }
        QByteArray bytes = s.bytes();
        qToLittleEndian(qint64(bytes.size() - lengthAt), bytes.data() + lengthAt);
        return bytes;
    };
}

TSectionAt mediaFiles(std::vector<TPicture> aEntries)
{
    return [aEntries](qint64) {
        TBytes s;
        for (const TPicture &m : aEntries)
            s.str(m.name).i32(qint32(m.bytes.size())).raw(m.bytes);
        return s.bytes();
    };
}

enum TSection { secDescription, secThumbnail, secPages, secStamps, secSecondStamps, secStills, secMedia };

std::array<qint32, 7> indexOf(const QByteArray &aFile)
{
    const qint32 header = qFromLittleEndian<qint32>(aFile.constData());
    std::array<qint32, 7> index{};
    for (int i = 0; i < 7; ++i)
        index[size_t(i)] = qFromLittleEndian<qint32>(aFile.constData() + 4 + header + 4 * i);
    return index;
}

struct TRun {
    int status = -1;
    QByteArray out, err;
};

TRun run(const QStringList &args, const QString &dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("TMPDIR"), dir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIRTAS_BIN), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

class HandMadeBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tray ("OBJ台") is a composite this build does not make;
        // it holds a label and a user object ("オリジナル", another composite
        // not made here) with two parts, and a line of a class that is made.
        const QByteArray user = composite(leaf(QStringLiteral("オリジナル"), 5020),
                                          {leaf(QStringLiteral("オリジ入力"), 5021), leaf(QStringLiteral("はかり10Kg"), 5022)});
        const QByteArray animator = composite(leaf(QStringLiteral("OBJ台"), 5010),
                                              {leaf(QStringLiteral("はかり1Kg"), 5011), user, leaf(QStringLiteral("直線"), 5012)});
        pages = {
            page(2000, 0, QString(), {leaf(QStringLiteral("数直線"), 5000, QStringLiteral("star.emf"))}),
            page(2001, 1, QStringLiteral("2000"),
                 {leaf(QStringLiteral("温度計"), 5001), animator, leaf(QStringLiteral("はかり2Kg"), 5002),
                  leaf(QStringLiteral("天びん"), 5003)}),
            // Page 2 is shown over page 1.
            page(2002, 2, QStringLiteral("2001"), {leaf(QStringLiteral("はかり4Kg"), 5004)}),
            page(2003, 3, QStringLiteral("2000"), {}),
        };
        sections = {
            {secPages, pageSection(pages, record(QStringLiteral("ミルタスブック"), 1000, QString(), kNoOutline))},
            {secStamps, stampList({{QStringLiteral("star.emf"), 0, 0, QByteArray("EMF stamp bytes")}})},
            {secSecondStamps, stampList({{QStringLiteral("star.png"), 0, 0, QByteArray("\x89PNG stamp")}})},
            {secStills, stillList({{QStringLiteral("photo.png"), 40, 30, QByteArray("\x89PNG still")}})},
            {secMedia, mediaFiles({{QStringLiteral("chime.wav"), 0, 0, QByteArray("RIFF chime")}})},
        };

        TBytes file;
        file.str(QStringLiteral("Mirtas よそのプログラム V 2.01 \r\n"));
        const qint64 index = file.size();
        file.zeros(4 * 7);
        auto begin = [&](int aSection) { file.patch(index + 4 * aSection, qint32(file.size())); };
        begin(secDescription);
        file.str(QStringLiteral("手作り\r\n作者\r\n\r\n800\r\n600\r\n－－－－－予備エリア－－－－－５０バイト－－－－－"));
        begin(secThumbnail);
        file.i32(0); // no thumbnail
        for (const auto &[section, build] : sections) {
            begin(section);
            file.raw(build(file.size()));
        }
        QFile f(path(QStringLiteral("handmade.kvm2")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.bytes());
    }
    QString path(const QString &aName) const { return dir.filePath(aName); }

    QTemporaryDir dir;
    std::vector<QByteArray> pages;
    std::map<int, TSectionAt> sections;
};

TEST_F(HandMadeBookTest, OpensWithNothingLost)
{
    const TRun r = run({QStringLiteral("info"), path(QStringLiteral("handmade.kvm2")), QStringLiteral("--json")},
                       dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    for (const QJsonValue &w : doc.value(QStringLiteral("warnings")).toArray())
        EXPECT_FALSE(w.toObject().value(QStringLiteral("lost")).toBool(true))
            << w.toObject().value(QStringLiteral("text")).toString().toStdString();
    const QJsonArray pagesRead = doc.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pagesRead.size(), 4);
    // Page 1: the composite stands in the middle, the objects after it follow it.
    std::vector<std::pair<QString, qint64>> objects;
    for (const QJsonValue &o : pagesRead[1].toObject().value(QStringLiteral("objects")).toArray())
        objects.emplace_back(o.toObject().value(QStringLiteral("text")).toString(),
                             o.toObject().value(QStringLiteral("id")).toInteger());
    const std::vector<std::pair<QString, qint64>> expected{
        {QStringLiteral("温度計"), 5001}, {QStringLiteral("OBJ台"), 5010},
        {QStringLiteral("はかり2Kg"), 5002}, {QStringLiteral("天びん"), 5003}};
    EXPECT_EQ(objects, expected);
    EXPECT_EQ(pagesRead[2].toObject().value(QStringLiteral("commonPage")).toInteger(), 2001);
    EXPECT_EQ(pagesRead[2].toObject().value(QStringLiteral("objects")).toArray().size(), 1);
}

TEST_F(HandMadeBookTest, ConvertingGivesBackEverySectionItDoesNotRewrite)
{
    const QString out = path(QStringLiteral("converted.kvm2"));
    const TRun r = run({QStringLiteral("convert"), path(QStringLiteral("handmade.kvm2")), out}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const std::array<qint32, 7> index = indexOf(bytes);
    // Header, description and thumbnail are this program's own; every other
    // section is as it was, built again where the converted file has it.
    for (const auto &[section, build] : sections) {
        const qint32 at = index[size_t(section)];
        ASSERT_GT(at, 0) << section;
        const qint32 end = section == secMedia ? qint32(bytes.size()) : index[size_t(section) + 1];
        EXPECT_EQ(bytes.mid(at, end - at), build(at)) << "section " << section;
    }
}

} // namespace
