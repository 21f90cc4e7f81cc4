// The page controller, the page action and the page-open event: requests
// wait for idle time and run one after the other, page numbers are checked,
// and pages that open each other go round once.
#include "ActionFixture.h"

#include "actions/PageActions.h"
#include "actions/PageControl.h"
#include "platform/ManualScheduler.h"

#include <climits>

namespace mirtas::test {
namespace {

class PageNavTest : public ActionTest {
protected:
    static constexpr int kPages = 6; // pages 1 .. 6, item count 7

    PageNavTest()
    {
        info().Scheduler = &scheduler;
        info().PageControl = &control;
        lessonMode();
        for (int i = 2; i <= kPages; ++i)
            book().AddPage();
        control.Book = [this] { return &book(); };
        control.ShowPage = [this](int aPage) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            shown.push_back(aPage);
            book().SetPage(aPage);
            --depth;
        };
        control.ResetPage = [this] { resets.push_back(book().GetPage()); };
        control.OnStatus = [this](const QString &aText) { status = aText; };
        book().SetPage(1);
    }
    ~PageNavTest() override
    {
        info().PageControl = nullptr;
        book().CloseBook();
    }

    TAuthorBook &book() { return ctx->AuthorBook(); }
    TMetaPage *pageNo(int aNo) { return book().Pages(aNo); }

    template <typename T>
    T *put(int aPage, std::unique_ptr<T> aObj)
    {
        T *obj = aObj.get();
        info().CreateName(*obj);
        pageNo(aPage)->AddObj(std::move(aObj));
        return obj;
    }
    TFor_Page *pageAction(int aPage, std::int32_t aValue, const QString &aText = {})
    {
        auto *a = put(aPage, MakeObj<TFor_Page>(info()));
        a->ActParam.Value = aValue;
        a->ActParam.Text = aText;
        return a;
    }
    // A page-open event on aPage starting aTarget (as a stored link is
    // resolved: the link rules are the teacher's, not the file's).
    TOnPage *onPage(int aPage, TCommonObj *aTarget)
    {
        auto *e = put(aPage, MakeObj<TOnPage>(info()));
        if (aTarget)
            e->GetLink()->AddLink(aTarget);
        return e;
    }
    void userGoTo(int aPage)
    {
        control.GoTo(aPage, false);
        scheduler.runIdle();
    }

    TManualScheduler scheduler{clock};
    TPageControl control{&scheduler};
    std::vector<int> shown;
    std::vector<int> resets;
    QString status;
    int depth = 0;
    int maxDepth = 0;
};

TEST_F(PageNavTest, RequestsWaitForIdleTimeAndRunInOrder)
{
    // Two next-page clicks before the program is idle: nothing yet, then
    // both, one after the other.
    control.GoTo(1, true);
    control.GoTo(1, true);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(control.Pending(), 2);
    scheduler.runIdle();
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));
    EXPECT_EQ(book().GetPage(), 3);
    EXPECT_EQ(control.Pending(), 0);
    EXPECT_TRUE(status.isEmpty());

    // Without a scheduler nothing deferred ever runs.
    TPageControl idle(nullptr);
    idle.Book = [this] { return &book(); };
    idle.GoTo(1, true);
    EXPECT_EQ(idle.Pending(), 0);
    EXPECT_EQ(book().GetPage(), 3);
}

