/*
 * Lets the owner of a plain widget handle its events without subclassing it. Each overridden
 * handler forwards to its callback when one is set. Double click, release and context menu fall
 * back to QWidget's own handling when no callback is set. Resize always runs the base handler
 * first and then the callback.
 */
#pragma once
// A plain panel of the windows: its events are the window's (resize, paint,
// double click, release, context menu), handed over as callbacks.
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace mirtas {

class TPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;
    std::function<void(QPainter &)> onPaint;
    std::function<void()> onDoubleClick;
    std::function<void(QMouseEvent *)> onRelease;
    std::function<void(QContextMenuEvent *)> onContextMenu;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        if (onResize)
            onResize();
    }
    void paintEvent(QPaintEvent *) override
    {
        // With no painter callback, no QPainter is made at all.
        if (!onPaint)
            return;
        // The painter lives only for this call, so the callback must not keep a reference to it.
        QPainter p(this);
        onPaint(p);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (onDoubleClick)
            onDoubleClick();
        else
            QWidget::mouseDoubleClickEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (onRelease)
            onRelease(e);
        else
            QWidget::mouseReleaseEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        if (onContextMenu)
            onContextMenu(e);
        else
            QWidget::contextMenuEvent(e);
    }
};

} // namespace mirtas
