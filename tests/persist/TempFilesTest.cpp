/*
 * Tests TTempFileList, which unpacks the media section of a book file into its own folder under a
 * base folder and can write that section back unchanged. startUnpack runs the work on a thread;
 * waitThread must be called before lastReport, entries or the files are used. The static unpack
 * does the same work directly, given a stop flag, and collects written paths. A list whose folder
 * cannot be made is switched off and does nothing. At start a list removes same-prefix folders
 * whose lock names a process that has ended.
 */
#include "StaleFolder.h"

#include "persist/TempFiles.h"
#include "platform/Cp932.h"
#include "stream/MetaStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

// A media section: name, size, bytes for each entry.
QByteArray mediaSection(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    // Entries are written back to back with no terminator: int32 name length, name bytes, int32
    // data length, data bytes. The first test shows a section ending at the end of the file is
    // read whole.
    TMetaStream s;
    for (const auto &[name, bytes] : entries) {
        s.writeInt32(qint32(name.size()));
        s.writeRaw(name);
        s.writeInt32(qint32(bytes.size()));
        s.writeRaw(bytes);
    }
    return s.data();
}

// The EXPECT only records a failed open; the path is returned either way so the test can go on.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// base() names a KV_Temp folder inside the per-test temporary folder; the fixture does not create
// it, so TTempFileList must.
struct Fixture : ::testing::Test {
    QTemporaryDir work;
    QString base() const { return work.filePath(QStringLiteral("KV_Temp")); }
};

} // namespace

TEST_F(Fixture, UnpacksIntoItsOwnFolderAndSavesTheSameBytes)
{
    const QByteArray header("HEADER");
    // The second entry's name is stored as CP932 bytes and its data is 3000 bytes long, so names
    // outside ASCII and larger entries are both covered.
    const QByteArray section = mediaSection({{"a.wav", "RIFF-one"}, {cp932::encode(u"音声.mp3"), QByteArray(3000, 'x')}});
    const QString book = writeFile(work, QStringLiteral("book.kvm2"), header + section);

    // With a makeable base and two empty strings the list is enabled, and its own folder lies
    // under base.
    TTempFileList list(base(), QString(), QString());
    ASSERT_TRUE(list.enabled());
    EXPECT_TRUE(list.tempPath().startsWith(base()));
    // header.size() is the offset where the media section starts in the book file.
    list.startUnpack(book, header.size());
    // Unpacking runs on a thread, so the report is read only after waitThread.
    list.waitThread();
    EXPECT_EQ(list.lastReport().unpacked, 2);
    EXPECT_TRUE(list.lastReport().damage.isEmpty());

    QFile a(list.filePath(QStringLiteral("A.WAV"))); // found without regard to case
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("RIFF-one"));

    TMetaStream out;
    // Saving must reproduce the section byte for byte, so entries keep their order, names and
    // sizes.
    list.saveToStream(out);
    EXPECT_EQ(out.data(), section);
}

// For each malformed section, unpack must report damage and list no written file. The temporary
// folder must hold no files, and nothing may appear under the root beside the book and that
// folder.
TEST_F(Fixture, HostileEntriesStopTheUnpackingAndNothingLeavesTheFolder)
{
    struct Case { const char *what; QByteArray section; };
    // The entry claims 1<<30 data bytes, but only five follow.
    TMetaStream tooBig;
    tooBig.writeInt32(5);
    tooBig.writeRaw(QByteArray("x.wav"));
    tooBig.writeInt32(1 << 30);
    tooBig.writeRaw(QByteArray("short"));
    TMetaStream negName;
    negName.writeInt32(-7);
    const Case cases[] = {
        {"parent", mediaSection({{"../x.wav", "evil"}})},
        {"absolute", mediaSection({{"/tmp/x.wav", "evil"}})},
        {"backslash", mediaSection({{"..\\x.wav", "evil"}})},
        {"drive", mediaSection({{"C:x.wav", "evil"}})},
        {"not media", mediaSection({{"run.sh", "evil"}})},
        {"size past end", tooBig.data()},
        {"name past end", QByteArray::fromHex("ffffff7f616263")},
    };
    // Each case gets a fresh root, so the count of two entries under it cannot include leftovers
    // from another case.
    for (const auto &c : cases) {
        QTemporaryDir root;
        const QString book = writeFile(root, QStringLiteral("b.kvm2"), c.section);
        TTempFileList list(root.filePath(QStringLiteral("t")), QString(), QString());
        std::atomic<bool> stop{false};
        std::vector<QString> written;
        // Offset 0 makes the whole file the media section.
        const auto report = TTempFileList::unpack(book, 0, list.tempPath(), stop, written);
        EXPECT_FALSE(report.damage.isEmpty()) << c.what;
        EXPECT_TRUE(written.empty()) << c.what;
        EXPECT_TRUE(QDir(list.tempPath()).entryList(QDir::Files).isEmpty()) << c.what;
        // Only the book and our temporary folder exist under the root.
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2) << c.what;
    }
    // The absolute-name case must not have created its target outside the folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x.wav")));
    // An empty name simply ends the list.
    QTemporaryDir root;
    TMetaStream end;
    end.writeInt32(0);
    const QString book = writeFile(root, QStringLiteral("b.kvm2"), end.data());
    std::atomic<bool> stop{false};
    std::vector<QString> written;
    // A zero name length ends the list without damage. The destination gets a trailing slash, as
    // tempPath has one; names are appended straight to tempPath elsewhere in this file.
    EXPECT_TRUE(TTempFileList::unpack(book, 0, root.path() + '/', stop, written).damage.isEmpty());
}

