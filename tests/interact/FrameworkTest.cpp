// The handler's dispatch: which state gets a press, when states are
// rebuilt or kept, and that a state replaced while it runs stays alive
// until it returns.
#include "interact/AuthorFixture.h"
#include "interact/AuthorStates.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MultiTrac.h"
#include "figures/Rectangles.h"
#include "interact/SimpleHandler.h"

namespace mirtas::test {
namespace {

// Replaces itself in the middle of its own press, then reads its own fields.
class SelfReplacing : public TCustomEvent {
public:
    // Binding happens in the constructor, so the state is already wired to its owner when
    // ChangeEvent makes it the handler's current state.
    SelfReplacing(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj) { Bind(true, true, true); }
    MIRTAS_EVENT_CLASS()
    bool IsContinue(TMouseEventHandler &, TShiftState, int, int) override { return true; }
    // CreateNormalEvent makes a new state the handler's current one while this MouseDown is still
    // running. The next lines then read and write this object's members, so the test only passes
    // if the handler keeps the replaced state alive until the dispatch returns.
    void MouseDown(TMouseButton, TShiftState, int X, int) override
    {
        FHandler.CreateNormalEvent();
        Seen = X + int(GrabEventClass != nullptr); // reads this after being replaced
        Calls = &Seen;
    }
    int Seen = 0;
    static inline int *Calls = nullptr;
};
MIRTAS_DEFINE_EVENT_CLASS(SelfReplacing, TCustomEvent)

class FrameworkTest : public AuthorTest {};

TEST_F(FrameworkTest, AStateReplacedDuringItsOwnDispatchLivesUntilItReturns)
{
    // ChangeEvent with the class info makes the handler build a SelfReplacing as its current
    // state; the assert checks that before any press.
    handler->ChangeEvent(&SelfReplacing::ClassInfo());
    ASSERT_TRUE(dynamic_cast<SelfReplacing *>(handler->MouseEvent()));
    // The press reaches SelfReplacing::MouseDown, which swaps states in the middle of its own
    // call.
    run("press 40,40");
    // After the press, the handler holds the normal state that was created inside MouseDown.
    EXPECT_TRUE(dynamic_cast<TNormalEvent *>(handler->MouseEvent()));
    // The release goes to the new state and clears the button the script marked as held.
    run("release");
}

TEST_F(FrameworkTest, AReleaseWithoutFollowerKeepsTheState)
{
    auto *rect = place<TRectangle>({{100, 100}, {200, 100}, {200, 160}, {100, 160}});
    // The first click selects the rectangle. The state left behind is kept, and two more clicks on
    // the same rectangle must reuse that same object rather than build a new one.
    run("click 150,130");
    TCustomEvent *state = handler->MouseEvent();
    run("click 151,131 / click 150,130");
    EXPECT_EQ(handler->MouseEvent(), state);
    EXPECT_EQ(handler->ActiveObj(), rect);
}

TEST_F(FrameworkTest, DragEngineAnswersFarAwayOutOfRange)
{
    auto *rect = place<TRectangle>({{100, 100}, {200, 100}, {200, 160}, {100, 160}});
    handler->SetActiveObj(rect);
    TDrag *drag = handler->Drag();
    // The ends of the list are probed from both sides: index n (one past the last) and -1 both
    // give the same fixed point, while index 0 gives the rectangle's first corner.
    const int n = int(drag->DragRect().size());
    ASSERT_GT(n, 0);
    EXPECT_EQ(drag->GetDragGrab(n), (TRealPoint{-2147483647.0, -2147483647.0}));
    EXPECT_EQ(drag->GetDragGrab(-1), (TRealPoint{-2147483647.0, -2147483647.0}));
    EXPECT_EQ(drag->GetDragGrab(0), rect->Points()[0]);

    // SetActiveObj(nullptr) only drops the active object and leaves the handle set on the
    // rectangle; ClearActive empties it.
    handler->SetActiveObj(nullptr);
    EXPECT_EQ(handler->ActiveObj(), nullptr);
    EXPECT_EQ(handler->GripGrabs()->Obj(), rect); // handles stay until cleared
    handler->ClearActive();
    EXPECT_EQ(handler->GripGrabs()->Obj(), nullptr);
}

TEST_F(FrameworkTest, SelectionListModesCycleBackToAll)
{
    TAuthorMultiTrac trac(&view);
    auto *a = place<TRectangle>({{100, 100}, {200, 100}, {200, 160}, {100, 160}});
    trac.Add({a}, *handler);
    // Three backward steps from mode 0 bring the list back to mode 0, where it holds every added
    // object, here just a.
    for (int i = 0; i < 3; ++i)
        trac.AltMode(-1);
    EXPECT_EQ(trac.SelectMode(), 0);
    EXPECT_EQ(trac.Objects(), (TObjList{a}));
}

TEST_F(FrameworkTest, AnObjectDestroyedUnderTheHandlerIsForgotten)
{
    auto *a = place<TRectangle>({{100, 100}, {200, 100}, {200, 160}, {100, 160}});
    auto *b = place<TRectangle>({{300, 100}, {400, 100}, {400, 160}, {300, 160}});
    // A click selects a, then a ctrl click adds b, which makes a multiple selection.
    run("click 150,130 / ctrl click 350,130");
    ASSERT_TRUE(handler->MultiSelecting());
    // Removing a from the page must take it out of the handler's selection at once.
    page->RemoveObj(a);
    EXPECT_EQ(handler->Selection(), (TObjList{b}));
    page->RemoveObj(b);
    // With both objects gone, a press, a drag, a release and two keys at their old places must not
    // reach the removed objects. The test passes if nothing crashes.
    run("press 150,130 / move 170,150 x4 / release / key Right / key Tab");
}

} // namespace
} // namespace mirtas::test

