// Painting in a lesson: a click paints the surface under it with the
// sample colour; a paint the surface refuses leaves no step behind.
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "undo/ExUndo.h"

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TExCoatingEvent, TCustomObjEvent)

TExCoatingEvent::TExCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    // Keeps the object mode as coating: painting, not dragging, is what the next clicks do.
    Bind(true, false, true);
    SetCursor(crBrush);
}

bool TExCoatingEvent::CanCoatAt(int X, int Y, TCommonObj *aObj)
{
    TCommonObj *obj = aObj;
    if (obj) {
        if (TExecHandler::Driven(*obj) || !obj->Search(TRealPoint(X, Y), k_All))
            return false;
    } else {
        TCustomCompo *page = FHandler.Root();
        obj = page ? page->Search(TRealPoint(X, Y), k_Coat) : nullptr;
        if (!obj)
            return false;
    }
    const TFormType form = obj->GetObjInfo().FormType;
    return inSet(form, otSurface) && !inSet(form, otStamp);
}

// A press only marks the coating state; the paint is applied on release.
void TExCoatingEvent::MouseDown(TMouseButton, TShiftState, int, int) { SetGrabState(gsCoating); }

void TExCoatingEvent::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    // A release without a matching press in this event does nothing.
    if (GrabState() != gsCoating)
        return;
    TCustomCompo *page = FHandler.Root();
    TCommonObj *target = page ? page->Search(TRealPoint(X, Y), k_Coat) : nullptr;
    auto *draw = dynamic_cast<TDrawObj *>(target);
    // The target must be a TDrawObj, shown, and acceptable to CanCoatAt.
    if (!draw || !draw->ICan(atShow) || !CanCoatAt(X, Y, draw))
        return;
    TExUndo *undo = static_cast<TExecHandler &>(FHandler).LessonUndo;
    if (undo)
        undo->Edit(eoEdit, draw, false);
    bool more = true;
    const bool took = draw->TakeColor(TRealPoint(X, Y), FHandler.ColorSample.Color, more);
    // TakeColor clearing more ends coating mode. This happens whether or not the paint was taken.
    if (!more)
        SetObjMode(omNon);
    if (!took) {
        if (undo)
            undo->Cancel(draw, eoEdit);
        return;
    }
    // The maker is rebuilt and redrawn only after a paint was taken.
    if (TCustomMaker *maker = draw->Maker()) {
        maker->Update();
        maker->Invalidate(false);
    }
}

} // namespace mirtas