TEST_F(PageNavTest, ThePageActionMovesToPagesAndByPagesWithinTheBook)
{
    struct Case {
        int from;
        std::int32_t value;
        bool absolute;
        std::vector<int> shown;
        std::vector<int> resets;
    } cases[] = {
        {2, 3, false, {5}, {}},          // three pages on
        {2, 3, true, {3}, {}},           // page 3
        {1, -1, false, {1}, {}},         // before page 1: page 1 again
        {kPages, 1, false, {}, {}},      // after the last page: nothing
        {kPages, -1, false, {5}, {}},
        {3, 0, false, {}, {3}},          // relative 0: the page is reset
        {3, 0, true, {1}, {}},           // page 0 is never a target
        {3, kPages + 1, true, {}, {}},   // no such page
        {3, INT32_MIN, false, {1}, {}},  // far back: page 1, no overflow
        {kPages, INT32_MAX, false, {}, {}},
        {3, INT32_MAX, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " value " << c.value << " absolute " << c.absolute);
        book().SetPage(c.from);
        shown.clear();
        resets.clear();
        TFor_Page *a = pageAction(c.from, c.value, c.absolute ? QStringLiteral("頁") : QString());
        EXPECT_TRUE(click(*a));
        EXPECT_TRUE(shown.empty()) << "ran inside the click";
        scheduler.runIdle();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(resets, c.resets);
        delete pageNo(c.from)->RemoveObj(a).release();
    }
}

TEST_F(PageNavTest, APageOpenEventRunsItsTargetsOncePerVisit)
{
    // Page 2 opens and moves on to the next page at once.
    TFor_Page *next = pageAction(2, 1);
    onPage(2, next);

    userGoTo(2);
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));
    userGoTo(1);
    userGoTo(2);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2, 3}));
    EXPECT_EQ(maxDepth, 1) << "a page change ran inside another";
    EXPECT_TRUE(status.isEmpty());

    // The first page of a book (opened outside a page change) starts its
    // events at the next idle moment.
    onPage(1, pageAction(1, 4, QStringLiteral("頁4")));
    shown.clear();
    book().SetPage(1);
    EXPECT_TRUE(shown.empty());
    scheduler.runIdle();
    EXPECT_EQ(shown, (std::vector<int>{4}));
}

TEST_F(PageNavTest, PagesThatOpenEachOtherGoRoundOnceAndSaySo)
{
    onPage(2, pageAction(2, 3, QStringLiteral("頁3")));
    onPage(3, pageAction(3, 2, QStringLiteral("頁2")));

    userGoTo(2);
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));
    EXPECT_EQ(status, TPageControl::CycleMessage(2));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(control.Pending(), 0);
    EXPECT_EQ(scheduler.pendingIdle(), 0);
    EXPECT_TRUE(control.OnPagePool().empty());

    // A page that resets itself whenever it opens is reset once.
    onPage(4, pageAction(4, 0));
    control.ResetPage = [this] {
        resets.push_back(book().GetPage());
        book().SetPage(book().GetPage()); // opened again, as a reset does
    };
    status.clear();
    userGoTo(4);
    EXPECT_EQ(resets, (std::vector<int>{4}));
    EXPECT_EQ(status, TPageControl::CycleMessage(4));
}

TEST_F(PageNavTest, OneIdleRunIsBoundedByTheWalkBudget)
{
    int resetsRun = 0;
    control.ResetPage = [&] { ++resetsRun; };
    for (int i = 0; i <= TCircuit::kMaxRuns; ++i)
        control.ClearPage();
    scheduler.runIdle();
    EXPECT_EQ(resetsRun, TCircuit::kMaxRuns);
    EXPECT_EQ(status, TPageControl::BudgetMessage());
    EXPECT_EQ(control.Pending(), 0);
}

TEST_F(PageNavTest, ObjectsWaitingToStartMayGoFirst)
{
    TFor_Page *a = pageAction(2, 3, QStringLiteral("頁3"));
    TFor_Page *b = pageAction(2, 4, QStringLiteral("頁4"));
    control.StartOnPage({a, b, a});
    EXPECT_EQ(control.OnPagePool().size(), 2u);
    delete pageNo(2)->RemoveObj(a).release();
    EXPECT_EQ(control.OnPagePool(), TObjList{b});
    scheduler.runIdle();
    EXPECT_EQ(shown, (std::vector<int>{4}));

    // A controller that goes before its idle call leaves nothing behind.
    {
        TPageControl gone(&scheduler);
        gone.StartOnPage({b});
    }
    scheduler.runIdle();
    EXPECT_EQ(shown, (std::vector<int>{4}));
}

