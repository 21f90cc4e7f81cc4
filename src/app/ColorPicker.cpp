#include "app/ColorPicker.h"

#include "app/PageCursors.h"
#include "platform/Rounding.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>

namespace mirtas {

namespace {

// The picture's background, which the strip's band is cleared to.
const QColor kBackColor(212, 208, 200);
const QColor kRimColor(96, 96, 96);

constexpr std::array<QPoint, 6> kHexagon{{{108, 9}, {207, 72}, {207, 190}, {108, 248}, {5, 190}, {5, 72}}};
// The grey ramp; right and bottom excluded.
constexpr int kRampLeft = 23, kRampTop = 252, kRampRight = 189, kRampBottom = 288;
// The strip's clickable area and its band (the marker rises above the
// strip): from these tops to the picture's height less kStripMargin.
constexpr int kStripLeft = 5, kStripRight = 205, kStripTop = 300, kBandTop = 293, kStripMargin = 5;

QPointF hexagonCentre()
{
    QPointF sum;
    for (QPoint v : kHexagon)
        sum += QPointF(v);
    return sum / double(kHexagon.size());
}

// How far a point lies from the hexagon's centre towards its rim: 0 at the
// centre, 1 on the rim, more outside.
double hexagonReach(QPointF aPoint)
{
    static const QPointF c = hexagonCentre();
    double reach = 0;
    for (std::size_t i = 0; i < kHexagon.size(); ++i) {
        const QPointF a = kHexagon[i], b = kHexagon[(i + 1) % kHexagon.size()];
        QPointF n(b.y() - a.y(), a.x() - b.x()); // normal to the edge
        double rim = QPointF::dotProduct(n, a - c);
        if (rim < 0) {
            n = -n;
            rim = -rim;
        }
        reach = std::max(reach, QPointF::dotProduct(n, aPoint - c) / rim);
    }
    return reach;
}

// The hexagon's white middle, as a share of the way to the rim.
constexpr double kWhiteReach = 0.05;

int channel(double aValue) { return std::clamp(RoundEven(aValue * 255), 0, 255); }

} // namespace

TColorPicker::TColorPicker(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      FPicture(kPictureWidth, kPictureHeight, QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("カラーピッカー"));
    setToolTip(QStringLiteral("色選択"));
    setMouseTracking(true);
    setFixedSize(FPicture.size());
    DrawAreas();
    GradPalette();
}

TColorPicker::~TColorPicker() = default;

void TColorPicker::DrawAreas()
{
    FPicture.fill(kBackColor);
    // The hexagon: the hues around a white centre.
    const QPointF c = hexagonCentre();
    for (int y = 0; y < FPicture.height(); ++y)
        for (int x = 0; x < FPicture.width(); ++x) {
            const double reach = hexagonReach(QPointF(x, y));
            if (reach > 1)
                continue;
            double hue = std::atan2(c.y() - y, x - c.x()) / (2 * std::numbers::pi);
            if (hue < 0)
                hue += 1;
            // A small white spot in the middle, full hues on the rim.
            const double saturation = std::max(0.0, (reach - kWhiteReach) / (1 - kWhiteReach));
            FPicture.setPixelColor(x, y, QColor::fromHsvF(float(std::min(hue, 1.0)), float(saturation), 1.0f));
        }
    // The grey ramp: black on the left to white on the right, in a rim.
    QPainter p(&FPicture);
    p.setPen(kRimColor);
    p.drawRect(QRect(QPoint(kRampLeft - 1, kRampTop - 1), QPoint(kRampRight, kRampBottom)));
    const int last = kRampRight - 1 - kRampLeft;
    for (int x = kRampLeft; x < kRampRight; ++x) {
        const int grey = RoundEven(255.0 * (x - kRampLeft) / last);
        p.fillRect(QRect(x, kRampTop, 1, kRampBottom - kRampTop), QColor(grey, grey, grey));
    }
}

void TColorPicker::SetSampleColor(TColor aColor)
{
    FSample = aColor;
    GradPalette();
}

void TColorPicker::GradPalette()
{
    const int h = FPicture.height();
    QPainter p(&FPicture);
    p.fillRect(QRect(QPoint(3, h - 28), QPoint(206, h - 4)), kBackColor);

    const double r = FSample & 0xFF, g = (FSample >> 8) & 0xFF, b = (FSample >> 16) & 0xFF;
    const double y = (0.299 * r + 0.587 * g + 0.114 * b) / 255;
    const double cb = (-0.1686 * r - 0.3311 * g + 0.4997 * b) / 255;
    const double cr = (0.4998 * r - 0.4185 * g - 0.0813 * b) / 255;
    const int marker = RoundEven((1 - y) / 0.005);
    for (int i = 1; i <= kStripLines; ++i) {
        const double luma = 1 - 0.005 * (i - 1);
        const QColor color(channel(luma + 1.4026 * cr), channel(luma - 0.3444 * cb - 0.7114 * cr),
                           channel(luma + 1.733 * cb));
        const int x = i + kStripX;
        // Lines run from their top down to h - 5, that row excluded.
        if (i == marker)
            p.fillRect(QRect(QPoint(x - 1, h - 26), QPoint(x + 1, h - 6)), color);
        else
            p.fillRect(QRect(QPoint(x, h - 23), QPoint(x, h - 6)), color);
    }
    update();
}

void TColorPicker::GoHomePosition(const QRect &aHome)
{
    FHome = aHome.topLeft();
    FHomePending = true;
    move(FHome);
}

bool TColorPicker::IsColorArea(QPoint aPoint) const
{
    const int x = aPoint.x(), y = aPoint.y();
    return hexagonReach(QPointF(aPoint)) <= 1
        || (x >= kRampLeft && x < kRampRight && y >= kRampTop && y < kRampBottom)
        || (x >= kStripLeft && x < kStripRight && y >= kStripTop && y < FPicture.height() - kStripMargin);
}

bool TColorPicker::InStripBand(QPoint aPoint) const
{
    const int x = aPoint.x(), y = aPoint.y();
    return x >= kStripLeft && x < kStripRight && y >= kBandTop && y < FPicture.height() - kStripMargin;
}

TColor TColorPicker::ColorAt(QPoint aPoint) const
{
    if (!FPicture.valid(aPoint))
        return clNone;
    const QRgb px = FPicture.pixel(aPoint);
    return rgbToColor(qRed(px), qGreen(px), qBlue(px));
}

void TColorPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, FPicture);
}

void TColorPicker::mouseMoveEvent(QMouseEvent *e)
{
    if (IsColorArea(e->position().toPoint()))
        setCursor(cursorFor(crSpoit));
    else
        unsetCursor();
    QWidget::mouseMoveEvent(e);
}

void TColorPicker::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (e->button() != Qt::LeftButton || !IsColorArea(at))
        return QWidget::mouseReleaseEvent(e);
    // The sample takes the colour; the strip keeps showing the colour it
    // was drawn from while the click was on the strip.
    FSample = ColorAt(at);
    try {
        if (OnColor)
            OnColor(FSample);
    } catch (const std::exception &err) {
        qWarning("mirtas: %s", err.what());
    }
    if (!InStripBand(at))
        GradPalette();
}

void TColorPicker::showEvent(QShowEvent *e)
{
    GradPalette();
    QWidget::showEvent(e);
}

bool TColorPicker::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (FHomePending) {
            FHomePending = false;
            move(FHome);
        }
        raise();
    }
    return QWidget::event(e);
}

} // namespace mirtas
