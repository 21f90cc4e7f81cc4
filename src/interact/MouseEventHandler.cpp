/*
 * Routes page mouse input to the current interaction state. On a press, the state is first asked
 * whether it continues (IsContinue); if not, ChooseEvent picks a class and an event maker builds
 * the new state. Each event then goes to an overlay when there is one, otherwise to the bound On*
 * callbacks. A replaced state has its callbacks cleared at once, but the object is held in
 * FRetired until the outermost TDispatch ends, so a state can replace itself while its own method
 * is still running. ObjectGone passes a destroyed object to every holder: the current state, the
 * retired states, the drag and the handle set.
 */
#include "interact/MouseEventHandler.h"

#include "interact/Adsorb.h"
#include "interact/ClassBehaviours.h"
#include "interact/Drag.h"
#include "interact/EventMaker.h"
#include "interact/GripGrabs.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "platform/MessageService.h"

namespace mirtas {

namespace {

// Fallbacks for the setters, so these pointers are never null.
TNoRecord gNoRecord;
IToolButtons gNoButtons;
const TClassBehaviours gNoBehaviours;

} // namespace

TMouseEventHandler::TMouseEventHandler(IPageView &aView, TMakeInfo2 &aInfo)
    : FView(aView), FInfo(aInfo), FUndo(&gNoRecord), FButtons(&gNoButtons), FBehaviours(&gNoBehaviours)
{
    FInfo.AddWatcher(this);
}

TMouseEventHandler::~TMouseEventHandler()
{
    FInfo.RemoveWatcher(this);
    // The state, then the drag engine, then the handle set.
    FRetired.clear();
    FMouseEvent.reset();
    FDrag.reset();
    FGripGrabs.reset();
}

TMouseEventHandler::TDispatch::~TDispatch()
{
    // Only the outermost dispatch frees retired states. Example: MouseDown is depth 1 and a
    // CreateEvent inside it is depth 2; the old state is freed when MouseDown returns.
    if (--FHandler.FDispatchDepth == 0)
        FHandler.FRetired.clear();
}

void TMouseEventHandler::SetUndo(IAuthorRecord *aUndo) { FUndo = aUndo ? aUndo : &gNoRecord; }
void TMouseEventHandler::SetButtons(IToolButtons *aButtons) { FButtons = aButtons ? aButtons : &gNoButtons; }
void TMouseEventHandler::SetBehaviours(const TClassBehaviours *aBehaviours)
{
    FBehaviours = aBehaviours ? aBehaviours : &gNoBehaviours;
}
bool TMouseEventHandler::HasButtons() const { return FButtons != &gNoButtons; }

void TMouseEventHandler::ShowError(const QString &aMessage) const
{
    if (Messages)
        Messages->show(TMsgKind::Error, aMessage, TMsgButtons::Ok);
}

void TMouseEventHandler::SetCursor(TCursor aCursor) { FView.SetCursor(aCursor); }
TCursor TMouseEventHandler::Cursor() const { return FView.Cursor(); }

// ---- input ----

void TMouseEventHandler::MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    TDispatch dispatch(*this);
    // An error while choosing or building a state is shown to the user, and the press still goes
    // to whatever state is bound.
    try {
        if (!FMouseEvent || !FMouseEvent->IsContinue(*this, aShift, X, Y))
            CreateEvent(ChooseEvent(aShift, X, Y), nullptr);
    } catch (const EInteractError &e) {
        ShowError(e.message());
    }
    FireMouseDown(aButton, aShift, X, Y);
}

void TMouseEventHandler::MouseMove(TShiftState aShift, int X, int Y)
{
    TDispatch dispatch(*this);
    FireMouseMove(aShift, X, Y);
}

void TMouseEventHandler::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    TDispatch dispatch(*this);
    FireMouseUp(aButton, aShift, X, Y);
    // After the release, the state may name a class to switch to; its event maker builds it.
    FollowChangeClass();
}

void TMouseEventHandler::DblClick()
{
    TDispatch dispatch(*this);
    if (TCustomEvent *overlay = Overlay()) {
        overlay->DblClick();
        return;
    }
    if (TNotify fire = OnDblClick)
        fire();
}

void TMouseEventHandler::FireMouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (TCustomEvent *overlay = Overlay()) {
        overlay->MouseDown(aButton, aShift, X, Y);
        return;
    }
    // A copy: the state may rebind the events while it runs.
    if (TButtonEvent fire = OnMouseDown)
        fire(aButton, aShift, X, Y);
}

void TMouseEventHandler::FireMouseMove(TShiftState aShift, int X, int Y)
{
    if (TCustomEvent *overlay = Overlay()) {
        overlay->MouseMove(aShift, X, Y);
        return;
    }
    if (TMoveEvent fire = OnMouseMove)
        fire(aShift, X, Y);
}

