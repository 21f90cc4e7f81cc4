#pragma once
// The authoring states of selecting and moving: idle with the rubber band,
// one selected object, a handle of it, and several selected objects.
#include "interact/CustomEvent.h"
#include "interact/EventMaker.h"
#include "interact/MultiTrac.h"

#include <QRect>

namespace mirtas {

class TAuthorMultiTrac;
class TGrab;

// Idle: a press on the empty page starts a rubber band.
class TNormalEvent : public TCustomEvent {
public:
    TNormalEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    // At the release of its own press: a multiple selection when the band
    // is more than 1 pixel each way. Any other release (an Alt-click's, whose
    // press the property box took) finds no band to select by.
    TEventClass ChangeClass() override;
    TEventMakerClass EventMaker() const override;
    void PaintOver(TCanvas &aCanvas) override;

    // The band as dragged (corners in any order), in 64 bits so that the
    // select-all band spans the whole coordinate range.
    struct TBand {
        qint64 left = 0, top = 0, right = 0, bottom = 0;
    };
    const TBand &RectBand() const { return FRectBand; }
    void SetRectBand(const TBand &aBand) { FRectBand = aBand; }

private:
    void InvalidateBand() const;
    bool FBandShown = false;
    bool FPressed = false; // a press of this state awaits its release
    int FDelayCount = 0;
    TBand FRectBand;
};

// Builds the multiple selection from the rubber band.
class TNormalEventMaker : public TAuthorEventMaker {
public:
    using TAuthorEventMaker::TAuthorEventMaker;
    static std::unique_ptr<TEventMaker> Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);
    TCustomEvent *ConstructEvent() override;

    // The objects of aPage with at least one outline point (rounded) in the
    // band (corners inclusive, computed in 64 bits); composites that cannot
    // be dragged whole are entered.
    static TObjList ObjectsInBand(TCustomCompo &aPage, qint64 aLeft, qint64 aTop, qint64 aRight, qint64 aBottom);

private:
    TEventClass FRequested = nullptr;
};

// One selected object.
class TTakeObjEvent : public TCustomObjEvent {
public:
    TTakeObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    // gsOpen when it had an object.
    void Leave() override;
    void ChangeObj(TCommonObj *aObj) override;
};

class TAuthorObjEvent : public TTakeObjEvent {
public:
    TAuthorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override { return FChangeClass; }
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void RemoveObj() override;

    // Moves while the button was held since the press.
    int DragCount() const { return FDragCount; }

protected:
    int FDragCount = 0;
    TEventClass FChangeClass = nullptr;
};

// A selected text object: a double click starts typing.
class TEditorObjEvent : public TAuthorObjEvent {
public:
    TEditorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()
    void DblClick() override;
};

// A handle of the selected object.
class TGrabEvent : public TCustomGrabEvent {
public:
    TGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TGrabAction GrabAction(TObjMode aObjMode, int X, int Y, TShiftState aShift) override;
    void RemoveObj() override;
    void Forget(const TCommonObj *aObj) override;

private:
    bool FAdsorbGrab = false;
    bool FMouseDown = false;
    bool FDragged = false; // an edit was recorded since the press
    int FGrabNo = -1; // the held handle
};

// Several selected objects.
class TMultiObjEvent : public TCustomMultiObjEvent {
public:
    TMultiObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()
    // The state on a list (rubber band, select all, paste).
    static std::unique_ptr<TMultiObjEvent> OnList(TMouseEventHandler &aOwner, const TObjList &aList);

    std::unique_ptr<TMultiTrac> CreateMultiTrac() override;
    TEventMakerClass EventMaker() const override;
    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    void RemoveObj() override;
    void ResetObj() override;
    void PaintOver(TCanvas &aCanvas) override;

    TAuthorMultiTrac &Trac() const;
    // Rebuilds every selected object at its saved positions, and the
    // objects that overlapped them.
    void ApplyMove();

private:
    void Construct();

    QPoint FOpenPos;
    int FDragCount = 0;
    bool FChangeClass = false;
};

} // namespace mirtas
