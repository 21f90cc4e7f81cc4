/*
 * Implements the shared base of the interaction states: connecting the handler's mouse callbacks
 * to one state, choosing the cursor, hit testing the page and dropping deleted objects. A state
 * holds the callbacks while the handler's EventsOwner points at it. Bind and BindDblClick claim
 * them, and the destructor clears them only while it is still the owner, so callbacks that another
 * state has since bound stay in place. Placing a new object works through the handler's drag
 * engine and handles, and the several-object family keeps its objects in a tracker.
 */
#include "interact/CustomEvent.h"

#include "interact/Drag.h"
#include "interact/EventMaker.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/MultiTrac.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"

namespace mirtas {

const TEventClassInfo &TCustomEvent::ClassInfo()
{
    static const TEventClassInfo info{"TCustomEvent", nullptr, nullptr};
    return info;
}

// Delegates with clearing on, so a state made this way starts with no mouse callbacks until it
// binds its own.
TCustomEvent::TCustomEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj, true) {}

TCustomEvent::TCustomEvent(TMouseEventHandler &aOwner, TCommonObj *aObj, bool aClearEvents)
    : FObj(aObj), FHandler(aOwner), FDrag(aOwner.Drag())
{
    // Double click is cleared here too, because Bind resets only the press, move and release
    // callbacks.
    if (aClearEvents) {
        Bind(false, false, false);
        FHandler.OnDblClick = nullptr;
    }
}

TCustomEvent::~TCustomEvent()
{
    // The ownership test keeps this destructor from wiping callbacks that another state has bound
    // since; the lambdas capture this, so any left behind would call a destroyed state.
    if (FHandler.EventsOwner == this) {
        FHandler.OnMouseDown = nullptr;
        FHandler.OnMouseMove = nullptr;
        FHandler.OnMouseUp = nullptr;
        FHandler.OnDblClick = nullptr;
        FHandler.EventsOwner = nullptr;
    }
}

// All three callbacks are reset first, so a later call with fewer flags drops what an earlier call
// installed.
void TCustomEvent::Bind(bool aDown, bool aMove, bool aUp)
{
    FHandler.EventsOwner = this;
    FHandler.OnMouseDown = nullptr;
    FHandler.OnMouseMove = nullptr;
    FHandler.OnMouseUp = nullptr;
    if (aDown)
        FHandler.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { MouseDown(b, s, x, y); };
    if (aMove)
        FHandler.OnMouseMove = [this](TShiftState s, int x, int y) { MouseMove(s, x, y); };
    if (aUp)
        FHandler.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { MouseUp(b, s, x, y); };
}

void TCustomEvent::BindDblClick()
{
    FHandler.EventsOwner = this;
    FHandler.OnDblClick = [this] { DblClick(); };
}

// A handle under the mouse wins only in gsNormal, gsOpen or gsStandby and only while the handles
// are shown. It gives the turning cursor when Alt is up, Ctrl or the rotate button is down and the
// state has an object; otherwise it gives the handle's own cursor, or a cross when that is zero.
// Next come the grabbing hand over the state's object, then the page search.
void TCustomEvent::UpdateCursor(int X, int Y, TShiftState aShift)
{
    const TGrabState state = GrabState();
    if (state == gsNormal || state == gsOpen || state == gsStandby) {
        TGripGrabs *grips = FHandler.GripGrabs();
        if (grips && grips->Visible()) {
            if (TGrab *grab = grips->PtInGrab(X, Y)) {
                if (!held(aShift, ssAlt) && (held(aShift, ssCtrl) || FHandler.Buttons().RotateDown()) && FObj)
                    SetCursor(crRound);
                else
                    SetCursor(grab->Cursor() ? grab->Cursor() : crCross);
                return;
            }
        }
        if (FObj && FObj->Search(TRealPoint(X, Y), k_noRock)) {
            SetCursor(crHand);
            return;
        }
        SetCursor(SearchCursor(X, Y, k_noRock));
        return;
    }
    if (state == gsMoving)
        SetCursor(crHand);
    else if (state == gsKeyin)
        SetCursor(crHandPoint);
    else
        SetCursor(SearchCursor(X, Y, k_noRock));
}

