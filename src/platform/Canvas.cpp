/*
 * Turns stored TColor values into the wrapped QPainter's pen and brush, and records the pen's
 * width and colour for the getters.
 */
#include "platform/Canvas.h"

#include <QPen>

namespace mirtas {

void TCanvas::setPen(TColor color, int width)
{
    const QColor c = toQColor(color);
    // clNone, clDefault and the system colours convert to an invalid QColor and clear the pen.
    if (!c.isValid()) {
        clearPen();
        return;
    }
    FPenWidth = width < 1 ? 1 : width;
    FPenColor = color;
    QPen pen(c, FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    FPainter.setPen(pen);
}

void TCanvas::setBrush(TColor color)
{
    const QColor c = toQColor(color);
    if (!c.isValid())
        FPainter.setBrush(Qt::NoBrush);
    else
        FPainter.setBrush(c);
}

} // namespace mirtas
