// Selecting, moving, copying, reshaping and deleting on an authoring page,
// driven by input scripts.
#include "interact/AuthorFixture.h"
#include "interact/AuthorStates.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/ToolStates.h"
#include "figures/MultiLine.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/ReferCross.h"
#include "model/DisplayNames.h"

namespace mirtas::test {
namespace {

const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

// The four corners of a quadrilateral's outline (the side midpoints follow).
TGrabRect corners(const TCommonObj *aObj)
{
    const TGrabRect &p = aObj->Points();
    return TGrabRect(p.begin(), p.begin() + std::min<std::ptrdiff_t>(4, std::ptrdiff_t(p.size())));
}

TGrabRect shifted(TGrabRect aPoints, double dx, double dy)
{
    for (TRealPoint &p : aPoints) {
        p.rx += dx;
        p.ry += dy;
    }
    return aPoints;
}

class AuthorStatesTest : public AuthorTest {};

TEST_F(AuthorStatesTest, DraggingMovesByTheOffsetOfTheLastMove)
{
    struct Case {
        const char *name;
        const char *script;
        double dx, dy;
    };
    const Case cases[] = {
        {"plain", "press 150,130 / move 170,145 x3 / release", 20, 15},
        {"shift keeps the larger axis", "shift press 150,130 / shift move 170,145 x3 / shift release", 20, 0},
        {"shift on equal axes keeps x", "shift press 150,130 / shift move 160,140 x3 / shift release", 10, 0},
        {"two moves are a click", "press 150,130 / move 170,145 x2 / release", 0, 0},
        {"a click", "click 150,130", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *rect = place<TRectangle>(kBox);
        const TGrabRect before = rect->Points();
        undo.Entries.clear();
        run(QString::fromUtf8(c.script));
        EXPECT_EQ(rect->Points(), shifted(before, c.dx, c.dy));
        EXPECT_EQ(handler->ActiveObj(), rect);
        EXPECT_EQ(handler->GrabState(), gsOpen);
        EXPECT_TRUE(dynamic_cast<TAuthorObjEvent *>(handler->MouseEvent()));
        // A move is recorded before it is made: the record saw the old place.
        if (c.dx != 0 || c.dy != 0 || std::string(c.name) == "two moves are a click") {
            ASSERT_EQ(undo.count(uoMouseMove), 1);
            EXPECT_EQ(undo.Entries.back().first, before.front());
        } else {
            EXPECT_EQ(undo.count(uoMouseMove), 0);
        }
        handler->ClearActive();
        page->RemoveObj(rect);
    }
}

TEST_F(AuthorStatesTest, CtrlDragCopiesAfterMoreThanThreeMoves)
{
    auto *rect = place<TRectangle>(kBox);
    run("ctrl press 150,130 / ctrl move 170,145 x4 / ctrl release");
    ASSERT_EQ(page->Count(), 2);
    EXPECT_EQ(TCustomMaker::PointsBox(rect->Points()), TCustomMaker::PointsBox(kBox));
    TCommonObj *copy = page->Objs().GetParts(1) == rect ? page->Objs().GetParts(0) : page->Objs().GetParts(1);
    EXPECT_EQ(handler->ActiveObj(), copy);
    EXPECT_NE(copy->Id(), rect->Id());
    EXPECT_EQ(TCustomMaker::PointsBox(copy->Points()), TCustomMaker::PointsBox(shifted(kBox, 20, 15)));
    EXPECT_EQ(undo.count(uoCreate), 1);
    EXPECT_EQ(undo.count(uoMouseMove), 0);

    // Three moves: a plain move, no copy (from the idle state: a Ctrl press
    // while one object is selected starts a multiple selection).
    handler->ClearActive();
    page->RemoveObj(copy);
    run("click 700,500 / ctrl press 150,130 / ctrl move 170,145 x3 / ctrl release");
    EXPECT_EQ(page->Count(), 1);
    EXPECT_EQ(TCustomMaker::PointsBox(rect->Points()), TCustomMaker::PointsBox(shifted(kBox, 20, 15)));
}

TEST_F(AuthorStatesTest, RubberBandSelectsByOutlinePoints)
{
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 300, 0));
    b->Param.Rocking = true; // locked objects are still taken by the band

