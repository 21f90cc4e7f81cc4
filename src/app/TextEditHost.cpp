/*
 * Keeps at most one text edit window open. Starting an edit ends any other and places the window
 * over the object's frame on the page surface or over a given panel of the authoring window. Begin
 * and end are reported through the wiring's callbacks. The window calls Finish when it ends, which
 * clears the host's state before the window is deleted later. Forget drops the window and reports
 * an end with no object.
 */
#include "app/TextEditHost.h"

#include "app/TextEditWindow.h"
#include "text/TextObjects.h"

#include <QStyle>
#include <QWidget>
#include <cmath>

namespace mirtas {

TTextEditHost::TTextEditHost(TWiring aWiring) : FWiring(std::move(aWiring)) {}

TTextEditHost::~TTextEditHost()
{
    // OnEndEdit is cleared first so deleting the window cannot call back into this host while it
    // is being destroyed.
    if (FWindow) {
        FWindow->OnEndEdit = nullptr;
        delete FWindow;
    }
}

bool TTextEditHost::StartEdit(TCommonObj &aObj, bool aScroll, const QRect *aPlace)
{
    auto *editor = dynamic_cast<TCustomEditor *>(&aObj);
    // Only editor objects can be edited, and asking again for the object already open does
    // nothing.
    if (!editor || FObj == &aObj)
        return false;
    EndAll();
    QWidget *parent = aPlace ? FWiring.Window : FWiring.Surface;
    if (!parent)
        return false;
    QRect client;
    double zoom = 1.0;
    bool scroll = aScroll;
    if (aPlace) {
        // Over a panel: the object takes the panel's place and size; the
        // scroll bar is always there, inside the panel when asked.
        client = QRect(parent->mapFromGlobal(aPlace->topLeft()), aPlace->size());
        // Example: a 200-pixel panel with a 16-pixel scroll bar extent leaves 184 for the text,
        // never less than 1.
        if (aScroll)
            client.setWidth(std::max(1, client.width() - parent->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        scroll = true;
        editor->SetPolygon(textFrameOf(QRectF(client)));
    } else {
        const QRectF frame = editor->FrameRect();
        client = QRect(QPoint(int(std::lround(frame.left())), int(std::lround(frame.top()))),
                       QPoint(int(std::lround(frame.right())), int(std::lround(frame.bottom()))));
        zoom = pageZoomOf(aObj);
    }
    FObj = &aObj;
    auto *window = new TKvEditorWin(*editor, parent, client, zoom, scroll);
    FWindow = window;
    window->OnEndEdit = [this] { Finish(); };
    if (FWiring.Began)
        FWiring.Began(aObj);
    window->raise();
    window->show();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    return true;
}

void TTextEditHost::Finish()
{
    TKvEditorWin *window = FWindow;
    TCommonObj *obj = FObj;
    // Both fields are cleared before the Ended callback, so that callback sees no edit open and
    // may start a new one.
    FObj = nullptr;
    FWindow = nullptr;
    if (!window)
        return;
    window->OnEndEdit = nullptr;
    window->hide();
    // The window may be in one of its own event handlers.
    window->deleteLater();
    auto *editor = dynamic_cast<TCustomEditor *>(obj);
    if (!editor || !window->Object())
        return;
    const bool changed = editor->Box().Text().Modified();
    editor->EditEnded();
    if (FWiring.Ended)
        FWiring.Ended(obj, changed);
}

void TTextEditHost::EndEdit(TCommonObj &aObj)
{
    if (FObj == &aObj && FWindow)
        FWindow->End();
}

void TTextEditHost::EndAll()
{
    if (FWindow)
        FWindow->End();
    FObj = nullptr;
}

bool TTextEditHost::Editing(const TCommonObj &aObj) const { return FObj == &aObj && FWindow; }

void TTextEditHost::Forget(const TCommonObj &aObj)
{
    if (FObj != &aObj)
        return;
    FObj = nullptr;
    if (FWindow) {
        FWindow->Forget();
        FWindow->OnEndEdit = nullptr;
        FWindow->hide();
        FWindow->deleteLater();
        FWindow = nullptr;
        if (FWiring.Ended)
            FWiring.Ended(nullptr, false);
    }
}

} // namespace mirtas
