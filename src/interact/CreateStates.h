#pragma once
// Placing a new object chosen on the palette: by a click, by dragging out
// its size, or point by point.
#include "interact/CustomEvent.h"

namespace mirtas {

class TCreate2Event : public TCustomObjEvent {
public:
    // How the object is placed.
    enum TWay : std::uint8_t {
        wyDrop,  // composites: the outline follows the mouse, a release drops it
        wyClick, // actions and system objects: press anchors, release places
        wySize   // other shown objects: a size is dragged out, point by point
    };

    TCreate2Event(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TEventMakerClass EventMaker() const override;
    bool IsContinue(TMouseEventHandler &, TShiftState, int, int) override { return ObjMode() == omCreate; }
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    // An object still being made when the state ends leaves the page.
    void Leave() override;

    TWay Way() const { return FWay; }
    int CreateNo = 0;
    bool CreateNext = false;

private:
    void Anchor(int X, int Y, bool aClearSnap);
    void SizeMove(TShiftState aShift, int X, int Y);
    void SizeRelease(TMouseButton aButton, int X, int Y);
    // The object is made: snapping, active, omNon, recorded.
    void Finish(bool aCloseDrag);

    TWay FWay = wySize;
    bool FSizing = false;   // moves and releases place points
    bool FFinished = false;
    int FDragCount = 0;
    TRealPoint FOpenDiff;
};

// Create by a click (the create state of the auxiliary boards).
class TCreateObjEvent : public TCustomObjEvent {
public:
    TCreateObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override;
    void ChangeObj(TCommonObj *aObj) override;
};

} // namespace mirtas
