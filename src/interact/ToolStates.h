#pragma once
// The tool modes of authoring: linking actions to objects, painting with
// the sample colour, the colour dropper, and the property box.
#include "interact/CustomEvent.h"

#include <QPoint>

namespace mirtas {

// The property box (its contents arrive with their own window); the
// handler only opens and closes it.
class IPropertyBox {
public:
    virtual ~IPropertyBox() = default;
    virtual void Open(const TObjList &aObjs) = 0;
    virtual void Close() = 0;
    virtual bool Showing() const = 0;
};

// Link mode: a click on an action object, then on the objects it drives.
class TLinkEvent : public TCustomObjEvent {
public:
    TLinkEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void Leave() override;
    bool IsContinue(TMouseEventHandler &, TShiftState, int, int) override;
    void ChangeObj(TCommonObj *aObj) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override { return FChangeClass; }
    void PaintOver(TCanvas &aCanvas) override;

protected:
    // Where the rubber line starts: the action's centre.
    virtual TRealPoint LineOrigin() const { return FObj->BCenter(); }
    void Redraw(int X, int Y);
    // Link mode ends: the tool is released and the action selected again
    // (aTarget: the target just linked).
    void End(TCommonObj *aTarget);
    void InvalidateLine() const;

    TEventClass FChangeClass = nullptr;
    QPoint FLinkPos{-1, -1};
};

// Painting surfaces with the sample colour.
class TCoatingEvent : public TCustomObjEvent {
public:
    TCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    void Leave() override;
    void ChangeObj(TCommonObj *aObj) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    bool CanCoat() override { return true; }
    // Whether the object (given and hit, or found paintable) can be painted.
    virtual bool CanCoatAt(int X, int Y, TCommonObj *aObj);
    virtual bool CoatAt(int X, int Y) = 0;
};

class TDeCoatingEvent : public TCoatingEvent {
public:
    using TCoatingEvent::TCoatingEvent;
    MIRTAS_EVENT_CLASS()
    bool CoatAt(int X, int Y) override;
};

// The colour dropper: every press reads the page as last painted.
class TSpoitEvent : public TCustomEvent {
public:
    TSpoitEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()
    void Leave() override;
    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
};

class TDeSpoitEvent : public TSpoitEvent {
public:
    using TSpoitEvent::TSpoitEvent;
    MIRTAS_EVENT_CLASS()
};

// The property box is open. While it lives it takes the mouse over the
// current state (the handler routes the events to it: moves set the cursor,
// presses and releases do nothing); the current state's own events stay
// with the current state, so nothing needs restoring when the box goes.
class TPropertyEvent : public TCustomEvent {
public:
    TPropertyEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    ~TPropertyEvent() override;
    MIRTAS_EVENT_CLASS()

    void MouseMove(TShiftState aShift, int X, int Y) override;
    // Opens the box on the selection in force, or on the object.
    void OpenBox();
    // Retargeted (an Alt-click elsewhere while the box shows).
    void ChangeObj(TCommonObj *aObj) override { FObj = aObj; }

private:
    TObjMode FSaveMode;
};

} // namespace mirtas
