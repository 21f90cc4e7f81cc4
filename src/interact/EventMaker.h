#pragma once
// Makers: short-lived factories that build a handler's next state. On the
// way the object under the mouse (or, for objects that belong to a tray,
// the tray) may substitute a state class of its own.
#include "interact/CustomEvent.h"

#include <memory>

namespace mirtas {

class TEventMaker {
public:
    virtual ~TEventMaker() = default;
    // The state to make current (the current one when nothing changes).
    virtual TCustomEvent *ConstructEvent() = 0;
};

class TMouseEventMaker : public TEventMaker {
public:
    TMouseEventMaker(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);
    static std::unique_ptr<TEventMaker> Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);

    // With no class resolved, the current state unchanged; otherwise the
    // current state leaves and a new one of the class is made on the object.
    TCustomEvent *ConstructEvent() override;
    TEventClass EventClass() const { return FEventClass; }

protected:
    // Resolves the class once the object offered none of its own.
    virtual TEventClass Resolve(TEventClass aEvent);
    // Runs the resolution (the constructor calls it).
    void Prepare(TEventClass aEvent);

    TMouseEventHandler &FHandler;
    TCommonObj *FObj;
    TEventClass FEventClass = nullptr;
    TCustomEvent *FMouseEvent;
    TCommonObj *FTray = nullptr;
};

// Authoring: an object that belongs to a tray lets the tray answer.
class TAuthorEventMaker : public TMouseEventMaker {
public:
    TAuthorEventMaker(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);
    static std::unique_ptr<TEventMaker> Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);

protected:
    TEventClass Resolve(TEventClass aEvent) override;
};

} // namespace mirtas
