// Which files are read: the header's version, the older-version question,
// older layouts, and opening by extension.
#include "BookFixture.h"

#include "persist/OpenFile.h"

#include <sys/stat.h>

namespace mirtas::test {
namespace {

using bookfile::headerVersion;
using bookfile::oldHeaderVersion;

// Each row feeds the same header text to both readers. They disagree only where the text around
// the version differs from the current layout. "Mirtas X V 1.5 x" gives 0 from headerVersion but
// 1.5 from oldHeaderVersion. Text with no version mark reads as 2.0 to the current reader and 0 to
// the old one. The empty header gives 0 from both.
TEST(BookHeader, VersionIsTakenAsTheReadersDo)
{
    // current is what headerVersion must return and old is what oldHeaderVersion must return;
    // header is UTF-8 and is converted per row.
    struct Case { const char *header; float current; float old; };
    const Case cases[] = {
        {"Mirtas ミルタス V 2.01 \r\n", 2.01f, 2.01f},
        {"Mirtas ミルタス V 2.01 \r\n頁保存", 2.01f, 2.01f},
        {"Mirtas ミルタス V 1.19 \r\n", 1.19f, 1.19f},
        {"Mirtas ミルタス V 1.2\r\n", 1.2f, 1.2f},
        {"Mirtas X V 1.5 x\r\n", 0.0f, 1.5f},  // a blank inside the five characters: the part after it
        {"Mirtas X V abc\r\n", 0.0f, 0.0f},    // not a number
        {"Mirtas without the mark", 2.0f, 0.0f},
        {"Other V 2.01 \r\n", 0.0f, 2.01f},    // no magic text: an older layout
        {"", 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        const QString header = QString::fromUtf8(c.header);
        // The comparison is exact float equality, so the parsed value must be the very float the
        // literal in the row gives; the header is streamed as context on failure.
        EXPECT_EQ(headerVersion(header), c.current) << c.header;
        EXPECT_EQ(oldHeaderVersion(header), c.old) << c.header;
    }
    // Our own header reads as the current version, and the option follows it.
    EXPECT_EQ(headerVersion(bookfile::headerText(QStringLiteral("頁保存"))), 2.01f);
    EXPECT_EQ(bookfile::headerOption(bookfile::headerText(QStringLiteral("頁保存"))), QStringLiteral("頁保存"));
}

// Adds helpers to the book file fixture: a file whose header alone is chosen by the test, and the
// exact question text expected before an older file is read.
class BookVersionTest : public BookFileTest {
protected:
    // A current file whose header is replaced by aHeader.
    QString fileWithHeader(const QString &aName, const QString &aHeader)
    {
        // Only the given header string and seven zero int32 words are written, so the header is
        // the only thing that differs between the cases below.
        TMetaStream s;
        s.writeString(aHeader);
        for (int i = 0; i < 7; ++i)
            s.writeInt32(0);
        writeAll(path(aName), s.data());
        return path(aName);
    }
    // The bare file name, not the path, is embedded; the line breaks are written as "\n\r" in that
    // order, so the comparison fails if the message uses any other order.
    QString question(const QString &aName) const
    {
        return QStringLiteral("このファイル(") + aName
            + QStringLiteral(")は\n\r以前のバージョンのミルタスで作成された\n\r可能性があるため、正しく表示できない場合があります。\n\rこのファイルを開きますか？");
    }
};

TEST_F(BookVersionTest, OlderFilesAreAskedAboutAndThenRefusedAsTheirVersionSays)
{
    struct Case { const char *name; QString header; TSysMode mode; QString refusal; };
    const Case cases[] = {
        {"none.kvm", QString(), smAuthor, QStringLiteral("「none.kvm」はVer1.5以前と判定され読込み不能でした。")},
        {"v119.kvm", QStringLiteral("Mirtas ミルタス V 1.19 \r\n"), smAuthor,
         QStringLiteral("「v119.kvm」はVer1.5以前と判定され読込み不能でした。")},
        {"v12.kvm", QStringLiteral("Mirtas ミルタス V 1.2 \r\n"), smAuthor,
         QStringLiteral("このファイルは開きません。\n") + path(QStringLiteral("v12.kvm"))},
        {"lesson.kvm", QStringLiteral("Mirtas ミルタス V 1.5 \r\n"), smExec,
         QStringLiteral("V2.0以前のファイルは編集モードで読込みます。\n") + path(QStringLiteral("lesson.kvm"))},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QString file;
        // With no header the file starts with raw int32 words instead of a header string, so the
        // header readers find no version at all.
        if (c.header.isEmpty()) {
            // No header at all: three int32 words first.
            writeAll(path(name), QByteArray::fromHex("000000002000000000000000"));
            file = path(name);
        } else {
            file = fileWithHeader(name, c.header);
        }
        // The old messages are cleared so the list holds only this case's output, and the scripted
        // Yes lets the load get past the question to its refusal.
        world.messages.clear();
        world.messages.script(TMsgAnswer::Yes);
        world.ctx->SysInfo().SetSysMode(c.mode);
        // In exec mode the load targets the context's ExecBook; otherwise it targets the fixture's
        // book. The cast gives both arms of the conditional the same TMetaBook& type.
        TMetaBook &target = c.mode == smExec ? static_cast<TMetaBook &>(world.ctx->ExecBook()) : book();
        const TBookLoadResult r = files.LoadFromFile(target, file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.refusal) << c.name;
        // The order matters: the question is shown first, then the refusal.
        EXPECT_EQ(world.messages.texts(), QStringList({question(name), c.refusal})) << c.name;
    }
}

// Answering No must be a clean no-op. r.declined is set and r.error stays empty. Only the question
// is shown, and it has the Question kind. FileName keeps its old value. Saving the book again
// yields byte-identical data.
TEST_F(BookVersionTest, DecliningTheQuestionLeavesTheOpenBookAsItWas)
{
    fillSampleBook(book(), 2, 4);
    // The saved bytes of the book before the load are the reference for comparing after the
    // declined load.
    TMetaStream before;
    ASSERT_TRUE(files.SaveToStream(book(), before));
    // A known FileName is set first so the test can tell whether the declined load overwrote it.
    world.ctx->SysInfo().FileName = QStringLiteral("open.kvm2");
    const QString file = fileWithHeader(QStringLiteral("old.kvm"), QStringLiteral("Mirtas ミルタス V 1.5 \r\n"));

    world.messages.clear();
    world.messages.script(TMsgAnswer::No);
    const TBookLoadResult r = files.LoadFromFile(book(), file);
    EXPECT_TRUE(r.declined);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(world.messages.texts(), QStringList{question(QStringLiteral("old.kvm"))});
    EXPECT_EQ(world.messages.shown()[0].kind, TMsgKind::Question);
    EXPECT_EQ(world.ctx->SysInfo().FileName, QStringLiteral("open.kvm2"));
    TMetaStream after;
    ASSERT_TRUE(files.SaveToStream(book(), after));
    EXPECT_EQ(after.data(), before.data());
}

// Two files with a current header but unusable page data must be refused with the unreadable-file
// text plus the path. Neither may change the open book. A missing file is refused with its own
// text.
TEST_F(BookVersionTest, UnreadablePagesLeaveTheOpenBookAsItWas)
{
    fillSampleBook(book(), 2, 4);
    TMetaStream before;
    ASSERT_TRUE(files.SaveToStream(book(), before));
    // A current header whose page section is missing, and one whose page
    // count cannot be.
    const QString noPages = fileWithHeader(QStringLiteral("nopages.kvm2"), bookfile::headerText(QString()));
    // fileHead parses the saved head, and its index gives where each section lies. patched writes
    // -3 at the page section's place, so the page count read there is negative.
    const TFileHead head = fileHead(before.data());
    const QByteArray badCount = patched(before.data(), head.index[bookfile::secPages], -3);
    writeAll(path(QStringLiteral("badcount.kvm2")), badCount);
    // Each file gets exactly one message, and the book must save to the same bytes as before, so a
    // failed page read leaves no partial pages behind.
    for (const QString &file : {noPages, path(QStringLiteral("badcount.kvm2"))}) {
        world.messages.clear();
        const TBookLoadResult r = files.LoadFromFile(book(), file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("このファイルは開きません。\n") + file});
        TMetaStream after;
        ASSERT_TRUE(files.SaveToStream(book(), after));
        EXPECT_EQ(after.data(), before.data());
    }
    world.messages.clear();
    // Only the start of the message is checked: a fixed text, the path and a full-width opening
    // parenthesis; whatever follows the parenthesis is not compared.
    const QString missing = path(QStringLiteral("missing.kvm2"));
    EXPECT_FALSE(files.LoadFromFile(book(), missing).ok);
    ASSERT_EQ(world.messages.texts().size(), 1);
    EXPECT_TRUE(world.messages.texts()[0].startsWith(QStringLiteral("ファイルを開けません\n") + missing + QStringLiteral("（")));
}

// Files of 0, 1 and 11 bytes are refused with the unreadable-file text. The scripted Yes is never
// consumed, because the message list would otherwise start with the question.
TEST_F(BookVersionTest, FilesTooShortForAnyLayoutAreRefusedWithoutAQuestion)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray(1, 'M'), QByteArray(11, '\0')}) {
        // The byte count is part of the name, so each case writes its own file.
        const QString file = path(QStringLiteral("short%1.kvm2").arg(bytes.size()));
        writeAll(file, bytes);
        world.messages.clear();
        world.messages.script(TMsgAnswer::Yes);
        const TBookLoadResult r = files.LoadFromFile(book(), file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("このファイルは開きません。\n") + file});
    }
}

