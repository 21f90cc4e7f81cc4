// The lesson handler on a real page of lesson objects: what the class may do
// with each object as its permissions say, what it records, and clicks that
// run an action walk.
#include "actions/ForAction.h"
#include "actions/RegisterActions.h"
#include "animation/SpriteList.h"
#include "figures/FigureFixture.h"
#include "lesson/LessonFixture.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/Straight.h"
#include "interact/FakePageView.h"
#include "interact/GripGrabs.h"
#include "interact/InputScript.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "lesson/LessonPalette.h"
#include "lesson/TrayHandling.h"
#include "model/SysInfo.h"
#include "platform/MessageService.h"
#include "model/AuthorBook.h"
#include "model/Link.h"
#include "model/MetaPage.h"
#include "model/ObjInfo.h"
#include "platform/ManualScheduler.h"
#include "undo/ExUndo.h"

#include <cmath>
#include <optional>
#include <set>

namespace mirtas::test {
namespace {

// kBox is a 100 × 60 rectangle with its top-left corner at (100,100).
const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

class ExecStatesTest : public LessonHandlerTest {
protected:
    // The permissions are set before ReMake, and then the page takes ownership. The pointer
    // returned is owned by the page.
    TRectangle *figure(const TGrabRect &aPoints, TActType aKinds)
    {
        auto r = make<TRectangle>(aPoints);
        r->Param.ActType = aKinds;
        r->Maker()->ReMake(nullptr);
        return static_cast<TRectangle *>(page->AddObj(std::move(r)));
    }
};

constexpr TActType kDrag = setOf(atShow) | setOf(atDrag);

// A tray of the tests: a rectangle whose body takes what is dropped on it.
class TTestTray : public TRectangle, public ITray {
public:
    using TRectangle::TRectangle;
    // Each call is logged with a sign: a release as minus the reason, an accept as the reason.
    // Both also set or clear the object's link to the tray.
    void ReleaseObj(TCommonObj *aObj, int aReason) override
    {
        held.erase(aObj);
        aObj->SetLinkedObj(nullptr);
        reasons.push_back(-aReason);
    }
    void AcceptObj(TCommonObj *aObj, int aReason) override
    {
        held.insert(aObj);
        aObj->SetLinkedObj(this);
        reasons.push_back(aReason);
    }
    bool HoldsObj(const TCommonObj *aObj) const override { return held.count(aObj) > 0; }
    // An object counts as covered when its bounds centre, cut to whole pixels, lies in the tray's
    // bounds.
    bool CoversObj(const TCommonObj *aObj) const override
    {
        const TRealPoint c = aObj->BCenter();
        return BoundsRect().contains(QPoint(int(c.rx), int(c.ry)));
    }
    std::set<const TCommonObj *> held;
    std::vector<int> reasons; // accepted: +reason, released: -reason
};

TEST_F(ExecStatesTest, ObjectsAreDraggedOnlyAsTheirPermissionsAllowAndEachDragIsOneStep)
{
    TRectangle *free = figure(kBox, kDrag);
    TRectangle *fixed = figure(shifted(kBox, 300, 0), setOf(atShow));

    // Four moves carry the rectangle by (40,20), and the whole drag is recorded as a single step.
    run("drag 150,130 -> 190,150 x4");
    EXPECT_EQ(corners(free), shifted(kBox, 40, 20));
    EXPECT_EQ(handler->ActiveObj(), free);
    EXPECT_EQ(history->StepCount(), 1);

    run("drag 450,130 -> 490,150 x4");
    EXPECT_EQ(corners(fixed), shifted(kBox, 300, 0)); // picked up, never dragged
    EXPECT_EQ(history->StepCount(), 1);               // and nothing recorded

    // A click that moves nothing leaves no step; undo puts the drag back.
    run("click 190,150");
    EXPECT_EQ(history->StepCount(), 1);
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_EQ(corners(free), kBox);
}

TEST_F(ExecStatesTest, TheCursorSaysWhatAPressWouldDo)
{
    figure(kBox, kDrag | setOf(atRotate));
    figure(shifted(kBox, 300, 0), setOf(atShow));
    run("move 150,130");
    // The object may be dragged, so a hover shows the hand cursor. The other object may only be
    // shown and gets the pointing hand.
    EXPECT_EQ(view.CursorValue, crHand); // may be picked up and dragged
    run("move 450,130");
    EXPECT_EQ(view.CursorValue, crHandPoint);
    // (195,155) is five pixels from the corner (200,160). With ctrl held, a rotatable object shows
    // the turning cursor there.
    run("ctrl move 195,155");
    EXPECT_EQ(view.CursorValue, crRound); // a corner near: it turns
    run("move 600,500");
    EXPECT_EQ(view.CursorValue, crDefault);
}

TEST_F(ExecStatesTest, ADroppedObjectSnapsOntoANearbyPoint)
{
    figure(kBox, kDrag | setOf(atAdsorb));
    TRectangle *b = figure(shifted(kBox, 0, 200), kDrag | setOf(atAdsorb));
    handler->PageOpened();
    // b's top-left dropped 8 pixels off the first one's bottom-left.
    run("drag 150,330 -> 158,190 x4");
    EXPECT_EQ(b->Points()[0], (TRealPoint{100, 160}));
}

TEST_F(ExecStatesTest, ShiftCarriesAnObjectUntilTheNextPress)
{
    TRectangle *r = figure(kBox, kDrag);
    run("click 150,130");                       // picked up
    run("shift press 150,130 / shift release"); // carried from here
    // After the shift release, a move with no button down still carries the rectangle by (20,10).
    run("move 170,140");
    EXPECT_EQ(corners(r), shifted(kBox, 20, 10));
    run("click 170,140"); // put down
    run("move 250,250");
    EXPECT_EQ(corners(r), shifted(kBox, 20, 10));
}

TEST_F(ExecStatesTest, HandlesTurnWithCtrlAndResizeOtherwiseAsAllowed)
{
    TRectangle *r = figure(kBox, kDrag | setOf(atRotate) | setOf(atSize));
    // The length between two corners, used to check that turning keeps the sides.
    auto side = [](const TCommonObj *o, int i, int j) {
        const TRealPoint &a = o->Points()[size_t(i)], &b = o->Points()[size_t(j)];
        return std::hypot(a.rx - b.rx, a.ry - b.ry);
    };

    // Ctrl on a corner: the rectangle turns, keeping its sides.
    run("ctrl press 200,160 / ctrl move 190,175 x4");
    EXPECT_TRUE(handler->Center().Visible()); // the mark on the centre it turns about
    // The centre mark must lie within the bounds grown by one pixel.
    EXPECT_TRUE(r->BoundsRect().adjusted(-1, -1, 1, 1).contains(handler->Center().Pos()));
    run("ctrl release");
    EXPECT_FALSE(handler->Center().Visible());
    EXPECT_NE(corners(r), kBox);
    EXPECT_NE(r->Points()[0].ry, r->Points()[1].ry);
    EXPECT_NEAR(side(r, 0, 1), 100, 0.5);
    EXPECT_NEAR(side(r, 1, 2), 60, 0.5);
    EXPECT_EQ(history->StepCount(), 1);
    ASSERT_TRUE(history->ExecuteUndo());
    // The page's first object is read again after undo instead of reusing the old pointer.
    r = static_cast<TRectangle *>(page->Objs().GetParts(0));
    EXPECT_EQ(corners(r), kBox);

    // Picked up, then a corner handle pulled: it grows.
    run("click 150,130");
    ASSERT_TRUE(handler->GripGrabs()->Visible());
    TGrabRect grabs;
    r->PolygonToGrab(grabs);
    const QPoint corner(int(grabs[2].rx), int(grabs[2].ry));
    // Corner handle 2 is pulled by (30,20) in three moves.
    run(QStringLiteral("press %1,%2 / move %3,%4 x3 / release").arg(corner.x()).arg(corner.y()).arg(corner.x() + 30).arg(corner.y() + 20));
    EXPECT_GT(r->BoundsRect().width(), 100);

    // A rectangle that may only be dragged does not turn: Ctrl drags it.
    TRectangle *plain = figure(shifted(kBox, 300, 200), kDrag);
    // The shifted box spans 400..500 by 300..360, so the press is on its corner. The move of
    // (−10,15) drags the whole box: 300 − 10 = 290 and 200 + 15 = 215.
    run("ctrl press 500,360 / ctrl move 490,375 x4 / ctrl release");
    EXPECT_EQ(corners(plain), shifted(kBox, 290, 215));
}

TEST_F(ExecStatesTest, APinnedObjectTurnsAboutItsPin)
{
    // A stand-in for the push pin of the tools: its first point is its needle.
    TRectangle *pin = figure({{120, 110}, {130, 110}, {130, 120}, {120, 120}}, setOf(atShow));
    pin->Param.ObjName = QStringLiteral("留針");
    TRectangle *r = figure(kBox, kDrag | setOf(atRotate));
    r->SetLinkedObj(pin);
    // Linking to the pin does not make r count as driven, so it may still be turned by hand.
    ASSERT_FALSE(TExecHandler::Driven(*r));
    const TRealPoint needle = pin->Points().front();
    auto reach = [&](int i) {
        const TRealPoint p = r->Points()[size_t(i)];
        return std::hypot(p.rx - needle.rx, p.ry - needle.ry);
    };
    const double before = reach(2);
    run("ctrl press 200,160 / ctrl move 180,185 x4 / ctrl release");
    EXPECT_NE(corners(r), kBox);
    // The turn happens about the needle, so the distances of corners 2 and 0 from it stay within
    // half a pixel.
    EXPECT_NEAR(reach(2), before, 0.5);
    EXPECT_NEAR(reach(0), std::hypot(100 - needle.rx, 100 - needle.ry), 0.5);
}

TEST_F(ExecStatesTest, ThePickedUpObjectIsReflectedAsOneStep)
{
    const TGrabRect slanted{{100, 100}, {220, 100}, {180, 160}, {100, 160}};
    TRectangle *r = figure(kBox, kDrag);
    auto made = make<TkOctagonf>(slanted);
    made->Param.ActType = kDrag;
    made->Maker()->ReMake(nullptr);
    auto *poly = static_cast<TkOctagonf *>(page->AddObj(std::move(made)));
    (void)r;
    // With nothing picked up, Mirror does nothing and returns false.
    EXPECT_FALSE(handler->Mirror(false)); // nothing picked up
    // (130,130) lies in both figures, and the one added later, the polygon, is picked up.
    run("click 130,130");
    ASSERT_EQ(handler->ActiveObj(), poly);
    ASSERT_TRUE(handler->Mirror(false));
    EXPECT_NE(poly->Points(), slanted);
    EXPECT_EQ(history->StepCount(), 1);
    ASSERT_TRUE(history->ExecuteUndo());
    // After undo the polygon is found again by its id.
    EXPECT_EQ(static_cast<TCommonObj *>(page->GetObjs(poly->Id()))->Points(), slanted);
}

TEST_F(ExecStatesTest, ThePalettePlacesFiguresReadyToHandleAndRefusesOtherKinds)
{
    TScriptedMessages messages;
    handler->Messages = &messages;
    TLessonPaletteRequest request(*handler, ctx->SysInfo());
    handler->RequestNewObj = [&] { return request(); };
    auto choose = [&](const QString &aName) {
        ctx->SysInfo().SelectObj = aName;
        ctx->SysInfo().SelectedFile = QStringLiteral("item.jpg");
        handler->CreateEvent(nullptr, omCreate);
    };

    choose(QStringLiteral("長方形"));
    run("click 300,250");
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *placed = page->Objs().GetParts(0);
    // Floating division keeps half pixels, so the centre can be compared within one pixel.
    auto middle = [](const TCommonObj *o) {
        const QRect b = o->BoundsRect();
        return QPointF(b.left() + b.width() / 2.0, b.top() + b.height() / 2.0);
    };
    // Centred on the click, to the pixel the bounds round to.
    EXPECT_NEAR(middle(placed).x(), 300, 1);
    EXPECT_NEAR(middle(placed).y(), 250, 1);
    const QPointF placedAt = middle(placed);
    for (TActKind k : {atDrag, atSize, atRotate})
        EXPECT_TRUE(inSet(placed->Param.ActType, k)) << int(k);
    EXPECT_EQ(placed->Param.Width, 3);
    EXPECT_EQ(handler->ActiveObj(), placed);
    // Once the figure is placed, the handler leaves create mode.
    EXPECT_EQ(handler->ObjMode(), omNon);
    // It is picked up and can be dragged at once.
    run("drag 300,250 -> 330,250 x4");
    EXPECT_EQ(middle(placed), placedAt + QPointF(30, 0));
    // Undo takes the drag, then the placing, back.
    ASSERT_TRUE(history->ExecuteUndo());
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_EQ(page->Count(), 0);

    // An action is not for the class to place.
    choose(QStringLiteral("アクション"));
    run("click 300,250");
    // The action is refused: nothing is placed and one message is shown.
    EXPECT_EQ(page->Count(), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().text, QStringLiteral("アクションは置けません。"));
    // The pointer is cleared because messages is destroyed when the test ends.
    handler->Messages = nullptr;
}

TEST_F(ExecStatesTest, ObjectsGoOnATrayWhereTheyAreDroppedAndComeOffByDragOrClick)
{
    auto made = make<TTestTray>(TGrabRect{{300, 100}, {550, 100}, {550, 350}, {300, 350}});
    made->Param.ActType = setOf(atShow) | setOf(awTray);
    made->Maker()->ReMake(nullptr);
    auto *tray = static_cast<TTestTray *>(page->AddObj(std::move(made)));
    TRectangle *r = figure(kBox, kDrag);
    // r is added after the tray, so a press at the drop point finds r rather than the tray.
    ASSERT_LT(page->Objs().IndexOf(tray), page->Objs().IndexOf(r));

    run("drag 150,130 -> 400,200 x4"); // dropped on the tray
    EXPECT_EQ(r->LinkedObj(), tray);
    // Dropping r inside the tray's bounds makes the tray accept it, with the reason trAfterDrag.
    EXPECT_EQ(tray->reasons, std::vector<int>{trAfterDrag});
    run("click 400,200"); // a click takes it off
    EXPECT_EQ(r->LinkedObj(), nullptr);
    run("click 400,200"); // and the next puts it back
    EXPECT_EQ(r->LinkedObj(), tray);
    run("drag 400,200 -> 150,130 x4"); // dragged away: off the tray
    EXPECT_EQ(r->LinkedObj(), nullptr);
    // The log records each change in turn: accept by drag, release by click, accept by click,
    // release by drag.
    EXPECT_EQ(tray->reasons, (std::vector<int>{trAfterDrag, -trAfterClick, trAfterClick, -trAfterDrag}));
}

TEST_F(ExecStatesTest, DeletingInALessonHidesWhatSomethingLinksToAndRemovesTheRest)
{
    TRectangle *loose = figure(kBox, kDrag);
    TRectangle *target = figure(shifted(kBox, 300, 0), kDrag);
    auto made = MakeObj<TFor_Action>(info());
    made->Maker()->CreateName(false);
    // The action links to target, which decides how deleting target works below.
    made->SetLinkedObj(target);
    page->AddObj(std::move(made));
    const std::int64_t looseId = loose->Id();

    run("click 150,130");
    // Deleting goes through the current state, which removes the object that nothing links to.
    handler->MouseEvent()->RemoveObj();
    EXPECT_EQ(page->GetObjs(looseId), nullptr);
    EXPECT_EQ(handler->ActiveObj(), nullptr);

    run("click 450,130");
    ASSERT_EQ(handler->ActiveObj(), target);
    handler->MouseEvent()->RemoveObj();
    // target stays on the page but is hidden, and its atShow permission is cleared.
    EXPECT_EQ(page->GetObjs(target->Id()), target); // an action still points at it
    EXPECT_FALSE(target->GetVisible());
    EXPECT_FALSE(inSet(target->Param.ActType, atShow));

    // Both come back with undo.
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_TRUE(page->GetObjs(target->Id())->GetVisible());
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_NE(page->GetObjs(looseId), nullptr);
}

TEST_F(ExecStatesTest, PaintingColoursASurfaceAndARefusedPaintLeavesNoStep)
{
    TRectangle *r = figure(kBox, kDrag);
    handler->ColorSample.Color = rgbToColor(255, 0, 0);
    // In coating mode a click paints the face with the colour in ColorSample.
    handler->CreateEvent(nullptr, omCoating);
    run("click 150,130");
    EXPECT_EQ(r->Param.FaceColor, rgbToColor(255, 0, 0));
    EXPECT_EQ(history->StepCount(), 1);

    // A line is no surface: nothing painted, nothing recorded.
    auto line = make<TStraight>(TGrabRect{{100, 300}, {300, 300}});
    line->Maker()->ReMake(nullptr);
    page->AddObj(std::move(line));
    // A straight line has no surface: the click paints nothing and records no step.
    run("click 200,300");
    EXPECT_EQ(history->StepCount(), 1);
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_NE(page->Objs().GetParts(0)->Param.FaceColor, rgbToColor(255, 0, 0));
}

TEST_F(ExecStatesTest, ABandCatchesSeveralObjectsThatThenMoveTogetherAsOneStep)
{
    TRectangle *a = figure(kBox, kDrag);
    TRectangle *b = figure(shifted(kBox, 150, 0), kDrag);
    TRectangle *c = figure(shifted(kBox, 0, 250), setOf(atShow)); // may not be dragged: left out
    const std::int64_t ia = a->Id(), ib = b->Id(), ic = c->Id();
    // The band from (50,50) to (400,450) covers all three figures, but c may not be dragged and is
    // left out.
    run("drag 50,50 -> 400,450 x4");
    auto *multi = dynamic_cast<TExMultiObjEvent *>(handler->MouseEvent());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->Objects().size(), 2u);

