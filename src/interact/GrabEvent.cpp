// A handle of the selected object: reshaping, turning, deleting a point.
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

MIRTAS_DEFINE_EVENT_CLASS(TGrabEvent, TCustomGrabEvent)

TGrabEvent::TGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomGrabEvent(aOwner, aObj)
{
    Bind(true, true, true);
}

bool TGrabEvent::IsContinue(TMouseEventHandler &, TShiftState, int X, int Y)
{
    return FHandler.GripGrabs()->PtInGrab(X, Y) != nullptr;
}

void TGrabEvent::MouseDown(TMouseButton, TShiftState aShift, int X, int Y)
{
    FMouseDown = true;
    FDragged = false;
    TGripGrabs *grips = FHandler.GripGrabs();
    TGrab *grab = grips->PtInGrab(X, Y);
    FGrabNo = grab ? grab->FTag : -1;
    // Alt+Ctrl on a handle of an IRepresent object deletes the point under it instead of starting
    // a drag.
    if (grab && held(aShift, ssAlt) && held(aShift, ssCtrl) && FObj && FObj->AsRepresent()) {
        // Deleting a point; the edit is withdrawn when the object refuses.
        TUndoStep step(FHandler.Undo());
        // The edit is recorded before DelPoint runs, so undo can restore the point; Drop withdraws
        // the record when nothing was deleted.
        step.Record(uoEdit, FObj);
        auto *draw = dynamic_cast<TDrawObj *>(FObj);
        if (draw && draw->DelPoint(FGrabNo)) {
            if (TCustomMaker *maker = FObj->Maker())
                maker->ReMake(nullptr);
            // The old handle area is repainted before UpdateGrab rebuilds the handles. Clearing
            // FGrabNo makes the following moves only update the cursor, because the handle numbers
            // have shifted.
            FHandler.View().InvalidateRect(grips->ClipRect(), true);
            FDrag->UpdateGrab(FObj);
            FGrabNo = -1;
        } else {
            step.Drop();
        }
    }
    SetGrabState(gsOpen);
    // Every later offset is measured from this press point, not from the previous move.
    FOpenPos = QPoint(X, Y);
    // A handle drag snaps at its end, as a move does.
    if (TAdsorb *adsorb = grips->Adsorb(); adsorb && FObj)
        adsorb->Open(FObj);
    FDrag->PolygonToGrab();
    if (FGrabNo >= 0) {
        // The pressed handle becomes the filled one while the other handles turn to outlines.
        grips->SetActiveGrab(grips->GetGrab(FGrabNo));
        grips->Invalidate(false);
    }
}

TCustomGrabEvent::TGrabAction TGrabEvent::GrabAction(TObjMode aObjMode, int X, int Y, TShiftState aShift)
{
    TGripGrabs *grips = FHandler.GripGrabs();
    TGrab *under = grips->PtInGrab(X, Y);
    // With the left button up, only the cursor changes: a hand over the object itself (a pointing
    // hand with Ctrl), otherwise the search cursor.
    if (!held(aShift, ssLeft)) {
        if (!under) {
            const TGrabState state = GrabState();
            if (state == gsNormal || state == gsOpen || state == gsStandby) {
                if (FObj && FObj->Search(TRealPoint(X, Y), k_allObj))
                    SetCursor(held(aShift, ssCtrl) ? crHandPoint : crHand);
                else
                    SetCursor(SearchCursor(X, Y, k_noRock));
            }
        }
        return gaNone;
    }
    TGrabAction action = gaNone;
    const bool ctrl = held(aShift, ssCtrl), alt = held(aShift, ssAlt);
    // Ctrl alone, or rotate mode, rotates. Ctrl+Alt, the point-deletion gesture, does nothing.
    // Otherwise an open state resizes.
    if ((ctrl && !alt) || aObjMode == omRotate)
        action = gaRotate;
    else if (ctrl && alt)
        action = gaNone;
    else if (GrabState() == gsOpen)
        action = gaResize;
    if (action == gaRotate) {
        SetCursor(crRound);
    } else if (action == gaResize) {
        TGrab *held = grips->GetGrab(FGrabNo);
        // The held handle's own cursor is used when it is set (non-zero); otherwise the cross is
        // used.
        SetCursor(held && held->Cursor() ? held->Cursor() : crCross);
    } else {
        SetCursor(crCross);
    }
    return action;
}

void TGrabEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (FGrabNo < 0 || !FObj) {
        UpdateCursor(X, Y, aShift);
        return;
    }
    const TGrabAction action = GrabAction(FHandler.ObjMode(), X, Y, aShift);
    if (action == gaNone)
        return;
    // Each acting move records an edit of the object before it changes the object.
    FHandler.Undo().Add(uoEdit, FObj);
    FDragged = true;
    // Example: a press at (100, 50) and a move to (104, 47) give an offset of (4, -3), which
    // Adjust may then alter.
    TRealPoint offset{double(X - FOpenPos.x()), double(Y - FOpenPos.y())};
    offset = FDrag->Adjust(FGrabNo, offset, aShift);
    // Adjusted offsets under 0.1 pixel on both axes change nothing. FDragged is already set by
    // this point, so the release still closes the drag.
    if (std::fabs(offset.rx) < 0.1 && std::fabs(offset.ry) < 0.1)
        return;
    if (action == gaRotate) {
        // Rotation only happens when the object allows atShow; resizing has no such check.
        if (FObj->ICan(atShow))
            FDrag->Rotate(FGrabNo, offset);
    } else {
        FDrag->Sizzing(FGrabNo, offset);
    }
}

void TGrabEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    if (FObj && FMouseDown) {
        // A clock always records uoClock and always closes its drag, even after a plain click.
        if (FObj->Param.ObjName == names::Clock)
            FHandler.Undo().Add(uoClock, FObj);
        // Only a drag that was recorded may end in a snap; a handle that
        // was only clicked leaves the object where it is.
        if (FDragged || FObj->Param.ObjName == names::Clock)
            FDrag->Close(true);
        else
            FDrag->Abandon();
    }
    FMouseDown = false;
    FDragged = false;
}

void TGrabEvent::RemoveObj() { RemoveSingle(FHandler, *FDrag, FObj); }

void TGrabEvent::Forget(const TCommonObj *aObj)
{
    // Handle numbers belonged to the gone object. With -1, the moves that follow only update the
    // cursor.
    if (FObj == aObj)
        FGrabNo = -1;
    TCustomGrabEvent::Forget(aObj);
}

} // namespace mirtas