// An existing a.wav is not overwritten: the report counts it as skipped and its old bytes stay. It
// still counts as listed, so clearTemp deletes it, while notes.txt, never listed, survives, and
// the entry list ends empty.
TEST_F(Fixture, ExistingFileIsKeptAndClearTempDeletesOnlyListedFiles)
{
    const QString book = writeFile(work, QStringLiteral("b.kvm2"), mediaSection({{"a.wav", "new"}}));
    TTempFileList list(base(), QString(), QString());
    QFile pre(list.tempPath() + QStringLiteral("a.wav"));
    ASSERT_TRUE(pre.open(QIODevice::WriteOnly));
    pre.write("old");
    pre.close();
    QFile other(list.tempPath() + QStringLiteral("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    list.startUnpack(book, 0);
    list.waitThread();
    EXPECT_EQ(list.lastReport().skipped, 1);
    QFile a(list.filePath(QStringLiteral("a.wav")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("old"));
    a.close();

    list.clearTemp();
    EXPECT_FALSE(QFile::exists(list.tempPath() + QStringLiteral("a.wav")));
    EXPECT_TRUE(QFile::exists(list.tempPath() + QStringLiteral("notes.txt")));
    EXPECT_TRUE(list.entries().empty());
}

// A default-constructed list is off. startUnpack and waitThread have no effect, no entries appear,
// and saveToStream writes zero bytes.
TEST_F(Fixture, SwitchedOffListDoesNothing)
{
    TTempFileList off;
    EXPECT_FALSE(off.enabled());
    const QString book = writeFile(work, QStringLiteral("b.kvm2"), mediaSection({{"a.wav", "x"}}));
    off.startUnpack(book, 0);
    off.waitThread();
    EXPECT_TRUE(off.entries().empty());
    TMetaStream out;
    off.saveToStream(out);
    EXPECT_EQ(out.size(), 0);
    // A base folder that cannot be made, and no fallback: off as well.
    TTempFileList none(QStringLiteral("/proc/mirtas-no"), QString(), QString());
    EXPECT_FALSE(none.enabled());
}

// At construction the stale mirtas-dead01 folder is removed, because its lock names an ended
// process. A folder with no lock and a folder with another prefix are kept. A running list has its
// own lock beside its folder, and a second list gets a different folder without touching the
// first. After both go out of scope only mirtas-plain1 remains.
TEST_F(Fixture, FoldersOfProgramsThatAreGoneAreRemovedAtTheNextStart)
{
    using mirtas::test::makeStaleFolder;
    const QString stale = makeStaleFolder(base(), QStringLiteral("mirtas-dead01"));
    // Not ours to judge: no owner mark, or not our name.
    const QString unmarked = QDir(base()).filePath(QStringLiteral("mirtas-plain1"));
    QDir().mkpath(unmarked);
    const QString foreign = makeStaleFolder(base(), QStringLiteral("other-dead01"));
    {
        TTempFileList running(base(), QString(), QString());
        ASSERT_TRUE(running.enabled());
        // Marked as held by this program while it runs.
        EXPECT_TRUE(QFileInfo::exists(running.tempPath().chopped(1) + QStringLiteral(".lock")));
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_TRUE(QFileInfo::exists(unmarked));
        EXPECT_TRUE(QFileInfo::exists(foreign));

        // A second program leaves the running one's folder alone.
        TTempFileList second(base(), QString(), QString());
        EXPECT_TRUE(QFileInfo::exists(running.tempPath()));
        EXPECT_NE(second.tempPath(), running.tempPath());
    }
    // Both went at their end, marks and all.
    EXPECT_EQ(QDir(base()).entryList({QStringLiteral("mirtas-*")}, QDir::Dirs | QDir::Files),
              QStringList{QStringLiteral("mirtas-plain1")});
}
