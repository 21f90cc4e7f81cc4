// The lesson history: what each lesson change leaves, one step at a time,
// and what taking a step back restores; suspension and its pairing.
#include "undo/UndoFixture.h"

#include "undo/ExUndo.h"

#include <stdexcept>

namespace mirtas::test {
namespace {

class ExUndoTest : public UndoTest {
protected:
    ExUndoTest() : lesson(ctx->AuthorBook())
    {
        ctx->AuthorBook().SetPage(1);
        lesson.OnSizeable = [this](bool aSizeable) { sizeable = aSizeable; };
        lesson.Open();
    }
    static QByteArray bytes(const TCommonObj &aObj)
    {
        TMetaStream s;
        aObj.SaveToStream(s);
        return s.data();
    }
    TCommonObj *byId(std::int64_t aId) const { return page->GetObjs(aId); }

    TExUndo lesson;
    bool sizeable = false;
};

TEST_F(ExUndoTest, ADragIsUndoneToItsPlaceAndItsPlaceInTheDrawingOrder)
{
    TRectangle *a = place(), *b = place(200, 0);
    const int index = page->Objs().IndexOf(a);
    const TGrabRect at = a->Points();
    lesson.Drag(a, false);
    a->Move(TRealPoint(40, 30));
    page->Objs().MoveFront(a); // a pupil's drag brings the object to the front
    ASSERT_NE(page->Objs().IndexOf(a), index);
    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_EQ(a->Points(), at);
    EXPECT_EQ(page->Objs().IndexOf(a), index);
    (void)b;
    EXPECT_EQ(lesson.Count(), 0);
}

TEST_F(ExUndoTest, APickUpThatMovedNothingAndARepeatedDropLeaveNoSecondStep)
{
    TRectangle *a = place();
    lesson.Drag(a, false);
    a->Move(TRealPoint(0.5, -0.5));
    lesson.UnDrag(a);
    EXPECT_EQ(lesson.Count(), 0);

    lesson.Drag(a, false);
    a->Move(TRealPoint(50, 0));
    lesson.UnDrag(a); // moved: kept
    EXPECT_EQ(lesson.StepCount(), 1);
    a->Move(TRealPoint(-49.5, 0)); // put back (by a key, say) within a pixel of where the drag began
    lesson.Drag(a, false);          // a drag from the same place as the one on top adds nothing
    EXPECT_EQ(lesson.StepCount(), 1);
}

TEST_F(ExUndoTest, TurnsPaintsAndMultiDragsAreOneStepEach)
{
    TRectangle *a = place(), *b = place(200, 0);
    const QByteArray a0 = bytes(*a), b0 = bytes(*b);
    // A turn and a paint of a: two steps.
    lesson.Edit(eoEdit, a, false);
    a->Scaling(1.5, a->BCenter());
    lesson.Edit(eoEdit, a, false);
    a->Param.FaceColor = rgbToColor(255, 0, 0);
    // Both dragged together: one step.
    lesson.Drag(a, false);
    lesson.Drag(b, true);
    a->Move(TRealPoint(10, 10));
    b->Move(TRealPoint(10, 10));
    EXPECT_EQ(lesson.StepCount(), 3);

    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_EQ(bytes(*b), b0);
    EXPECT_EQ(lesson.StepCount(), 2);
    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_NE(a->Param.FaceColor, rgbToColor(255, 0, 0));
    EXPECT_NE(bytes(*a), a0); // still turned
    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_EQ(bytes(*a), a0);
    EXPECT_EQ(lesson.Count(), 0) << lesson.TopOperator();
    EXPECT_FALSE(lesson.ExecuteUndo()); // empty
}

TEST_F(ExUndoTest, SuspensionIsPairedOnEveryPathAndRefusesRecordingAndUndo)
{
    TRectangle *a = place();
    lesson.Drag(a, false);
    a->Move(TRealPoint(5, 5));
    {
        TExUndo::THalt outer(lesson);
        EXPECT_FALSE(sizeable);
        try {
            TExUndo::THalt inner(lesson);
            lesson.Drag(a, false); // not recorded
            throw std::runtime_error("a drag that failed");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(lesson.HaltDepth(), 1);
        EXPECT_FALSE(lesson.ExecuteUndo());
        EXPECT_FALSE(sizeable);
    }
    EXPECT_EQ(lesson.HaltDepth(), 0);
    EXPECT_TRUE(sizeable);
    EXPECT_EQ(lesson.Count(), 1);
    EXPECT_TRUE(lesson.ExecuteUndo());

    // A flip-book run keeps the page first, then suspends until it stops.
    lesson.StartParara(eoPageSave);
    EXPECT_EQ(lesson.HaltDepth(), 1);
    lesson.StopParara(eoPageSave);
    EXPECT_EQ(lesson.HaltDepth(), 0);
    EXPECT_EQ(lesson.TopOperator(), eoPageSave);
    // An extra resume never makes the depth negative.
    lesson.Halt(false);
    EXPECT_EQ(lesson.HaltDepth(), 0);
}

TEST_F(ExUndoTest, RemovedObjectsComeBackAmongTheirEqualsAndPlacedOnesGo)
{
    TRectangle *a = place(), *b = place(200, 0), *c = place(400, 0);
    (void)a;
    (void)c;
    const std::int64_t id = b->Id();
    const QByteArray saved = bytes(*b);
    const int index = page->Objs().IndexOf(b);
    lesson.Remove(b, false);
    page->RemoveObj(b);
    ASSERT_TRUE(lesson.ExecuteUndo());
    TCommonObj *back = byId(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(page->Objs().IndexOf(back), index);
    EXPECT_EQ(bytes(*back), saved);

    // A placed object goes again, with every link to it.
    TRectangle *placed = place(600, 0);
    TRectangle *holder = place(0, 200);
    linkOf(*holder).Targets.push_back(placed);
    lesson.NewObj(placed, false);
    const std::int64_t placedId = placed->Id();
    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_EQ(byId(placedId), nullptr);
    EXPECT_TRUE(linkOf(*holder).Targets.empty());
}

TEST_F(ExUndoTest, ARecordCanJoinAnOlderStep)
{
    TRectangle *a = place(), *b = place(200, 0);
    lesson.Drag(a, false);
    lesson.ChgPage(1, false);
    // Back to the step of the newest record that is not a page turn: the
    // next record joins the drag.
    lesson.LastUndoNo(eoPage);
    lesson.Edit(eoEdit, b, true);
    EXPECT_EQ(lesson.StepCount(), 3); // drag, page, edit (numbered as the drag)
    EXPECT_EQ(lesson.UndoNo(), 1);
    lesson.DecUndoNo(1);
    EXPECT_EQ(lesson.UndoNo(), 0);
}

TEST_F(ExUndoTest, PageTurnsAndKeptPagesAreTakenBack)
{
    TAuthorBook &book = ctx->AuthorBook();
    book.AddPage();
    ASSERT_GE(book.PageCount(), 3);
    book.SetPage(1);
    lesson.ChgPage(1, false);
    book.SetPage(2);
    ASSERT_TRUE(lesson.ExecuteUndo());
    EXPECT_EQ(book.GetPage(), 1);

    // The page kept whole: what a whole-page action did goes back with it.
    TRectangle *a = place();
    const std::int64_t id = a->Id();
    const TGrabRect at = a->Points();
    lesson.PageSave(eoPageSave, false);
    a->Move(TRealPoint(100, 0));
    place(300, 300);
    const int count = book.WorkPage()->Count();
    ASSERT_TRUE(lesson.ExecuteUndo());
    TMetaPage *restored = book.WorkPage();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Count(), count - 1);
    ASSERT_NE(restored->GetObjs(id), nullptr);
    EXPECT_EQ(restored->GetObjs(id)->Points(), at);
}

} // namespace
} // namespace mirtas::test