    // 1 pixel wide: nothing.
    run("press 90,90 / move 91,140 x5 / release");
    EXPECT_FALSE(handler->MultiSelecting());

    // Touching only the corner (100,100) of the first.
    run("press 40,40 / move 100,100 x5 / release");
    ASSERT_TRUE(handler->MultiSelecting());
    EXPECT_EQ(handler->Selection(), (TObjList{a}));

    // Over both, the locked one included.
    run("click 700,500 / press 50,50 / move 650,300 x5 / release");
    ASSERT_TRUE(handler->MultiSelecting());
    EXPECT_EQ(handler->Selection().size(), 2u);
}

TEST_F(AuthorStatesTest, SelectAllReachesEveryCoordinate)
{
    auto *far = place<TRectangle>(shifted(kBox, 40000000, -40000000));
    auto *near = place<TRectangle>(kBox);
    run("key Ctrl+A");
    ASSERT_TRUE(handler->MultiSelecting());
    TObjList all = handler->Selection();
    std::sort(all.begin(), all.end());
    TObjList expected{far, near};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST_F(AuthorStatesTest, MultipleSelectionMovesCopiesAndCycles)
{
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 0, 200));
    run("click 150,130 / ctrl click 150,330");
    ASSERT_TRUE(handler->MultiSelecting());
    EXPECT_EQ(handler->Selection().size(), 2u);

    run("press 150,130 / move 160,135 x4 / release");
    EXPECT_EQ(corners(a), shifted(kBox, 10, 5));
    EXPECT_EQ(TCustomMaker::PointsBox(b->Points()), TCustomMaker::PointsBox(shifted(kBox, 10, 205)));
    EXPECT_EQ(undo.count(uoMouseMove), 1);
    EXPECT_EQ(undo.Entries.back().count, 2);

    run("key Shift+Left / key Up");
    EXPECT_EQ(corners(a), shifted(kBox, 0, 4));
    EXPECT_EQ(undo.count(uoKeyMove), 2);

    run("ctrl press 160,134 / ctrl move 180,134 x5 / ctrl release");
    EXPECT_EQ(page->Count(), 4);
    EXPECT_EQ(corners(a), shifted(kBox, 0, 4));

    // Tab: display objects only, then actions only (none), then all again.
    const auto selected = handler->Selection().size();
    run("key Tab / key Tab");
    EXPECT_TRUE(handler->Selection().empty());
    run("key Tab");
    EXPECT_EQ(handler->Selection().size(), selected);

    run("key Delete");
    EXPECT_EQ(page->Count(), 2);
    EXPECT_EQ(undo.count(uoDelete), 1);
}

TEST_F(AuthorStatesTest, ArrowKeysMoveTheActiveObject)
{
    auto *rect = place<TRectangle>(kBox);
    run("click 150,130");
    for (int i = 0; i < 10; ++i)
        run("key Right");
    run("key Shift+Down");
    EXPECT_EQ(corners(rect), shifted(kBox, 10, 10));
    EXPECT_EQ(undo.count(uoKeyMove), 11);
    EXPECT_EQ(handler->ActiveObj(), rect);
}

