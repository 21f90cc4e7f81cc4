// The simple text painter: lines centred in a turned rectangle, placed at
// its top, centre or bottom, kept upright, and painted inside it.
#include "text/SimpleText.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <numbers>

namespace mirtas {
namespace {

TArray4Point box(double x, double y, double w, double h) { return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}; }

TEST(SimpleText, LinesCentredAndPlaced)
{
    TLmSimpleText text;
    text.SetText(QStringLiteral("12\n345"));
    text.SetFontHeight(20);
    text.LineGap = 4;
    struct Case {
        TTextLayout align;
        double firstTop; // top of the first line's cell
    };
    for (const Case c : {Case{tlTop, 10}, Case{tlCenter, 10 + (100 - 44) / 2.0}, Case{tlNone, 38},
                         Case{tlBottom, 10 + 100 - 44}}) {
        text.TextAlign = c.align;
        const auto placed = text.Place(box(10, 10, 200, 100));
        ASSERT_EQ(placed.size(), 2u);
        for (const auto &line : placed) {
            EXPECT_NEAR(line.Origin.x() + text.Font().TextWidth(line.Text) / 2.0, 110, 1e-9) << line.Text.toStdString();
            EXPECT_DOUBLE_EQ(line.Angle, 0.0);
        }
        EXPECT_NEAR(placed[0].Origin.y(), c.firstTop + 20 * 0.88, 1e-9) << c.align;
        EXPECT_NEAR(placed[1].Origin.y() - placed[0].Origin.y(), 24, 1e-9);
    }
}

TEST(SimpleText, TurnsWithTheCornersAndStaysUpright)
{
    TLmSimpleText text;
    text.SetText(QStringLiteral("8"));
    // The rectangle turned a quarter round (reading downwards).
    const TArray4Point quarter{{{100, 0}, {100, 80}, {60, 80}, {60, 0}}};
    EXPECT_NEAR(text.Place(quarter)[0].Angle, std::numbers::pi / 2, 1e-9);
    // Turned half round: read from the other corner unless told not to.
    const TArray4Point half{{{200, 100}, {0, 100}, {0, 0}, {200, 0}}};
    EXPECT_NEAR(text.Place(half)[0].Angle, 0.0, 1e-9);
    EXPECT_NEAR(text.Place(half)[0].Origin.x(), text.Place(box(0, 0, 200, 100))[0].Origin.x(), 1e-9);
    text.AutoTurn = false;
    EXPECT_NEAR(std::abs(text.Place(half)[0].Angle), std::numbers::pi, 1e-9);

    // Painted turned, the ink stays inside the turned rectangle.
    text.AutoTurn = true;
    text.SetFontHeight(30);
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        text.Draw(painter, quarter);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink;
                EXPECT_TRUE(x >= 60 && x <= 100 && y <= 80) << x << "," << y;
            }
    EXPECT_GT(ink, 20);
}

} // namespace
} // namespace mirtas
