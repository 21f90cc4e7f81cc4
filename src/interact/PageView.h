#pragma once
// What a mouse handler needs of the page control it covers: repainting,
// the cursor, the focus, and the picture last painted (the back buffer
// the dropper reads). The page widget implements it; tests use a fake.
#include "interact/Cursors.h"
#include "platform/Color.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mirtas {

class IPageView {
public:
    virtual ~IPageView() = default;
    // Repaint a rectangle of the page control (page pixels at its zoom).
    virtual void InvalidateRect(const QRect &aRect, bool aEraseBack) = 0;
    // Repaint the whole control.
    virtual void Update() = 0;
    virtual void SetCursor(TCursor aCursor) = 0;
    virtual TCursor Cursor() const = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFocus() = 0;
    // The colour of the page as last painted at aPoint; clNone outside it.
    virtual TColor PixelAt(const QPoint &aPoint) = 0;
    virtual QSize ClientSize() const = 0;
};

} // namespace mirtas
