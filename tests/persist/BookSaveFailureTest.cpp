// A save that fails reports false with the right message and leaves the
// file that was there byte for byte as it was.
#include "BookFixture.h"

#include "model/MakeInfo.h"

#include <QFileInfo>
#include <unistd.h>

namespace mirtas::test {
namespace {

class BookSaveFailureTest : public BookFileTest {
protected:
    void SetUp() override
    {
        fillSampleBook(book(), 2, 3);
        ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
        old = readAll(path(QStringLiteral("old.kvm2")));
        book().Pages(1)->AddObj(sampleShape(world.ctx->MakeInfo(), 5, 5, 99)); // the book has changed since
        world.messages.clear();
    }
    QStringList folderEntries() const { return QDir(work.path()).entryList(QDir::Files); }
    QByteArray old;
};

TEST_F(BookSaveFailureTest, FileThatCannotBeCreated)
{
    const QString inMissingFolder = path(QStringLiteral("no/such/folder/b.kvm2"));
    EXPECT_FALSE(files.SaveToFile(book(), inMissingFolder));
    EXPECT_FALSE(QFileInfo::exists(inMissingFolder));
    ASSERT_EQ(world.messages.texts().size(), 1);
    // What went wrong, with which file and why.
    const QString text = world.messages.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイルへ書けません\n") + inMissingFolder + QStringLiteral("（"))) << text.toStdString();
    EXPECT_GT(text.size(), QStringLiteral("ファイルへ書けません\n").size() + inMissingFolder.size() + 2);
}

TEST_F(BookSaveFailureTest, BookThatCannotBeWrittenLeavesTheOldFile)
{
    auto broken = sampleShape(world.ctx->MakeInfo(), 1, 1, 1);
    broken->FailSave = true;
    book().Pages(2)->AddObj(std::move(broken));
    const QStringList before = folderEntries();

    EXPECT_FALSE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    EXPECT_EQ(world.messages.texts(),
              QStringList{QStringLiteral("保存できません。\n") + path(QStringLiteral("old.kvm2"))
                          + QStringLiteral("（cannot write this shape）")});
    EXPECT_EQ(readAll(path(QStringLiteral("old.kvm2"))), old);
    EXPECT_EQ(folderEntries(), before); // no half-written file left beside it

    // Into memory: the stream keeps what it held.
    TMetaStream stream(QByteArray("kept"));
    EXPECT_FALSE(files.SaveToStream(book(), stream));
    EXPECT_EQ(stream.data(), QByteArray("kept"));
}

TEST_F(BookSaveFailureTest, TheBookIsBuiltBeforeAnythingIsMadeBesideTheTarget)
{
    // Where the file system has no unnamed temporary files, a temporary file
    // made first would be left behind by a kill during the build. A book that
    // cannot be built, saved where no file can be made, fails as a book: the
    // target's folder was never touched.
    auto broken = sampleShape(world.ctx->MakeInfo(), 1, 1, 1);
    broken->FailSave = true;
    book().Pages(2)->AddObj(std::move(broken));
    const QString inMissingFolder = path(QStringLiteral("no/such/folder/b.kvm2"));
    EXPECT_FALSE(files.SaveToFile(book(), inMissingFolder));
    ASSERT_EQ(world.messages.texts().size(), 1);
    EXPECT_TRUE(world.messages.texts()[0].startsWith(QStringLiteral("保存できません。\n") + inMissingFolder))
        << world.messages.texts()[0].toStdString();
}

TEST_F(BookSaveFailureTest, ReadOnlyFolderLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(world.messages.texts().size(), 1);
    EXPECT_TRUE(world.messages.texts()[0].startsWith(QStringLiteral("ファイルへ書けません\n")));
    EXPECT_EQ(readAll(path(QStringLiteral("old.kvm2"))), old);
}

TEST_F(BookSaveFailureTest, MediaFileThatCannotBeReadFailsTheSave)
{
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    old = readAll(path(QStringLiteral("old.kvm2")));
    book().Pages(1)->AddObj(sampleShape(world.ctx->MakeInfo(), 6, 6, 98));
    ASSERT_TRUE(QFile::remove(temp.filePath(QStringLiteral("chime.wav"))));
    world.messages.clear();
    const QStringList before = folderEntries();

    EXPECT_FALSE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    ASSERT_EQ(world.messages.texts().size(), 1);
    const QString text = world.messages.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("保存できません。\n") + path(QStringLiteral("old.kvm2"))));
    EXPECT_TRUE(text.contains(QStringLiteral("メディアファイル「chime.wav」を読めません"))) << text.toStdString();
    EXPECT_EQ(readAll(path(QStringLiteral("old.kvm2"))), old);
    EXPECT_EQ(folderEntries(), before);
}

} // namespace
} // namespace mirtas::test
