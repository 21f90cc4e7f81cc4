/*
 * The authoring page's mouse handler. Each press either continues the current state object or gets
 * a new one from ChooseEvent and CreateEvent; the property box lives beside it as an overlay in
 * FPropertyEvent. Construct fills the class slots the base handler switches between, builds the
 * grabs and the drag, and opens snapping on the shown page through PageChanged. Commands act on a
 * multiple selection when the current state is a TCustomMultiObjEvent, and on FActiveObj
 * otherwise. FShownPage carries the shown page from one PageChanged to the next, so a refresh of
 * the same page keeps the selection.
 */
#include "interact/AuthorHandler.h"

#include "interact/Adsorb.h"
#include "interact/AuthorStates.h"
#include "interact/CreateStates.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/PageView.h"
#include "interact/ToolStates.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/RecordScope.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"

namespace mirtas {

// States, grabs and drag are created in Construct, which must run before any input. PageChanged
// and SetAdsorbMode both check FGripGrabs for null.
TAuthorHandler::TAuthorHandler(IPageView &aView, TMakeInfo2 &aInfo) : TMouseEventHandler(aView, aInfo) {}

TAuthorHandler::~TAuthorHandler()
{
    // The property state is dropped in the body, before any other member of this handler is
    // destroyed.
    FPropertyEvent.reset();
}

void TAuthorHandler::Construct(TMouseEventHandler *)
{
    Create1Class = &TCreateObjEvent::ClassInfo();
    // Create2Class also serves as CreateClass. That is the class ChooseEvent gives in omCreate,
    // and the one MouseDown falls back to when ChooseEvent returns null.
    Create2Class = CreateClass = &TCreate2Event::ClassInfo();
    NormalClass = &TNormalEvent::ClassInfo();
    TakeObjClass = &TAuthorObjEvent::ClassInfo();
    MultiObjClass = &TMultiObjEvent::ClassInfo();
    CoatingClass = &TDeCoatingEvent::ClassInfo();
    SpoitClass = &TDeSpoitEvent::ClassInfo();
    FGripGrabs = std::make_unique<TAuthorGrabs>(&FView, smAuthor, &FInfo);
    // The drag holds a reference to the grabs, so the grabs must be built first.
    FDrag = std::make_unique<TAuthorDrag>(*FGripGrabs, *this);
    FMouseEvent = std::make_unique<TNullEvent>(*this, nullptr);
    FGrabState = gsNormal;
    // FShownPage starts null, so this first call takes the other-page path: it closes, remembers
    // Root() and opens snapping on it when there is one.
    PageChanged();
}

void TAuthorHandler::PageChanged()
{
    TCustomCompo *page = Root();
    // Same page as last time, for example after an undo on it: snapping is reloaded and the
    // selection is refreshed in place, not cleared.
    if (page && page == FShownPage) {
        // Snapping starts from the objects as they are now.
        if (TAdsorb *adsorb = FGripGrabs ? FGripGrabs->Adsorb() : nullptr) {
            // ClosePage before OpenPage, so the map holds the objects as they are now and does not
            // collect duplicates of old items.
            adsorb->ClosePage();
            adsorb->OpenPage(page);
        }
        RefreshSelection();
        return;
    }
    // Another page, or none: the old selection and property box go before FShownPage takes the new
    // page.
    ClosePage();
    FShownPage = page;
    // With no Root() the map stays closed.
    if (TAdsorb *adsorb = FGripGrabs ? FGripGrabs->Adsorb() : nullptr; adsorb && page)
        adsorb->OpenPage(page);
}

void TAuthorHandler::ClosePage()
{
    // Cleared so the next PageChanged takes the other-page path, even for the same page.
    FShownPage = nullptr;
    FreePropertyEvent();
    // Switching to the normal state ends a multiple selection; TNormalEvent's constructor clears
    // the active object.
    if (MultiSelecting())
        CreateNormalEvent();
    TMouseEventHandler::ClosePage();
}

void TAuthorHandler::RefreshSelection()
{
    // A multiple selection re-reads the handles of its objects and repaints; the single-object
    // path below is skipped.
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get())) {
        if (TMultiTrac *trac = multi->MultiTrac()) {
            trac->Refresh();
            trac->Invalidate();
        }
        return;
    }
    // Setting the same object again rebuilds its handles, but only while it still has a parent.
    if (FActiveObj && FActiveObj->Parent())
        SetActiveObj(FActiveObj);
}

TCustomEvent *TAuthorHandler::Overlay() const { return FPropertyEvent.get(); }

