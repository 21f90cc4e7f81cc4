#pragma once
// The page background under a node, kept while the node is dragged so that
// only the node has to be redrawn, not the whole page.
#include <QImage>
#include <QPoint>

namespace mirtas {

class TCanvas;
class TCommonObj;

class TClearDraw {
public:
    explicit TClearDraw(const TCommonObj &aOwner, double aZoom = 1.0) : FOwner(aOwner), FZoom(aZoom) {}

    // Copies the part of the page picture under the owner's bounds (at the zoom).
    void Capture(const QImage &aPage);
    // Whether a background is held.
    bool State() const { return !FBackBmp.isNull(); }
    // Puts the background back, shifted by aOffset.
    void Draw(TCanvas &aCanvas, QPoint aOffset = {}) const;
    QPoint TopLeft() const { return FTopLeft; }
    const QImage &BackBmp() const { return FBackBmp; }

private:
    const TCommonObj &FOwner;
    double FZoom;
    QImage FBackBmp;
    QPoint FTopLeft;
};

} // namespace mirtas
