// One selected object: taken, moved, copied by Ctrl-dragging, edited.
#include "interact/AuthorStates.h"

#include "interact/Adsorb.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ObjCopy.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "model/RecordScope.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TTakeObjEvent, TCustomObjEvent)

TTakeObjEvent::TTakeObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    // The taken object becomes active and its grips come up at once. GrabEventClass lets the
    // handler's ChooseEvent send a press on a grip to TGrabEvent.
    FHandler.SetActiveObj(aObj);
    SetGrabState(gsNormal);
    GrabEventClass = &TGrabEvent::ClassInfo();
}

void TTakeObjEvent::Leave()
{
    // Leaving while an object is held drops back to gsOpen; nothing changes without one.
    if (FObj)
        SetGrabState(gsOpen);
}

void TTakeObjEvent::ChangeObj(TCommonObj *aObj)
{
    // Retargets when the object is new, or when the grips show an object other than this one.
    if (aObj && (aObj != FObj || FHandler.GripGrabs()->Obj() != aObj)) {
        FObj = aObj;
        FHandler.SetActiveObj(aObj);
        SetGrabState(gsNormal);
        // Retargeted after it had let go of its object: it listens again.
        if (FHandler.EventsOwner != this || !FHandler.OnMouseDown)
            Bind(true, true, true);
    } else if (aObj) {
        // The same object again opens it, unless a move or a key-in is under way.
        if (GrabState() != gsMoving && GrabState() != gsKeyin)
            SetGrabState(gsOpen);
    } else {
        // A null object lets go entirely and stops listening to the mouse.
        SetGrabState(gsNormal);
        FObj = nullptr;
        Bind(false, false, false);
    }
}

MIRTAS_DEFINE_EVENT_CLASS(TAuthorObjEvent, TTakeObjEvent)

TAuthorObjEvent::TAuthorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TTakeObjEvent(aOwner, aObj)
{
    Bind(true, true, true);
}

bool TAuthorObjEvent::IsContinue(TMouseEventHandler &, TShiftState aShift, int, int)
{
    // Ctrl with at most 3 moves since the press asks for the multi-object state. More moves make a
    // Ctrl-drag copy, which MouseUp handles. The current state never continues.
    FChangeClass = held(aShift, ssCtrl) && FDragCount <= 3 ? &TMultiObjEvent::ClassInfo() : nullptr;
    return false;
}

void TAuthorObjEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // A press during a move is ignored. Otherwise it starts snapping for the object, marks the
    // press point and restarts the move count.
    if (!FObj || GrabState() == gsMoving)
        return;
    if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
        adsorb->Open(FObj);
    FOpenPos = QPoint(X, Y);
    FDragCount = 0;
    if (GrabState() == gsNormal)
        SetGrabState(gsOpen);
    else if (GrabState() == gsOpen)
        SetGrabState(gsStandby);
}

void TAuthorObjEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (held(aShift, ssLeft) && FObj)
        ++FDragCount;
    switch (GrabState()) {
    case gsOpen:
        // Moves climb from open to standby to moving, one step per move, as far as CanDrag
        // permits.
        if (FDrag->CanDrag(gsOpen, aShift))
            SetGrabState(gsStandby);
        break;
    case gsStandby:
        if (FDrag->CanDrag(gsStandby, aShift))
            SetGrabState(gsMoving);
        break;
    case gsMoving: {
        int dx = X - FOpenPos.x(), dy = Y - FOpenPos.y();
        // Shift keeps only the longer axis, and ties go horizontal: dx 7, dy -3 gives (7, 0).
        if (held(aShift, ssShift)) {
            if (std::abs(dx) >= std::abs(dy))
                dy = 0;
            else
                dx = 0;
        }
        FDrag->DragDraw(FDrag->OffsetGrabs(QPoint(dx, dy)));
        break;
    }
    default:
        break;
    }
    switch (GrabState()) {
    case gsNormal:
    case gsOpen:
    case gsStandby:
    case gsMoving:
    case gsKeyin:
    case gsCoating:
        UpdateCursor(X, Y, aShift);
        break;
    default:
        break;
    }
}

void TAuthorObjEvent::MouseUp(TMouseButton, TShiftState aShift, int X, int Y)
{
    if (!FObj)
        return;
    if (GrabState() == gsStandby) {
        SetGrabState(gsOpen);
        return;
    }
    if (GrabState() != gsMoving)
        return;
    auto *drag = static_cast<TObjDrag *>(FDrag);
    // A Ctrl release after more than 3 moves copies. Pressed at (100,50) and released at (130,70),
    // the copy is offset by (30,20).
    if (held(aShift, ssCtrl) && FDragCount > 3) {
        drag->HideOutline();
        TCommonObj *copy = CopyOnPage(*FObj, TRealPoint(X - FOpenPos.x(), Y - FOpenPos.y()));
        // The state goes back to open even when no copy could be made.
        SetGrabState(gsOpen);
        if (!copy)
            return;
        FHandler.Undo().Add(uoCreate, copy);
        if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
            adsorb->AddObj(copy);
        // The copy is not FObj, so ChangeObj makes it the held, active object and binds again.
        ChangeObj(copy);
        FHandler.View().InvalidateRect(copy->BoundsRect(), false);
        return;
    }
    // An ordinary drag ends here: the move is recorded, then the drag closes and the grips are
    // rebuilt from its polygon.
    FHandler.Undo().LeaveAnimation();
    FHandler.Undo().Add(uoMouseMove, FObj);
    SetCursor(crDefault);
    FHandler.GripGrabs()->Invalidate(false);
    FDrag->Close(true);
    FDrag->PolygonToGrab();
    FDrag->RefreshGrabs();
    SetGrabState(gsOpen);
    // Object mode stays only while the rotate button is down.
    if (!FHandler.Buttons().RotateDown())
        SetObjMode(omNon);
}

void TAuthorObjEvent::RemoveObj() { RemoveSingle(FHandler, *FDrag, FObj); }

MIRTAS_DEFINE_EVENT_CLASS(TEditorObjEvent, TAuthorObjEvent)

TEditorObjEvent::TEditorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TAuthorObjEvent(aOwner, aObj)
{
    BindDblClick();
}

void TEditorObjEvent::DblClick()
{
    // Key-in starts only on text forms whose Data query for EditStart gives a true value.
    if (FObj && inSet(FObj->GetObjInfo().FormType, otText) && FObj->Data(valuenames::EditStart.toString(), QVariant()))
        SetGrabState(gsKeyin);
}

} // namespace mirtas
