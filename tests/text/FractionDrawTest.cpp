// The fraction painter: a label "1@frac(2,3)cm" draws its 1, a fraction
// with the 2 above a bar and the 3 below it, and its cm, on one line.
#include "text/FractionDraw.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace mirtas {
namespace {

// Whether a row of the image holds dark pixels between x0 and x1.
bool darkIn(const QImage &aImage, int aY0, int aY1, int aX0, int aX1)
{
    for (int y = std::max(0, aY0); y < std::min(aImage.height(), aY1); ++y)
        for (int x = std::max(0, aX0); x < std::min(aImage.width(), aX1); ++x)
            if (qGray(aImage.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST(FractionDrawTest, AFractionStandsOverItsBarBetweenPlainRuns)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(32);
    const TFracDraw draw(font);
    const QString text = QStringLiteral("1@frac(2,3)cm");
    const int h = draw.LineHeight();
    EXPECT_EQ(TFracDraw::FracHeight(text, h), 2 * h + h / 16 + 1);
    EXPECT_EQ(TFracDraw::FracHeight(QStringLiteral("plain"), h), h);

    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    double width = 0;
    {
        QPainter p(&image);
        width = draw.Draw(p, text, QPointF(10, 10), Qt::black);
    }
    EXPECT_NEAR(width, draw.DrawWidth(text), 0.5);
    const std::vector<TFracPiece> pieces = SplitFractions(text);
    ASSERT_EQ(pieces.size(), 3u);
    const double oneWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("1"));
    const int fracLeft = int(10 + oneWidth), fracRight = int(10 + oneWidth + draw.FractionWidth(pieces[1]));
    const int bar = int(draw.BarY(10));
    // The bar across the fraction, the numerator above, the denominator below.
    EXPECT_TRUE(darkIn(image, bar - 1, bar + 2, fracLeft + 2, fracRight - 2));
    EXPECT_TRUE(darkIn(image, 10, bar - 2, fracLeft, fracRight));
    EXPECT_TRUE(darkIn(image, bar + 3, 10 + TFracDraw::FracHeight(text, h), fracLeft, fracRight));
    // The plain runs sit level with the bar: lowered by half a line.
    EXPECT_FALSE(darkIn(image, 10, 10 + h / 2 - 2, 10, fracLeft - 1));
    EXPECT_TRUE(darkIn(image, 10 + h / 2, 10 + h + h / 2, 10, fracLeft - 1));
}

TEST(FractionDrawTest, BrokenMarkupIsDrawnAsItIsWritten)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(20);
    const TFracDraw draw(font);
    const QString text = QStringLiteral("@frac(1 2)");
    EXPECT_EQ(TFracDraw::FracHeight(text, draw.LineHeight()), draw.LineHeight());
    EXPECT_NEAR(draw.DrawWidth(text), QFontMetricsF(font).horizontalAdvance(text), 0.5);
}

} // namespace
} // namespace mirtas
