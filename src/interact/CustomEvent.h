#pragma once
// Interaction states. A mouse handler forwards every press, move, release
// and double click to exactly one current state; the state decides what it
// means and which state follows (ChangeClass at each release, IsContinue at
// each press). States are made through makers (EventMaker.h), so that the
// object under the mouse may substitute a state class of its own.
#include "interact/Cursors.h"
#include "interact/EventClass.h"
#include "interact/InputEvent.h"
#include "model/CommonObj.h"
#include "model/ObjKinds.h"

#include <QPoint>
#include <functional>
#include <memory>

namespace mirtas {

class TDrag;
class TEventMaker;
class TMouseEventHandler;
class TMultiTrac;
class TCustomCompo;
class TCanvas;

// Makes the maker that builds a state's successors.
using TEventMakerClass = std::unique_ptr<TEventMaker> (*)(TMouseEventHandler &aHandler, TEventClass aEvent,
                                                         TCommonObj *aObj);

class TCustomEvent {
public:
    // Clears the handler's four mouse events; concrete states bind theirs.
    TCustomEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    // Clears the handler's mouse events while they are this state's.
    virtual ~TCustomEvent();
    // aClearEvents false: a state that leaves the handler's events to the
    // current state (one that lives over it, as the property box's).
    TCustomEvent(TMouseEventHandler &aOwner, TCommonObj *aObj, bool aClearEvents);
    TCustomEvent(const TCustomEvent &) = delete;
    TCustomEvent &operator=(const TCustomEvent &) = delete;

    static const TEventClassInfo &ClassInfo();
    virtual TEventClass ClassType() const { return &ClassInfo(); }

    // The target changed while the state stays current.
    virtual void ChangeObj(TCommonObj *) {}
    virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
    virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
    virtual void MouseMove(TShiftState, int, int) {}
    virtual void DblClick() {}
    // Chooses the cursor for a position.
    virtual void UpdateCursor(int X, int Y, TShiftState aShift);
    // After each release: the state to follow, or none to stay.
    virtual TEventClass ChangeClass() { return nullptr; }
    // The maker of this state's successors.
    virtual TEventMakerClass EventMaker() const;
    // At each press: whether this state keeps handling it.
    virtual bool IsContinue(TMouseEventHandler &, TShiftState, int, int) { return false; }
    // The page's hit test at the point.
    virtual TCommonObj *SearchObj(int aX, int aY, TSearch aKind);
    // Hand-point over an object, else the default cursor.
    virtual TCursor SearchCursor(int aX, int aY, TSearch aKind);
    virtual void ResetObj() { FObj = nullptr; }
    // Deletes the state's object(s).
    virtual void RemoveObj() {}
    // The state's objects.
    virtual void GetObjList(TObjList &aList);

    TCommonObj *Obj() const { return FObj; }
    // ChangeObj when aObj differs from the state's object.
    void SetTergetObj(TCommonObj *aObj);
    // The handler's mouse events become this state's (aDown, aMove, aUp)
    // or stay cleared.
    void Bind(bool aDown, bool aMove, bool aUp);
    void BindDblClick();
    // The object is gone: forget it.
    virtual void Forget(const TCommonObj *aObj);
    // The state stops being current (before its successor is made).
    virtual void Leave() {}
    // What the state draws over the page (bands, outlines, lines).
    virtual void PaintOver(TCanvas &) {}

    // Run with the handler just before the state is replaced.
    std::function<void(TMouseEventHandler &)> FOnDestroy;
    // The state to use when a handle is pressed while this one is current.
    TEventClass GrabEventClass = nullptr;

protected:
    TGrabState GrabState() const;
    void SetGrabState(TGrabState aState);
    TObjMode ObjMode() const;
    void SetObjMode(TObjMode aMode);
    void SetCursor(TCursor aCursor);

    TCommonObj *FObj;
    TMouseEventHandler &FHandler;
    TDrag *FDrag;
};

// One object.
class TCustomObjEvent : public TCustomEvent {
public:
    using TCustomEvent::TCustomEvent;
    MIRTAS_EVENT_CLASS()

    virtual bool CanCoat() { return false; }
    // Places the object centred on (X, Y) at its default size: the handles
    // take it, the outline moves there and the maker rebuilds it.
    virtual void PlaceNewObj(TShiftState aShift, int X, int Y);

protected:
    QPoint FOpenPos;
};

// A handle of one object.
class TCustomGrabEvent : public TCustomEvent {
public:
    using TCustomEvent::TCustomEvent;
    MIRTAS_EVENT_CLASS()

    enum TGrabAction { gaNone, gaRotate, gaResize };
    // Whether dragging the handle under the mouse turns, resizes or does
    // nothing; sets the cursor.
    virtual TGrabAction GrabAction(TObjMode aObjMode, int X, int Y, TShiftState aShift) = 0;

protected:
    QPoint FOpenPos;
};

// Several objects.
class TCustomMultiObjEvent : public TCustomEvent {
public:
    TCustomMultiObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    ~TCustomMultiObjEvent() override;
    MIRTAS_EVENT_CLASS()

    virtual std::unique_ptr<TMultiTrac> CreateMultiTrac() = 0;
    // Adds every object of aList (the concrete constructors call it once
    // the list exists).
    void AddList(const TObjList &aList);
    TMultiTrac *MultiTrac() const { return FMultiTrac.get(); }
    void GetObjList(TObjList &aList) override;
    void Forget(const TCommonObj *aObj) override;

protected:
    std::unique_ptr<TMultiTrac> FMultiTrac;
};

// The inert state.
class TNullEvent : public TCustomEvent {
public:
    using TCustomEvent::TCustomEvent;
    MIRTAS_EVENT_CLASS()
};

} // namespace mirtas
