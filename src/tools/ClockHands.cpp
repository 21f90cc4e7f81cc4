/*
 * Paints the clock's dial and hands with Qt. DrawClockFace fills and rims the disc where the dial
 * stands, then moves the painter into the dial's own frame: origin at the centre, turned by the
 * frame's Turn, flipped when mirrored. In that frame drawMarks and drawNumbers place everything
 * through local() as if 12 were straight up. TClockHands works in the page's own coordinates
 * instead: it takes tips already placed by clocktime::HandsAt and builds each hand from the centre
 * out to its tip, its widths scaled from the radius given when it was made.
 */
#include "tools/ClockHands.h"

#include "platform/FontFaces.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace mirtas {

namespace {

using clocktime::TDialFrame;

// The marks reach in from here (parts of the radius), clear of the rim.
constexpr double kMarksOuter = 0.95;
// For a radius of 100 the hour marks run from 84 to 95 pixels out, the minute marks from 90 to 95,
// and the numbers are 17 pixels high, centred 71 pixels out.
constexpr double kMinuteMarkLength = 0.05;
constexpr double kHourMarkLength = 0.11;
constexpr double kNumbersAt = 0.71;
constexpr double kNumberSize = 0.17;
// Numbers smaller than this many pixels are left out.
constexpr int kSmallestNumber = 4;

// Only meaningful once the painter's origin is at the dial's centre; aDegrees is the position
// round the dial with 0 at 12 and 30 per hour.
QPointF local(double aDegrees, double aDistance)
{
    // 180 is 12 o'clock on a dial that is not turned.
    const TRealPoint p = PolarPoint(TRealPoint(0, 0), aDegrees + 180.0, aDistance);
    return {p.rx, p.ry};
}

QColor inkOf(TColor aInk)
{
    const QColor ink = toQColor(aInk);
    // A colour that is invalid or fully transparent falls back to black, so the marks and numbers
    // always show.
    return ink.isValid() && ink.alpha() > 0 ? ink : QColor(Qt::black);
}

const QFont &numberFont(int aPixels)
{
    // One font is built once and shared by every call; its pixel size is set again when a
    // different size is asked for, so the reference returned carries the latest size.
    static QFont font = [] {
        QFont f;
        QStringList faces = FontsFor(QStringLiteral("ＭＳ Ｐゴシック"));
        faces << QStringLiteral("DejaVu Sans") << QStringLiteral("sans-serif");
        f.setFamilies(faces);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    if (font.pixelSize() != aPixels)
        font.setPixelSize(aPixels);
    return font;
}

void drawMarks(QPainter &aPainter, double aRadius, const QColor &aInk)
{
    std::array<QLineF, 48> minutes;
    std::array<QLineF, 12> hours;
    const double outer = kMarksOuter * aRadius;
    // Sixty positions six degrees apart: every fifth (i = 0, 5, … 55) is an hour mark stored at i
    // / 5, and the other 48 fill minutes in order through m. For example, i = 15 gives hours[3],
    // at 90 degrees.
    for (int i = 0, m = 0; i < 60; ++i) {
        const double degrees = i * 6.0;
        if (i % 5 == 0)
            hours[std::size_t(i / 5)] =
                QLineF(local(degrees, outer - kHourMarkLength * aRadius), local(degrees, outer));
        else
            minutes[std::size_t(m++)] =
                QLineF(local(degrees, outer - kMinuteMarkLength * aRadius), local(degrees, outer));
    }
    // The pens widen with the radius but never fall below 1 and 1.5 pixels: a radius of 180 gives
    // 2-pixel minute marks and 5-pixel hour marks. Flat caps keep each mark exactly between its
    // two radii.
    QPen pen(aInk, std::max(1.0, aRadius / 90.0), Qt::SolidLine, Qt::FlatCap);
    aPainter.setPen(pen);
    aPainter.drawLines(minutes.data(), int(minutes.size()));
    pen.setWidthF(std::max(1.5, aRadius / 36.0));
    aPainter.setPen(pen);
    aPainter.drawLines(hours.data(), int(hours.size()));
}

void drawNumbers(QPainter &aPainter, double aRadius, const QColor &aInk)
{
    const int pixels = RoundReal(kNumberSize * aRadius);
    // Rounding 0.17 of the radius below 4 pixels happens for any radius under about 20.6, and then
    // no numbers are drawn.
    if (pixels < kSmallestNumber)
        return;
    aPainter.setFont(numberFont(pixels));
    aPainter.setPen(aInk);
    // Each number is centred in a square twice its pixel height on a side, which leaves room for
    // the two-digit numbers.
    const double half = pixels;
    for (int k = 1; k <= 12; ++k) {
        const QPointF at = local(k * 30.0, kNumbersAt * aRadius);
        aPainter.drawText(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), Qt::AlignCenter,
                          QString::number(k));
    }
}

} // namespace

