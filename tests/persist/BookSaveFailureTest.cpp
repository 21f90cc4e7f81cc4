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
    EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("ファイルへ書けません")});
}

TEST_F(BookSaveFailureTest, BookThatCannotBeWrittenLeavesTheOldFile)
{
    auto broken = sampleShape(world.ctx->MakeInfo(), 1, 1, 1);
    broken->FailSave = true;
    book().Pages(2)->AddObj(std::move(broken));
    const QStringList before = folderEntries();

    EXPECT_FALSE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("保存できません。")});
    EXPECT_EQ(readAll(path(QStringLiteral("old.kvm2"))), old);
    EXPECT_EQ(folderEntries(), before); // no half-written file left beside it

    // Into memory: the stream keeps what it held.
    TMetaStream stream(QByteArray("kept"));
    EXPECT_FALSE(files.SaveToStream(book(), stream));
    EXPECT_EQ(stream.data(), QByteArray("kept"));
}

TEST_F(BookSaveFailureTest, ReadOnlyFolderLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(files.SaveToFile(book(), path(QStringLiteral("old.kvm2"))));
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("ファイルへ書けません")});
    EXPECT_EQ(readAll(path(QStringLiteral("old.kvm2"))), old);
}

} // namespace
} // namespace mirtas::test