void TAuthorHandler::ObjectGone(const TCommonObj *aObj)
{
    // FShownPage is only compared by address, never dereferenced, so clearing it on a match is
    // enough.
    TMouseEventHandler::ObjectGone(aObj);
    if (FPropertyEvent)
        FPropertyEvent->Forget(aObj);
    if (FShownPage == aObj)
        FShownPage = nullptr;
}

// ---- input ----

void TAuthorHandler::MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    TDispatch dispatch(*this);
    ShowPopupMenu = false;
    FPopupPress = false;
    // Both checks read the state as it was before this press changes anything.
    const bool creating2 = dynamic_cast<TCreate2Event *>(FMouseEvent.get()) != nullptr;
    const bool linking = dynamic_cast<TLinkEvent *>(FMouseEvent.get()) != nullptr;
    // A right press opens the context menu, except while linking, during a two-click creation or
    // with the property box open. FPopupPress then makes MouseUp swallow the matching release.
    if (aButton == mbRight && FObjMode != omLink && !creating2 && !FPropertyEvent) {
        ShowPopupMenu = true;
        FPopupPress = true;
        if (OnPopupMenu)
            OnPopupMenu(X, Y);
        return;
    }
    // Alt-click for the property box is not taken while linking or creating.
    if (!linking && !creating2 && AltClick(aShift, X, Y))
        return;
    // Any press that reaches this point closes the property box.
    FreePropertyEvent();
    try {
        // The current state keeps the press when IsContinue agrees. Otherwise a new state is made;
        // a null choice falls back to CreateClass.
        if (!FMouseEvent || !FMouseEvent->IsContinue(*this, aShift, X, Y)) {
            TEventClass next = ChooseEvent(aShift, X, Y);
            CreateEvent(next ? next : CreateClass, nullptr);
        }
    } catch (const EInteractError &e) {
        // An interaction error is shown, and the press is still passed on below.
        ShowError(e.message());
    }
    FireMouseDown(aButton, aShift, X, Y);
    // Focus is not taken while typing into an object (gsKeyin).
    if (FGrabState != gsKeyin && !FView.HasFocus())
        FView.SetFocus();
}

bool TAuthorHandler::AltClick(TShiftState aShift, int X, int Y)
{
    // Alt alone only. Ctrl+Alt passes on to the states; TGrabEvent deletes a point with it.
    if (!held(aShift, ssAlt) || held(aShift, ssCtrl))
        return false;
    // With a property state but no box showing, the click is not taken.
    if (FPropertyEvent && !(PropertyBox && PropertyBox->Showing()))
        return false;
    TCustomCompo *page = Root();
    TCommonObj *obj = page ? page->Search(TRealPoint(X, Y), k_Visible) : nullptr;
    // A click on empty page space falls back to the page itself, so its properties open.
    if (!obj)
        obj = page;
    if (!obj)
        return false;
    if (FPropertyEvent) {
        // The box follows to the object clicked, or to the part of it found there.
        TCommonObj *item = obj->Search(TRealPoint(X, Y), k_Item);
        // An open box is retargeted to the part found under the point inside obj, if any, else to
        // obj.
        FPropertyEvent->SetTergetObj(item ? item : obj);
    } else {
        FPropertyEvent = std::make_unique<TPropertyEvent>(*this, obj);
    }
    FPropertyEvent->OpenBox();
    // The clicked object becomes active only when it is not the page, not of a system form type
    // and not locked.
    if (obj != page && !inSet(obj->GetObjInfo().FormType, otSystem) && !obj->Param.Rocking)
        SetActiveObj(obj);
    FGrabState = gsNormal;
    return true;
}

void TAuthorHandler::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    TDispatch dispatch(*this);
    // Release of a context-menu press: no state sees it and no class change follows.
    if (FPopupPress) {
        FPopupPress = false;
        return;
    }
    FireMouseUp(aButton, aShift, X, Y);
    // Kept for LastClick, where a paste lands.
    FLastClick = QPoint(X, Y);
    try {
        // Errors from the class change that follows a release are shown, not thrown.
        FollowChangeClass();
    } catch (const EInteractError &e) {
        ShowError(e.message());
    }
}

