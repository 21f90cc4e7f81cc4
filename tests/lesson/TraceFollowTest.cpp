// Objects linked to a trace leave their path on the page when the class
// drags or turns them: through the real lesson states, with the lesson
// history undoing the path together with the drag.
#include "lesson/LessonFixture.h"

#include "figures/Rectangles.h"
#include "interact/FakePageView.h"
#include "interact/InputScript.h"
#include "lesson/DragTracer.h"
#include "lesson/ExecHandler.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "tracks/PathShapes.h"
#include "tracks/RegisterTracks.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracePoints.h"
#include "tracks/TracksEx.h"
#include "undo/ExUndo.h"

#include <cmath>
#include <optional>

namespace mirtas::test {
namespace {

const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};
constexpr TActType kDrag = setOf(atShow) | setOf(atDrag);

class TraceFollowTest : public LessonHandlerTest {
protected:
    // A rectangle followed by a trace whose ring sits at aRing.
    TRectangle *followed(TActType aKinds, const TRealPoint &aRing)
    {
        auto r = make<TRectangle>(kBox);
        r->Param.ActType = aKinds;
        r->Maker()->ReMake(nullptr);
        auto *obj = static_cast<TRectangle *>(page->AddObj(std::move(r)));
        std::unique_ptr<TCommonObj> made = info().CreateObject(tracecmd::TraceName.toString());
        trace = dynamic_cast<TTracksEx *>(made.get());
        EXPECT_NE(trace, nullptr);
        trace->Move(aRing, nullptr, false);
        page->AddObj(std::move(made));
        obj->SetLinkedObj(trace);
        return obj;
    }
    static TGrabRect inUse(const TCommonObj &aShape)
    {
        const auto &s = static_cast<const TMetaShape &>(aShape);
        return TGrabRect(s.Points().begin(), s.Points().begin() + s.PointCount());
    }

    TTracksEx *trace = nullptr;
};

TEST_F(TraceFollowTest, ADragLeavesItsPathAndOneUndoTakesBothBack)
{
    TRectangle *r = followed(kDrag, {150, 130});
    script->Run("drag 150,130 -> 190,150 x4");
    ASSERT_EQ(r->Points()[0], (TRealPoint{140, 120}));

    const TObjList shapes = named(tracecmd::FreeShapeName);
    ASSERT_EQ(shapes.size(), 1u);
    // The moves before the drag began count as one step; every diagonal
    // step is kept; the path ends where the object went.
    EXPECT_EQ(inUse(*shapes[0]), (TGrabRect{kBreakPoint, {150, 130}, {180, 145}, {190, 150}}));
    EXPECT_EQ(trace->BCenter(), (TRealPoint{190, 150}));
    EXPECT_EQ(trace->LinkedObj(), shapes[0]);
    EXPECT_EQ(history->StepCount(), 1); // the path joined the drag's step

    // Moving without a drag (a click) leaves nothing more.
    script->Run("click 190,150");
    EXPECT_EQ(named(tracecmd::FreeShapeName).size(), 1u);

    ASSERT_TRUE(history->ExecuteUndo());
    EXPECT_TRUE(named(tracecmd::FreeShapeName).empty());
    const TObjList traces = named(tracecmd::TraceName);
    ASSERT_EQ(traces.size(), 1u);
    auto *back = static_cast<TTracksEx *>(traces[0]);
    EXPECT_EQ(back->BCenter(), (TRealPoint{150, 130}));
    EXPECT_EQ(back->MetaDraw(), nullptr);
    EXPECT_EQ(static_cast<TCommonObj *>(page->Objs().GetParts(0))->Points()[0], (TRealPoint{100, 100}));

    // The next drag makes a new path.
    script->Run("drag 150,130 -> 150,190 x3");
    EXPECT_EQ(named(tracecmd::FreeShapeName).size(), 1u);
}

TEST_F(TraceFollowTest, ATurnCarriesTheTraceAlongItsArc)
{
    // (An object linked to its trace counts as driven and the class cannot
    // turn it by hand; a composite turns the traces of its parts this way.)
    TRectangle *r = followed(kDrag, {200, 100});
    TDragTracer tracer;
    ASSERT_TRUE(tracer.Start(*r));
    const double quarter = std::acos(0.0);
    for (int i = 0; i < 4; ++i)
        tracer.Rotate(*r, {100, 100}, quarter / 4);
    tracer.Stop(*r);
    EXPECT_FALSE(tracer.Traces(*r));

    const TObjList shapes = named(tracecmd::FreeShapeName);
    ASSERT_EQ(shapes.size(), 1u);
    const TGrabRect path = inUse(*shapes[0]);
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path[1], (TRealPoint{200, 100}));
    EXPECT_NEAR(path[5].rx, 100, 1e-9); // a quarter turn clockwise on the screen
    EXPECT_NEAR(path[5].ry, 200, 1e-9);
    for (std::size_t i = 1; i < path.size(); ++i) // on the arc about the centre
        EXPECT_NEAR(std::hypot(path[i].rx - 100, path[i].ry - 100), 100, 1e-9) << i;
}

TEST_F(TraceFollowTest, TheTracerLetsGoOfWhatIsFreed)
{
    TRectangle *r = followed(kDrag, {150, 130});
    TDragTracer tracer;
    ASSERT_TRUE(tracer.Start(*r));
    page->RemoveObj(trace).reset();
    EXPECT_FALSE(tracer.Traces(*r));
    tracer.Move(*r, {5, 5}, ssLeft);
    tracer.Stop(*r);
    EXPECT_FALSE(tracer.Start(*r)); // its link went with the trace
}

TEST_F(TraceFollowTest, AnObjectWithoutATraceLeavesNoPath)
{
    auto r = make<TRectangle>(kBox);
    r->Param.ActType = kDrag;
    r->Maker()->ReMake(nullptr);
    page->AddObj(std::move(r));
    script->Run("drag 150,130 -> 190,150 x4");
    EXPECT_TRUE(named(tracecmd::FreeShapeName).empty());
}

} // namespace
} // namespace mirtas::test