TEST_F(AuthorStatesTest, HandleDragsReshapeAsTheFigureSays)
{
    struct Case {
        const char *name;
        TCommonObj *(*make)(AuthorTest &, const TGrabRect &);
        TGrabRect outline;
    };
    const Case cases[] = {
        {"長方形", [](AuthorTest &t, const TGrabRect &p) -> TCommonObj * { return t.place<TRectangle>(p); }, kBox},
        {"菱形", [](AuthorTest &t, const TGrabRect &p) -> TCommonObj * { return t.place<TkRecthisi>(p); },
         TGrabRect{{150, 80}, {200, 130}, {150, 180}, {100, 130}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *obj = static_cast<TDrawObj *>(c.make(*this, c.outline));
        TGrabRect grabs;
        obj->PolygonToGrab(grabs);
        const TRealPoint corner = grabs[2];
        // What the figure itself makes of the drag.
        TRealPoint offset{12, 9};
        ASSERT_TRUE(obj->CheckForm(2, grabs, offset));
        const TGrabRect expected = obj->FormatGrab(2, offset, grabs, obj->BoundsRect().height() + 1);

        const QPoint at(int(corner.rx), int(corner.ry));
        const QPoint centre = TCustomMaker::PointsBox(c.outline).center();
        run(QStringLiteral("click %1,%2").arg(centre.x()).arg(centre.y()));
        run(QStringLiteral("press %1,%2 / move %3,%4 x4 / release").arg(at.x()).arg(at.y()).arg(at.x() + 12).arg(at.y() + 9));
        TGrabRect after;
        obj->PolygonToGrab(after);
        EXPECT_EQ(after, expected);
        EXPECT_GE(undo.count(uoEdit), 1);
        handler->ClearActive();
        page->RemoveObj(obj);
    }
}

TEST_F(AuthorStatesTest, APolylinesFirstPointIsItsOwnAnchor)
{
    // Shift keeps the first point on its own horizontal or vertical.
    const TGrabRect zigzag{{100, 100}, {114, 114}, {128, 100}, {142, 114}};
    auto *line = place<TMultiLine>(zigzag);
    run("click 107,107");
    ASSERT_EQ(handler->ActiveObj(), line);
    run("shift press 100,100 / shift move 70,104 x4 / shift release");
    EXPECT_EQ(line->Points()[0], (TRealPoint{70, 100}));
    EXPECT_EQ(line->Points()[1], zigzag[1]);

    // Turning by it (Ctrl) has no centre to turn about: nothing turns.
    const TGrabRect before = line->Points();
    run("ctrl press 70,100 / ctrl move 71,100 x4 / ctrl release");
    EXPECT_EQ(line->Points(), before);
}

TEST_F(AuthorStatesTest, PointDeletionTheFigureRefusesLeavesNoRecord)
{
    auto *poly = place<TkOctagonf>({{100, 100}, {200, 100}, {150, 180}});
    run("click 150,120");
    TGrabRect grabs;
    poly->PolygonToGrab(grabs);
    run(QStringLiteral("ctrl alt press %1,%2 / ctrl alt release").arg(int(grabs[1].rx)).arg(int(grabs[1].ry)));
    EXPECT_EQ(poly->Points().size(), 3u);
    EXPECT_EQ(undo.count(uoEdit), 0);

    auto *four = place<TkOctagonf>({{300, 100}, {400, 100}, {400, 200}, {300, 200}});
    run("click 350,150");
    run("ctrl alt press 400,100 / ctrl alt release");
    EXPECT_EQ(four->Points().size(), 3u);
    EXPECT_EQ(undo.count(uoEdit), 1);
}

TEST_F(AuthorStatesTest, LockedObjectsCannotBePicked)
{
    auto *rect = place<TRectangle>(kBox);
    run("click 150,130");
    handler->ToggleLock();
    EXPECT_TRUE(rect->Param.Rocking);
    run("click 500,500 / click 150,130");
    EXPECT_EQ(handler->ActiveObj(), nullptr);
    EXPECT_EQ(undo.count(uoEdit), 1);
}

TEST_F(AuthorStatesTest, MirrorAndTurnAreRecordedEdits)
{
    auto *poly = place<TkOctagonf>({{100, 100}, {200, 100}, {120, 180}});
    run("click 130,120");
    ASSERT_TRUE(handler->Mirror(false));
    EXPECT_EQ(poly->Points()[0].rx, 200);
    ASSERT_TRUE(handler->Mirror(true));
    EXPECT_EQ(poly->Points()[0].ry, 180);
    EXPECT_EQ(undo.count(uoEdit), 2);
}

TEST_F(AuthorStatesTest, DeletingTheActiveObjectRecordsItFirst)
{
    auto *rect = place<TRectangle>(kBox);
    const std::int64_t id = rect->Id();
    run("click 150,130 / key Delete");
    EXPECT_EQ(page->Count(), 0);
    ASSERT_EQ(undo.count(uoDelete), 1);
    EXPECT_EQ(handler->ActiveObj(), nullptr);
    EXPECT_NE(id, 0);
    // Nothing left pointing at the freed object: a press elsewhere is safe.
    run("click 150,130 / drag 10,10 -> 300,300 x5");
}

TEST_F(AuthorStatesTest, ContextMenuPressReachesNoState)
{
    auto *rect = place<TRectangle>(kBox);
    int shown = 0;
    handler->OnPopupMenu = [&](int, int) { ++shown; };
    run("press right 150,130 / release right");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(handler->ActiveObj(), nullptr);
    EXPECT_EQ(corners(rect), kBox);
}

TEST_F(AuthorStatesTest, ThePropertyBoxLeavesTheMouseToTheStateInForce)
{
    // Ctrl+A on an empty page selects nothing; the idle state stays in force
    // while another page, with objects, is shown.
    run("key Ctrl+A");
    ASSERT_FALSE(handler->MultiSelecting());
    page = ctx->AuthorBook().AddPage();
    handler->PageChanged();
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 300, 0));

    // An Alt-click opens the property state on an object; its release finds
    // no band to select by (the select-all band went with its command).
    run("alt click 150,130");
    ASSERT_NE(handler->PropertyEvent(), nullptr);
    EXPECT_EQ(handler->ObjMode(), omProperty);
    EXPECT_FALSE(handler->MultiSelecting());
    EXPECT_EQ(handler->ActiveObj(), a);
    // While it lives, moves reach it: the hand over what is shown.
    run("move 450,130");
    EXPECT_EQ(view.CursorValue, crHandPoint);

    // A click ends it and reaches the state in force, which selects and drags.
    run("click 450,130");
    EXPECT_EQ(handler->PropertyEvent(), nullptr);
    EXPECT_EQ(handler->ObjMode(), omNon);
    EXPECT_EQ(handler->ActiveObj(), b);
    run("drag 450,130 -> 470,140 x4");
    EXPECT_EQ(corners(b), shifted(kBox, 320, 10));
    EXPECT_EQ(corners(a), kBox);
}

