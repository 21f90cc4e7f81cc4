// The page buttons: what each asks of the page controller, on the first and
// the last page; the page reset on opening; their records.
#include "MediaFixture.h"

#include "actions/PageControl.h"
#include "media/PageButtons.h"
#include "platform/ManualScheduler.h"

namespace mirtas::test {
namespace {

// A three-page book in exec mode whose page controller records into shown and resets instead of
// drawing pages. The manual scheduler means deferred work runs only when a test calls runIdle.
class PageButtonTest : public MediaTest {
protected:
    static constexpr int kPages = 3;

    PageButtonTest()
    {
        info().Scheduler = &scheduler;
        info().PageControl = &control;
        // The base fixture already made page 1, so the loop adds pages 2 to kPages.
        for (int i = 2; i <= kPages; ++i)
            book().AddPage();
        control.Book = [this] { return &book(); };
        // ShowPage both records the page and switches the book to it, so a later ResetPage reads
        // the page just shown from GetPage.
        control.ShowPage = [this](int aPage) {
            shown.push_back(aPage);
            book().SetPage(aPage);
        };
        control.ResetPage = [this] { resets.push_back(book().GetPage()); };
        book().SetPage(1);
        ctx->SysInfo().SetSysMode(smExec);
    }
    ~PageButtonTest() override { info().PageControl = nullptr; }

    // Builds a button of type T and names it through CreateName before it is added. Ownership then
    // passes to page aPage, and the raw pointer taken beforehand is returned.
    template <typename T>
    T *put(int aPage)
    {
        auto b = MakeObj<T>(info());
        T *obj = b.get();
        info().CreateName(*obj);
        book().Pages(aPage)->AddObj(std::move(b));
        return obj;
    }

    // scheduler must be declared before control, because control takes its address in its
    // initializer and members are built in declaration order.
    TManualScheduler scheduler{clock};
    TPageControl control{&scheduler};
    std::vector<int> shown;
    std::vector<int> resets;
};

TEST_F(PageButtonTest, EachButtonAsksForItsMoveAtTheNextIdleMoment)
{
    enum Kind { Forward, Back, Clear };
    struct Case {
        Kind kind;
        int from;
        std::vector<int> shown;
        std::vector<int> resets;
    } cases[] = {
        {Forward, 1, {2}, {}},
        {Forward, kPages, {}, {}},   // the last page: nothing
        {Back, 1, {1}, {}},          // page 1 is shown again
        {Back, kPages, {kPages - 1}, {}},
        {Clear, 2, {}, {2}},
    };
    // Each case puts a fresh button on its from page and clicks its centre. It checks that nothing
    // was recorded during the click, runs idle work, then compares the recorded pages. The button
    // is removed at the end so cases do not pile up on a page.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.from);
        book().SetPage(c.from);
        shown.clear();
        resets.clear();
        TStampCompo *b = c.kind == Forward ? static_cast<TStampCompo *>(put<TForwardButton>(c.from))
            : c.kind == Back              ? static_cast<TStampCompo *>(put<TBackButton>(c.from))
                                          : static_cast<TStampCompo *>(put<TPageClearButton>(c.from));
        ASSERT_NE(b->Ex(), nullptr);
        EXPECT_TRUE(inSet(b->Param.ActType, awPage));
        b->Ex()->ExecRoot(b->BCenter());
        EXPECT_TRUE(shown.empty() && resets.empty()) << "ran inside the click";
        scheduler.runIdle();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(resets, c.resets);
        book().Pages(c.from)->RemoveObj(b);
    }
}

// The first SetPage(2) bypasses the controller, so it records nothing in shown and must not
// trigger a reset. Only a return through GoTo does.
TEST_F(PageButtonTest, ThePageResetButtonResetsItsPageWhenShownAgain)
{
    TPageClearButton *b = put<TPageClearButton>(2);
    b->SetResetOnOpen(true);
    EXPECT_EQ(b->Param.objValue(), TPageClearButton::kResetOnOpen);

    book().SetPage(2); // first visit: no reset
    scheduler.runIdle();
    EXPECT_TRUE(resets.empty());
    EXPECT_TRUE(b->Opened());

    // Leaving and coming back through the controller records 1 and 2 in shown and, with the option
    // set, one reset of page 2.
    control.GoTo(1, false);
    control.GoTo(2, false);
    scheduler.runIdle();
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(resets, (std::vector<int>{2}));

    // Without the option coming back resets nothing.
    b->SetResetOnOpen(false);
    // Only resets is cleared, so shown keeps growing and is not checked again.
    resets.clear();
    control.GoTo(1, false);
    control.GoTo(2, false);
    scheduler.runIdle();
    EXPECT_TRUE(resets.empty());
}

// In author mode, each button type is recorded and read back. The copy must have the same dynamic
// type and produce the same bytes, and its stamp must still link to its action.
TEST_F(PageButtonTest, RecordsReadBackByteForByteAndKeepTheirHiddenAction)
{
    ctx->SysInfo().SetSysMode(smAuthor);
    TPageClearButton *clear = put<TPageClearButton>(1);
    clear->SetResetOnOpen(true);
    const std::vector<TStampCompo *> buttons{put<TForwardButton>(1), put<TBackButton>(1), clear};
    for (TStampCompo *b : buttons) {
        SCOPED_TRACE(b->GetObjInfo().Name.toStdString());
        EXPECT_EQ(b->Param.ObjName, b->GetObjInfo().Name);
        ASSERT_NE(b->Action(), nullptr);
        EXPECT_EQ(b->Action()->Param.ObjName, QStringLiteral("ページ制御"));
        const QByteArray record = recordOf(*b);
        auto back = readBack(record);
        auto *button = dynamic_cast<TStampCompo *>(back.get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(typeid(*button), typeid(*b));
        EXPECT_EQ(recordOf(*button), record);
        ASSERT_NE(button->Action(), nullptr);
        EXPECT_EQ(button->Stamp()->LinkedObj(), button->Action());
    }
    // Only the page clear button's action is checked for atShow.
    EXPECT_TRUE(inSet(clear->Action()->Param.ActType, atShow));
    auto back = readBack(recordOf(*clear));
    EXPECT_TRUE(static_cast<TPageClearButton &>(*back).ResetOnOpen());
}

} // namespace
} // namespace mirtas::test
