// One object in a lesson: picked up (its handles shown), dragged when its
// permissions allow, carried with Shift, run when clicked and runnable.
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "lesson/TrayHandling.h"
#include "model/CustomCompo.h"
#include "model/DisplayNames.h"
#include "model/KvIterator.h"
#include "model/ObjInfo.h"
#include "undo/ExUndo.h"

namespace mirtas {

namespace {

// The handler is cast without a check, so these events must belong to a TExecHandler; the history
// may be null and callers test it before recording.
TExUndo *lessonUndo(TMouseEventHandler &aHandler) { return static_cast<TExecHandler &>(aHandler).LessonUndo; }

// True when the object's form type includes otAction; Selectable and the press in gsOpen use it to
// tell actions from plain objects.
bool actionObj(const TCommonObj &aObj) { return inSet(aObj.GetObjInfo().FormType, otAction); }

} // namespace

MIRTAS_DEFINE_EVENT_CLASS(TExObjEvent, TCustomObjEvent)

TExObjEvent::TExObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    // The handler's active object becomes aObj (which also makes it visible), presses on a handle
    // go to TExGrabEvent, and all three binds start on.
    FHandler.SetActiveObj(aObj);
    SetGrabState(gsNormal);
    GrabEventClass = &TExGrabEvent::ClassInfo();
    Bind(true, true, true);
}

TExDrag &TExObjEvent::Drag() const { return static_cast<TExecHandler &>(FHandler).ExDrag(); }

// User-made objects (awUser) and non-actions can always be picked up. An action can only when it
// allows dragging, sizing, turning or plain selection and nothing drives it; an atDrag action
// linked to a pin passes, since Driven is false for pins.
bool TExObjEvent::Selectable(const TCommonObj &aObj)
{
    const TActType kinds = aObj.Param.ActType;
    if (inSet(kinds, awUser) || !actionObj(aObj))
        return true;
    return (inSet(kinds, atDrag) || inSet(kinds, atSize) || inSet(kinds, atRotate) || inSet(kinds, atSelectable))
        && !TExecHandler::Driven(aObj);
}

void TExObjEvent::ChangeObj(TCommonObj *aObj)
{
    // The same object keeps its grab state; a new one restarts at gsNormal, with all binds off
    // when aObj is null.
    if (aObj == FObj)
        return;
    FObj = aObj;
    FHandler.SetActiveObj(aObj);
    SetGrabState(gsNormal);
    Bind(aObj != nullptr, aObj != nullptr, aObj != nullptr);
}

// Always false; its only effect is ending a carry (gsMoving), so the press that follows is handled
// by a fresh state choice.
bool TExObjEvent::IsContinue(TMouseEventHandler &, TShiftState, int, int)
{
    // A carried object is put down by the next press.
    if (GrabState() == gsMoving && FObj) {
        FTracer.Stop(*FObj);
        Drag().Close(true);
        SetGrabState(gsNormal);
    }
    return false;
}

// The handles are hidden before the drag opens and tracing starts; callers must have FObj set, and
// FLast is not touched here.
void TExObjEvent::StartObjDrag()
{
    FHandler.GripGrabs()->HideGrab();
    Drag().Open(FObj);
    FTracer.Start(*FObj);
    SetGrabState(gsMoving);
    SetCursor(crHand);
}

void TExObjEvent::MouseDown(TMouseButton, TShiftState aShift, int X, int Y)
{
    // Presses on an object without a represent are ignored, and FPressed is not set for them.
    if (!FObj || !FObj->AsRepresent())
        return;
    FPressed = true;
    // The state before this press changes it; MouseUp needs it to tell a Shift-release on an
    // already picked-up object from the first pick-up.
    FPressState = GrabState();
    // Tray membership is taken at the press, so the tray step after release compares with where
    // the object lay before it moved.
    FOnTheTray = TTrayHandling::OnTheTray(*FObj);
    FLast = FOpenPos = QPoint(X, Y);
    TExUndo *undo = lessonUndo(FHandler);
    switch (GrabState()) {
    case gsMoving:
        SetGrabState(gsNormal);
        break;
    case gsNormal:
        if (Selectable(*FObj)) {
            // The object's state before any move is recorded, so a later drag can be undone.
            if (undo)
                undo->Drag(FObj, false);
            SetGrabState(gsOpen);
            Drag().OpenGrab(FObj);
        } else if (FHandler.GripGrabs()->Obj() && FHandler.GripGrabs()->Obj() != FObj) {
            Drag().OpenGrab(nullptr);
        }
        break;
    case gsOpen:
        // In gsOpen a press arms a drag (gsStandby) for non-actions or actions that allow dragging
        // or sizing and when CanDrag agrees; any other action is put down.
        if (!actionObj(*FObj) || inSet(FObj->Param.ActType, atDrag) || inSet(FObj->Param.ActType, atSize)) {
            if (undo)
                undo->Drag(FObj, false);
            if (Drag().CanDrag(gsOpen, aShift))
                SetGrabState(gsStandby);
        } else {
            SetGrabState(gsNormal);
        }
        break;
    default:
        break;
    }
}

void TExObjEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (!FObj)
        return;
    switch (GrabState()) {
    case gsOpen:
        // Only a move with the press on this object turns gsOpen into gsStandby; hovering only
        // updates the cursor.
        if (FPressed && Drag().CanDrag(gsOpen, aShift)) {
            SetGrabState(gsStandby);
            SetCursor(crHand);
        } else {
            SetCursor(LessonCursor(FHandler, aShift, X, Y));
        }
        return;
    case gsStandby:
        // The object follows from the press on: the moves before the drag
        // began count as well.
        if (Drag().CanDrag(gsStandby, aShift))
            StartObjDrag();
        return;
    case gsMoving:
        // The move is the delta from FLast: the pointer going from (100, 50) to (104, 47) moves
        // the object by (4, -3).
        Drag().MoveGrab(TRealPoint(X - FLast.x(), Y - FLast.y()));
        FTracer.Move(*FObj, TRealPoint(X - FLast.x(), Y - FLast.y()), aShift);
        FLast = QPoint(X, Y);
        SetCursor(crHand);
        return;
    default:
        SetCursor(LessonCursor(FHandler, aShift, X, Y));
        return;
    }
}

bool TExObjEvent::RunOnClick(int X, int Y) { return FObj && RunAt(*FObj, X, Y); }

void TExObjEvent::TrayOperation(bool aDragged)
{
    TCustomCompo *page = FHandler.Root();
    if (!page || !FObj)
        return;
    // The tray flag from the press goes with the object, so the trays see where it started.
    TTrayHandling trays(*page, *FObj, FOnTheTray);
    if (aDragged)
        trays.DragOperation();
    else
        trays.ClickOperation();
}

void TExObjEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (aButton != mbLeft || !FObj || !FObj->AsRepresent() || !FPressed)
        return;
    FPressed = false;
    TExUndo *undo = lessonUndo(FHandler);
    const TGrabState state = GrabState();
    // No move happened in these states, so the record taken at the press is withdrawn.
    if ((state == gsOpen || state == gsStandby) && undo)
        undo->UnDrag(FObj);
    // Shift-release after a press on the picked-up object: it follows the
    // mouse until the next press.
    if (FPressState == gsOpen && (state == gsOpen || state == gsStandby) && held(aShift, ssShift)
        && inSet(FObj->Param.ActType, atDrag) && Drag().CanDrag(gsOpen, aShift | ssLeft)) {
        if (undo)
            undo->Drag(FObj, false);
        StartObjDrag();
        // StartObjDrag leaves FLast alone, so the carry's first delta is measured from the release
        // point.
        FLast = QPoint(X, Y);
        return;
    }
    switch (state) {
    // Nothing was picked up by the press, so handles are closed and the click may run the object.
    case gsNormal:
        Drag().OpenGrab(nullptr);
        RunOnClick(X, Y);
        break;
    case gsOpen:
        if (RunOnClick(X, Y))
            SetGrabState(gsNormal);
        else
            TrayOperation(false);
        break;
    case gsStandby:
        // A press on the picked-up object without a drag is a click: the handles stay and the
        // trays see a click.
        SetGrabState(gsOpen);
        TrayOperation(false);
        break;
    case gsMoving: {
        FTracer.Stop(*FObj);
        Drag().Close(true);
        const TCommonObj *linked = FObj->LinkedObj();
        // An object linked to a pin is put down with its handles closed and skips the tray step;
        // any other stays picked up and the trays see a drag.
        const bool pinned = linked && linked->Param.ObjName == names::Pin;
        SetGrabState(pinned ? gsNormal : gsOpen);
        if (undo)
            undo->UnDrag(FObj);
        if (!pinned)
            TrayOperation(true);
        break;
    }
    default:
        break;
    }
}

TEventClass TExObjEvent::ChangeClass()
{
    const TCommonObj *linked = FObj ? FObj->LinkedObj() : nullptr;
    // A linked object that is hidden, or whose link has awPage, sends the handler back to the idle
    // state; null keeps this one.
    if (linked && (!FObj->GetVisible() || inSet(linked->Param.ActType, awPage)))
        return &TExNormalEvent::ClassInfo();
    return nullptr;
}

void TExObjEvent::RemoveObj()
{
    TCommonObj *obj = FObj;
    TCustomCompo *page = FHandler.Root();
    // Objects linked to something are never removed or hidden here.
    if (!obj || !page || obj->LinkedObj())
        return;
    TExUndo *undo = lessonUndo(FHandler);
    Drag().OpenGrab(nullptr);
    // Every pointer to the object in the handler and in this state is cleared before it may be
    // freed below.
    FHandler.ClearActive();
    FObj = nullptr;
    // Something on the page links to it, so it is hidden and loses atShow instead; recorded as an
    // edit so undo can restore it.
    if (TLinkIterator(*page, *obj)->HasNext()) {
        if (undo)
            undo->Edit(eoEdit, obj, false);
        // The bounds grow by 2 pixels on each side so the object's edges are repainted too.
        FHandler.View().InvalidateRect(obj->BoundsRect().adjusted(-2, -2, 2, 2), true);
        obj->SetVisible(false);
        obj->Param.ActType = exclude(obj->Param.ActType, atShow);
        return;
    }
    if (undo)
        undo->Remove(obj, false);
    FHandler.View().InvalidateRect(obj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    // The object is freed by RemoveObj; obj must not be used after this line.
    if (TCustomCompo *owner = obj->Parent())
        owner->RemoveObj(obj); // freed here
}

TEventMakerClass TExObjEvent::EventMaker() const { return TCustomObjEvent::EventMaker(); }

} // namespace mirtas
