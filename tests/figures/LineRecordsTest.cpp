// Line figures in book records: round trips, damaged outlines, and the
// elliptic arc and hyperbola written back exactly as read.
#include "LineFixture.h"

#include "figures/Arrow.h"
#include "figures/ClosedCurve.h"
#include "figures/ConicCurves.h"
#include "figures/MultiLine.h"
#include "figures/Straight.h"
#include "model/GrabInfo.h"
#include "stream/LengthWord.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace mirtas;
using namespace mirtas::test;

namespace {

// A record of a display name written field by field, with the given option
// block (whatever bytes follow the handle record).
QByteArray handMadeRecord(const QString &aName, float aVersion, const TGrabRect &aPoints,
                          const std::function<void(TMetaStream &)> &aOptions)
{
    TMetaStream s;
    // Zero holds the place of the length word, which is patched once the whole record is written.
    s.writeInt32(0);
    s.writeVersion(aVersion);
    TObjParam param;
    param.ObjName = aName;
    param.Layer = 10;
    param.Priority = 50;
    param.ActType = setOf(atShow);
    param.Width = 2;
    param.Grabs = int(aPoints.size());
    param.LineColor = clBlue;
    param.FaceColor = clNone;
    s.writeParam(param);
    s.writeInt32(10);
    s.writeInt64(123456789);
    s.writeString(aName + QStringLiteral("[abc]"));
    s.writePoints(aPoints);
    // The handle record is sized to the point count, matching the Grabs value written in the
    // parameters above.
    TGrabInfo grabs;
    grabs.SetCount(int(aPoints.size()));
    grabs.SaveToStream(s);
    // The caller's option block is written last, so each test sets exactly the bytes that follow
    // the handle record.
    aOptions(s);
    // The length word counts the bytes after itself, hence the position minus its own 4 bytes.
    s.patchInt32(0, lengthWord(s.position() - 4));
    return s.data();
}

} // namespace

TEST_F(LineTest, RecordsRoundTrip)
{
    auto closed = make<TClosedCurve>({{0, 0}, {80, 5}, {90, 70}, {10, 60}});
    // A non-default Adsorb shows that the event parameters survive the round trip, not just the
    // outline.
    closed->EventParam.Adsorb = 40.0;
    const auto back = readBack(recordOf(*closed));
    auto *read = dynamic_cast<TClosedCurve *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Points(), closed->Points());
    EXPECT_EQ(read->EventParam.Adsorb, 40.0);
    EXPECT_EQ(read->SplPoints(), closed->SplPoints());
    // Writing the figure that was read gives the same bytes as writing the original.
    EXPECT_EQ(recordOf(*read), recordOf(*closed));

    auto arrow = make<TkArrow>();
    const auto arrowBack = readBack(recordOf(*arrow));
    ASSERT_NE(dynamic_cast<TkArrow *>(arrowBack.get()), nullptr);
    EXPECT_EQ(arrowBack->Points(), arrow->Points());
}

TEST_F(LineTest, UnusableOutlinesFallBackToTheDefault)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Every case gets the same option block, so only the outline differs between cases.
    const auto options = [](TMetaStream &s) {
        s.writeInt64(0);
        s.writeDouble(23.0);
        s.writeInt64(0);
        s.writeInt64(0);
    };
    struct Case { QString name; TGrabRect points; };
    // Each outline is unusable: too few points for its figure, a NaN coordinate, or a coordinate
    // far out of range.
    const Case cases[] = {
        {QStringLiteral("直線"), {{5, 5}}},
        {QStringLiteral("直線"), {{5, 5}, {nan, 0}}},
        {QStringLiteral("矢印"), {{0, 0}, {10, 0}, {20, 0}}},
        {QStringLiteral("折れ線"), {{1e300, 0}, {0, 0}}},
        {QStringLiteral("閉曲線"), {{0, 0}}},
    };
    for (const Case &c : cases) {
        const auto obj = readBack(handMadeRecord(c.name, 2.11f, c.points, options));
        ASSERT_NE(obj, nullptr) << c.name.toStdString();
        EXPECT_EQ(obj->Param.ObjName, c.name);
        const TGrabRect &pts = obj->Points();
        // The reader must replace the outline with one of at least two finite points near the
        // origin.
        EXPECT_GE(pts.size(), 2u) << c.name.toStdString();
        for (const TRealPoint &p : pts)
            EXPECT_TRUE(std::abs(p.rx) < 1000 && std::abs(p.ry) < 1000) << c.name.toStdString();
        // Grabs must follow the replaced outline's point count, not the count stored in the
        // record.
        EXPECT_EQ(obj->Param.Grabs, int(pts.size()));
        QVariant v;
        // The own value must still be readable and finite on the replacement outline.
        EXPECT_TRUE(obj->Value(QStringLiteral("固有値"), v));
        EXPECT_TRUE(std::isfinite(v.toDouble()));
    }
}

