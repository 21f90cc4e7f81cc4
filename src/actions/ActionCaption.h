#pragma once
// The short caption an action shows in its authoring box ("ﾀｲﾏｰ",
// "ｸﾞﾙｰﾌﾟ"): centred across the box centre, its top 5 pixels above it.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace mirtas {

inline void drawActionCaption(TCanvas &aCanvas, const QRect &aBox, const QString &aText)
{
    QPainter &painter = aCanvas.painter();
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const QPoint centre = aBox.center();
    painter.drawText(QPoint(centre.x() - metrics.horizontalAdvance(aText) / 2, centre.y() - 5 + metrics.ascent()),
                     aText);
    painter.restore();
}

} // namespace mirtas