// TOpenFile is given .kvm and .kvm2. It accepts them regardless of case, as b.KVM2 shows, and also
// accepts .kvm3, which is not in the list. Any other extension is refused with a name-only text.
// Missing paths, folders and non-regular files are refused with texts carrying the full path.
TEST_F(BookVersionTest, OpenAcceptsTheConfiguredExtensionsAndTheTabletOne)
{
    fillSampleBook(book(), 1, 2);
    ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("ok.kvm2"))));
    // Every name gets a copy of the same valid book, so only the name can decide whether it opens.
    for (const char *name : {"a.kvm", "b.KVM2", "c.kvm3", "d.txt", "e"})
        QFile::copy(path(QStringLiteral("ok.kvm2")), path(QString::fromUtf8(name)));
    QDir().mkpath(path(QStringLiteral("folder.kvm2")));
    // mkfifo makes a named pipe: a path that exists but is neither a regular file nor a folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.kvm2"))).constData(), 0600), 0);
    TOpenFile open(files, world.messages, {QStringLiteral(".kvm"), QStringLiteral(".kvm2")});

    struct Case { const char *name; QString refusal; };
    const Case cases[] = {
        {"a.kvm", {}},
        {"b.KVM2", {}},
        {"c.kvm3", {}},
        {"d.txt", QStringLiteral("d.txt は開けません。")},
        {"e", QStringLiteral("e は開けません。")},
        {"missing.kvm2", QStringLiteral("ファイルがありません：") + path(QStringLiteral("missing.kvm2"))},
        {"folder.kvm2", QStringLiteral("ファイルではなくフォルダーです：") + path(QStringLiteral("folder.kvm2"))},
        {"pipe.kvm2", QStringLiteral("普通のファイルではありません：") + path(QStringLiteral("pipe.kvm2"))},
    };
    for (const Case &c : cases) {
        world.messages.clear();
        const TBookLoadResult r = open.Open(book(), path(QString::fromUtf8(c.name)));
        // ok must hold exactly when no refusal is expected. r.error and the single shown message
        // both equal the refusal, and on success no message is shown.
        EXPECT_EQ(r.ok, c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(r.error, c.refusal) << c.name;
        EXPECT_EQ(world.messages.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << c.name;
    }
}

} // namespace
} // namespace mirtas::test
