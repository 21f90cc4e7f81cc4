/*
 * Places and paints the lines of a TLmSimpleText in a turned rectangle. Place takes the
 * rectangle's across and down directions and size from its corners, stacks the lines by TextAlign
 * with each line centred across, and returns each line's baseline start and angle. Draw turns the
 * painter to each placed line and writes it in the zoomed font, which is kept unturned.
 */
#include "text/SimpleText.h"

#include "platform/Canvas.h"
#include "text/TextDraw.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace mirtas {

namespace {

QPointF qpt(const TRealPoint &p) { return {p.rx, p.ry}; }

double length(const QPointF &p) { return std::hypot(p.x(), p.y()); }

} // namespace

TLmSimpleText::TLmSimpleText() : FFont(TMetaFont::kDefaultFace) {}

void TLmSimpleText::SetText(const QString &aText) { FLines = aText.split(u'\n'); }

TMetaFont TLmSimpleText::ZoomedFont() const
{
    TMetaFont font = FFont;
    // A zoom that is not finite and positive counts as 1. The zoomed font holds the height
    // negated: a height of 12 at zoom 2 becomes -24, so the cell that Place takes as -Height() is
    // 24.
    const double zoom = std::isfinite(Zoom) && Zoom > 0.0 ? Zoom : 1.0;
    font.SetHeight(std::int32_t(std::lround(std::min(10000.0, -FFont.Height() * zoom))));
    // Draw turns the painter itself, so the font must not turn the text a second time.
    font.SetAngle(0.0);
    return font;
}

std::vector<TLmSimpleText::TPlacedLine> TLmSimpleText::Place(const TArray4Point &aCorners) const
{
    QPointF a = qpt(aCorners[0]), b = qpt(aCorners[1]), d = qpt(aCorners[3]);
    // When the top edge runs right to left, the opposite corners serve as top left, top right and
    // bottom left, which turns the text half round.
    if (AutoTurn && b.x() < a.x()) {
        // Reading from the opposite corner keeps the text upright.
        a = qpt(aCorners[2]);
        b = qpt(aCorners[3]);
        d = qpt(aCorners[1]);
    }
    const double width = length(b - a);
    const double height = length(d - a);
    // A rectangle with no width falls back to a horizontal across direction. One with no height
    // takes across turned a quarter, so lines still stack.
    const QPointF across = width > 0.0 ? (b - a) / width : QPointF(1.0, 0.0);
    const QPointF down = height > 0.0 ? (d - a) / height : QPointF(-across.y(), across.x());
    const double angle = std::atan2(across.y(), across.x());

    const TMetaFont font = ZoomedFont();
    const double cell = -font.Height();
    const double gap = (std::isfinite(LineGap) ? LineGap : 0.0) * (std::isfinite(Zoom) && Zoom > 0.0 ? Zoom : 1.0);
    // For example, 3 lines with cell 24 and gap 4 make a block of 3*24 + 2*4 = 80; in a height of
    // 100 it starts at 10 when centred.
    const double block = FLines.size() * cell + std::max<qsizetype>(0, FLines.size() - 1) * gap;
    double top = (height - block) / 2.0;
    if (TextAlign == tlTop)
        top = 0.0;
    else if (TextAlign == tlBottom)
        top = height - block;

    std::vector<TPlacedLine> placed;
    for (const QString &line : FLines) {
        // Each line is centred by its own width; the baseline sits kBaselineRatio of a cell below
        // the line's top.
        const double x = (width - font.TextWidth(line)) / 2.0;
        const double y = top + cell * kBaselineRatio;
        placed.push_back({line, a + across * x + down * y, angle});
        top += cell + gap;
    }
    return placed;
}

void TLmSimpleText::Draw(QPainter &aPainter, const TArray4Point &aCorners) const
{
    const TMetaFont font = ZoomedFont();
    TCanvas canvas(aPainter);
    for (const TPlacedLine &line : Place(aCorners)) {
        aPainter.save();
        aPainter.translate(line.Origin);
        aPainter.rotate(line.Angle * 180.0 / std::numbers::pi);
        font.TextOut(canvas, QPointF(0.0, 0.0), line.Text);
        aPainter.restore();
    }
}

} // namespace mirtas