void DrawClockFace(QPainter &aPainter, const TDialFrame &aFrame, TColor aFace, TColor aInk)
{
    const double r = aFrame.Radius;
    // A radius that is zero, negative, infinite or NaN draws nothing.
    if (!(std::isfinite(r) && r > 0.0))
        return;
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing);
    aPainter.setRenderHint(QPainter::TextAntialiasing);
    const QColor face = toQColor(aFace);
    // No brush when the face colour is not valid. The circle's outline uses whatever pen the
    // painter already has, and that outline is the rim.
    aPainter.setBrush(face.isValid() ? QBrush(face) : QBrush(Qt::NoBrush));
    aPainter.drawEllipse(QPointF(aFrame.Centre.rx, aFrame.Centre.ry), r, r);
    // The marks and numbers in the dial's own frame: 12 up, turned and
    // mirrored as the dial is.
    aPainter.translate(aFrame.Centre.rx, aFrame.Centre.ry);
    // Turn is in radians, and QPainter::rotate takes degrees.
    const double turn = aFrame.Turn * 180.0 / std::numbers::pi;
    if (turn != 0.0)
        aPainter.rotate(turn);
    // The flip comes after the turn, so it mirrors across the dial's own 12–6 line.
    if (aFrame.Mirrored)
        aPainter.scale(-1.0, 1.0);
    const QColor ink = inkOf(aInk);
    drawMarks(aPainter, r, ink);
    drawNumbers(aPainter, r, ink);
    // Undoes the translate, rotate and scale, and the brush, pen and font changes, for the caller.
    aPainter.restore();
}

// A bad radius is kept as 0, which makes Draw draw nothing. The width unit rounds a thirtieth of
// the radius: a radius of 90 gives 3, and a radius of 10 gives 1 by the minimum.
TClockHands::TClockHands(const TRealPoint &aCentre, double aRadius)
    : FCentre(aCentre), FRadius(std::isfinite(aRadius) && aRadius > 0.0 ? aRadius : 0.0),
      FHandWidth(std::max(1, RoundReal(0.0333 * FRadius)))
{
}

void TClockHands::Draw(QPainter &aPainter, const clocktime::THandTips &aTips, std::uint8_t aShown) const
{
    if (FRadius <= 0.0)
        return;
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing);
    const double w = FHandWidth;
    // With a unit of 3, the hour hand is 4.2 wide, the minute hand 2.7 and the second hand 0.6, so
    // the second hand is drawn as a line. The painting order puts each later hand over the earlier
    // ones.
    if (aShown & chHour)
        DrawHand(aPainter, aTips.Hour, 1.4 * w, kHourColour);
    if (aShown & chMinute)
        DrawHand(aPainter, aTips.Minute, 0.9 * w, kMinuteColour);
    if (aShown & chSecond)
        DrawHand(aPainter, aTips.Second, w / 5.0, kSecondColour);
    aPainter.restore();
}

void TClockHands::DrawHand(QPainter &aPainter, const TRealPoint &aTip, double aWidth, TColor aColour) const
{
    const double length = Distance(FCentre, aTip);
    if (!(std::isfinite(length) && length > 0.0 && std::isfinite(aWidth) && aWidth > 0.0))
        return;
    // These give the unit vector from the centre to the tip. along(t, across) walks t along the
    // hand and across at right angles to it.
    const double ux = (aTip.rx - FCentre.rx) / length, uy = (aTip.ry - FCentre.ry) / length;
    auto along = [&](double t, double across) {
        return QPointF(FCentre.rx + ux * t - uy * across, FCentre.ry + uy * t + ux * across);
    };
    const QColor colour = toQColor(aColour);
    // The tail sticks out behind the centre by aWidth / 1.4; for the hour hand (1.4 units) that is
    // exactly one unit.
    const QPointF tail = along(-aWidth / 1.4, 0.0), tip(aTip.rx, aTip.ry);
    if (aWidth < 1.0) {
        // A 0.6-wide second hand becomes a line of round(1.3) = 1 pixel with round caps.
        aPainter.setPen(QPen(colour, RoundReal(aWidth + 0.7), Qt::SolidLine, Qt::RoundCap));
        aPainter.drawLine(tail, tip);
        return;
    }
    // Where the parallel sides end and the blade narrows to the tip. For a hand 60 long and 4.2
    // wide this is 52.44. A hand shorter than 1.8 widths starts narrowing at the centre.
    const double shoulder = std::max(0.0, length - 1.8 * aWidth);
    // Going round the outline: tail, one side at the centre, the same side at the shoulder, the
    // tip, then the other side at the shoulder and at the centre.
    const QPointF blade[] = {tail,
                             along(0.0, aWidth),
                             along(shoulder, aWidth),
                             tip,
                             along(shoulder, -aWidth),
                             along(0.0, -aWidth)};
    // A 1-pixel outline in the fill colour keeps thin edges solid.
    aPainter.setPen(QPen(colour, 1));
    aPainter.setBrush(colour);
    aPainter.drawPolygon(blade, int(std::size(blade)));
}

} // namespace mirtas
