// A path never keeps more than kMaxPathPoints points: long strokes are
// thinned out, keeping the ends of every stroke and every break, while
// they are drawn and when a book brings more.
#include "tracks/TracksFixture.h"

#include "model/CustomMaker.h"

#include <QStringList>

namespace mirtas::test {
namespace {

constexpr TRealPoint B = kBreakPoint;

TEST(ThinOutStrokes, DropsEverySecondInteriorPointOfEachStroke)
{
    struct {
        TGrabRect points;
        int n;
        TGrabRect expected;
        int kept;
    } const cases[] = {
        // One stroke: the ends and every second point between them.
        {{B, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 7, {B, {1, 1}, {3, 3}, {5, 5}, {6, 6}}, 5},
        // Each stroke apart; strokes of one or two points and breaks stay.
        {{B, {1, 1}, {2, 2}, {3, 3}, B, {7, 7}, B, {8, 8}, {9, 9}}, 9,
         {B, {1, 1}, {3, 3}, B, {7, 7}, B, {8, 8}, {9, 9}}, 8},
        // Entries past n are kept as they are, after the kept ones.
        {{B, {1, 1}, {2, 2}, {3, 3}, {4, 4}, B, {0, 0}}, 5, {B, {1, 1}, {3, 3}, {4, 4}, B, {0, 0}}, 4},
        {{B, B}, 2, {B, B}, 2},
        {{}, 0, {}, 0},
    };
    for (const auto &c : cases) {
        TGrabRect points = c.points;
        EXPECT_EQ(ThinOutStrokes(points, c.n), c.kept) << c.n;
        EXPECT_EQ(points, c.expected) << c.n;
    }
}

TEST_F(TracksTest, APathGrowingPastTheBoundIsThinnedOutKeepingStrokeEndsAndBreaks)
{
    // A short stroke, then a long one right at the bound, then a few more
    // steps of the drag (every diagonal step is kept).
    auto shape = MakeObj<TFreeShape>(info());
    TGrabRect points{B, {-10, 0}, {-9, 1}, {-8, 2}, B};
    int x = 0;
    while (int(points.size()) < kMaxPathPoints) {
        points.push_back({double(x), double(x)});
        ++x;
    }
    points.push_back(B);
    shape->SetPoints(points);
    shape->SetPointCount(int(points.size()) - 1);
    for (int i = 0; i < 3; ++i, ++x)
        shape->MoveTo({double(x), double(x)}, ssLeft);

    const int n = shape->PointCount();
    EXPECT_LE(n, kMaxPathPoints / 2 + 10);
    const TGrabRect &p = shape->Points();
    EXPECT_EQ(inUse(p, 6), (TGrabRect{B, {-10, 0}, {-8, 2}, B, {0, 0}, {2, 2}}));
    EXPECT_EQ(p[size_t(n - 1)], (TRealPoint{x - 1.0, x - 1.0}));
    EXPECT_TRUE(IsBreak(p[size_t(n)]));
    for (int i = 5; i < n; ++i) // still the same diagonal, in order
        EXPECT_LT(p[size_t(i - 1)].rx, p[size_t(i)].rx) << i;
}

TEST_F(TracksTest, AStoredPathLongerThanTheBoundIsReadThinnedAndReported)
{
    auto shape = MakeObj<TFreeShape>(info());
    TGrabRect points{B};
    for (int i = 0; i < 30000; ++i)
        points.push_back({double(i), 5});
    points.insert(points.end(), {B, {7, 7}, {8, 8}, B});
    shape->SetPoints(points);
    shape->SetPointCount(int(points.size()) - 1);
    const QByteArray record = recordOf(*shape);

    QStringList reported;
    info().OnDamage = [&](qint64, const QString &aWhat, bool aLost) {
        if (aLost)
            reported << aWhat;
    };
    auto read = readBack(record);
    info().OnDamage = nullptr;
    auto *back = dynamic_cast<TFreeShape *>(read.get());
    ASSERT_NE(back, nullptr);
    const int n = back->PointCount();
    EXPECT_LE(n, kMaxPathPoints);
    const TGrabRect &p = back->Points();
    EXPECT_EQ(inUse(p, 2), (TGrabRect{B, {0, 5}}));
    EXPECT_EQ(TGrabRect(p.begin() + n - 4, p.begin() + n + 1), (TGrabRect{{29999, 5}, B, {7, 7}, {8, 8}, B}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("フリー軌跡"))) << reported[0].toStdString();

    // A path within the bound reads back as it was written, unreported.
    info().OnDamage = [&](qint64, const QString &aWhat, bool) { reported << aWhat; };
    auto again = readBack(recordOf(*back));
    info().OnDamage = nullptr;
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(recordOf(*again), recordOf(*back));
}

} // namespace
} // namespace mirtas::test