    // Dragging a by (20,30) moves b by the same amount, and the move is still one step.
    run("drag 150,130 -> 170,160 x4");
    EXPECT_EQ(corners(a), shifted(kBox, 20, 30));
    EXPECT_EQ(corners(b), shifted(kBox, 170, 30));
    EXPECT_EQ(corners(c), shifted(kBox, 0, 250));
    // HaltDepth is 0 once the drag has ended.
    EXPECT_EQ(history->HaltDepth(), 0);
    EXPECT_EQ(history->StepCount(), 1);

    // The multiple selection is dropped before undo.
    handler->CreateNormalEvent();
    ASSERT_TRUE(history->ExecuteUndo());
    // The work page is fetched afresh after undo, and page is reassigned so that later code uses
    // it.
    TMetaPage *now = ctx->AuthorBook().WorkPage();
    EXPECT_EQ(corners(now->GetObjs(ia)), kBox);
    EXPECT_EQ(corners(now->GetObjs(ib)), shifted(kBox, 150, 0));
    EXPECT_NE(now->GetObjs(ic), nullptr);
    page = now;

    // An object a group links to moves with its group, not on its own.
    struct TGroupStandIn : TFor_Action {
        using TFor_Action::TFor_Action;
        const TObjInfo &GetObjInfo() const override
        {
            static const TObjInfo info = [] {
                TObjInfo i = TFor_Action::ClassInfo();
                i.Name = QStringLiteral("グループ");
                return i;
            }();
            return info;
        }
    };
    auto group = MakeObj<TGroupStandIn>(info());
    // The group links to a, so the band below finds only b.
    group->SetLinkedObj(now->GetObjs(ia));
    now->AddObj(std::move(group));
    handler->CreateNormalEvent();
    run("drag 50,50 -> 400,450 x4");
    multi = dynamic_cast<TExMultiObjEvent *>(handler->MouseEvent());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->Objects(), TObjList{now->GetObjs(ib)});
    handler->CreateNormalEvent();

