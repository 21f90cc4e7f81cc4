#pragma once
// The page surface: the widget the current page is painted on. It has no
// frame of its own; the windows dock it into their scroll or picture panel.
// It keeps the page as last painted (the back buffer the dropper reads),
// draws the mouse handler's handles and outlines over it, and turns Qt's
// mouse and key events into the handler's input.
#include "interact/PageView.h"
#include "model/ModelHooks.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

class QPainter;

namespace mirtas {

class IMessageService;
class TAuthorHandler;
class TCanvas;
class TMouseEventHandler;

class TBaseForm : public QWidget, public IPageView, public IPageSurface {
    Q_OBJECT
public:
    using PaintFn = std::function<void(QPainter &)>;
    explicit TBaseForm(QWidget *parent = nullptr);

    // Page size at the current zoom, in pixels.
    void setPageSize(QSize size);
    QSize pageSize() const { return FPageSize; }
    // What draws the page; until a book is open the page is plain white.
    void setPainter(PaintFn fn) { FPaint = std::move(fn); update(); }
    // While loading, the surface does not paint.
    void setLoading(bool loading);
    bool isLoading() const { return FLoading; }
    // The handler that gets the mouse (not owned; none: the page only shows).
    void setHandler(TMouseEventHandler *aHandler, TAuthorHandler *aAuthor);
    // Where errors of the handler are shown.
    void setMessages(IMessageService *aMessages) { FMessages = aMessages; }

    QSize sizeHint() const override { return FPageSize; }

    // ---- IPageView / IPageSurface ----
    void InvalidateRect(const QRect &aRect, bool aEraseBack) override;
    void Update() override { update(); }
    void SetCursor(TCursor aCursor) override;
    TCursor Cursor() const override { return FCursor; }
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::MouseFocusReason); }
    TColor PixelAt(const QPoint &aPoint) override;
    QSize ClientSize() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // A pen tablet and a touch screen draw and drag like the mouse's left
    // button (the first finger only).
    void tabletEvent(QTabletEvent *e) override;
    bool event(QEvent *e) override;
    // A right click on the page is the handler's: it opens the context menu
    // itself, or none (link and creation modes).
    void contextMenuEvent(QContextMenuEvent *e) override;
    // Tab belongs to the selection while a handler is set.
    bool focusNextPrevChild(bool next) override { return FAuthor ? false : QWidget::focusNextPrevChild(next); }

private:
    // Runs handler work; errors become messages, never cross the event loop.
    void guarded(const std::function<void()> &aWork);
    // A press, move or release of the left button at a point (tablet, touch).
    void pointer(QEvent::Type aType, QPoint aAt, Qt::KeyboardModifiers aMods);
    bool FPointerDown = false;

    QSize FPageSize{800, 600};
    PaintFn FPaint;
    bool FLoading = false;
    bool FPainting = false;
    QImage FBack; // the page as last painted, without handles
    TMouseEventHandler *FHandler = nullptr;
    TAuthorHandler *FAuthor = nullptr;
    IMessageService *FMessages = nullptr;
    TCursor FCursor = crDefault;
};

} // namespace mirtas
