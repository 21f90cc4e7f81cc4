// The lesson trace: the paths it records as the followers drive it, the
// path shapes it leaves on the page, its stored record and its undo records.
#include "tracks/TracksFixture.h"

#include "model/Exe.h"
#include "model/ModelHooks.h"
#include "model/NullObj.h"
#include "undo/ExUndo.h"

#include <QStringList>
#include <utility>

namespace mirtas::test {
namespace {

constexpr TShiftState kAnimationTick = ssMiddle | ssDouble;

TRealPoint at(double x, double y) { return {x, y}; }

// A trace following a drag from (0, 0) in equal steps: its recorded points.
struct ThinningCase {
    double zoom;
    TRealPoint step;
    int steps;
    TGrabRect expected; // after the leading break
};

class TraceThinning : public TracksTest, public ::testing::WithParamInterface<ThinningCase> {};

TEST_P(TraceThinning, StraightMovesMergeUntilPast32PixelsAndDiagonalStepsAreKept)
{
    const ThinningCase c = GetParam();
    ctx->SysInfo().SetZoom(c.zoom);
    TTracksEx *t = trace();
    send(*t, tracecmd::DragPath);
    send(*t, tracecmd::Start);
    for (int i = 0; i < c.steps; ++i)
        t->Move(c.step, ssLeft);

    TGrabRect expected{kBreakPoint};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(inUse(t->Points(), t->PointCount()), expected);
    EXPECT_TRUE(IsBreak(t->Points()[size_t(t->PointCount())]));
    EXPECT_EQ(t->BCenter(), c.expected.back());
}

TGrabRect diagonal(int aSteps)
{
    TGrabRect points;
    for (int i = 0; i <= aSteps; ++i)
        points.push_back(at(i, i));
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceThinning,
    ::testing::Values(
        // A new point once the end is more than 32 pixels from the last kept one.
        ThinningCase{1.0, at(1, 0), 100, {at(0, 0), at(32, 0), at(64, 0), at(96, 0), at(100, 0)}},
        ThinningCase{1.0, at(0, 1), 33, {at(0, 0), at(0, 32), at(0, 33)}},
        // At zoom 2 the same screen distance counts half.
        ThinningCase{2.0, at(1, 0), 100, {at(0, 0), at(64, 0), at(100, 0)}},
        ThinningCase{1.0, at(1, 1), 5, diagonal(5)},
        // A diagonal step of half a pixel at zoom 1 is one pixel at zoom 0.5.
        ThinningCase{0.5, at(0.5, 0.5), 3, {at(0, 0), at(0.5, 0.5), at(1, 1), at(1.5, 1.5)}}));

TEST(ThinningRule, TheDistanceIsMeasuredAtZoomOneFromTheLastFixedPoint)
{
    struct {
        TRealPoint p;
        double zoom;
        bool kept;
    } const cases[] = {
        {{32, 0}, 1, false}, {{33, 0}, 1, true}, {{0, 33}, 1, true}, {{20, 12.5}, 1, true},
        {{1, 0.9}, 1, false}, {{1, 1}, 1, true}, {{1, 1}, 2, false}, {{66, 0}, 2, true},
        {{64, 0}, 2, false}, {{-1, -1}, 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepsNewPoint({0, 0}, c.p, c.zoom), c.kept) << c.p.rx << "," << c.p.ry << " at " << c.zoom;
}

TEST_F(TracksTest, AFreePenStrokeBecomesAPenPathOnThePage)
{
    TTracksEx *t = trace();
    TCommonObj *tipOnPage = page->AddObj(MakeObj<TNullObj>(info(), at(10, 20))); // stands for the pen tip

    send(*t, tracecmd::PenPath); // the pen state takes the trace over
    ASSERT_TRUE(send(*t, tracecmd::PenPath, tracecmd::PointArg(at(10, 20))));
    send(*t, tracecmd::Start, tracecmd::PointArg(at(10, 20)));
    for (TRealPoint offset : {at(30, 30), at(60, 30), at(61, 30)}) // from the press point
        t->Move(offset, ssLeft);
    ASSERT_TRUE(send(*t, tracecmd::End, tracecmd::ObjectArg(tipOnPage)));

    const TObjList shapes = onPage(u"ペン軌跡");
    ASSERT_EQ(shapes.size(), 1u);
    auto *shape = dynamic_cast<TPenShape *>(shapes[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(t->MetaDraw(), shape);
    EXPECT_EQ(inUse(shape->Points(), shape->PointCount()),
              (TGrabRect{kBreakPoint, at(10, 20), at(40, 50), at(71, 50)}));
    EXPECT_EQ(shape->Param.Layer, 11);
    EXPECT_EQ(shape->Param.LineColor, kRed);
    EXPECT_EQ(shape->Param.Width, 3);
    // The trace is in front of its shape, and the end reset it.
    EXPECT_GT(page->Objs().IndexOf(t), page->Objs().IndexOf(shape));
    EXPECT_EQ(t->PointCount(), 2);
    EXPECT_FALSE(t->TraceOn());

    const QImage image = painted(*shape);
    EXPECT_EQ(image.pixel(55, 50), qRgb(255, 0, 0)); // on the stroke
    EXPECT_EQ(image.pixel(25, 35), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(55, 60), qRgb(255, 255, 255));

    // The pen takes its tip and trace off the page; the shape stays.
    TTakenOff off = TakeOffPage(*tipOnPage, *t);
    ASSERT_EQ(off.Tip.get(), tipOnPage);
    ASSERT_EQ(off.Trace.get(), t);
    EXPECT_EQ(page->Objs().IndexOf(t), -1);
    EXPECT_TRUE(page->Objs().Contains(shape));

    // The next stroke of the same pen extends the shape with a stroke of its own.
    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(100, 100)));
    t->Move(at(0, 40), ssLeft);
    EXPECT_EQ(inUse(shape->Points(), shape->PointCount()),
              (TGrabRect{kBreakPoint, at(10, 20), at(40, 50), at(71, 50), kBreakPoint, at(100, 100), at(100, 140)}));
    EXPECT_EQ(onPage(u"ペン軌跡").size(), 1u);

    off.Trace.reset(); // the pen state ends before the page does
    EXPECT_TRUE(page->Objs().Contains(shape));
}

TEST_F(TracksTest, ATraceWithOnlyItsStartPointDrawsNothingAndEndingOnlyResetsIt)
{
    TTracksEx *t = trace();
    send(*t, tracecmd::DragPath);
    send(*t, tracecmd::Start);
    t->Move(at(40, 0), TShiftState(0)); // not recorded: no button
    ASSERT_EQ(t->PointCount(), 2);
    t->ReMake();
    EXPECT_EQ(inkOf(painted(*t)), 0);

    const int objects = page->Count();
    EXPECT_TRUE(send(*t, tracecmd::End));
    EXPECT_EQ(page->Count(), objects);
    EXPECT_EQ(t->MetaDraw(), nullptr);
    EXPECT_FALSE(t->TraceOn());
    EXPECT_EQ(inUse(t->Points(), 3), (TGrabRect{kBreakPoint, at(40, 0), kBreakPoint}));
}

TEST_F(TracksTest, PenPathWithoutAPointLetsGoOfTheShapeAndResetsNothing)
{
    TTracksEx *t = trace();
    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(10, 10)));
    t->Move(at(50, 50), ssLeft);
    TMetaShape *shape = t->MetaDraw();
    ASSERT_NE(shape, nullptr);
    const TGrabRect points = t->Points();
    const TRealPoint where = t->BCenter();

