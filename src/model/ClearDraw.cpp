/*
 * Capture keeps a copy of the page picture under the owner's zoomed bounds, and Draw paints that
 * copy back at its kept corner.
 */
#include "model/ClearDraw.h"

#include "model/CommonObj.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

namespace mirtas {

void TClearDraw::Capture(const QImage &aPage)
{
    const QRect b = FOwner.BoundsRect();
    const QRect zoomed(QPoint(RoundEven(b.left() * FZoom), RoundEven(b.top() * FZoom)),
                       QSize(RoundEven(b.width() * FZoom), RoundEven(b.height() * FZoom)));
    // Clipping to the picture keeps only the on-page part; bounds wholly off the page keep
    // nothing, so State is false.
    const QRect area = zoomed.intersected(aPage.rect());
    FTopLeft = area.topLeft();
    FBackBmp = area.isEmpty() ? QImage() : aPage.copy(area);
}

void TClearDraw::Draw(TCanvas &aCanvas, QPoint aOffset) const
{
    if (State())
        aCanvas.painter().drawImage(FTopLeft + aOffset, FBackBmp);
}

} // namespace mirtas