    // The handler can go while several objects are selected.
    run("drag 50,50 -> 400,450 x4");
    ASSERT_NE(dynamic_cast<TExMultiObjEvent *>(handler->MouseEvent()), nullptr);
    // A press on b, followed by moves, leaves recording halted at depth 1. Destroying the handler
    // in the middle of the drag brings the depth back to 0.
    run("press 320,130 / move 330,140 x2");
    EXPECT_EQ(history->HaltDepth(), 1);
    handler.reset();
    EXPECT_EQ(history->HaltDepth(), 0);
    // The new handler is wired as before, and the script is rebuilt because it holds a reference
    // to the old handler.
    handler = std::make_unique<TExecHandler>(view, info());
    handler->RootObj = [this] { return page; };
    handler->LessonUndo = &*history;
    handler->Construct(nullptr);
    script = std::make_unique<TInputScript>(*handler);

    // A band one pixel wide catches nothing.
    run("drag 120,20 -> 121,400 x4");
    EXPECT_EQ(dynamic_cast<TExMultiObjEvent *>(handler->MouseEvent()), nullptr);
}

TEST_F(ExecStatesTest, AClickOnAButtonRunsItsActionOnTheTarget)
{
    TRectangle *target = figure(shifted(kBox, 300, 0), kDrag);
    auto made = MakeObj<TFor_Action>(info());
    made->Maker()->CreateName(false);
    // The action moves its target by 50 along x.
    made->ActParam.ExeType = TExeType(setOf(exMove));
    made->ActParam.MovePosX = 50;
    made->SetLinkedObj(target);
    TCommonObj *action = page->AddObj(std::move(made));
    TRectangle *button = figure(kBox, setOf(atShow));
    // The button's link points at the action, so a click on the button runs it.
    ASSERT_TRUE(button->GetLink()->DoLink(action));

    run("click 150,130");
    // The target moves from 300 to 350 along x.
    EXPECT_EQ(corners(target), shifted(kBox, 350, 0));
}