void TMouseEventHandler::FireMouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (TCustomEvent *overlay = Overlay()) {
        overlay->MouseUp(aButton, aShift, X, Y);
        return;
    }
    if (TButtonEvent fire = OnMouseUp)
        fire(aButton, aShift, X, Y);
}

void TMouseEventHandler::FollowChangeClass()
{
    if (!FMouseEvent)
        return;
    TEventClass next = FMouseEvent->ChangeClass();
    if (!next)
        return;
    if (TEventMakerClass makerClass = FMouseEvent->EventMaker()) {
        std::unique_ptr<TEventMaker> maker = makerClass(*this, next, FObj);
        maker->ConstructEvent();
    }
}

// ---- states ----

void TMouseEventHandler::SetActiveObj(TCommonObj *aValue)
{
    // Whatever was dragged but not released is given up: a change of
    // selection is no edit, so it moves nothing (a drag end records first).
    if (FGripGrabs && FGripGrabs->Obj() && FDrag)
        FDrag->Abandon();
    FObj = aValue;
    FActiveObj = aValue;
    if (aValue && FDrag) {
        FDrag->Open(aValue);
        FDrag->RefreshGrabs();
    }
}

TCommonObj *TMouseEventHandler::CreateObject(const QString &aClass, TCustomCompo *aPool)
{
    if (!aPool)
        return nullptr;
    std::unique_ptr<TCommonObj> made = FInfo.CreateObject(aClass);
    if (!made)
        return nullptr;
    if (TCustomMaker *maker = made->Maker())
        maker->ReMake(nullptr);
    TCommonObj *obj = aPool->AddObj(std::move(made));
    FDrag->Open(obj);
    return obj;
}

void TMouseEventHandler::CreateNullEvent() { ChangeEvent(&TNullEvent::ClassInfo()); }

void TMouseEventHandler::CreateEvent(TEventClass aEvent, TCommonObj *aObj)
{
    if (!aEvent)
        return;
    if (!aObj)
        aObj = FObj;
    TDispatch dispatch(*this);
    // The current state's maker is used when there is a state; otherwise the default maker is
    // used.
    TEventMakerClass makerClass = FMouseEvent ? FMouseEvent->EventMaker() : &TMouseEventMaker::Make;
    std::unique_ptr<TEventMaker> maker = makerClass(*this, aEvent, aObj);
    maker->ConstructEvent();
}

void TMouseEventHandler::ChangeEvent(TEventClass aEvent)
{
    // Asking for the current class, or for a class without Make, does nothing.
    if (!aEvent || (FMouseEvent && FMouseEvent->ClassType() == aEvent) || !aEvent->Make)
        return;
    TDispatch dispatch(*this);
    EndMouseEvent();
    SetMouseEvent(aEvent->Make(*this, FObj));
}

void TMouseEventHandler::SetMouseEvent(std::unique_ptr<TCustomEvent> aEvent)
{
    if (FMouseEvent && FMouseEvent != aEvent)
        EndMouseEvent();
    FMouseEvent = std::move(aEvent);
}

void TMouseEventHandler::EndMouseEvent()
{
    if (!FMouseEvent)
        return;
    // The destroy hook runs before Leave.
    if (auto hook = FMouseEvent->FOnDestroy)
        hook(*this);
    FMouseEvent->Leave();
    Retire(std::move(FMouseEvent));
}

void TMouseEventHandler::Retire(std::unique_ptr<TCustomEvent> aEvent)
{
    // Its events are cleared now; the object itself lives until the
    // dispatch that replaced it has returned.
    if (EventsOwner == aEvent.get()) {
        OnMouseDown = nullptr;
        OnMouseMove = nullptr;
        OnMouseUp = nullptr;
        OnDblClick = nullptr;
        EventsOwner = nullptr;
    }
    // Outside any dispatch the state is destroyed as soon as Retire returns.
    if (FDispatchDepth > 0)
        FRetired.push_back(std::move(aEvent));
}

void TMouseEventHandler::PaintOver(TCanvas &aCanvas)
{
    // Painting order: handles, then the drag outline, then the state's own drawing on top.
    PaintGrab(aCanvas);
    if (FDrag)
        FDrag->PaintOutline(aCanvas);
    if (FMouseEvent)
        FMouseEvent->PaintOver(aCanvas);
}

void TMouseEventHandler::ClosePage()
{
    ClearActive();
    if (FGripGrabs && FGripGrabs->Adsorb())
        FGripGrabs->Adsorb()->ClosePage();
}

void TMouseEventHandler::ObjectGone(const TCommonObj *aObj)
{
    if (FObj == aObj)
        FObj = nullptr;
    if (FActiveObj == aObj)
        FActiveObj = nullptr;
    if (FMouseEvent)
        FMouseEvent->Forget(aObj);
    // Retired states may still be running, so they forget the object too.
    for (auto &retired : FRetired)
        retired->Forget(aObj);
    if (FDrag)
        FDrag->Forget(aObj);
    if (FGripGrabs)
        FGripGrabs->Forget(aObj);
}

} // namespace mirtas