    EXPECT_TRUE(send(*t, tracecmd::PenPath));
    EXPECT_EQ(t->MetaDraw(), nullptr);
    EXPECT_EQ(t->Points(), points);
    EXPECT_EQ(t->BCenter(), where);
    EXPECT_TRUE(page->Objs().Contains(shape));
    // The next press starts a shape of its own.
    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(90, 90)));
    EXPECT_EQ(onPage(u"ペン軌跡").size(), 2u);
}

TEST_F(TracksTest, CommandsATraceDoesNotKnowAreRefused)
{
    TTracksEx *t = trace();
    for (QStringView command : {u"ファイル名", u"固有値", u"図形追加", u""})
        EXPECT_FALSE(send(*t, command)) << command.toString().toStdString();
    ASSERT_NE(t->Ex(), nullptr);
    EXPECT_FALSE(t->Ex()->ExecRoot(t->BCenter())); // a walk that reaches a trace ends there
}

TEST_F(TracksTest, LaterDragsAddToTheSameFreePathUntilItIsUndone)
{
    TTracksEx *t = trace();
    auto drag = [&](TRealPoint aBy) {
        send(*t, tracecmd::DragPath);
        send(*t, tracecmd::Start);
        t->Move(aBy, ssLeft);
        t->Move(aBy, ssLeft);
        send(*t, tracecmd::Break, tracecmd::ObjectArg(t));
    };
    drag(at(20, 20));
    const TObjList first = onPage(tracecmd::FreeShapeName);
    ASSERT_EQ(first.size(), 1u);
    auto *shape = static_cast<TMetaShape *>(first[0]);
    EXPECT_EQ(t->LinkedObj(), shape);
    EXPECT_EQ(inUse(shape->Points(), 4), (TGrabRect{kBreakPoint, at(0, 0), at(20, 20), at(40, 40)}));

    drag(at(0, 40));
    EXPECT_EQ(onPage(tracecmd::FreeShapeName), first);
    EXPECT_EQ(shape->Points()[size_t(shape->PointCount() - 1)], at(40, 120));

    // The lesson history removes the shape and tells the trace.
    page->RemoveObj(shape).reset();
    send(*t, tracecmd::Clear);
    EXPECT_EQ(t->MetaDraw(), nullptr);
    EXPECT_EQ(t->LinkedObj(), nullptr);
    drag(at(10, 0));
    EXPECT_EQ(onPage(tracecmd::FreeShapeName).size(), 1u);
}

