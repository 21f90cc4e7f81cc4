/*
 * Hosts the current page as a widget. Paint events fill a back buffer through the painter callback
 * and copy it to the screen, and then the mouse handler draws its overlay on top, so PixelAt reads
 * the page without handles. Mouse, tablet and touch input become the handler's button and
 * shift-state calls; tablet and touch are folded into left-button presses through pointer, which
 * tracks whether such a press is open. Key presses go to the author handler. Each handler call
 * runs inside guarded, so its exceptions become messages.
 */
#include "app/BaseForm.h"

#include "app/PageCursors.h"
#include "interact/AuthorHandler.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QCursor>
#include <QTabletEvent>
#include <QTouchEvent>

namespace mirtas {

namespace {

TMouseButton buttonOf(Qt::MouseButton aButton)
{
    // Any button other than right or middle, including no button, maps to the left button.
    return aButton == Qt::RightButton ? mbRight : aButton == Qt::MiddleButton ? mbMiddle : mbLeft;
}

TShiftState shiftOf(Qt::KeyboardModifiers aMods, Qt::MouseButtons aButtons)
{
    TShiftState s = 0;
    if (aMods & Qt::ShiftModifier)
        s |= ssShift;
    if (aMods & Qt::ControlModifier)
        s |= ssCtrl;
    if (aMods & Qt::AltModifier)
        s |= ssAlt;
    // Held buttons go into the same set as the modifiers, so a move with the left button held
    // reports ssLeft.
    if (aButtons & Qt::LeftButton)
        s |= ssLeft;
    if (aButtons & Qt::RightButton)
        s |= ssRight;
    if (aButtons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

} // namespace

TBaseForm::TBaseForm(QWidget *parent) : QWidget(parent)
{
    // The paint event covers the exposed area from the back buffer, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking on, moves without a pressed button also reach mouseMoveEvent and the handler.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The default page size applies until setPageSize is called, and the widget is never resized
    // by its layout.
    setFixedSize(FPageSize);
}

void TBaseForm::setPageSize(QSize size)
{
    FPageSize = size;
    setFixedSize(size);
    update();
}

void TBaseForm::setLoading(bool loading)
{
    FLoading = loading;
    // Paints that arrive while loading are dropped by paintEvent, so ending the load repaints at
    // once.
    if (!loading)
        update();
}

void TBaseForm::setHandler(TMouseEventHandler *aHandler, TAuthorHandler *aAuthor)
{
    FHandler = aHandler;
    FAuthor = aAuthor;
}

void TBaseForm::paintEvent(QPaintEvent *e)
{
    if (FLoading || FPainting)
        return; // a paint that arrives during a paint is dropped
    FPainting = true;
    // The buffer is recreated whenever the widget size changes, and its old content is discarded.
    if (FBack.size() != size())
        FBack = QImage(size(), QImage::Format_RGB32);
    {
        // The page into the back buffer, only where it needs repainting.
        QPainter back(&FBack);
        // The clip keeps the white fill and the page painter off the parts of the buffer outside
        // the exposed region; fillRect covers the bounding rectangle, and the clip trims it to the
        // region.
        back.setClipRegion(e->region());
        back.fillRect(e->rect(), Qt::white);
        if (FPaint)
            FPaint(back);
    }
    QPainter p(this);
    p.setClipRegion(e->region());
    // Only the exposed rectangle is copied, and the screen painter gets the same clip.
    p.drawImage(e->rect(), FBack, e->rect());
    // Handles are drawn on the screen painter, not into FBack, so the buffer keeps the bare page
    // for PixelAt.
    if (FHandler) {
        TCanvas canvas(p);
        try {
            FHandler->PaintOver(canvas);
        } catch (const std::exception &) {
            // the handles are drawn again with the next repaint
        }
    }
    FPainting = false;
}

void TBaseForm::InvalidateRect(const QRect &aRect, bool)
{
    // An invalid rectangle asks for nothing. Others are clipped to the widget grown by one pixel
    // on each side, so on an 800x600 page a rectangle from (-5,-5) to (10,10) becomes (-1,-1) to
    // (10,10). The erase flag is ignored.
    if (aRect.isValid())
        update(aRect.intersected(rect().adjusted(-1, -1, 1, 1)));
}

void TBaseForm::SetCursor(TCursor aCursor)
{
    // A repeated request for the same cursor leaves the widget's cursor untouched.
    if (aCursor == FCursor)
        return;
    FCursor = aCursor;
    setCursor(cursorFor(aCursor));
}

TColor TBaseForm::PixelAt(const QPoint &aPoint)
{
    // Before the first paint, or outside the buffer, the answer is clNone. Otherwise it is the
    // colour the page painter drew, without handles.
    if (FBack.isNull() || !FBack.rect().contains(aPoint))
        return clNone;
    return fromQColor(FBack.pixelColor(aPoint));
}

void TBaseForm::guarded(const std::function<void()> &aWork)
{
    try {
        aWork();
    } catch (const EInteractError &err) {
        if (FMessages)
            FMessages->error(err.message());
    } catch (const std::exception &err) {
        if (FMessages)
            FMessages->error(QString::fromLocal8Bit(err.what()));
    }
}

void TBaseForm::mousePressEvent(QMouseEvent *e)
{
    if (!FHandler)
        return;
    const QPoint p = e->position().toPoint();
    const TMouseButton b = buttonOf(e->button());
    // For a press, buttons() already includes the pressed button, so the shift state holds it.
    const TShiftState s = shiftOf(e->modifiers(), e->buttons());
    guarded([&] { FHandler->MouseDown(b, s, p.x(), p.y()); });
}

void TBaseForm::mouseMoveEvent(QMouseEvent *e)
{
    if (!FHandler)
        return;
    const QPoint p = e->position().toPoint();
    const TShiftState s = shiftOf(e->modifiers(), e->buttons());
    guarded([&] { FHandler->MouseMove(s, p.x(), p.y()); });
}

void TBaseForm::mouseReleaseEvent(QMouseEvent *e)
{
    if (!FHandler)
        return;
    const QPoint p = e->position().toPoint();
    const TMouseButton b = buttonOf(e->button());
    // For a release, buttons() no longer holds the released button.
    const TShiftState s = shiftOf(e->modifiers(), e->buttons());
    guarded([&] { FHandler->MouseUp(b, s, p.x(), p.y()); });
}

void TBaseForm::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!FHandler)
        return;
    // The double click first, then the press it came with.
    const QPoint p = e->position().toPoint();
    const TMouseButton b = buttonOf(e->button());
    // ssDouble marks the following MouseDown as the second press of a double click.
    const TShiftState s = TShiftState(shiftOf(e->modifiers(), e->buttons()) | ssDouble);
    guarded([&] {
        FHandler->DblClick();
        FHandler->MouseDown(b, s, p.x(), p.y());
    });
}

void TBaseForm::pointer(QEvent::Type aType, QPoint aAt, Qt::KeyboardModifiers aMods)
{
    if (!FHandler)
        return;
    switch (aType) {
    case QEvent::MouseButtonPress:
        // FPointerDown records an open press. Moves then report ssLeft, and a release without a
        // press is ignored.
        FPointerDown = true;
        guarded([&] { FHandler->MouseDown(mbLeft, shiftOf(aMods, Qt::LeftButton), aAt.x(), aAt.y()); });
        break;
    case QEvent::MouseMove:
        guarded([&] { FHandler->MouseMove(shiftOf(aMods, FPointerDown ? Qt::LeftButton : Qt::NoButton), aAt.x(), aAt.y()); });
        break;
    case QEvent::MouseButtonRelease:
        if (!FPointerDown)
            break;
        FPointerDown = false;
        // The button is already up at release, so the shift state carries no button, as a mouse
        // release would.
        guarded([&] { FHandler->MouseUp(mbLeft, shiftOf(aMods, Qt::NoButton), aAt.x(), aAt.y()); });
        break;
    default:
        break;
    }
}

void TBaseForm::tabletEvent(QTabletEvent *e)
{
    if (!FHandler) {
        // An ignored tablet event leaves Qt free to deliver the same input as mouse events.
        e->ignore();
        return;
    }
    // Taken here, so no mouse event is made from it as well.
    e->accept();
    const QPoint at = e->position().toPoint();
    switch (e->type()) {
    case QEvent::TabletPress: pointer(QEvent::MouseButtonPress, at, e->modifiers()); break;
    case QEvent::TabletMove: pointer(QEvent::MouseMove, at, e->modifiers()); break;
    case QEvent::TabletRelease: pointer(QEvent::MouseButtonRelease, at, e->modifiers()); break;
    // Other tablet event types are accepted but passed on to nothing.
    default: break;
    }
}

bool TBaseForm::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(e);
        // Without a handler or touch points, QWidget's default handling runs.
        if (!FHandler || touch->points().isEmpty())
            return QWidget::event(e);
        // The position always comes from the first point in the list, so other fingers are not
        // followed separately.
        const QPoint at = touch->points().first().position().toPoint();
        const QEvent::Type as = e->type() == QEvent::TouchBegin  ? QEvent::MouseButtonPress
                              : e->type() == QEvent::TouchUpdate ? QEvent::MouseMove
                                                                  : QEvent::MouseButtonRelease;
        pointer(as, at, touch->modifiers());
        e->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // A cancelled touch ends an open press at the current cursor position, so the handler is
        // not left with a button held.
        if (FPointerDown && FHandler)
            pointer(QEvent::MouseButtonRelease, mapFromGlobal(QCursor::pos()), Qt::NoModifier);
        e->accept();
        return true;
    default:
        return QWidget::event(e);
    }
}

