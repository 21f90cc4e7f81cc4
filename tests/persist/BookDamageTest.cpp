// Damaged and hostile book files: every damaged piece is confined to itself
// and reported with where it lies; nothing is written outside the temporary
// folder; nothing crashes or hangs.
#include "BookFixture.h"

#include "model/MetaBook.h"
#include "platform/Cp932.h"

#include <QDirIterator>

namespace mirtas::test {
namespace {

// A stream with some bytes in front, so that offsets are absolute.
struct TListImage {
    QByteArray data;
    std::vector<std::int32_t> slots;
};

TListImage listImage(bool aStills, const std::vector<TListedPicture> &aEntries)
{
    TMetaStream s;
    s.writeRaw(QByteArray(9, 'p'));
    aStills ? writeStillList(s, aEntries) : writeStampList(s, aEntries);
    TListImage image{s.data(), {}};
    s.seek(9);
    s.readString();
    if (aStills)
        s.readInt64();
    const std::int32_t n = s.readInt32();
    for (int i = 0; i < n; ++i)
        image.slots.push_back(s.readInt32());
    return image;
}

const std::vector<TListedPicture> kThree = {
    {QStringLiteral("one.emf"), 1, 2, QByteArray("first")},
    {QStringLiteral("二.png"), 3, 4, QByteArray("second")},
    {QStringLiteral("three.bmp"), 5, 6, QByteArray("third")},
};

TEST(PictureLists, OneDamagedEntryCostsOnlyItself)
{
    for (const bool stills : {false, true}) {
        TListImage image = listImage(stills, kThree);
        TBookLoadResult clean;
        const auto all = stills ? readStillList(image.data, 9, image.data.size(), clean)
                                : readStampList(image.data, 9, image.data.size(), clean);
        EXPECT_TRUE(clean.warnings.empty());
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[1].bytes, QByteArray("second"));
        EXPECT_EQ(all[2].width, stills ? 5 : 0);

        // The middle entry's size runs into the next entry; then its offset
        // points past the list.
        const qint64 sizeAt = image.slots[2] - 4 - 6;
        for (const QByteArray &bad : {patched(image.data, sizeAt, 0x7fffff00),
                                      patched(image.data, 9 + 4 + 16 + (stills ? 8 : 0) + 4 + 4, 1 << 30)}) {
            TBookLoadResult r;
            const auto got = stills ? readStillList(bad, 9, bad.size(), r) : readStampList(bad, 9, bad.size(), r);
            ASSERT_EQ(got.size(), 2u) << stills;
            EXPECT_EQ(got[0], all[0]);
            EXPECT_EQ(got[1], all[2]);
            ASSERT_EQ(r.warnings.size(), 1u);
            EXPECT_EQ(r.warnings[0].page, -1);
        }
        // The whole list: a wrong tag, a negative count, a count past the end.
        const qint64 countAt = 9 + 4 + 16 + (stills ? 8 : 0);
        for (const QByteArray &bad : {patched(image.data, 9 + 4, 0x20202020), patched(image.data, countAt, -1),
                                      patched(image.data, countAt, 1 << 28)}) {
            TBookLoadResult r;
            const auto got = stills ? readStillList(bad, 9, bad.size(), r) : readStampList(bad, 9, bad.size(), r);
            EXPECT_TRUE(got.empty());
            ASSERT_EQ(r.warnings.size(), 1u);
            EXPECT_EQ(r.warnings[0].offset, 9);
        }
    }
}

class BookDamageTest : public BookFileTest {
protected:
    // A small book with media, stamps and stills, as a file image.
    QByteArray sampleBytes()
    {
        fillSampleBook(book(), 3, 10);
        addSound(QStringLiteral("a.wav"), QByteArray("RIFF a"));
        book().StoredPictures = {kThree, std::nullopt, kThree};
        TMetaStream s;
        EXPECT_TRUE(files.SaveToStream(book(), s));
        return s.data();
    }
    TBookLoadResult load(const QByteArray &aBytes)
    {
        TBookLoadResult r = files.LoadFromBytes(world.ctx->AuthorBook(), aBytes, QStringLiteral("x.kvm2"));
        files.FinishMedia(r);
        return r;
    }
    std::vector<std::int32_t> pageTable(const QByteArray &aBytes)
    {
        TMetaStream s(aBytes);
        s.seek(fileHead(aBytes).index[bookfile::secPages]);
        std::vector<std::int32_t> table(size_t(s.readInt32()));
        for (auto &o : table)
            o = s.readInt32();
        return table;
    }
};

TEST_F(BookDamageTest, DamagedPagesAndRecordsAreReportedWhereTheyLie)
{
    QByteArray bytes = sampleBytes();
    const std::vector<std::int32_t> table = pageTable(bytes);
    // The record that starts 12 bytes before a stored class name (length,
    // version, the name's length word), on a page.
    auto recordOf = [&](const char16_t *aName, int aPage) {
        return bytes.indexOf(cp932::encode(aName), table[size_t(aPage)]) - 12;
    };
    // Page 1: the sound object becomes a class nobody knows (same length in CP932).
    const qint64 unknownAt = recordOf(u"テスト音", 1);
    bytes.replace(unknownAt + 12, cp932::encode(u"テスト鐘").size(), cp932::encode(u"テスト鐘"));
    // Page 2: its record claims more bytes than the file has.
    bytes = patched(bytes, table[2], 0x7fffff00);
    // Page 3: a shape whose outline runs past its record.
    const qint64 damagedAt = recordOf(u"テスト図形", 3);
    TMetaStream record(bytes);
    record.seek(damagedAt + 4);
    record.readVersion();
    record.readParam();
    record.readInt32();
    record.readInt64();
    record.readString();
    bytes = patched(bytes, record.position(), 0x7ffffff0);

    const TBookLoadResult r = load(bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pagesListed, 4);
    EXPECT_EQ(r.pageCount, 3); // the pages after the damaged one still load
    // In the order they were read.
    const std::vector<TLoadWarning> expected = {
        {1, unknownAt, QStringLiteral("「テスト鐘」は知らないオブジェクトです（仮オブジェクトとして残しました）"), false},
        {2, table[2], QStringLiteral("ページ 2 を読めませんでした")},
        {3, damagedAt, QStringLiteral("オブジェクト「テスト図形」の記録が壊れています")},
    };
    EXPECT_EQ(r.warnings, expected);
    // Page 1 kept what it could not read as it was; pages 2 and 3 lost something.
    EXPECT_TRUE(r.damaged());
    EXPECT_EQ(r.damagedPages(), (std::vector<int>{2, 3}));

    // The placeholders keep their records: written back, they read the same.
    TMetaStream again;
    ASSERT_TRUE(files.SaveToStream(world.ctx->AuthorBook(), again));
    const TBookLoadResult back = load(again.data());
    ASSERT_EQ(back.warnings.size(), 2u);
    EXPECT_EQ(back.warnings[0].text, expected[0].text);
    EXPECT_EQ(back.warnings[1].text, expected[2].text);
}

TEST_F(BookDamageTest, HostileFilesNeverEscapeTheTemporaryFolder)
{
    const QByteArray good = sampleBytes();
    const TFileHead head = fileHead(good);
    using namespace bookfile;
    const qint64 media = head.index[secMedia];
    auto withMedia = [&](const QByteArray &aName, std::int32_t aSize, const QByteArray &aBytes) {
        TMetaStream s(good.left(media));
        s.seek(media);
        s.writeInt32(std::int32_t(aName.size()));
        s.writeRaw(aName);
        s.writeInt32(aSize);
        s.writeRaw(aBytes);
        return s.takeData();
    };
    auto withDescription = [&](const QString &aSize) {
        TMetaStream s(good);
        s.seek(head.index[secDescription]);
        const QString text = s.readString();
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines[3] = lines[4] = aSize;
        // Same length, so that nothing after it moves.
        QByteArray stored = cp932::encode(lines.join(QStringLiteral("\r\n")));
        stored = stored.leftJustified(cp932::encode(text).size(), ' ', true);
        s.seek(head.index[secDescription] + 4);
        s.writeRaw(stored);
        return s.takeData();
    };
    const qint64 stampCount = head.index[secStamps] + 4 + kStampListTag.size();
    const qint64 stillCount = head.index[secStills] + 4 + kStillListTag.size() + 8;

    // Cases that must each be reported.
    std::vector<std::pair<std::string, QByteArray>> reported = {
        {"parent media", withMedia("../x.wav", 4, "evil")},
        {"absolute media", withMedia("/tmp/x.wav", 4, "evil")},
        {"backslash media", withMedia("..\\x.wav", 4, "evil")},
        {"media size past end", withMedia("y.wav", 1 << 30, "short")},
        {"media name past end", withMedia(QByteArray(3, 'n'), 0, {}).left(media + 6)},
        {"page size 0", withDescription(QStringLiteral("0"))},
        {"page size 2^31", withDescription(QStringLiteral("2147483648"))},
        {"stamp count negative", patched(good, stampCount, -1)},
        {"still count negative", patched(good, stillCount, -5)},
        {"page offsets past end", patched(patched(good, head.index[secPages] + 4, good.size() + 100),
                                          head.index[secPages] + 8, -7)},
    };
    for (int i = 0; i < 7; ++i) {
        reported.emplace_back("index slot past end " + std::to_string(i),
                              patched(good, head.indexAt + 4 * i, std::int32_t(good.size() + 1000)));
        reported.emplace_back("index slot negative " + std::to_string(i), patched(good, head.indexAt + 4 * i, -2));
    }
    reported.emplace_back("page count negative", patched(good, head.index[secPages], -1));
    // Cases that only must not do harm: cut short everywhere, bits flipped.
    std::vector<std::pair<std::string, QByteArray>> survived;
    const qint64 step = std::max<qint64>(1, good.size() / 120);
    for (qint64 at = 0; at < good.size(); at += step) {
        survived.emplace_back("cut at " + std::to_string(at), good.left(at));
        QByteArray flipped = good;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        survived.emplace_back("flip at " + std::to_string(at), flipped);
    }

    const bool strayBefore = QFile::exists(QStringLiteral("/tmp/x.wav"));
    // The sample's own media file lives in the work folder; only the
    // temporary folder remains.
    QFile::remove(path(QStringLiteral("a.wav")));
    const QStringList workBefore = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    world.messages.setDefault(TMsgAnswer::Yes);
    auto check = [&](const std::string &aWhat, const QByteArray &aBytes, bool aMustReport) {
        const TBookLoadResult r = load(aBytes);
        if (aMustReport) {
            EXPECT_TRUE(!r.ok || !r.warnings.empty()) << aWhat;
        }
        if (r.ok) {
            TMetaStream again; // whatever was read can be written
            EXPECT_TRUE(files.SaveToStream(world.ctx->AuthorBook(), again)) << aWhat;
        }
        // Only media files, and only inside our own folder (marked by its
        // owner lock beside it).
        const QString ownerLock = temp.tempPath().chopped(1) + QStringLiteral(".lock");
        QDirIterator it(work.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f == ownerLock)
                continue;
            if (f.startsWith(temp.tempPath()))
                EXPECT_TRUE(f.endsWith(QStringLiteral(".wav"))) << aWhat << " " << f.toStdString();
            else
                ADD_FAILURE() << aWhat << " wrote " << f.toStdString();
        }
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), workBefore) << aWhat;
        temp.clearTemp();
    };
    for (const auto &[what, bytes] : reported)
        check(what, bytes, true);
    for (const auto &[what, bytes] : survived)
        check(what, bytes, false);
    if (!strayBefore) {
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x.wav")));
    }
}

} // namespace
} // namespace mirtas::test
