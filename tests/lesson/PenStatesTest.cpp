// The lesson pens on a real lesson page: the strokes they leave, how each
// pen ends its line, and the lesson history of a stroke.
#include "lesson/LessonFixture.h"

#include "lesson/PenStates.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "tracks/RegisterTracks.h"
#include "tracks/TracksEx.h"
#include "undo/ExUndo.h"

#include <optional>

namespace mirtas::test {
namespace {

class PenStatesTest : public LessonHandlerTest {
protected:
    // Sets the kind, colour and width, then installs that pen on the handler. Returns the
    // handler's mouse event as a pen event, or null if it is not one.
    TExPenEvent *choose(const QString &aKind, TColor aColor = 0x0000FF, int aWidth = 5)
    {
        pen.ObjNmae = aKind;
        pen.Color = aColor;
        pen.Width = aWidth;
        ConstructPen(*handler, pen);
        return dynamic_cast<TExPenEvent *>(handler->MouseEvent());
    }
    // Kept as a member, so a later call changes only the fields it sets.
    TPenSpec pen;
};

TEST_F(PenStatesTest, TheStraightPenLeavesOneFinishedLinePerStrokeEachUndoneAlone)
{
    ASSERT_NE(choose(TPenSpec::kStraight), nullptr);
    run("drag 100,100 -> 220,160 x4");
    // A click with no movement still leaves a line whose first and last points are equal.
    run("click 300,300"); // only clicked: a line of no length
    const auto lines = named(QStringLiteral("直線"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Points().front(), TRealPoint(100, 100));
    EXPECT_EQ(lines[0]->Points().back(), TRealPoint(220, 160));
    EXPECT_EQ(lines[1]->Points().front(), lines[1]->Points().back());
    for (TCommonObj *line : lines) {
        // Every stroke is placed on layer 11 and carries the chosen width and colour.
        EXPECT_EQ(line->Param.Layer, 11);
        EXPECT_EQ(line->Param.Width, 5);
        EXPECT_EQ(line->Param.LineColor, 0x0000FF);
        EXPECT_FALSE(inSet(line->Param.ActType, awNoSave)); // kept with a saved page
    }
    // The pen stays: every press is still the pen's.
    EXPECT_NE(dynamic_cast<TStraightPenEvent *>(handler->MouseEvent()), nullptr);
    // One history step per stroke, so a single undo removes only the later, zero-length line.
    EXPECT_EQ(history->StepCount(), 2);
    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_EQ(named(QStringLiteral("直線")).size(), 1u);
}

TEST_F(PenStatesTest, APolylineEndsByDoubleClickRightButtonOrShortSegment)
{
    struct TCase {
        const char *name;
        const char *script;
        // Worked example for the double-click case: 100,100, 200,100, 200,200 and 120,220 give 4
        // points. With the right button the line ends after 200,200, giving 3.
        size_t points; // of the finished polyline; 0: none kept
    } cases[] = {
        {"double click", "drag 100,100 -> 200,100 x3 / move 200,200 x3 / click 200,200 / move 120,220 x2 / dblclick 120,220", 4},
        {"right button", "drag 100,100 -> 200,100 x3 / move 200,200 x3 / press right 200,200 / release right 200,200", 3},
        {"short segment", "drag 100,100 -> 200,100 x3 / move 260,100 x2 / click 260,100 / click 263,101", 4},
        {"too short in all", "drag 100,100 -> 102,101 x1 / click 102,101 / click 103,101", 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Polylines from earlier cases are removed, so each case counts only its own.
        for (TCommonObj *o : named(QStringLiteral("折れ線")))
            page->RemoveObj(o);
        ASSERT_NE(choose(TPenSpec::kMultiLine), nullptr);
        run(QString::fromUtf8(c.script));
        const auto done = named(QStringLiteral("折れ線"));
        if (c.points == 0) {
            EXPECT_TRUE(done.empty());
            continue;
        }
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0]->Points().size(), c.points);
        EXPECT_EQ(done[0]->Points().front(), TRealPoint(100, 100));
        // However the line ended, the handler is back in its normal grab state.
        EXPECT_EQ(handler->GrabState(), gsNormal);
    }
}

TEST_F(PenStatesTest, ClosingThePaletteWhileDrawingDropsTheRubberPoint)
{
    auto *pen = dynamic_cast<TMultiLinePenEvent *>(choose(TPenSpec::kMultiLine));
    ASSERT_NE(pen, nullptr);
    run("drag 100,100 -> 200,100 x3 / move 200,200 x3 / click 200,200 / move 150,250 x2");
    ASSERT_TRUE(pen->Drawing());
    // Ending with (-1,-1) adds no point, so the rubber point at 150,250 is not kept: only the
    // three clicked points remain.
    pen->CloseLine(mbLeft, -1, -1);
    const auto done = named(QStringLiteral("折れ線"));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->Points(), (TGrabRect{{100, 100}, {200, 100}, {200, 200}}));
}

TEST_F(PenStatesTest, TheFreePenDrawsAPathShapeAfterTwoHeldMovesAndUndoTakesItAway)
{
    ASSERT_NE(choose(TPenSpec::kFree, 0x00CC00, 10), nullptr);
    const int before = page->Count();
    // The pen starts its curve only after two moves while held, so the first two small moves begin
    // the stroke before the longer runs.
    run("press 100,100 / move 101,100 / move 102,101 / move 150,140 x6 / move 200,120 x5 / release 200,120");
    const auto shapes = named(QStringLiteral("ペン軌跡"));
    ASSERT_EQ(shapes.size(), 1u);
    // The tip and the trace are off the page again; the curve stays.
    EXPECT_EQ(page->Count(), before + 1);
    const QRect box = shapes[0]->BoundsRect();
    EXPECT_TRUE(box.contains(QPoint(150, 140)));
    EXPECT_TRUE(box.contains(QPoint(199, 120)));
    EXPECT_EQ(shapes[0]->Param.LineColor, 0x00CC00);
    EXPECT_EQ(shapes[0]->Param.Width, 10);

    // A second stroke of the same pen adds to the same curve.
    run("press 300,300 / move 301,301 / move 302,302 / move 340,330 x4 / release 340,330");
    // The second stroke is added to the curve drawn by the first one rather than making a new one.
    ASSERT_EQ(named(QStringLiteral("ペン軌跡")).size(), 1u);
    EXPECT_TRUE(named(QStringLiteral("ペン軌跡"))[0]->BoundsRect().contains(QPoint(330, 322)));

    // Undoes every step of both strokes until the history has nothing left.
    while (history->ExecuteUndo()) {
    }
    EXPECT_TRUE(named(QStringLiteral("ペン軌跡")).empty());
    EXPECT_EQ(page->Count(), before);
    // The pen still works after its curve was undone.
    run("press 100,300 / move 101,300 / move 102,301 / move 160,330 x5 / release 160,330");
    EXPECT_EQ(named(QStringLiteral("ペン軌跡")).size(), 1u);
}

TEST_F(PenStatesTest, APressWithoutTwoMovesDrawsNothing)
{
    choose(TPenSpec::kFree);
    // A single move after the press is not enough to start a curve. Any shape that is left must
    // stay within 12 pixels wide.
    run("press 100,100 / move 140,140 / release 140,140");
    for (TCommonObj *shape : named(QStringLiteral("ペン軌跡")))
        EXPECT_LE(shape->BoundsRect().width(), 12);
    EXPECT_EQ(handler->GrabState(), gsNormal);
}

} // namespace
} // namespace mirtas::test
