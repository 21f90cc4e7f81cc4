// The switch between authoring and a lesson: the lesson works on its own
// copy of the book, read with the lesson's classes, and authoring comes
// back exactly as it was left.
#include "actions/RegisterActions.h"
#include "figures/FigureFixture.h"
#include "figures/Rectangles.h"
#include "lesson/ModeSwitch.h"
#include "model/AuthorBook.h"
#include "model/Exe.h"
#include "model/MetaPage.h"

namespace mirtas::test {
namespace {

const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

class ModeSwitchTest : public FigureTest {
protected:
    ModeSwitchTest()
    {
        registerActionClasses(ctx->ObjClassList());
        installActionLinks(info());
        TAuthorBook &book = ctx->AuthorBook();
        book.NewPageCreate(QStringLiteral("/tmp/授業.kvm2"));
        book.SetPage(1);
        rect = book.WorkPage()->AddObj(make<TRectangle>(kBox));
        rectId = rect->Id();
        book.AddPage(); // page 2, now current
    }
    TCommonObj *lessonCopy() const
    {
        TMetaPage *page = ctx->ExecBook().Pages(1);
        return page ? page->GetObjs(rectId) : nullptr;
    }

    TCommonObj *rect = nullptr;
    std::int64_t rectId = 0;
};

TEST_F(ModeSwitchTest, TheLessonWorksOnItsOwnCopyAndAuthoringComesBackAsItWas)
{
    const TGrabRect authored = rect->Points();
    TModeSwitch modes(*ctx);
    modes.ToLesson(2);
    ASSERT_TRUE(modes.InLesson());
    EXPECT_EQ(ctx->CurrentBook(), &ctx->ExecBook());
    EXPECT_EQ(ctx->SysInfo().SysMode(), smExec);
    EXPECT_EQ(ctx->ExecBook().GetPage(), 2);
    EXPECT_EQ(ctx->ExecBook().PageCount(), ctx->AuthorBook().PageCount());

    // The same object by id, but a lesson object of its own.
    TCommonObj *copy = lessonCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rect);
    EXPECT_NE(copy->Ex(), nullptr);
    EXPECT_EQ(rect->Ex(), nullptr);
    copy->Move(TRealPoint(40, 30));
    EXPECT_EQ(rect->Points(), authored);

    EXPECT_EQ(modes.ToAuthoring(), 2);
    EXPECT_FALSE(modes.InLesson());
    EXPECT_EQ(ctx->CurrentBook(), &ctx->AuthorBook());
    EXPECT_EQ(ctx->SysInfo().SysMode(), smAuthor);
    EXPECT_EQ(ctx->ExecBook().PageCount(), 0);
    // The authoring book was never taken apart: the very same object.
    EXPECT_EQ(ctx->AuthorBook().Pages(1)->GetObjs(rect->Id()), rect);
    EXPECT_EQ(rect->Points(), authored);
    EXPECT_EQ(ctx->AuthorBook().GetPage(), 2);
}

TEST_F(ModeSwitchTest, WithoutACurrentPageTheLastHandOverRunsAndWithoutAnyTheSwitchFails)
{
    TModeSwitch modes(*ctx);
    // Nothing handed over yet and nothing to hand over: back in authoring.
    TModeSwitch fresh(*ctx);
    ctx->ModeSwitchStream().clear();
    TAuthorBook &book = ctx->AuthorBook();
    modes.ToLesson(1);
    modes.ToAuthoring();
    const QByteArray handedOver = ctx->ModeSwitchStream().data();
    ASSERT_FALSE(handedOver.isEmpty());

    book.CloseBook(); // no current page: the last hand-over is used
    ASSERT_LT(book.GetPage(), 0);
    modes.ToLesson(1);
    EXPECT_NE(lessonCopy(), nullptr);
    modes.ToAuthoring();

    ctx->ModeSwitchStream().clear();
    EXPECT_THROW(fresh.ToLesson(1), EModeSwitchError);
    EXPECT_FALSE(fresh.InLesson());
    EXPECT_EQ(ctx->CurrentBook(), &ctx->AuthorBook());
    EXPECT_EQ(ctx->SysInfo().SysMode(), smAuthor);
    EXPECT_EQ(ctx->ExecBook().PageCount(), 0);
}

TEST_F(ModeSwitchTest, ADamagedHandOverIsRefusedAndLeavesAuthoring)
{
    TModeSwitch modes(*ctx);
    ctx->AuthorBook().CloseBook();
    ctx->ModeSwitchStream().clear();
    ctx->ModeSwitchStream().writeRaw(QByteArray("not a book at all"));
    EXPECT_THROW(modes.ToLesson(1), EModeSwitchError);
    EXPECT_EQ(ctx->CurrentBook(), &ctx->AuthorBook());
    EXPECT_EQ(ctx->SysInfo().SysMode(), smAuthor);
}

} // namespace
} // namespace mirtas::test
