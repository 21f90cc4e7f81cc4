// Lesson walks: what a click does to the objects its links reach, how a walk
// ends however the links are arranged, and what a failing run leaves.
#include "ActionFixture.h"

#include "actions/ActEx.h"
#include "actions/ActionObj.h"
#include "model/Exe.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace mirtas::test {
namespace {

// A distributor as the conductors will have one: every target runs twice,
// each time on a copy of the circuit, and every run is counted.
class TFanOut : public TMultiLinkAction {
public:
    // FRuns refers to the caller's counter, so that counter must outlive the distributor; each
    // call of the executor's Run adds one to it.
    TFanOut(TMakeInfo2 &aInfo, int &aRuns) : TMultiLinkAction(aInfo, TObjParam{}), FRuns(aRuns) {}
    static const TObjInfo &ClassInfo()
    {
        // Built once, on the first call, and shared by every TFanOut; the two sets passed declare
        // it an action kind that takes action links.
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("テスト分配"),
                                                 setOf(otAction), setOf(awAction), nullptr);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode aMode) override
    {
        // The base class's mode setup runs first; the fan-out executor is then installed for every
        // mode, not only lesson mode.
        TMultiLinkAction::CreateMode(aMode);
        SetEx(std::make_unique<TFanOutEx>(*this));
    }

private:
    class TFanOutEx : public TExe {
    public:
        explicit TFanOutEx(TFanOut &aSelf) : TExe(aSelf), FOwner(aSelf) {}

    protected:
        // Each link is run twice, each time on its own copy of the circuit with this distributor
        // appended, so one branch never sees objects a sibling added; with two links, one run
        // makes four Exec calls, and it answers true whatever they return.
        bool Run(TCircuit &aCircuit, TCommonObj *) override
        {
            ++FOwner.FRuns;
            for (int i = 0; i < Self().GetLink()->LinkCount(); ++i)
                for (int again = 0; again < 2; ++again) {
                    TCircuit branch = aCircuit;
                    branch.Objs.push_back(&Self());
                    // A target without an executor is skipped rather than ending the run.
                    if (TExe *next = Self().GetLink()->GetLink(i)->Ex())
                        next->Exec(branch, &Self());
                }
            return true;
        }

    private:
        TFanOut &FOwner;
    };
    int &FRuns;
};

// Runs fail with an exception.
class TFailingExe : public TExe {
public:
    using TExe::TExe;

protected:
    // The exception leaves the walk; FailingTargetEndsTheRunQuietly expects the click to catch it
    // and answer false.
    bool Run(TCircuit &, TCommonObj *) override { throw std::runtime_error("broken"); }
};

// The page the walk rebuilds at its end.
class TCountingRoot : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    // Borrows TNullObj's class description instead of one of its own.
    const TObjInfo &GetObjInfo() const override { return TNullObj::ClassInfo(); }
    // Counts rebuilds; PageIsRebuiltOnceWhenActionsRan expects one per walk, however many actions
    // ran.
    void ReMake() override { ++Rebuilt; }
    int Rebuilt = 0;
};

// The page surface: what the walk asked to repaint with the background.
struct TRecordingSurface : IPageSurface {
    void InvalidateRect(const QRect &aRect, bool aEraseBack) override
    {
        // Only repaints that erase the background are kept; the others are ignored.
        if (aEraseBack)
            erased.push_back(aRect);
    }
    std::vector<QRect> erased;
};

class WalkTest : public ActionTest {
protected:
    // Lesson mode is set before any object is made, so every object created in a test gets its
    // lesson executor.
    WalkTest() { lessonMode(); }

    // Answers a copy with every point shifted, so a whole expected outline can be compared at
    // once.
    TGrabRect moved(const TGrabRect &aPoints, double dx, double dy)
    {
        TGrabRect out = aPoints;
        for (TRealPoint &p : out)
            p = {p.rx + dx, p.ry + dy};
        return out;
    }
    // A chain of n actions, each pointing at the next (as a file may store
    // them: no action can be linked to another by hand), the last moving
    // aEnd by 5 pixels. Answers the first.
    TFor_Action *chain(int n, TCommonObj *aEnd)
    {
        // Built from the end backwards: chain(3, f) makes a3 moving f, then a2 aimed at a3, then
        // a1 aimed at a2, and answers a1.
        TFor_Action *last = action(bits({exMove}), aEnd);
        last->ActParam.MovePosX = 5;
        TFor_Action *first = last;
        for (int i = 1; i < n; ++i)
            first = action(bits({exMove}), first);
        return first;
    }
};

