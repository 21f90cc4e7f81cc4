/*
 * Maps the page's cursor kinds to cursors: stock Qt shapes for four of them, 32 by 32 line
 * drawings for four others, and the arrow for anything else. Each drawing is stroked twice so it
 * shows on light and dark pages alike.
 */
#include "app/PageCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mirtas {

namespace {

// A 32×32 picture drawn in black with a white rim, so it shows on any page.
QCursor drawn(const std::function<void(QPainter &)> &aDraw, int aHotX, int aHotY)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4-pixel white pass under the 2-pixel black pass of the same strokes leaves a one-pixel
    // white rim on each side.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    aDraw(p);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    aDraw(p);
    p.end();
    // The hot spot is the point the cursor acts at, such as the pen's tip at (2, 29).
    return QCursor(pix, aHotX, aHotY);
}

} // namespace

QCursor cursorFor(TCursor aCursor)
{
    switch (aCursor) {
    case crCross:
        return Qt::CrossCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crHand:
        return Qt::ClosedHandCursor;
    case crPen:
        return drawn([](QPainter &p) { p.drawLine(2, 29, 22, 9); p.drawLine(22, 9, 27, 4); p.drawLine(2, 29, 5, 22); }, 2, 29);
    case crSpoit:
        return drawn([](QPainter &p) { p.drawLine(3, 28, 18, 13); p.drawEllipse(QRectF(17, 4, 10, 10)); }, 3, 28);
    case crBrush:
        return drawn([](QPainter &p) { p.drawLine(12, 19, 27, 4); p.drawEllipse(QRectF(3, 19, 9, 9)); }, 5, 27);
    case crRound:
        return drawn([](QPainter &p) {
            // Qt arc angles are in sixteenths of a degree: the circle starts at 30° and runs 300°,
            // leaving a 60° gap where the arrowhead is drawn.
            p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 300 * 16);
            p.drawLine(25, 9, 26, 3);
            p.drawLine(25, 9, 19, 9);
        }, 16, 16);
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace mirtas