TEST_F(TracksTest, TheTraceForgetsItsShapeWhenTheShapeIsFreed)
{
    TTracksEx *t = trace();
    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(10, 10)));
    ASSERT_NE(t->MetaDraw(), nullptr);
    page->RemoveObj(t->MetaDraw()).reset();
    EXPECT_EQ(t->MetaDraw(), nullptr);

    // Moves and ends go on without it.
    send(*t, tracecmd::DragPath);
    send(*t, tracecmd::Start);
    t->Move(at(30, 30), ssLeft);
    EXPECT_EQ(t->PointCount(), 3);
    t->ReMake();
    EXPECT_GT(inkOf(painted(*t)), 0);
}

TEST_F(TracksTest, AnAnimationKeepsEveryPositionAndLeavesOneAnimationPath)
{
    TTracksEx *t = trace();
    send(*t, tracecmd::AnimPath);
    send(*t, tracecmd::AnimStart);
    for (int x = 11; x <= 14; ++x)
        t->Move(at(x, 10), kAnimationTick);
    EXPECT_EQ(t->PointCount(), 6);
    EXPECT_TRUE(t->WithAnim());

    send(*t, tracecmd::AnimStop);
    const TObjList paths = onPage(u"アニメ軌跡");
    ASSERT_EQ(paths.size(), 1u);
    auto *path = static_cast<TMetaShape *>(paths[0]);
    EXPECT_EQ(inUse(path->Points(), path->PointCount()),
              (TGrabRect{kBreakPoint, at(0, 0), at(11, 10), at(12, 10), at(13, 10), at(14, 10)}));
    EXPECT_EQ(t->MetaDraw(), nullptr);
    EXPECT_EQ(t->PointCount(), 6); // kept until the next run starts

    send(*t, tracecmd::AnimStart);
    EXPECT_EQ(t->PointCount(), 2);
    EXPECT_EQ(t->Points()[1], at(14, 10));
}

// ---- storage ----

struct StoredTrace {
    TObjParam param;
    TGrabRect outline;
    std::int64_t targetId = 0;
    qint64 left = 0; // bytes after the options
};

StoredTrace parse(const QByteArray &aRecord)
{
    TMetaStream in(aRecord);
    StoredTrace s;
    in.readInt32();
    in.readVersion();
    s.param = in.readParam();
    EXPECT_EQ(in.readInt32(), 10);
    in.readInt64();
    in.readString();
    s.outline = in.readPoints();
    TGrabInfo().LoadFromStream(in);
    s.targetId = in.readInt64();
    s.left = in.remaining();
    return s;
}