void TBaseForm::contextMenuEvent(QContextMenuEvent *e)
{
    // A mouse-caused menu request is accepted and goes no further, because the right press and
    // release already reached the handler. Keyboard requests, or a form without a handler, get the
    // default handling.
    if (FHandler && e->reason() == QContextMenuEvent::Mouse)
        e->accept();
    else
        QWidget::contextMenuEvent(e);
}

void TBaseForm::keyPressEvent(QKeyEvent *e)
{
    if (!FAuthor) {
        QWidget::keyPressEvent(e);
        return;
    }
    const TShiftState s = shiftOf(e->modifiers(), Qt::NoButton);
    // taken is cleared only for keys the author handler does not use; those go on to QWidget's
    // handling. If a handler call throws, the key still counts as taken.
    bool taken = true;
    guarded([&] {
        switch (e->key()) {
        case Qt::Key_Left: FAuthor->KeyArrow(TAuthorHandler::vkLeft, s); break;
        case Qt::Key_Up: FAuthor->KeyArrow(TAuthorHandler::vkUp, s); break;
        case Qt::Key_Right: FAuthor->KeyArrow(TAuthorHandler::vkRight, s); break;
        case Qt::Key_Down: FAuthor->KeyArrow(TAuthorHandler::vkDown, s); break;
        // Tab reaches this point because focusNextPrevChild returns false while an author handler
        // is set.
        case Qt::Key_Tab: FAuthor->KeyTab(); break;
        case Qt::Key_Delete: FAuthor->DeleteSelection(); break;
        case Qt::Key_Escape: FAuthor->ClearSelection(); break;
        case Qt::Key_A:
            if (held(s, ssCtrl))
                FAuthor->SelectAll();
            else
                taken = false;
            break;
        default: taken = false; break;
        }
    });
    if (!taken)
        QWidget::keyPressEvent(e);
}

} // namespace mirtas