TEventClass TAuthorHandler::ChooseEvent(TShiftState aShift, int X, int Y)
{
    if (FObjMode == omCreate) {
        // Creation targets no object.
        FObj = nullptr;
        return CreateClass;
    }
    TCustomEvent *current = FMouseEvent.get();
    TCommonObj *stateObj = current ? current->Obj() : nullptr;
    // A press on a handle of the current state's object continues with that state's
    // GrabEventClass. For a TTakeObjEvent this is TGrabEvent. The object must be a represent or
    // own-grab object whose grabs are visible.
    if (stateObj && (stateObj->AsRepresent() || stateObj->AsOwnGrab()) && FGripGrabs && FGripGrabs->Visible()
        && FGripGrabs->Obj() && FGripGrabs->PtInGrab(X, Y) && current->GrabEventClass) {
        FObj = stateObj;
        return current->GrabEventClass;
    }
    TCustomCompo *page = Root();
    TCommonObj *hit = page ? page->Search(TRealPoint(X, Y), k_noRock) : nullptr;
    // A press on nothing resets the tool mode and starts the rubber band state.
    if (!hit) {
        FObjMode = omNon;
        return NormalClass;
    }
    FObj = hit;
    TObjMode mode = FObjMode;
    if (mode == omCoating) {
        // While the dropper's grab state is on, the current class stays.
        if (FGrabState == gsSpoit)
            return current ? current->ClassType() : nullptr;
        // Only objects that can show are painted; any other hit falls through to normal selection
        // with mode omNon.
        if (hit->ICan(atShow))
            return CoatingClass;
        mode = omNon;
    }
    switch (mode) {
    case omNon:
    case omRotate:
        // Ctrl-press while a single-object state (TTakeObjEvent or a subclass) is current grows
        // the selection into a multiple one.
        if (held(aShift, ssCtrl) && current && InheritsFrom(current->ClassType(), &TTakeObjEvent::ClassInfo()))
            return MultiObjClass;
        return TakeObjClass;
    case omLink:
        return &TLinkEvent::ClassInfo();
    default:
        // Other modes keep the current class. This is null with no state, and MouseDown then uses
        // CreateClass.
        return current ? current->ClassType() : nullptr;
    }
}

// ---- states ----

void TAuthorHandler::FreePropertyEvent() { FPropertyEvent.reset(); }

void TAuthorHandler::CreateEvent(TEventClass aEvent, TCommonObj *aObj)
{
    // The property box is not a state switch: it opens over the current state. An existing
    // property event is reused, and its target is only set when it is first made (aObj, else
    // FObj).
    if (aEvent == &TPropertyEvent::ClassInfo()) {
        if (!FPropertyEvent)
            FPropertyEvent = std::make_unique<TPropertyEvent>(*this, aObj ? aObj : FObj);
        FPropertyEvent->OpenBox();
        return;
    }
    FreePropertyEvent();
    TMouseEventHandler::CreateEvent(aEvent, aObj);
}

void TAuthorHandler::CreateEvent(IToolAction *aAction, TObjMode aObjMode)
{
    Action = aAction;
    FObjMode = aObjMode;
    // No action counts as checked.
    const bool checked = !aAction || aAction->Checked();
    const bool linking = dynamic_cast<TLinkEvent *>(FMouseEvent.get()) != nullptr;
    TEventClass next = nullptr;
    switch (aObjMode) {
    case omNon:
        next = &TNormalEvent::ClassInfo();
        break;
    case omSpoit:
    case omCoating:
        if (linking)
            Buttons().ReleaseButtons();
        // An unchecked paint or dropper command returns to the normal state.
        next = checked ? (aObjMode == omSpoit ? SpoitClass : CoatingClass) : &TNormalEvent::ClassInfo();
        break;
    case omLink:
        // Link mode needs an active object that has a link; otherwise the buttons are released and
        // the mode falls back to omNon with the null state.
        if (FActiveObj && FActiveObj->GetLink()) {
            next = &TLinkEvent::ClassInfo();
        } else {
            Buttons().ReleaseButtons();
            FObjMode = omNon;
            next = &TNullEvent::ClassInfo();
        }
        break;
    case omQuit:
        next = &TNullEvent::ClassInfo();
        break;
    case omRotate:
        // Rotating an already open active object keeps the current state, so its handles turn it
        // in place.
        if (FActiveObj && FGrabState == gsOpen)
            return;
        next = &TNormalEvent::ClassInfo();
        break;
    case omProperty:
        next = &TPropertyEvent::ClassInfo();
        break;
    default:
        // Action and FObjMode are already set even when nothing else changes.
        return;
    }
    // The new state targets FActiveObj, not FObj.
    CreateEvent(next, FActiveObj);
}

void TAuthorHandler::CreateNormalEvent()
{
    FreePropertyEvent();
    ChangeEvent(&TNormalEvent::ClassInfo());
}