TEST_F(PageNavTest, TypedPagesAreCheckedAgainstTheBook)
{
    TFor_Page *a = pageAction(2, 1);
    EXPECT_TRUE(a->Relative());
    EXPECT_EQ(a->TargetPage(), -1);
    EXPECT_EQ(a->Book(), &book());

    EXPECT_EQ(a->SetTarget(a->Book(), 3, false), QString());
    EXPECT_EQ(a->ActParam.Value, 3);
    EXPECT_EQ(a->ActParam.Text, TFor_Page::PageLabel(book(), 3));
    EXPECT_FALSE(a->ActParam.Text.isEmpty());
    EXPECT_EQ(a->TargetPage(), 3);

    for (std::int64_t bad : {std::int64_t(0), std::int64_t(-2), std::int64_t(kPages + 1), std::int64_t(1) << 40}) {
        EXPECT_EQ(a->SetTarget(a->Book(), bad, false), TFor_Page::NoSuchPageMessage()) << bad;
        EXPECT_EQ(a->ActParam.Value, 3);
    }
    EXPECT_EQ(a->SetTarget(nullptr, 2, false), TFor_Page::NoSuchPageMessage());
    // Relative moves may go anywhere; the controller checks them when they run.
    EXPECT_EQ(a->SetTarget(a->Book(), -2, true), QString());
    EXPECT_TRUE(a->Relative());
    EXPECT_EQ(a->ActParam.Value, -2);
}

TEST_F(PageNavTest, WhatAPageOpenEventMayStart)
{
    TOnPage *e = onPage(2, nullptr);
    auto other = MakeObj<TOnPage>(info());
    auto forPage = MakeObj<TFor_Page>(info());
    auto general = MakeObj<TFor_Action>(info());
    TLink *link = e->GetLink();
    EXPECT_FALSE(link->CanLink(nullptr));
    EXPECT_FALSE(link->CanLink(figure()));    // can be shown
    EXPECT_FALSE(link->CanLink(other.get()));
    EXPECT_FALSE(link->CanLink(forPage.get()));
    EXPECT_TRUE(link->CanLink(general.get()));
    EXPECT_EQ(e->LinkObjFrom(nullptr, 0, 0), e);
    EXPECT_EQ(e->LinkObjFrom(general.get(), 0, 0), nullptr);
    // A page action is never linked from.
    EXPECT_FALSE(forPage->GetLink()->CanLink(general.get()));
    // Without targets the event does nothing.
    TObjList circuit;
    EXPECT_FALSE(e->Ex()->Exec(circuit, nullptr));
}

TEST_F(PageNavTest, RecordsReadBackByteForByte)
{
    TFor_Page *a = pageAction(2, 3, QStringLiteral("頁3"));
    const QByteArray pageRecord = recordOf(*a);
    auto back = roundTrip(*a);
    ASSERT_NE(dynamic_cast<TFor_Page *>(back.get()), nullptr);
    EXPECT_EQ(static_cast<TFor_Page &>(*back).ActParam, a->ActParam);
    EXPECT_EQ(recordOf(*back), pageRecord);
    // The stored target id is always 0: the record ends with it.
    EXPECT_TRUE(pageRecord.endsWith(QByteArray(8, '\0')));

    TOnPage *e = onPage(2, a);
    const QByteArray eventRecord = recordOf(*e);
    auto event = roundTrip(*e);
    ASSERT_NE(dynamic_cast<TOnPage *>(event.get()), nullptr);
    EXPECT_EQ(static_cast<TOnPage &>(*event).TargetIds(), std::vector<std::int64_t>{a->Id()});
    event->UpdateLink(pageNo(2));
    EXPECT_EQ(event->GetLink()->GetLink(0), a);
    EXPECT_EQ(recordOf(*event), eventRecord);

    // An event stored on layer 10 comes back on layer 11.
    e->Param.Layer = 10;
    EXPECT_EQ(roundTrip(*e)->Param.Layer, 11);
}

} // namespace
} // namespace mirtas::test
