#pragma once
// The lesson states: idle with its band and clicks, one object picked up and
// dragged or carried, a handle turned or pulled, painting, and several
// objects dragged together.
#include "interact/CustomEvent.h"
#include "lesson/DragTracer.h"

#include <QRect>
#include <vector>

namespace mirtas {

class TExDrag;
class TExecHandler;

// Runs aObj from the point when a click on it runs something (an action, an
// object that is never shown, an object whose click link points somewhere);
// whether it did.
bool RunAt(TCommonObj &aObj, int X, int Y);

// The lesson cursor over (X, Y): turning where a turnable object may be
// turned by a handle near the pointer, the grabbing hand over what can be
// picked up, the pointing hand over what can be clicked.
TCursor LessonCursor(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y);

// Idle: a click runs what can be run there; a band selects several objects.
class TExNormalEvent : public TCustomEvent {
public:
    TExNormalEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    TEventMakerClass EventMaker() const override;
    void PaintOver(TCanvas &aCanvas) override;
    QRect Band() const { return FRectBand.normalized(); }

private:
    int FDelayCount = 0;
    QRect FRectBand;
};

// One object: picked up (its handles shown), dragged when it may be, carried
// with Shift, run when it is clicked and can be run.
class TExObjEvent : public TCustomObjEvent {
public:
    TExObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void ChangeObj(TCommonObj *aObj) override;
    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    TEventMakerClass EventMaker() const override;
    // The delete command in a lesson: an object linked to something stays;
    // otherwise it is hidden, and taken off the page only when nothing links
    // to it. Recorded for undo.
    void RemoveObj() override;
    // Whether the class may pick aObj up.
    static bool Selectable(const TCommonObj &aObj);

private:
    TExDrag &Drag() const;
    // An object that cannot be shown, or an action, or one whose click link
    // points somewhere, is run at the point.
    bool RunOnClick(int X, int Y);
    void StartObjDrag();

    // The trays of the page after a click (aDragged false) or a drag.
    void TrayOperation(bool aDragged);

    QPoint FLast;
    bool FPressed = false;
    TGrabState FPressState = gsNormal; // the state the press found
    bool FOnTheTray = false;           // the object lay on a tray at the press
    TDragTracer FTracer;               // the traces the dragged object leaves
};

// A handle of the picked-up object: turning (Ctrl, or the rotate tool) when
// it may turn, else resizing when it may be resized.
class TExGrabEvent : public TCustomGrabEvent {
public:
    TExGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    TGrabAction GrabAction(TObjMode aObjMode, int X, int Y, TShiftState aShift) override;

private:
    int FGrabNo = -1;
    TGrabAction FAction = gaNone;
    TDragTracer FTracer; // the traces the turned object leaves
    QPoint FLast;
};

// Placing a palette object by a click: centred on the click, picked up,
// recorded.
class TExCreateObjEvent : public TCustomObjEvent {
public:
    TExCreateObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
};

// Painting: a click paints the surface under it with the sample colour.
class TExCoatingEvent : public TCustomObjEvent {
public:
    TExCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    bool IsContinue(TMouseEventHandler &, TShiftState, int, int) override { return true; }
    // Whether aObj (the surface under the point when none) may be painted there.
    bool CanCoatAt(int X, int Y, TCommonObj *aObj);
};

// Several objects caught by a band, dragged together.
class TExMultiObjEvent : public TCustomEvent {
public:
    TExMultiObjEvent(TMouseEventHandler &aOwner, const TObjList &aObjs);
    ~TExMultiObjEvent() override;
    MIRTAS_EVENT_CLASS()

    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void GetObjList(TObjList &aList) override;
    void Forget(const TCommonObj *aObj) override;
    const TObjList &Objects() const { return FObjs; }

private:
    void EndDrag();

    TObjList FObjs;
    std::vector<bool> FOnTheTray; // each object lay on a tray when the drag began
    QPoint FOpenPos;
    int FDelayCount = 0;
    bool FHalted = false;
};

} // namespace mirtas