TEST_F(LineTest, EllipticArcAndHyperbolaAreWrittenBackUnchanged)
{
    // These bytes follow the known option fields; the reader must keep them and write them back as
    // they are.
    const QByteArray extra = QByteArray::fromHex("0300000001020304deadbeef000000000000f03f");
    const std::function<void(TMetaStream &)> current = [&](TMetaStream &s) {
        s.writeInt64(0);
        s.writeDouble(std::numeric_limits<double>::quiet_NaN()); // not a usable distance
        s.writeInt64(77);
        s.writeInt64(-5);
        s.writeRaw(extra);
    };
    // Records older than version 2.0 carry four strings in place of the numeric option fields,
    // followed by the same kept bytes.
    const std::function<void(TMetaStream &)> old = [&](TMetaStream &s) {
        for (const char *t : {"クリック", "b", "", "d"})
            s.writeString(QString::fromUtf8(t));
        s.writeRaw(extra);
    };
    const TGrabRect points = {{10, 10}, {40, -20}, {80, -25}, {120, 10}};
    for (const QString &name : {QStringLiteral("楕円弧"), QStringLiteral("双曲線")}) {
        for (float version : {2.11f, 1.5f}) {
            // The option layout is chosen by version, so both layouts are tested for both figures.
            const QByteArray record = handMadeRecord(name, version, points, version < 2.0f ? old : current);
            const auto obj = readBack(record);
            ASSERT_NE(dynamic_cast<TKeptCurve *>(obj.get()), nullptr) << name.toStdString();
            // A record written back without changes must match the hand-made one byte for byte.
            EXPECT_EQ(recordOf(*obj), record) << name.toStdString() << " " << version;

            // Moved, it keeps everything but its outline.
            obj->Move({5, 5});
            const auto moved = readBack(recordOf(*obj));
            ASSERT_NE(moved, nullptr);
            // Point 0 was (10, 10), so after the move by (5, 5) it must read back as (15, 15).
            EXPECT_EQ(moved->Points()[0], (TRealPoint{15, 15}));
            EXPECT_EQ(static_cast<TKeptCurve &>(*moved).KeptOptions(), static_cast<TKeptCurve &>(*obj).KeptOptions());
        }
    }
    // The option fields changed by this program are written anew, the
    // class's own bytes after them kept.
    const auto obj = readBack(handMadeRecord(QStringLiteral("楕円弧"), 2.11f, points, current));
    auto &arc = static_cast<TKeptCurve &>(*obj);
    // Option1 was written as 77 in the current layout.
    EXPECT_EQ(arc.EventParam.Option1, 77);
    arc.EventParam.Option1 = 78;
    const auto changed = readBack(recordOf(arc));
    // The changed field is written anew, while the kept bytes still close the option block.
    EXPECT_EQ(static_cast<TKeptCurve &>(*changed).EventParam.Option1, 78);
    EXPECT_TRUE(static_cast<TKeptCurve &>(*changed).KeptOptions().endsWith(extra));
}
