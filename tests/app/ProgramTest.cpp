#include "app/BaseForm.h"
#include "app/PageWindow.h"
#include "app/Program.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "persist/BookSamples.h"
#include "persist/LoadSave.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

struct ProgramTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;

    TFolderInputs inputs(bool sharedOverride = true) const
    {
        TFolderInputs in;
        in.executablePath = root.filePath(QStringLiteral("bin/mirtas"));
        if (sharedOverride)
            in.sharedDirOverride = root.filePath(QStringLiteral("shared"));
        in.homeDir = root.filePath(QStringLiteral("home"));
        return in;
    }
};

} // namespace

TEST_F(ProgramTest, StartsWithAnEmptyPageAndMakesTheBookFolder)
{
    TProgram program(inputs(), {}, &messages);
    program.start();
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("shared/ミルタス算数/教材"))).exists());
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_NE(program.window(), nullptr);
    EXPECT_EQ(program.window()->surface()->pageSize(), QSize(800, 600));
    EXPECT_EQ(program.window()->windowTitle(), QStringLiteral("ミルタス 小学校算数"));
}

TEST_F(ProgramTest, WithoutASharedFolderFromTheSystemTheTeacherIsTold)
{
    TProgram program(inputs(false), {}, &messages);
    program.start();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("共有フォルダー\"")));
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("\"が見つかりません。")));
}

TEST_F(ProgramTest, OpensTheBookNamedOnTheCommandLine)
{
    const QString file = root.filePath(QStringLiteral("算数.kvm2"));
    {
        test::TSampleWorld world;
        test::fillSampleBook(world.ctx->AuthorBook(), 2, 3);
        world.ctx->AuthorBook().WinWidth = 640;
        world.ctx->AuthorBook().WinHeight = 480;
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        ASSERT_TRUE(files.SaveToFile(world.ctx->AuthorBook(), file));
    }
    TProgram program(inputs(), {file}, &messages);
    program.start();
    const TAuthorBook &book = program.context().AuthorBook();
    EXPECT_EQ(book.PageCount(), 3);
    EXPECT_EQ(book.GetPage(), 1);
    EXPECT_EQ(program.window()->surface()->pageSize(), QSize(640, 480));
    EXPECT_TRUE(program.window()->windowTitle().startsWith(QStringLiteral("算数.kvm2")));

    // A file that is not there: the teacher is told, the book stays.
    EXPECT_FALSE(program.openBook(root.filePath(QStringLiteral("none.kvm2"))));
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("ファイルがありません：")));
    EXPECT_EQ(program.context().AuthorBook().PageCount(), 3);
}