namespace mirtas::test {
namespace {

// The board's handler: a click places the palette object, a click on it
// selects it, a press on the empty board deselects.
TEST_F(FrameworkTest, TheBoardHandlerCreatesAndSelects)
{
    // This is a handler separate from the fixture's, wired by hand. RootObj gives it the page, and
    // RequestNewObj builds the object named in SysInfo through the palette request. Construct runs
    // once both callbacks are in place.
    TSimpleHandler board(view, info());
    board.RootObj = [this] { return page; };
    TPaletteRequest request(board, ctx->SysInfo());
    board.RequestNewObj = [&] { return request(); };
    board.Construct(nullptr);
    // The palette request reads these two fields when a press in create mode places an object.
    ctx->SysInfo().SelectObj = QStringLiteral("三角形");
    ctx->SysInfo().SelectedFile = QStringLiteral("fig_triangle.jpg");
    board.CreateEvent(nullptr, omCreate);
    // A press and release at (300,200) on the empty page place one object there, and it becomes
    // the active object.
    board.MouseDown(mbLeft, ssLeft, 300, 200);
    board.MouseUp(mbLeft, 0, 300, 200);
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *tri = page->Objs().GetParts(0);
    EXPECT_EQ(board.ActiveObj(), tri);
    // A press far from the triangle deselects it and leaves the handler in its empty state.
    board.MouseDown(mbLeft, ssLeft, 700, 550);
    board.MouseUp(mbLeft, 0, 700, 550);
    EXPECT_EQ(board.ActiveObj(), nullptr);
    EXPECT_TRUE(dynamic_cast<TEmptylEvent *>(board.MouseEvent()));
    // A press five pixels below the first click still lands on the triangle and selects it again.
    board.MouseDown(mbLeft, ssLeft, 300, 205);
    board.MouseUp(mbLeft, 0, 300, 205);
    EXPECT_EQ(board.ActiveObj(), tri);
}

} // namespace
} // namespace mirtas::test
