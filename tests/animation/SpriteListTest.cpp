// The sprite compositor over a real page: the background without what
// moves, frames composed over it, dropped frames, what reaches the screen,
// the order of sprites, and the end of the compositor.
#include "animation/SpriteList.h"
#include "figures/FigureFixture.h"
#include "figures/Rectangles.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "platform/ManualScheduler.h"

namespace mirtas::test {
namespace {

class SpriteListTest : public FigureTest {
protected:
    SpriteListTest()
    {
        ctx->AuthorBook().NewPageCreate(QStringLiteral("/tmp/x.kvm2"));
        page = ctx->AuthorBook().Pages(1);
        sprites = std::make_unique<TSpriteList>(std::make_unique<TSchedulerTicks>(scheduler),
                                                [this](const QRect &r) { copied.push_back(r); });
    }
    ~SpriteListTest() override { sprites.reset(); }

    TRectangle *box(int x, int y, TColor aFace, std::int32_t aPriority = 0)
    {
        auto r = make<TRectangle>(TGrabRect{{double(x), double(y)}, {double(x + 60), double(y)},
                                            {double(x + 60), double(y + 40)}, {double(x), double(y + 40)}});
        r->Param.FaceColor = aFace;
        r->Param.Coating = true;
        r->Param.Priority = aPriority;
        r->Maker()->ReMake(nullptr);
        return static_cast<TRectangle *>(page->AddObj(std::move(r)));
    }

    TMetaPage *page = nullptr;
    TManualClock clock;
    TManualScheduler scheduler{clock};
    std::vector<QRect> copied;
    std::unique_ptr<TSpriteList> sprites;
    const QSize size{400, 300};
};

TEST(SpriteBlendTest, TheTransparencyFormulaOnExactPixels)
{
    const struct {
        QRgb drawn, under;
        int percent;
        QRgb expected;
    } cases[] = {
        {qRgb(200, 100, 0), qRgb(0, 100, 255), 0, qRgb(200, 100, 0)},    // only the object
        {qRgb(200, 100, 0), qRgb(0, 100, 255), 100, qRgb(0, 100, 255)},  // only what is under it
        {qRgb(200, 100, 0), qRgb(0, 100, 255), 50, qRgb(100, 100, 127)}, // t = 128
        {qRgb(201, 0, 0), qRgb(0, 0, 0), 50, qRgb(100, 0, 0)},           // -100.5 shifts down to -101
        {qRgb(10, 20, 30), qRgb(110, 120, 130), 30, qRgb(39, 49, 59)},   // t = 76: 100·76 >> 8 = 29
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSpriteList::Blend(c.drawn, c.under, c.percent), c.expected) << c.percent;
}

TEST_F(SpriteListTest, AMovingObjectIsDrawnOverABackgroundWithoutIt)
{
    const TColor red = rgbToColor(255, 0, 0);
    TRectangle *r = box(50, 50, red);
    box(300, 200, rgbToColor(0, 0, 255));
    sprites->StartDrag(*page, *r, size);
    TSprite *made = sprites->SpriteOf(r);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(sprites->Active());
    EXPECT_EQ(sprites->Dragging(), r);
    EXPECT_EQ(sprites->Background().pixel(80, 70), qRgb(255, 255, 255));
    EXPECT_EQ(sprites->Frame().pixel(80, 70), qRgb(255, 0, 0));
    EXPECT_EQ(sprites->Frame().pixel(330, 220), qRgb(0, 0, 255));

    // The first frame is shown at the paint tick; the move after it is drawn.
    r->Move(TRealPoint(100, 0));
    EXPECT_FALSE(sprites->MoveSprite(made)); // the first frame was not shown yet: dropped
    scheduler.advance(TSpriteList::kPaintInterval);
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_TRUE(sprites->MoveSprite(made));
    EXPECT_EQ(sprites->Frame().pixel(80, 70), qRgb(255, 255, 255));
    EXPECT_EQ(sprites->Frame().pixel(180, 70), qRgb(255, 0, 0));
    // Only the old and the new area reach the screen.
    scheduler.advance(TSpriteList::kPaintInterval);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_TRUE(copied[1].contains(QRect(50, 50, 160, 40)));
    EXPECT_LT(copied[1].width() * copied[1].height(), size.width() * size.height() / 4);
    scheduler.advance(TSpriteList::kPaintInterval);
    EXPECT_EQ(copied.size(), 2u); // nothing moved, nothing copied

    // Put down: the last sprite goes and the compositor stops.
    bool stopped = false;
    sprites->OnStopped = [&] { stopped = true; };
    sprites->EndDrag(*r);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(sprites->Active());
    EXPECT_TRUE(sprites->Frame().isNull());
    EXPECT_TRUE(sprites->Background().isNull());
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

TEST_F(SpriteListTest, AnotherObjectTakesOverASpriteAndObjectsJoinTheBackground)
{
    TRectangle *moving = box(50, 50, rgbToColor(255, 0, 0));
    TRectangle *copy = box(50, 50, rgbToColor(0, 255, 0));
    copy->SetVisible(false);
    sprites->Start(*page, *moving, size);
    copy->SetVisible(true);
    sprites->ExchangeSprite(*copy, *moving);
    ASSERT_EQ(sprites->Sprites().size(), 1u);
    EXPECT_EQ(sprites->Sprites().front()->Target, copy);
    EXPECT_EQ(sprites->Frame().pixel(80, 70), qRgb(0, 255, 0));

    // A new object painted into the background shows under the sprites.
    TRectangle *later = box(250, 150, rgbToColor(0, 0, 255));
    EXPECT_TRUE(sprites->AddToBack(*later, true));
    EXPECT_EQ(sprites->Background().pixel(280, 170), qRgb(0, 0, 255));
    copied.clear();
    sprites->Invalidate(*later, false);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(sprites->Frame().pixel(280, 170), qRgb(0, 0, 255));
    sprites->PaintAnimateCanvas();
    EXPECT_EQ(copied.back(), QRect(QPoint(0, 0), size));
}

TEST_F(SpriteListTest, SpritesKeepThePagesDrawingOrderAndGoWithTheirObjects)
{
    TRectangle *high = box(50, 50, rgbToColor(255, 0, 0), 5);
    TRectangle *low = box(70, 60, rgbToColor(0, 255, 0), 1);
    TRectangle *lowToo = box(90, 70, rgbToColor(0, 0, 255), 1);
    sprites->Start(*page, *high, size);
    sprites->Start(*page, *lowToo, size);
    sprites->Start(*page, *low, size);
    ASSERT_EQ(sprites->Sprites().size(), 3u);
    // By priority, then by the place in the page's list.
    EXPECT_EQ(sprites->Sprites()[2]->Target, high);
    EXPECT_LT(sprites->Sprites()[0]->Index, sprites->Sprites()[1]->Index);

    // An object freed while it moves leaves no sprite behind.
    page->RemoveObj(high);
    EXPECT_EQ(sprites->Sprites().size(), 2u);
    page->RemoveObj(low);
    page->RemoveObj(lowToo);
    EXPECT_FALSE(sprites->Active());
    scheduler.advance(100);
}

} // namespace
} // namespace mirtas::test
