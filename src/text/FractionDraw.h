#pragma once
// The fraction painter of labels: text with fraction markup drawn on one
// line, plain runs level with the fraction bars, each fraction as its
// numerator over a bar over its denominator.
#include "text/FractionMarkup.h"

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace mirtas {

class TFracDraw {
public:
    // aFont: the label's font (already at the zoom it is drawn with).
    explicit TFracDraw(const QFont &aFont, double aCharExtra = 0);

    // The height of a text line of h pixels: h without fractions, else two
    // lines and a little more for the bar (2h + h div 16 + 1).
    static int FracHeight(const QString &aText, int h);
    // The height of a blank in the font (the h of a line).
    int LineHeight() const { return FLineHeight; }
    // The width of one fraction: the wider of its parts + |font height| div 2.
    double FractionWidth(const TFracPiece &aPiece) const;
    // The width of a text: its plain runs and its fractions.
    double DrawWidth(const QString &aText) const;
    // Draws the text with its top-left at aTopLeft, in aColor; returns the
    // width drawn. Plain runs are lowered by half a line when the text holds
    // a fraction, so that they sit level with the bars.
    double Draw(QPainter &aPainter, const QString &aText, QPointF aTopLeft, const QColor &aColor) const;
    // Where the bar of the fraction drawn at aTop lies (its y).
    double BarY(double aTop) const;

private:
    double PlainWidth(const QString &aText) const;

    QFont FFont;
    double FCharExtra;
    int FLineHeight = 0;
    int FFontHeight = 0; // |font height| in pixels
};

} // namespace mirtas
