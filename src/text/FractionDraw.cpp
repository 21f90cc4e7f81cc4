/*
 * Measures and paints label text with fraction markup on one line, working from the pieces
 * SplitFractions returns. The constructor fixes the line height and the pixel font height, and
 * FractionWidth, BarY and Draw all derive from these. A TFracDraw must therefore be built from the
 * font at the zoom it is drawn with. DrawWidth and Draw walk the same pieces with the same width
 * rules, so the measured width equals the width Draw returns.
 */
#include "text/FractionDraw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace mirtas {

TFracDraw::TFracDraw(const QFont &aFont, double aCharExtra) : FFont(aFont), FCharExtra(aCharExtra)
{
    const QFontMetricsF metrics(FFont);
    FLineHeight = int(std::ceil(metrics.height()));
    // pixelSize() is -1 for a font sized in points; the rounded line height is used as the pixel
    // height then.
    FFontHeight = FFont.pixelSize() > 0 ? FFont.pixelSize() : int(std::lround(metrics.height()));
}

int TFracDraw::FracHeight(const QString &aText, int h)
{
    // Example: h = 32 gives 64 + 2 + 1 = 67 pixels once the text holds a fraction.
    return HasFraction(aText) > 0 ? 2 * h + h / 16 + 1 : h;
}

double TFracDraw::PlainWidth(const QString &aText) const
{
    return QFontMetricsF(FFont).horizontalAdvance(aText) + FCharExtra * aText.size();
}

double TFracDraw::FractionWidth(const TFracPiece &aPiece) const
{
    return std::max(PlainWidth(aPiece.Numerator), PlainWidth(aPiece.Denominator)) + std::abs(FFontHeight) / 2;
}

double TFracDraw::DrawWidth(const QString &aText) const
{
    double width = 0;
    for (const TFracPiece &p : SplitFractions(aText))
        width += p.Fraction ? FractionWidth(p) : PlainWidth(p.Text);
    return width;
}

// Integer division: with a line height of 32 the bar sits at aTop + 31.
double TFracDraw::BarY(double aTop) const { return aTop + FLineHeight - FLineHeight / 30; }

double TFracDraw::Draw(QPainter &aPainter, const QString &aText, QPointF aTopLeft, const QColor &aColor) const
{
    const std::vector<TFracPiece> pieces = SplitFractions(aText);
    const bool fractions = std::any_of(pieces.begin(), pieces.end(), [](const TFracPiece &p) { return p.Fraction; });
    const QFontMetricsF metrics(FFont);
    const int h = FLineHeight;
    aPainter.save();
    aPainter.setFont(FFont);
    aPainter.setPen(aColor);
    double x = aTopLeft.x();
    const double top = aTopLeft.y();
    auto text = [&](const QString &aRun, double aX, double aTop) {
        // Character spacing as the label asks for it.
        double at = aX;
        if (FCharExtra == 0) {
            aPainter.drawText(QPointF(aX, aTop + metrics.ascent()), aRun);
            return;
        }
        for (const QChar c : aRun) {
            aPainter.drawText(QPointF(at, aTop + metrics.ascent()), QString(c));
            at += metrics.horizontalAdvance(c) + FCharExtra;
        }
    };
    for (const TFracPiece &p : pieces) {
        if (!p.Fraction) {
            text(p.Text, x, fractions ? top + h / 2.0 : top);
            x += PlainWidth(p.Text);
            continue;
        }
        const double w = FractionWidth(p);
        text(p.Numerator, x + (w - PlainWidth(p.Numerator)) / 2, top);
        // The denominator's top is the fraction height less one line: with h = 32 it starts at top
        // + 35, and the numerator at top.
        text(p.Denominator, x + (w - PlainWidth(p.Denominator)) / 2, top + FracHeight(p.Text, h) - h);
        // The bar, in the text's colour.
        const double barWidth = std::max(1.0, std::round(std::abs(FFontHeight) * 0.09));
        aPainter.setPen(QPen(aColor, barWidth, Qt::SolidLine, Qt::FlatCap));
        const double y = BarY(top);
        aPainter.drawLine(QPointF(x, y), QPointF(x + w - FCharExtra, y));
        aPainter.setPen(aColor);
        x += w;
    }
    aPainter.restore();
    return x - aTopLeft.x();
}

} // namespace mirtas
