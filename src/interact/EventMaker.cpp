/*
 * Builds a handler's next state in two steps. Make runs Prepare at once: the object, if there is
 * one, is offered the requested class through the handler's behaviours and may substitute its own,
 * and Resolve is the fallback when it offers none. When the result equals the current state's
 * class, the current state is retargeted and FEventClass stays null. ConstructEvent then either
 * returns the current state or ends it and installs a new one.
 */
#include "interact/EventMaker.h"

#include "interact/ClassBehaviours.h"
#include "interact/MouseEventHandler.h"

namespace mirtas {

TMouseEventMaker::TMouseEventMaker(TMouseEventHandler &aHandler, TEventClass, TCommonObj *aObj)
    : FHandler(aHandler), FObj(aObj), FMouseEvent(aHandler.MouseEvent())
{
}

std::unique_ptr<TEventMaker> TMouseEventMaker::Make(TMouseEventHandler &aHandler, TEventClass aEvent,
                                                    TCommonObj *aObj)
{
    auto maker = std::make_unique<TMouseEventMaker>(aHandler, aEvent, aObj);
    maker->Prepare(aEvent);
    return maker;
}

void TMouseEventMaker::Prepare(TEventClass aEvent)
{
    // Without a current state the requested class is used as it is, and no object is asked.
    if (!FMouseEvent) {
        FEventClass = aEvent;
        return;
    }
    TEventClass resolved = aEvent;
    if (FObj) {
        // Resolve is reached only here, so FObj is never null inside it.
        resolved = FObj->OwnEvent(&FHandler, FHandler.Behaviours().StateFor(*FObj, aEvent));
        if (!resolved)
            resolved = Resolve(aEvent);
    }
    // The same class as the current state leaves no class to make, so ConstructEvent keeps the
    // current state and only its target changes.
    if (resolved && resolved == FMouseEvent->ClassType()) {
        FMouseEvent->SetTergetObj(FObj);
        FEventClass = nullptr;
        return;
    }
    FEventClass = resolved;
}

TEventClass TMouseEventMaker::Resolve(TEventClass aEvent) { return aEvent; }

TCustomEvent *TMouseEventMaker::ConstructEvent()
{
    // An abstract class, one without Make, also keeps the current state.
    if (!FEventClass || !FEventClass->Make)
        return FHandler.MouseEvent();
    // The current state is ended before the new one is installed as the handler's state.
    FHandler.EndMouseEvent();
    FHandler.SetMouseEvent(FEventClass->Make(FHandler, FObj));
    return FHandler.MouseEvent();
}

TAuthorEventMaker::TAuthorEventMaker(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj)
    : TMouseEventMaker(aHandler, aEvent, aObj)
{
}

std::unique_ptr<TEventMaker> TAuthorEventMaker::Make(TMouseEventHandler &aHandler, TEventClass aEvent,
                                                     TCommonObj *aObj)
{
    auto maker = std::make_unique<TAuthorEventMaker>(aHandler, aEvent, aObj);
    maker->Prepare(aEvent);
    return maker;
}

TEventClass TAuthorEventMaker::Resolve(TEventClass aEvent)
{
    // An object that belongs to a tray lets its linked tray answer; without a linked tray the
    // requested class stands.
    if (inSet(FObj->Param.ActType, awTray))
        if (TCommonObj *tray = FObj->LinkedObj())
            return tray->OwnEvent(&FHandler, FHandler.Behaviours().StateFor(*tray, aEvent));
    return aEvent;
}

} // namespace mirtas
