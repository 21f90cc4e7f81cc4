// Makers: bounds from the outline, the link centre, refreshing what lies
// over a changed object, and the background kept while dragging.
#include "ModelFixture.h"

#include "model/ClearDraw.h"
#include "model/CustomMaker.h"
#include "model/MakeObj.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

class RecordingSurface : public IPageSurface {
public:
    void InvalidateRect(const QRect &aRect, bool) override { rects.push_back(aRect); }
    std::vector<QRect> rects;
};

using MakerTest = ModelTest;

TEST_F(MakerTest, BoundsGrowByHalfTheLineWidthAndTheLinkCentreIsTheCentroid)
{
    struct Case {
        std::uint8_t width;
        QRect bounds;
    } cases[] = {
        {1, QRect(10, 20, 41, 31)},  // half of 1 rounds to 0 (halves to even)
        {3, QRect(8, 18, 45, 35)},   // half of 3 rounds to 2
        {6, QRect(7, 17, 47, 37)},
    };
    for (const Case &c : cases) {
        auto o = leaf(10, 20);
        o->Param.Width = c.width;
        o->Maker()->SetCenter();
        EXPECT_EQ(o->BoundsRect(), c.bounds) << int(c.width);
        EXPECT_EQ(o->BCenter(), (TRealPoint{30, 35}));
    }
    // A flat outline: the midpoint of the closing edge.
    EXPECT_EQ(TDrawMake::Centroid({{0, 0}, {10, 0}, {20, 0}}), (TRealPoint{10, 0}));
    // A triangle's centroid.
    const TRealPoint c = TDrawMake::Centroid({{0, 0}, {30, 0}, {0, 30}});
    EXPECT_DOUBLE_EQ(c.rx, 10.0);
    EXPECT_DOUBLE_EQ(c.ry, 10.0);
}

TEST_F(MakerTest, ReMakeFrontObjRefreshesOnlyVisibleObjectsOverTheChangedOne)
{
    RecordingSurface surface;
    info().Base = &surface;
    auto g = group();
    TCommonObj *changed = g->AddObj(leaf(0, 0));
    g->Objs().InsertObj(leaf(5, 5));                       // overlaps, but behind
    TCommonObj *over = g->AddObj(leaf(20, 10));            // overlaps, in front
    g->AddObj(leaf(500, 500));                             // in front, elsewhere
    TCommonObj *hidden = g->AddObj(leaf(10, 10));
    hidden->SetVisible(false);

    TObjList overTop;
    info().ReMakeFrontObj(*changed, g.get(), &overTop);
    EXPECT_EQ(overTop, (TObjList{over}));
    ASSERT_EQ(surface.rects.size(), 1u);

    // Nothing when the list already holds the root.
    info().RootObj = g.get();
    TObjList withRoot{g.get()};
    info().ReMakeFrontObj(*changed, nullptr, &withRoot);
    EXPECT_EQ(surface.rects.size(), 1u);
    info().Base = nullptr;
}

TEST_F(MakerTest, ClearDrawPutsBackTheBackgroundUnderTheNode)
{
    QImage page(200, 100, QImage::Format_ARGB32);
    page.fill(Qt::white);
    page.setPixelColor(30, 40, Qt::red); // under the node at zoom 2
    auto o = leaf(10, 20);               // bounds (10,20) 41 x 31
    TClearDraw back(*o, 2.0);
    back.Capture(page);
    ASSERT_TRUE(back.State());
    EXPECT_EQ(back.TopLeft(), QPoint(20, 40));
    EXPECT_EQ(back.BackBmp().size(), QSize(82, 60)); // cut at the page's edge

    page.fill(Qt::blue);
    QPainter painter(&page);
    TCanvas canvas(painter);
    back.Draw(canvas);
    painter.end();
    EXPECT_EQ(page.pixelColor(30, 40), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(25, 45), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::blue));
}

} // namespace
} // namespace mirtas::test