TEST_F(ExecStatesTest, ADraggedObjectMovesThroughTheCompositorWhichStopsAtTheDrop)
{
    TManualClock clock;
    // With a manual clock, time only advances when the test says so. Each copy to the screen
    // increments copies.
    TManualScheduler scheduler(clock);
    int copies = 0;
    TSpriteList sprites(std::make_unique<TSchedulerTicks>(scheduler), [&](const QRect &) { ++copies; });
    handler->Sprites = &sprites;
    handler->PageSize = QSize(800, 600);
    TRectangle *r = figure(kBox, kDrag);
    // The first moves of the press start the compositor, which carries r.
    run("press 150,130 / move 160,130 x2");
    EXPECT_TRUE(sprites.Active());
    EXPECT_EQ(sprites.Dragging(), r);
    // Each advance by one paint interval lets the compositor copy, so two advances give at least
    // two copies.
    scheduler.advance(TSpriteList::kPaintInterval);
    run("move 190,150 x2");
    scheduler.advance(TSpriteList::kPaintInterval);
    EXPECT_GE(copies, 2);
    // The release stops the compositor and leaves r at its dropped place, (40,20) from the start.
    run("release");
    EXPECT_FALSE(sprites.Active());
    EXPECT_EQ(corners(r), shifted(kBox, 40, 20));
    // The pointer is cleared because sprites is destroyed when the test ends.
    handler->Sprites = nullptr;
}

} // namespace
} // namespace mirtas::test