// The record with its last eight bytes (the options) replaced or cut off.
QByteArray withOptions(QByteArray aRecord, const QByteArray &aOptions)
{
    aRecord.chop(8);
    aRecord.append(aOptions);
    TMetaStream patch(aRecord);
    patch.patchInt32(0, std::int32_t(aRecord.size() - 4));
    return patch.data();
}

TEST_F(TracksTest, ATraceIsStoredAsTheAuthoringTraceAndReadBackAtItsRing)
{
    TTracksEx *t = trace();
    send(*t, tracecmd::AnimPath);
    send(*t, tracecmd::AnimStart);
    t->Move(at(30, 40), kAnimationTick);
    t->Move(at(35, 45), kAnimationTick);
    const TGrabRect live = t->Points();

    const StoredTrace s = parse(recordOf(*t));
    EXPECT_EQ(s.param.Layer, TTracksEx::kStoredLayer);
    EXPECT_EQ(s.param.objValue(), 2);
    EXPECT_EQ(s.param.value2(), 11);
    EXPECT_TRUE(inSet(s.param.ActType, awAnimate));
    EXPECT_EQ(s.outline, (TGrabRect{at(35, 45), at(0, 0)})); // ring at the position, label at the start
    EXPECT_EQ(s.targetId, 0);
    EXPECT_EQ(s.left, 0);
    // Writing changed nothing in the trace.
    EXPECT_EQ(t->Points(), live);
    EXPECT_EQ(t->Param.Layer, 11);
    EXPECT_EQ(t->PointCount(), 4);

    TMetaStream id;
    id.writeInt64(123456789);
    auto back = readBack(withOptions(recordOf(*t), id.data()));
    auto *read = dynamic_cast<TTracksEx *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Param.Layer, 11); // drawn in the layer the teacher chose
    EXPECT_TRUE(read->WithAnim());
    EXPECT_FALSE(inSet(read->Param.ActType, awAnimate));
    EXPECT_FALSE(read->TraceOn());
    EXPECT_EQ(read->TargetId(), 123456789);
    EXPECT_EQ(read->BCenter(), at(35, 45));
    EXPECT_EQ(read->PointCount(), 2);
    EXPECT_EQ(inUse(read->Points(), 3), (TGrabRect{kBreakPoint, at(35, 45), kBreakPoint}));
    EXPECT_EQ(read->Points().size(), 140u);
    EXPECT_TRUE(read->BoundsRect().contains(QPoint(35, 45)));
    EXPECT_EQ(parse(recordOf(*read)).targetId, 123456789);

    // Options that end early keep the id the trace had.
    auto cut = readBack(withOptions(recordOf(*read), QByteArray(3, '\0')));
    ASSERT_NE(dynamic_cast<TTracksEx *>(cut.get()), nullptr);
    EXPECT_EQ(static_cast<TTracksEx &>(*cut).TargetId(), 0);
}

// A trace written with every point and the count it has, as no trace
// writes itself: stands for a damaged or foreign record.
class TRawTrace : public TTracksEx {
public:
    using TTracksEx::TTracksEx;
    void SaveToMStream(TMetaStream &aStream) const override { TCommonObj::SaveToMStream(aStream); }
};

TEST_F(TracksTest, AStoredCountIsNeverTrustedBeyondThePointsRead)
{
    const TGrabRect points{kBreakPoint, at(10, 10), at(20, 20), at(30, 30), at(40, 40)};
    struct {
        std::int32_t stored;
        int count;
        TRealPoint position;
    } const cases[] = {
        {1 << 30, 5, at(40, 40)}, // past the points: all of them
        {4, 4, at(30, 30)},
        {2, 2, kBreakPoint},      // a two-point record: the ring is point 0
        {-7, 2, kBreakPoint},
    };
    for (const auto &c : cases) {
        auto raw = MakeObj<TRawTrace>(info());
        raw->SetPoints(points);
        raw->Param.setObjValue(c.stored);
        auto back = readBack(recordOf(*raw));
        auto *read = dynamic_cast<TTracksEx *>(back.get());
        ASSERT_NE(read, nullptr) << c.stored;
        EXPECT_EQ(read->PointCount(), c.count) << c.stored;
        EXPECT_EQ(read->BCenter(), c.position) << c.stored;
        read->Move(at(3, 3), ssRight); // records without going past the array
        read->RecomputeBounds();
    }
}

