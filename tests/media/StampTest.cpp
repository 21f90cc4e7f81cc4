// Stamps and still pictures on the page: drawn into their frame mirrored,
// turned and scaled, resized with their proportions kept, and stored with
// their mirroring.
#include "media/Illust.h"
#include "media/MediaFixture.h"
#include "media/Stamp.h"
#include "platform/Canvas.h"

#include <QPainter>

namespace mirtas::test {
namespace {

// A picture whose left half is red and right half blue.
QByteArray halves()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

class StampTest : public MediaTest {
protected:
    QImage paint(TCommonObj &aObj)
    {
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        TCanvas canvas(p);
        aObj.DrawObj(canvas);
        return page;
    }
    static bool near(QRgb a, QColor b) { return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40; }
};

TEST_F(StampTest, APictureFillsItsFrameMirroredAndTurned)
{
    file(QStringLiteral("Stamp/halves.png"), halves());
    auto *stamp = dynamic_cast<TPictureFrame *>(place(QStringLiteral("スタンプ"), QStringLiteral("halves.png")));
    ASSERT_NE(stamp, nullptr);
    stamp->GrabToPolygon(TPictureFrame::FrameOf(QRect(100, 100, 80, 40)));
    QImage page = paint(*stamp);
    EXPECT_TRUE(near(page.pixel(110, 120), Qt::red));
    EXPECT_TRUE(near(page.pixel(170, 120), Qt::blue));
    EXPECT_TRUE(near(page.pixel(95, 120), Qt::white)); // outside the frame

    stamp->ReverseObj();
    EXPECT_TRUE(stamp->Reverse());
    page = paint(*stamp);
    EXPECT_TRUE(near(page.pixel(110, 120), Qt::blue));
    EXPECT_TRUE(near(page.pixel(170, 120), Qt::red));

    // A quarter turn about the frame's centre: the picture stands upright
    // on its side (its left half now on top).
    stamp->ReverseObj();
    stamp->SetRCenter(TRealPoint(140, 120));
    stamp->Rotate(M_PI / 2);
    page = paint(*stamp);
    EXPECT_TRUE(near(page.pixel(140, 95), Qt::red)) << std::hex << page.pixel(140, 95);
    EXPECT_TRUE(near(page.pixel(140, 145), Qt::blue)) << std::hex << page.pixel(140, 145);
}

TEST_F(StampTest, ACornerKeepsTheProportionsAndTheFrameNeverTurnsInsideOut)
{
    file(QStringLiteral("Stamp/halves.png"), halves());
    auto *stamp = dynamic_cast<TPictureFrame *>(place(QStringLiteral("スタンプ"), QStringLiteral("halves.png")));
    ASSERT_NE(stamp, nullptr);
    stamp->GrabToPolygon(TPictureFrame::FrameOf(QRect(100, 100, 80, 40)));
    const TGrabRect frame = stamp->Points();
    TRealPoint offset(40, 0); // a drag (or key nudge) to the right of corner 2
    ASSERT_TRUE(stamp->CheckForm(2, frame, offset));
    const TGrabRect grown = stamp->FormatGrab(2, offset, frame, 1);
    const double w = grown[5].rx - grown[4].rx, h = grown[7].ry - grown[6].ry;
    EXPECT_NEAR(w / h, 2.0, 1e-6);
    EXPECT_NEAR(w, 120, 1e-6);
    TRealPoint across(-200, -100); // past the opposite corner
    EXPECT_FALSE(stamp->CheckForm(2, frame, across));
    TRealPoint tiny(-76, -38);
    EXPECT_FALSE(stamp->CheckForm(2, frame, tiny)); // sides under 9 pixels
}

TEST_F(StampTest, MirroringIsStoredAndAStoredNameKeepsOnlyItsFileName)
{
    file(QStringLiteral("Stamp/halves.png"), halves());
    auto *stamp = dynamic_cast<TPictureFrame *>(place(QStringLiteral("スタンプ"), QStringLiteral("halves.png")));
    ASSERT_NE(stamp, nullptr);
    stamp->ReverseObj();
    stamp->TurnUpside();
    stamp->Param.Text = QStringLiteral("C:\\Program Files\\Stamp\\halves.png");
    const std::unique_ptr<TCommonObj> back = roundTrip(*stamp);
    auto *read = dynamic_cast<TPictureFrame *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Reverse());
    EXPECT_TRUE(read->Upside());
    EXPECT_EQ(read->Param.Text, QStringLiteral("halves.png"));
    EXPECT_EQ(read->Points(), stamp->Points());
}

TEST_F(StampTest, AStillPictureWithoutAFileAsksForOne)
{
    std::unique_ptr<TCommonObj> still = info().CreateObject(QStringLiteral("静止画"));
    ASSERT_NE(still, nullptr);
    dynamic_cast<TPictureFrame *>(still.get())->GrabToPolygon(TPictureFrame::FrameOf(QRect(10, 10, 120, 60)));
    const QImage page = paint(*still);
    EXPECT_EQ(page.pixel(15, 15), qRgb(0, 0, 255));
}

} // namespace
} // namespace mirtas::test