void TAuthorHandler::CreateNullEvent()
{
    FreePropertyEvent();
    ChangeEvent(&TNullEvent::ClassInfo());
}

void TAuthorHandler::PaintGrab(TCanvas &aCanvas)
{
    // A multiple selection paints its trac only, never the single-object grabs.
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get())) {
        if (multi->MultiTrac())
            multi->MultiTrac()->Paint(aCanvas);
        return;
    }
    if (FGripGrabs)
        FGripGrabs->Paint(aCanvas);
}

void TAuthorHandler::ClearActive()
{
    // The box is closed before the active object is cleared, then the state and grabs let go of
    // their target.
    if (PropertyBox && PropertyBox->Showing())
        PropertyBox->Close();
    SetActiveObj(nullptr);
    if (FMouseEvent && FMouseEvent->Obj())
        FMouseEvent->SetTergetObj(nullptr);
    if (FGripGrabs)
        FGripGrabs->Clear();
}


// ---- commands ----

bool TAuthorHandler::MultiSelecting() const
{
    return dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get()) != nullptr;
}

TObjList TAuthorHandler::Selection() const
{
    TObjList list;
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get()))
        multi->GetObjList(list);
    else if (FActiveObj)
        list.push_back(FActiveObj);
    return list;
}

bool TAuthorHandler::KeyArrow(int aKey, TShiftState aShift)
{
    // For example, Shift+Left gives an offset of (-10, 0).
    const double step = held(aShift, ssShift) ? 10.0 : 1.0;
    TRealPoint offset;
    switch (aKey) {
    case vkLeft: offset = {-step, 0.0}; break;
    case vkUp: offset = {0.0, -step}; break;
    case vkRight: offset = {step, 0.0}; break;
    case vkDown: offset = {0.0, step}; break;
    default: return false;
    }
    MoveSelection(offset);
    return true;
}

void TAuthorHandler::MoveSelection(const TRealPoint &aOffset)
{
    if (auto *multi = dynamic_cast<TMultiObjEvent *>(FMouseEvent.get())) {
        TMultiTrac *trac = multi->MultiTrac();
        // An empty multiple selection ignores the key.
        if (trac->Count() == 0)
            return;
        // Undo records every object before the move. The invalidates before and after repaint both
        // the old and the new area, and ApplyMove commits the offset.
        Undo().AddMulti(uoKeyMove, trac->Objects());
        trac->Invalidate();
        trac->Move(aOffset);
        multi->ApplyMove();
        trac->Invalidate();
        return;
    }
    if (!FActiveObj || !FDrag)
        return;
    TGrab *active = FGripGrabs->ActiveGrab();
    // With an active handle the key reshapes the object, or turns it when the rotate button is
    // down or the mode is omRotate, just as a mouse drag of that handle would.
    if (active) {
        Undo().Add(uoEdit, FActiveObj);
        FDrag->PolygonToGrab();
        if (Buttons().RotateDown() || FObjMode == omRotate)
            FDrag->Rotate(active->FTag, aOffset);
        else
            FDrag->Sizzing(active->FTag, aOffset);
        FDrag->Close(true);
        return;
    }
    // Without an active handle the whole object moves. Represent objects skip RefreshGrabs.
    Undo().Add(uoKeyMove, FActiveObj);
    FDrag->PolygonToGrab();
    FDrag->MoveGrab(aOffset);
    FDrag->Close(false);
    if (!FActiveObj->AsRepresent())
        FDrag->RefreshGrabs();
}

void TAuthorHandler::KeyTab()
{
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get())) {
        TMultiTrac *trac = multi->MultiTrac();
        // Invalidated before and after, so the outlines of both the old and the new mode repaint.
        trac->Invalidate();
        trac->AltMode(-1);
        trac->Refresh();
        trac->Invalidate();
    }
}

void TAuthorHandler::SelectAll()
{
    TDispatch dispatch(*this);
    FreePropertyEvent();
    // The normal state is made first, because the band lives on it and its event maker turns a
    // band into a multiple selection.
    ChangeEvent(&TNormalEvent::ClassInfo());
    auto *normal = dynamic_cast<TNormalEvent *>(FMouseEvent.get());
    if (!normal)
        return;
    // A band over the whole int range takes in every object with any point on the page.
    // TNormalEvent clamps this band before it invalidates.
    normal->SetRectBand({-2147483647, -2147483647, 2147483647, 2147483647});
    // The base CreateEvent is called directly; the property box has already been freed above.
    TMouseEventHandler::CreateEvent(&TMultiObjEvent::ClassInfo(), nullptr);
    Buttons().SetSelectAllChecked(true);
}

