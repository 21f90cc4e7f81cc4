// Pages saved during a lesson, written beside the lesson's book file.
#include "BookFixture.h"

#include <QFileInfo>

namespace mirtas::test {
namespace {

TEST_F(BookFileTest, SavedPagesAreWrittenBesideTheLessonsBookFile)
{
    book().NewPageCreate();
    book().Pages(1)->AddObj(sampleShape(world.ctx->MakeInfo(), 10, 10, 1));
    // The lesson's pictures go with the saved pages.
    const TListedPicture photo{QStringLiteral("photo.png"), 40, 30, QByteArray("photo")};
    book().StoredPictures.stills = {photo};
    TSaveBook &saved = world.ctx->SaveBook();
    const auto write = [&](TMetaBook &aBook, const QString &aFile, const QString &aOption) {
        return files.SaveToFile(aBook, aFile, aOption);
    };
    const QString lessonFile = path(QStringLiteral("たし算.kvm2"));
    EXPECT_TRUE(saved.SaveToFile(lessonFile, write).isEmpty()); // nothing saved yet

    ASSERT_TRUE(saved.SavePage(book()));
    saved.SetPage(1);
    const QString file = saved.SaveToFile(lessonFile, write);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("たし算[保存")));
    EXPECT_EQ(saved.WorkPage(), nullptr); // the page shown was closed
    EXPECT_TRUE(fileHead(readAll(file)).header.endsWith(TSaveBook::kSaveOption));
    const TBookLoadResult read = files.LoadFromFile(world.ctx->ExecBook(), file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.pageCount, 2);
    EXPECT_EQ(world.ctx->ExecBook().Pages(1)->Count(), 1);
    EXPECT_EQ(world.ctx->ExecBook().StoredPictures.stills, std::vector<TListedPicture>{photo});

    // A writer that fails: no file is named.
    EXPECT_TRUE(saved.SaveToFile(lessonFile, [](TMetaBook &, const QString &, const QString &) { return false; })
                    .isEmpty());
}

} // namespace
} // namespace mirtas::test