// While the box shows, an Alt-click on another object takes the box there.
TEST_F(AuthorStatesTest, AnAltClickElsewhereTakesTheOpenBoxAlong)
{
    struct TBox : IPropertyBox {
        void Open(const TObjList &aObjs) override
        {
            opened = aObjs;
            showing = true;
        }
        void Close() override { showing = false; }
        bool Showing() const override { return showing; }
        TObjList opened;
        bool showing = false;
    } box;
    handler->PropertyBox = &box;
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 300, 0));
    run("alt click 150,130");
    EXPECT_EQ(box.opened, TObjList{a});
    run("alt click 450,130");
    EXPECT_EQ(box.opened, TObjList{b});
    EXPECT_EQ(handler->ActiveObj(), b);
    // On the page itself when nothing is there.
    run("alt click 700,500");
    EXPECT_EQ(box.opened, TObjList{page});
    handler->ClearActive();
    handler->PropertyBox = nullptr;
}

TEST_F(AuthorStatesTest, ObjectsOfferingTheirOwnStateAreHonoured)
{
    // A resolved class equal to the current one retargets instead of rebuilding.
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 300, 0));
    run("click 150,130");
    TCustomEvent *state = handler->MouseEvent();
    run("click 450,130");
    EXPECT_EQ(handler->MouseEvent(), state);
    EXPECT_EQ(handler->ActiveObj(), b);
    (void)a;
}

TEST_F(AuthorStatesTest, TheGuideCrossTakesAHandlePressAsAMoveOfTheWholeCross)
{
    std::unique_ptr<TCommonObj> made = info().CreateObject(names::ReferCross.toString());
    ASSERT_TRUE(made);
    made->Move(TRealPoint(400, 300));
    made->Maker()->ReMake(nullptr);
    auto *cross = static_cast<TReferCross *>(page->AddObj(std::move(made)));
    run("click 400,300");
    ASSERT_EQ(handler->ActiveObj(), cross);
    // The right arm's end carries a handle: the class's own state moves the cross.
    run("press 440,300 / move 470,320 x4 / release");
    EXPECT_EQ(cross->Crossing(), TRealPoint(430, 320));
    EXPECT_EQ(handler->ActiveObj(), cross);
    // The engine's handle state in its place would leave the arms where they are.
    handler->SetBehaviours(nullptr);
    run("press 470,320 / move 500,340 x4 / release");
    EXPECT_EQ(cross->Crossing(), TRealPoint(430, 320));
}

} // namespace
} // namespace mirtas::test