void TAuthorHandler::ClearSelection()
{
    Buttons().ReleaseButtons();
    // Snapping off empties the map before the normal state clears the selection.
    SetAdsorbMode(false);
    CreateNormalEvent();
    Buttons().SetSelectAllChecked(false);
}

bool TAuthorHandler::DeleteSelection()
{
    // Refused while typing or moving, and in any tool mode other than omNon and omActive.
    if (FGrabState == gsKeyin || FGrabState == gsMoving || (FObjMode != omNon && FObjMode != omActive))
        return false;
    TDispatch dispatch(*this);
    if (FMouseEvent)
        FMouseEvent->RemoveObj();
    if (FGripGrabs)
        FGripGrabs->HideGrab();
    FGrabState = gsNormal;
    // omNon with no action resolves to the normal state.
    CreateEvent(nullptr, omNon);
    return true;
}

bool TAuthorHandler::SetRotate(bool aDown)
{
    if (MultiSelecting())
        return false;
    if (aDown) {
        CreateEvent(Action, omRotate);
        // CreateEvent may build a normal state, whose constructor calls SetObjMode(omNon); setting
        // omRotate again afterwards keeps the rotate mode.
        FObjMode = omRotate;
    } else {
        FObjMode = omNon;
        FGrabState = gsNormal;
    }
    return true;
}

bool TAuthorHandler::Mirror(bool aUpside)
{
    if (MultiSelecting())
        return false;
    auto *draw = dynamic_cast<TDrawObj *>(FActiveObj);
    // Only drawing objects can be mirrored.
    if (!draw)
        return false;
    Undo().Add(uoEdit, draw);
    // The old bounds are repainted before the mirror, and the grabs are rebuilt afterwards.
    FView.InvalidateRect(draw->BoundsRect(), true);
    draw->Mirror(aUpside);
    FDrag->UpdateGrab(draw);
    return true;
}

void TAuthorHandler::ToggleLock(TCommonObj *aObj)
{
    // With a multiple selection and no explicit object, each object's lock is flipped on its own,
    // so a mixed selection stays mixed but inverted.
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FMouseEvent.get()); multi && !aObj) {
        TObjList list;
        multi->GetObjList(list);
        // One step for the whole selection: one undo unlocks it again.
        TUndoStep step(Undo());
        for (TCommonObj *obj : list) {
            step.Record(uoEdit, obj);
            obj->Param.Rocking = !obj->Param.Rocking;
        }
        return;
    }
    TCommonObj *obj = aObj ? aObj : FActiveObj;
    if (!obj)
        return;
    Undo().Add(uoEdit, obj);
    obj->Param.Rocking = !obj->Param.Rocking;
}

void TAuthorHandler::SetLink(IToolAction *aAction, bool aOn)
{
    // Link off, no active object, or an active object whose name contains CellPart: link mode
    // ends, snapping goes off, and the active object is selected again.
    if (!aOn || !FActiveObj || FActiveObj->Param.ObjName.contains(names::CellPart)) {
        Buttons().ReleaseButtons();
        FObjMode = omNon;
        SetAdsorbMode(false);
        if (FActiveObj)
            CreateEvent(&TAuthorObjEvent::ClassInfo(), FActiveObj);
        return;
    }
    Buttons().PressLink();
    CreateEvent(aAction, omLink);
}

bool TAuthorHandler::SetCoating(IToolAction *aAction, bool aOn)
{
    if (MultiSelecting())
        return false;
    // The check is set before CreateEvent reads it to choose between the tool and the normal
    // state.
    if (aAction)
        aAction->SetChecked(aOn);
    CreateEvent(aAction, aOn ? omCoating : omNon);
    return true;
}

bool TAuthorHandler::SetSpoit(IToolAction *aAction, bool aOn)
{
    if (MultiSelecting())
        return false;
    if (aAction)
        aAction->SetChecked(aOn);
    CreateEvent(aAction, aOn ? omSpoit : omNon);
    if (!aOn)
        FGrabState = gsNormal;
    return true;
}

void TAuthorHandler::SetAdsorbMode(bool aOn)
{
    if (TAdsorb *adsorb = FGripGrabs ? FGripGrabs->Adsorb() : nullptr) {
        // Turning snapping on before any page is open opens Root() first, so the rebuild that
        // SetAdsorbMode(true) does has a page to read.
        if (aOn && !adsorb->Page())
            if (TCustomCompo *page = Root())
                adsorb->OpenPage(page);
        adsorb->SetAdsorbMode(aOn);
    }
}

} // namespace mirtas