TEventMakerClass TCustomEvent::EventMaker() const { return &TMouseEventMaker::Make; }

// The search starts at the handler's root composite; without a root nothing is hit.
TCommonObj *TCustomEvent::SearchObj(int aX, int aY, TSearch aKind)
{
    TCustomCompo *root = FHandler.Root();
    return root ? root->Search(TRealPoint(aX, aY), aKind) : nullptr;
}

TCursor TCustomEvent::SearchCursor(int aX, int aY, TSearch aKind)
{
    return SearchObj(aX, aY, aKind) ? crHandPoint : crDefault;
}

void TCustomEvent::GetObjList(TObjList &aList)
{
    if (FObj)
        aList.push_back(FObj);
}

// The same object again is ignored, so ChangeObj runs only on a real change.
void TCustomEvent::SetTergetObj(TCommonObj *aObj)
{
    if (aObj != FObj)
        ChangeObj(aObj);
}

void TCustomEvent::Forget(const TCommonObj *aObj)
{
    if (FObj == aObj)
        FObj = nullptr;
}

TGrabState TCustomEvent::GrabState() const { return FHandler.GrabState(); }
void TCustomEvent::SetGrabState(TGrabState aState) { FHandler.SetGrabState(aState); }
TObjMode TCustomEvent::ObjMode() const { return FHandler.ObjMode(); }
void TCustomEvent::SetObjMode(TObjMode aMode) { FHandler.SetObjMode(aMode); }
void TCustomEvent::SetCursor(TCursor aCursor) { FHandler.SetCursor(aCursor); }

// ---- one object ----

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TCustomObjEvent, TCustomEvent)

void TCustomObjEvent::PlaceNewObj(TShiftState, int X, int Y)
{
    // Centres the object on the mouse. For example, a 40×20 object with the mouse at (100,50) gets
    // the top-left (80,40); with bounds starting at (10,10), every handle position moves by
    // (70,30).
    if (!FObj)
        return;
    FHandler.GripGrabs()->SetOwnObj(FObj);
    FDrag->Open(FObj);
    const QRect bounds = FObj->BoundsRect();
    const QPoint topLeft(X - bounds.width() / 2, Y - bounds.height() / 2);
    if (topLeft != QPoint(0, 0))
        FDrag->MoveGrab(TRealPoint(topLeft.x() - bounds.left(), topLeft.y() - bounds.top()));
    if (TCustomMaker *maker = FObj->Maker()) {
        // A representable object is rebuilt from the moved handle positions. Any other object is
        // moved by the same offset and then rebuilt from its own state.
        if (FObj->AsRepresent()) {
            const TGrabRect grab = FDrag->DragRect();
            maker->ReMake(&grab);
        } else {
            FObj->Move(TRealPoint(topLeft.x() - bounds.left(), topLeft.y() - bounds.top()));
            maker->ReMake(nullptr);
        }
    }
    FDrag->RefreshGrabs();
    // The handles are redrawn at the new positions, and the grab state becomes gsOpen.
    SetGrabState(gsOpen);
}

// ---- a handle ----

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TCustomGrabEvent, TCustomEvent)

// ---- several objects ----

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TCustomMultiObjEvent, TCustomEvent)

TCustomMultiObjEvent::TCustomMultiObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TCustomEvent(aOwner, aObj)
{
}

TCustomMultiObjEvent::~TCustomMultiObjEvent() = default;

// The tracker is used without a check, so it must exist before this is called.
void TCustomMultiObjEvent::AddList(const TObjList &aList)
{
    for (TCommonObj *obj : aList)
        FMultiTrac->AddObj(obj, FHandler);
}

void TCustomMultiObjEvent::GetObjList(TObjList &aList)
{
    // Without a tracker the list is left unchanged.
    if (FMultiTrac)
        for (TCommonObj *obj : FMultiTrac->Objects())
            aList.push_back(obj);
}

void TCustomMultiObjEvent::Forget(const TCommonObj *aObj)
{
    // The object is dropped both as the single object and from the tracker.
    TCustomEvent::Forget(aObj);
    if (FMultiTrac)
        FMultiTrac->Forget(aObj);
}

MIRTAS_DEFINE_EVENT_CLASS(TNullEvent, TCustomEvent)

} // namespace mirtas