// ---- undo records ----

class TFakeHistory : public ILessonRecord {
public:
    void AddImage(TCommonObj *aObj, TCommonObj *aParent, bool aContinue) override
    {
        Log << QStringLiteral("AddImage %1 %2 %3").arg(nameOf(aObj), nameOf(aParent), step(aContinue));
    }
    void Edit(int aOperator, TCommonObj *aObj, bool aContinue) override
    {
        Log << QStringLiteral("Edit %1 %2 %3").arg(aOperator).arg(nameOf(aObj), step(aContinue));
    }
    void LastUndoNo(int aOperator) override { Log << QStringLiteral("LastUndoNo %1").arg(aOperator); }
    QStringList Log;
    const TCommonObj *Trace = nullptr;

private:
    QString nameOf(const TCommonObj *aObj) const { return aObj == Trace ? QStringLiteral("trace") : aObj->Param.ObjName; }
    static QString step(bool aContinue) { return aContinue ? QStringLiteral("joined") : QStringLiteral("new"); }
};

TEST_F(TracksTest, PathsAreRecordedForTheLessonHistory)
{
    TFakeHistory history;
    info().LessonRecord = &history;
    TTracksEx *t = trace();
    history.Trace = t;
    auto take = [&] { return std::exchange(history.Log, {}); };

    // A drag: its records join the drag's own step.
    send(*t, tracecmd::DragPath);
    send(*t, tracecmd::Start);
    EXPECT_EQ(take(), (QStringList{"LastUndoNo -1", "Edit 105 trace joined"}));
    t->Move(at(40, 40), ssLeft);
    send(*t, tracecmd::Break, tracecmd::ObjectArg(t));
    EXPECT_EQ(take(), (QStringList{"LastUndoNo -1", "AddImage フリー軌跡 trace joined"}));
    send(*t, tracecmd::Start);
    EXPECT_EQ(take(), (QStringList{"LastUndoNo -1", "Edit 105 フリー軌跡 joined", "Edit 105 trace joined"}));

    // A pen stroke: steps of their own.
    send(*t, tracecmd::PenPath);
    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(5, 5)));
    EXPECT_EQ(take(), (QStringList{"AddImage ペン軌跡 trace new"}));
    send(*t, tracecmd::Start);
    EXPECT_EQ(take(), (QStringList{"Edit 105 ペン軌跡 new"}));
    t->Move(at(20, 0), ssLeft);
    send(*t, tracecmd::End);
    EXPECT_EQ(take(), QStringList{});

    // An animation path is not recorded.
    send(*t, tracecmd::AnimPath);
    send(*t, tracecmd::AnimStart);
    t->Move(at(50, 50), kAnimationTick);
    send(*t, tracecmd::Start);
    send(*t, tracecmd::AnimStop);
    EXPECT_EQ(take(), QStringList{});
    EXPECT_EQ(onPage(u"アニメ軌跡").size(), 1u);

    info().LessonRecord = nullptr;
}

TEST_F(TracksTest, UndoingAPenStrokeTakesItsShapeOffAndTheTraceForgetsIt)
{
    TExUndo history(ctx->ExecBook());
    ctx->ExecBook().SetPage(ctx->ExecBook().PageCount() - 1);
    ASSERT_EQ(ctx->ExecBook().WorkPage(), page);
    history.Open();
    info().LessonRecord = &history;
    TTracksEx *t = trace();

    send(*t, tracecmd::PenPath, tracecmd::PointArg(at(10, 10)));
    send(*t, tracecmd::Start);
    t->Move(at(40, 0), ssLeft);
    t->Move(at(40, 40), ssLeft);
    send(*t, tracecmd::End);
    TMetaShape *shape = t->MetaDraw();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->PointCount(), 4);

    ASSERT_TRUE(history.ExecuteUndo()); // the stroke's points
    EXPECT_EQ(shape->PointCount(), 2);
    ASSERT_TRUE(history.ExecuteUndo()); // the shape itself
    EXPECT_TRUE(onPage(u"ペン軌跡").empty());
    EXPECT_EQ(t->MetaDraw(), nullptr);
    info().LessonRecord = nullptr;
}

} // namespace
} // namespace mirtas::test
