// A handle of the picked-up object in a lesson: turned (Ctrl, or the rotate
// tool) when the object may turn, else pulled when it may be resized. The
// object itself changes as the pointer moves.
#include "interact/Grab.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "interact/ToolHooks.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "model/CustomMaker.h"
#include "model/MetaObj.h"
#include "undo/ExUndo.h"

#include <cmath>

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TExGrabEvent, TCustomGrabEvent)

TExGrabEvent::TExGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomGrabEvent(aOwner, aObj)
{
    Bind(true, true, true);
}

bool TExGrabEvent::IsContinue(TMouseEventHandler &, TShiftState, int X, int Y)
{
    // The grab goes on only while the pointer stays over a handle.
    return FHandler.GripGrabs()->PtInGrab(X, Y) != nullptr;
}

TCustomGrabEvent::TGrabAction TExGrabEvent::GrabAction(TObjMode aObjMode, int, int, TShiftState aShift)
{
    if (!FObj)
        return gaNone;
    const TActType kinds = FObj->Param.ActType;
    // Turning takes precedence over resizing. It needs Ctrl or the rotate mode, an object that may
    // turn, and one not driven.
    if ((held(aShift, ssCtrl) || aObjMode == omRotate) && inSet(kinds, atRotate) && !TExecHandler::Driven(*FObj)) {
        SetCursor(crRound);
        return gaRotate;
    }
    if (inSet(kinds, atSize))
        return gaResize;
    return gaNone;
}

void TExGrabEvent::MouseDown(TMouseButton, TShiftState aShift, int X, int Y)
{
    // The press point is the base for the first move. FGrabNo -1 means no handle is active, so
    // MouseMove and MouseUp do nothing.
    FLast = QPoint(X, Y);
    FGrabNo = -1;
    if (!FObj || !(inSet(FObj->Param.ActType, atSize) || inSet(FObj->Param.ActType, atRotate)))
        return;
    auto &exec = static_cast<TExecHandler &>(FHandler);
    TGripGrabs &grips = *FHandler.GripGrabs();
    // A handle is looked up only when the handles are already on this object. Otherwise they are
    // opened on it, and the nearest handle within 45 is taken.
    TGrab *grab = grips.Obj() == FObj ? grips.PtInGrab(X, Y) : nullptr;
    if (!grab) {
        if (grips.Obj() != FObj)
            exec.ExDrag().OpenGrab(FObj);
        grab = grips.NearGrab(X, Y, 45);
    }
    if (!grab)
        return;
    // The handle's tag is its index among the object's handles.
    FGrabNo = grab->FTag;
    SetGrabState(gsOpen);
    FAction = GrabAction(FHandler.ObjMode(), X, Y, aShift);
    if (FAction == gaNone) {
        FGrabNo = -1;
        return;
    }
    exec.ExDrag().FindPin();
    // Two or more pins stop a turn, but a resize is still allowed.
    if (FAction == gaRotate && exec.ExDrag().PinCount() >= 2) {
        // Held by two pins: it cannot turn.
        FGrabNo = -1;
        return;
    }
    // The edit is recorded before anything changes. The path tracer starts only for a turn.
    if (exec.LessonUndo)
        exec.LessonUndo->Edit(eoEdit, FObj, false);
    grips.HideGrab();
    exec.ExDrag().Open(FObj);
    if (FAction == gaRotate)
        FTracer.Start(*FObj);
}

void TExGrabEvent::MouseMove(TShiftState, int X, int Y)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (FGrabNo < 0 || !draw)
        return;
    // The offset is measured from the last point that changed the object. A zero offset does
    // nothing.
    const TRealPoint offset(X - FLast.x(), Y - FLast.y());
    if (offset.rx == 0 && offset.ry == 0)
        return;
    TGrabRect grabs;
    draw->PolygonToGrab(grabs);
    // A handle number beyond the current handles does nothing.
    if (FGrabNo >= int(grabs.size()))
        return;
    bool changed = false;
    double turned = 0.0;
    TRealPoint turnCentre;
    auto &exec = static_cast<TExecHandler &>(FHandler);
    if (FAction == gaRotate && draw->ICan(atShow) && inSet(draw->Param.ActType, atRotate)) {
        double angle = 0;
        if (const TCommonObj *pin = exec.ExDrag().Pin(); pin && !pin->Points().empty()) {
            // About the pin: the angle the pointer swept around its needle.
            const TRealPoint c = pin->Points().front();
            // The bearing of a point from the pin is measured from straight up, growing clockwise
            // on screen because y grows downward. A point 10 above the pin gives 0, and one 10 to
            // its right gives pi/2. remainder keeps the step within [-pi, pi]: bearings 3.1 and
            // then -3.1 give 0.083, not -6.2.
            auto bearing = [&c](double x, double y) { return std::atan2(x - c.rx, -(y - c.ry)); };
            angle = std::remainder(bearing(X, Y) - bearing(FLast.x(), FLast.y()), 2 * 3.14159265358979323846);
            // The object turns about the pin's first point.
            draw->SetRCenter(c);
        } else {
            angle = draw->RotateAngle(FGrabNo, offset, grabs);
        }
        if (std::isfinite(angle) && angle != 0.0) {
            // The centre is taken before the turn, for the path tracer.
            turnCentre = draw->RCenter();
            turned = angle;
            draw->Rotate(angle, &grabs);
            changed = true;
            exec.Center().SetPos(FHandler.View(), draw->RCenter());
        }
    } else if (FAction == gaResize && inSet(draw->Param.ActType, atSize)) {
        // Resizing uses whole-pixel offsets.
        TRealPoint rounded(std::round(offset.rx), std::round(offset.ry));
        if (draw->CheckForm(FGrabNo, grabs, rounded)) {
            grabs = draw->FormatGrab(FGrabNo, rounded, grabs, draw->BoundsRect().height() + 1);
            changed = true;
        }
    }
    // With no change, FLast is kept, so later moves add up from the same point until one takes
    // effect.
    if (!changed)
        return;
    // The old bounds are invalidated before the handles are written back into the polygon.
    FHandler.View().InvalidateRect(draw->BoundsRect().adjusted(-2, -2, 2, 2), true);
    draw->GrabToPolygon(grabs);
    if (TCustomMaker *maker = draw->Maker()) {
        maker->SetCenter();
        maker->Update();
    }
    // Traced paths follow only an actual turn, about the centre used for it.
    if (turned != 0.0)
        FTracer.Rotate(*draw, turnCentre, turned);
    static_cast<TExecHandler &>(FHandler).ExDrag().Redraw();
    FLast = QPoint(X, Y);
}

void TExGrabEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    // The turning-centre mark is hidden on every release.
    static_cast<TExecHandler &>(FHandler).Center().SetVisible(FHandler.View(), false);
    if (FGrabNo >= 0 && FObj) {
        // The tracer breaks its paths before the drag is closed.
        FTracer.Stop(*FObj);
        static_cast<TExecHandler &>(FHandler).ExDrag().Close(true);
    }
    FGrabNo = -1;
    // The rotate mode ends after one turn unless a checked action keeps it on.
    if (!FHandler.Action || !FHandler.Action->Checked())
        if (FHandler.ObjMode() == omRotate)
            SetObjMode(omNon);
}

TEventClass TExGrabEvent::ChangeClass() { return &TExObjEvent::ClassInfo(); }

} // namespace mirtas
