#pragma once
// The lesson pens the teacher writes with: straight lines, polylines and
// free curves. Each pen is a lesson state that makes a stroke object from
// the pen chosen on the pen palette and stretches it under the mouse; the
// pens keep every press until another state is chosen.
#include "lesson/ExecStates.h"
#include "lesson/PenSpec.h"

#include <memory>

namespace mirtas {

class TExecHandler;

class TExPenEvent : public TExObjEvent {
public:
    TExPenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    ~TExPenEvent() override;
    MIRTAS_EVENT_CLASS()

    // Every press is the pen's; a pen without a stroke makes one from the
    // current pen.
    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override { return nullptr; }
    void UpdateCursor(int X, int Y, TShiftState aShift) override;
    void RemoveObj() override;
    void Forget(const TCommonObj *aObj) override;

    // Makes the stroke object of aSpec and keeps it for the next press
    // (aSpec.Pen points at it); the object made (none for the common part).
    virtual TCommonObj *MakeStroke(TPenSpec &aSpec);
    // The stroke the state holds (on the page while it is drawn).
    TCommonObj *Stroke() const { return FObj; }

protected:
    TExecHandler &Exec() const;
    // What every stroke gets from its pen: drawn above the objects, not
    // saved until it is finished, the pen's width, colour and transparency.
    static void ApplyPen(TCommonObj &aObj, const TPenSpec &aSpec);
    // The stroke made and not yet on the page goes onto it at the press
    // (recorded for the lesson history as one step).
    void PlaceStroke();
    // The state lets go of its stroke.
    void ForgetStroke();
    // Rebuilt and repainted.
    void Rebuild(TCommonObj &aObj);

    std::unique_ptr<TCommonObj> FPending; // made, not yet on the page
    QPoint FLastPoint;
};

// Straight lines: press, drag, release; the next press starts a new line.
class TStraightPenEvent : public TExPenEvent {
public:
    using TExPenEvent::TExPenEvent;
    MIRTAS_EVENT_CLASS()
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TCommonObj *MakeStroke(TPenSpec &aSpec) override;
};

// Polylines: each click fixes a corner; a double click, a very short last
// segment or the right button ends the line.
class TMultiLinePenEvent : public TExPenEvent {
public:
    TMultiLinePenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void DblClick() override { FDblClick = true; }
    TCommonObj *MakeStroke(TPenSpec &aSpec) override;
    // Ends the polyline; X and Y both negative (the pen palette closes while
    // a line is drawn) drop its rubber point. A line shorter than 5 pixels
    // in all is not kept as a polyline.
    void CloseLine(TMouseButton aButton, int X, int Y);
    // A polyline is being drawn.
    bool Drawing() const { return FObj && GrabState() == gsMoving; }

private:
    bool FDblClick = false;
};

// The free pen: a trace object records the curve into a path shape on the
// page while a pen tip is dragged.
class TFreePenEvent : public TExPenEvent {
public:
    TFreePenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    ~TFreePenEvent() override;
    MIRTAS_EVENT_CLASS()
    void ChangeObj(TCommonObj *aObj) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TCommonObj *MakeStroke(TPenSpec &aSpec) override;
    // The trace that records the curve.
    TCommonObj *FreePen() const { return FFreePen; }
    // The state takes the pen tip and its trace (made by MakeStroke).
    void Adopt(std::unique_ptr<TCommonObj> aTip, std::unique_ptr<TCommonObj> aTrace);

private:
    // The tip and the trace go onto the page for a stroke, and off it again.
    void PutOnPage();
    void TakeOffPage();

    TCommonObj *FFreePen = nullptr;
    std::unique_ptr<TCommonObj> FTipOwned;   // off the page between strokes
    std::unique_ptr<TCommonObj> FTraceOwned;
    QPoint FPressPoint;
};

// The pen palette's choice: makes the pen of aSpec's kind ("曲線", "直線",
// "折れ線") and makes its state current in aHandler; aSpec becomes the
// current pen. The object made (the free pen's tip), or none for another kind.
TCommonObj *ConstructPen(TExecHandler &aHandler, TPenSpec &aSpec);

} // namespace mirtas