TEST_F(WalkTest, ClicksApplyTheirActionsAndWalksEnd)
{
    struct Case {
        const char *what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"show and hide together leave the target hidden",
         [&] {
             TRectangle *f = figure();
             TRectangle *b = button(action(bits({exShow, exHide}), f));
             click(*b);
             // With both bits set the hide wins.
             EXPECT_FALSE(f->GetVisible());
             EXPECT_FALSE(inSet(f->Param.ActType, atShow));
         }},
        {"a toggle alternates on each click",
         [&] {
             TRectangle *f = figure();
             TRectangle *b = button(action(bits({exAlt}), f));
             // The figure starts visible, so the first click hides it and each later click flips
             // it.
             for (bool visible : {false, true, false, true}) {
                 click(*b);
                 EXPECT_EQ(f->GetVisible(), visible);
                 EXPECT_EQ(inSet(f->Param.ActType, atShow), visible);
             }
         }},
        {"a move below 0.01 pixels moves nothing",
         [&] {
             TRectangle *f = figure(10, 10);
             TFor_Action *a = action(bits({exMove}), f);
             // 0.005 is under the 0.01 threshold on both axes.
             a->ActParam.MovePosX = a->ActParam.MovePosY = 0.005;
             const TGrabRect before = f->Points();
             click(*button(a));
             EXPECT_EQ(f->Points(), before);
         }},
        {"at zoom 1.5 a move of 10 moves 15 pixels",
         [&] {
             // EXPECT_ rather than ASSERT_ is used inside this case, so the zoom reset at the end
             // always runs and later cases see zoom 1.
             ctx->SysInfo().SetZoom(1.5);
             TRectangle *f = figure(10, 10);
             TFor_Action *a = action(bits({exMove}), f);
             a->ActParam.MovePosX = 10;
             const TGrabRect before = f->Points();
             click(*button(a));
             EXPECT_EQ(f->Points(), moved(before, 15, 0));
             ctx->SysInfo().SetZoom(1.0);
         }},
        {"a move stops at the page's edge",
         [&] {
             TRectangle *f = figure(600, 10);
             TFor_Action *a = action(bits({exMove}), f);
             a->ActParam.MovePosX = 100;
             const TGrabRect before = f->Points();
             const QRect b = f->BoundsRect();
             click(*button(a));
             // The move is cut at x = 800: a box 132 wide starting at 600 ends at 732, so a move
             // of 100 becomes 68.
             EXPECT_EQ(f->Points(), moved(before, 800 - (b.left() + b.width()), 0));
         }},
        {"an object over the edge goes no further out but comes back",
         [&] {
             // The box already sticks out past 800, so the outward x step of 10 is refused while
             // the y step of 20 is kept; the step back of 10 is allowed.
             TRectangle *f = figure(700, 10);
             TFor_Action *out = action(bits({exMove}), f);
             out->ActParam.MovePosX = 10;
             out->ActParam.MovePosY = 20;
             TFor_Action *back = action(bits({exMove}), f);
             back->ActParam.MovePosX = -10;
             const TGrabRect before = f->Points();
             click(*button(out));
             EXPECT_EQ(f->Points(), moved(before, 0, 20));
             click(*button(back));
             EXPECT_EQ(f->Points(), moved(before, -10, 20));
         }},
        {"the place left and the place reached are repainted",
         [&] {
             TRectangle *f = figure(100, 100);
             TFor_Action *a = action(bits({exMove}), f);
             a->ActParam.MovePosX = 50;
             const QRect before = f->BoundsRect();
             TRecordingSurface surface;
             info().Base = &surface;
             click(*button(a));
             info().Base = nullptr;
             const QRect both = before.united(f->BoundsRect());
             // One erased rectangle must cover both the old and the new bounds.
             EXPECT_TRUE(std::any_of(surface.erased.begin(), surface.erased.end(),
                                     [&](const QRect &r) { return r.contains(both); }));
         }},
        {"an action aimed at the clicked object applies once per click",
         [&] {
             TFor_Action *a = action(bits({exMove}));
             a->ActParam.MovePosX = 10;
             TRectangle *b = button(a);
             // The action is aimed at its own button, so the walk reaches the button again; the
             // move still applies once per click, 10 and then 20.
             a->SetLinkedObj(b);
             const TGrabRect before = b->Points();
             click(*b);
             EXPECT_EQ(b->Points(), moved(before, 10, 0));
             click(*b);
             EXPECT_EQ(b->Points(), moved(before, 20, 0));
         }},
        {"two actions pointing at each other end the walk",
         [&] {
             TFor_Action *a1 = action(bits({exMove}));
             TFor_Action *a2 = action(bits({exMove}), a1);
             a1->SetLinkedObj(a2);
             TRectangle *b = button(a1);
             // The walk stops at the first object it has already visited: a1 is not listed twice.
             EXPECT_EQ(walk(*b), (TObjList{b, a1, a2}));
         }},
        {"two drawables pointing at each other end the walk",
         [&] {
             TRectangle *d1 = figure(), *d2 = figure(200, 0);
             d1->SetLinkedObj(d2);
             d2->SetLinkedObj(d1);
             EXPECT_EQ(walk(*d1), (TObjList{d1, d2}));
         }},
        {"a chain of 1,500 ends at 1,000 objects",
         [&] {
             TRectangle *f = figure();
             const TGrabRect before = f->Points();
             TRectangle *b = button(chain(1500, f));
             // The budget stops the walk long before the last action, so the walk holds kMaxRuns -
             // 1 objects after the start and the figure keeps its place.
             EXPECT_EQ(walk(*b).size(), size_t(TCircuit::kMaxRuns - 1)); // and the start
             EXPECT_EQ(f->Points(), before);
         }},
        {"a chain short enough reaches its end",
         [&] {
             TRectangle *f = figure();
             const TGrabRect before = f->Points();
             // 998 actions stay within the budget, so the moving action at the end runs.
             click(*button(chain(998, f)));
             EXPECT_EQ(f->Points(), moved(before, 5, 0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The page is emptied before each case so that objects from earlier cases are not reached
        // by its walk.
        page->Objs().Clear();
        c.run();
    }
}

TEST_F(WalkTest, BranchesAndReRunsShareOneBudget)
{
    // Two columns of distributors, each pointing at both of the next row,
    // every target run twice: 4^40 paths without a shared budget.
    int runs = 0;
    std::vector<TFanOut *> row;
    TFanOut *top = nullptr;
    // Level 0 has no row above it, so nothing links into it; top is its first distributor, and the
    // second one is never run.
    for (int level = 0; level < 40; ++level) {
        std::vector<TFanOut *> next;
        for (int i = 0; i < 2; ++i)
            next.push_back(place(MakeObj<TFanOut>(info(), runs)));
        for (TFanOut *from : row)
            for (TFanOut *to : next)
                from->GetLink()->AddLink(to);
        row = next;
        if (!top)
            top = row.front();
    }
    top->Ex()->ExecRoot({});
    // The runs stop at exactly kMaxRuns because every branch copy draws on the one budget.
    EXPECT_EQ(runs, TCircuit::kMaxRuns);

    // A copy of a circuit draws on the budget of the walk it was copied from.
    TCircuit walk;
    walk.State->RunsLeft = 3;
    // The copy shares its State with walk, so the three runs allowed are spent by both: copy
    // leaves 2, walk 1, copy 0, and walk's fourth call fails.
    TCircuit copy = walk;
    TRectangle *f = figure();
    EXPECT_TRUE(f->Ex()->Exec(copy, nullptr));
    EXPECT_TRUE(f->Ex()->Exec(walk, nullptr));
    EXPECT_TRUE(f->Ex()->Exec(copy, nullptr));
    EXPECT_FALSE(f->Ex()->Exec(walk, nullptr));
}

TEST_F(WalkTest, PageIsRebuiltOnceWhenActionsRan)
{
    TCountingRoot root(info());
    // The root is a local, so it is cleared from info() at the end of the test before it goes out
    // of scope.
    info().RootObj = &root;
    int runs = 0;
    TFanOut *fan = place(MakeObj<TFanOut>(info(), runs));
    for (int i = 0; i < 3; ++i)
        fan->GetLink()->AddLink(action(bits({exAlt}), figure(i * 150.0, 0)));
    fan->Ex()->ExecRoot({});
    EXPECT_EQ(runs, 1);
    // Three links, each run twice by the distributor, make six action runs, yet the page is
    // rebuilt once at the walk's end.
    EXPECT_EQ(root.Rebuilt, 1); // six action runs, one rebuild

    // A click on an object without a click action rebuilds nothing.
    click(*figure());
    EXPECT_EQ(root.Rebuilt, 1);
    info().RootObj = nullptr;
}

TEST_F(WalkTest, FailingTargetEndsTheRunQuietly)
{
    TRectangle *f = figure();
    // The figure's own executor is replaced, so the action's run reaches a target that throws.
    f->SetEx(std::make_unique<TFailingExe>(*f));
    TFor_Action *a = action(bits({exAlt}), f);
    bool done = true;
    EXPECT_NO_THROW(done = click(*button(a)));
    EXPECT_FALSE(done);

    // A target that cannot run (no executor) ends it as well.
    f->SetEx(nullptr);
    EXPECT_FALSE(click(*button(action(bits({exAlt}), f))));
}

} // namespace
} // namespace mirtas::test
