#pragma once
// A page control without a window: it records what the handlers ask of it
// (repaints, cursor, focus) and answers PixelAt from a picture the test
// paints or sets.
#include "interact/PageView.h"
#include "model/ModelHooks.h"

#include <QImage>
#include <vector>

namespace mirtas::test {

class FakePageView : public IPageView {
public:
    struct TInvalidation {
        QRect rect;
        bool eraseBack = false;
    };

    explicit FakePageView(QSize aSize = QSize(800, 600))
        : BackBuffer(aSize, QImage::Format_RGB32)
    {
        BackBuffer.fill(Qt::white);
    }

    void InvalidateRect(const QRect &aRect, bool aEraseBack) override { Invalidated.push_back({aRect, aEraseBack}); }
    void Update() override { ++Updates; }
    void SetCursor(TCursor aCursor) override
    {
        CursorValue = aCursor;
        CursorHistory.push_back(aCursor);
    }
    TCursor Cursor() const override { return CursorValue; }
    bool HasFocus() const override { return Focused; }
    void SetFocus() override
    {
        Focused = true;
        ++FocusRequests;
    }
    TColor PixelAt(const QPoint &aPoint) override
    {
        if (!BackBuffer.rect().contains(aPoint))
            return clNone;
        return fromQColor(BackBuffer.pixelColor(aPoint));
    }
    QSize ClientSize() const override { return BackBuffer.size(); }

    // The union of every rectangle invalidated so far.
    QRect InvalidatedArea() const
    {
        QRect r;
        for (const TInvalidation &i : Invalidated)
            r = r.united(i.rect);
        return r;
    }
    // Whether some invalidation covered aRect entirely.
    bool Covered(const QRect &aRect) const
    {
        for (const TInvalidation &i : Invalidated)
            if (i.rect.contains(aRect))
                return true;
        return false;
    }
    void Reset()
    {
        Invalidated.clear();
        Updates = 0;
        CursorHistory.clear();
        FocusRequests = 0;
    }

    std::vector<TInvalidation> Invalidated;
    int Updates = 0;
    TCursor CursorValue = crDefault;
    std::vector<TCursor> CursorHistory;
    bool Focused = false;
    int FocusRequests = 0;
    QImage BackBuffer; // the page as last painted
};

// The page view, also the model's page surface.
class TestView : public FakePageView, public IPageSurface {
public:
    void InvalidateRect(const QRect &aRect, bool aEraseBack) override
    {
        FakePageView::InvalidateRect(aRect, aEraseBack);
    }
};

} // namespace mirtas::test
