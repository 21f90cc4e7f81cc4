/*
 * Mouse states for editing animators, each of which works out its animator from the object it is
 * given: either the animator itself or a key copy, traced back through AnimatorOfKey. A state
 * keeps that animator in a raw pointer, which its Forget clears, and after a change it calls
 * ReMake and repaints both the paint area from before and the new one. When the next state is
 * chosen, TAmnEventMaker::Make hides the shown key copy unless that state keeps editing the same
 * animator or its copy. ConstructEvent then tells the history which animator the new state edits.
 * registerAnimStates puts these states in place of the author, link and coating states and adds a
 * menu entry that starts centre picking.
 */
#include "anim/AnimStates.h"

#include "anim/Animator.h"
#include "interact/ClassBehaviours.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ObjCopy.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/RecordScope.h"

namespace mirtas {

TAnimator *AnimatorOfKey(const TCustomCompo *aPage, const TCommonObj *aObj)
{
    if (!aPage || !aObj)
        return nullptr;
    for (TCommonObj *o : aPage->Objs())
        if (auto *a = dynamic_cast<TAnimator *>(o); a && a->KeyIndexOf(aObj) >= 0)
            return a;
    return nullptr;
}

TAnimator *EditedAnimator(const TCustomEvent *aEvent)
{
    if (const auto *e = dynamic_cast<const TAmnObjEvent *>(aEvent))
        return e->Animator();
    if (const auto *e = dynamic_cast<const TAnmLinkEvent *>(aEvent))
        return e->Animator();
    if (const auto *e = dynamic_cast<const TAmnGrabEvent *>(aEvent))
        return e->Animator();
    if (const auto *e = dynamic_cast<const TAnmCoatingEvent *>(aEvent))
        return e->Animator();
    if (const auto *e = dynamic_cast<const TAmnCenterEvent *>(aEvent))
        return e->Animator();
    return nullptr;
}

namespace {

// aObj as an animator, or the animator on the page whose key copy it is.
TAnimator *animatorFor(TMouseEventHandler &aHandler, TCommonObj *aObj)
{
    if (auto *a = dynamic_cast<TAnimator *>(aObj))
        return a;
    return AnimatorOfKey(aHandler.Root(), aObj);
}

void repaint(TMouseEventHandler &aHandler, const QRect &aArea)
{
    // An empty area is skipped; any other is widened by 2 px on each side before it is
    // invalidated.
    if (!aArea.isEmpty())
        aHandler.View().InvalidateRect(aArea.adjusted(-2, -2, 2, 2), true);
}

} // namespace

// ---- the animator selected ----

MIRTAS_DEFINE_EVENT_CLASS(TAmnObjEvent, TAuthorObjEvent)

TAmnObjEvent::TAmnObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TAuthorObjEvent(aOwner, aObj), FSelf(animatorFor(aOwner, aObj))
{
    // Set before the early return, so grabbing goes to the animation grab state even when no
    // animator was found.
    GrabEventClass = &TAmnGrabEvent::ClassInfo();
    if (!FSelf)
        return;
    // A freshly selected animator with no copy shown shows its last key, so there is something to
    // drag at once.
    if (!FSelf->ShownKey() && FSelf->KeyCount() > 0)
        Repaint(FSelf->ShowKey(FSelf->KeyCopy(FSelf->KeyCount() - 1)));
    FHandler.Undo().SetAnim(FSelf);
}

void TAmnObjEvent::Repaint(const QRect &aArea)
{
    // The current paint area is always added to the given one, so a caller that passes the area
    // from before a change repaints both the old and the new extent.
    repaint(FHandler, aArea | (FSelf ? FSelf->PaintRect() : QRect()));
}

bool TAmnObjEvent::IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y)
{
    const TObjMode mode = FHandler.ObjMode();
    // Only in plain or rotate mode without Ctrl: a press on a visible grab handle ends this state
    // so grabbing can take over, while a press on the shown copy or on the animator keeps it.
    if (FSelf && (mode == omNon || mode == omRotate) && !held(aShift, ssCtrl)) {
        TGripGrabs *grips = FHandler.GripGrabs();
        if (grips && grips->Visible() && grips->PtInGrab(X, Y))
            return false;
        const TRealPoint at(X, Y);
        TCommonObj *shown = FSelf->ShownKey();
        if ((shown && shown->Search(at, k_noRock)) || FSelf->PtinSelf(at, k_noRock))
            return true;
    }
    return TAuthorObjEvent::IsContinue(aHandler, aShift, X, Y);
}

void TAmnObjEvent::MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (FSelf && aButton == mbLeft) {
        TCommonObj *shown = FSelf->ShownKey();
        // A press on the shown copy selects the copy, and any other press selects the animator;
        // the selection changes only when it differs.
        TCommonObj *pick = shown && shown->Search(TRealPoint(X, Y), k_noRock) ? shown : FSelf;
        if (pick != FObj)
            TTakeObjEvent::ChangeObj(pick);
    }
    TAuthorObjEvent::MouseDown(aButton, aShift, X, Y);
}

void TAmnObjEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (!FSelf || !FObj) {
        TAuthorObjEvent::MouseUp(aButton, aShift, X, Y);
        return;
    }
    const bool moved = GrabState() == gsMoving;
    // The base MouseUp is skipped on this path: the move is recorded against the animation, and
    // the drag is closed here so the dragged copy stays a key.
    if (moved && FObj != FSelf) {
        // A key copy dragged: a move of the animation's, never a copy on the page.
        FHandler.Undo().AddAnim(uoMouseMove, FObj);
        FHandler.GripGrabs()->Invalidate(false);
        const QRect before = FSelf->PaintRect();
        FDrag->Close(true);
        FDrag->PolygonToGrab();
        FDrag->RefreshGrabs();
        SetGrabState(gsOpen);
        SetObjMode(omNon);
        FSelf->ReMake();
        // Resetting to -1 makes StepClicks count again from 0 after a drag.
        Fid = -1;
        Repaint(before);
        return;
    }
    // The animator itself was dragged: the base state moves it, and the history is pointed at it
    // again afterwards.
    if (moved) {
        const QRect before = FSelf->PaintRect();
        TAuthorObjEvent::MouseUp(aButton, aShift, X, Y);
        FHandler.Undo().SetAnim(FSelf);
        Fid = -1;
        Repaint(before);
        return;
    }
    TAuthorObjEvent::MouseUp(aButton, aShift, X, Y);
    if (aButton != mbLeft || FSelf->KeyCount() == 0)
        return;
    // Only a plain left click with at least one key counts as a step click.
    ++Fid;
    TCommonObj *shown = FSelf->ShownKey();
    // With no copy shown, the last key is shown; a click on the animator's box shows the copy
    // ActiveVirt(1) gives, and a click on the shown copy changes nothing.
    if (!shown)
        Repaint(FSelf->ShowKey(FSelf->KeyCopy(FSelf->KeyCount() - 1)));
    else if (FObj == FSelf)
        Repaint(FSelf->ShowKey(FSelf->ActiveVirt(1)));
}

void TAmnObjEvent::RemoveObj()
{
    if (!FSelf || !FObj) {
        TAuthorObjEvent::RemoveObj();
        return;
    }
    if (FObj == FSelf) {
        Repaint(FSelf->HideVirtObj());
        FHandler.Undo().LeaveAnimation();
        TAnimator *self = FSelf;
        // The pointer is cleared before the removal, so this state holds no animator while it is
        // being removed.
        FSelf = nullptr;
        RemoveSingle(FHandler, *FDrag, self);
        return;
    }
    const int idx = FSelf->KeyIndexOf(FObj);
    // An object that is not one of this animator's key copies is ignored.
    if (idx < 0)
        return;
    const QRect before = FSelf->PaintRect();
    // The deletion is recorded while the copy still exists, and FObj is cleared before DeleteKey,
    // so the state keeps no pointer to the removed copy.
    FHandler.Undo().AddAnim(uoDelete, FObj);
    TCommonObj *copy = FObj;
    FDrag->RemoveObj(copy);
    FHandler.ClearActive();
    FObj = nullptr;
    FSelf->DeleteKey(idx);
    FSelf->ReMake();
    Fid = -1;
    Repaint(before);
}

void TAmnObjEvent::Forget(const TCommonObj *aObj)
{
    if (aObj == FSelf)
        FSelf = nullptr;
    TAuthorObjEvent::Forget(aObj);
}

TEventMakerClass TAmnObjEvent::EventMaker() const { return &TAmnEventMaker::Make; }

// ---- link mode on an animator ----

MIRTAS_DEFINE_EVENT_CLASS(TAnmLinkEvent, TLinkEvent)

TAnmLinkEvent::TAnmLinkEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TLinkEvent(aOwner, aObj)
{
    // Either object may be a key copy; FObj is then replaced by the animator, so link mode always
    // works on the animator.
    FSelf = animatorFor(aOwner, FObj ? FObj : aObj);
    if (FSelf && FObj != FSelf)
        FObj = FSelf;
    RestartLine();
    if (FSelf)
        FHandler.Undo().SetAnim(FSelf);
}

void TAnmLinkEvent::RestartLine()
{
    // When there is no animator, the line origin falls back to the base link line's origin.
    FLineFrom = nullptr;
    if (!FSelf)
        return;
    if (FSelf->KeyCount() > 0)
        FLineFrom = FSelf->KeyCopy(FSelf->KeyCount() - 1);
    else
        FLineFrom = FSelf->Target();
}

TRealPoint TAnmLinkEvent::LineOrigin() const
{
    return FLineFrom ? FLineFrom->BCenter() : TLinkEvent::LineOrigin();
}

void TAnmLinkEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    // With no target yet, the base link state handles the click, which may link one; if a target
    // now exists, the line starts from it.
    if (!FSelf || !FSelf->Target()) {
        TLinkEvent::MouseUp(aButton, aShift, X, Y);
        if (FSelf && FSelf->Target())
            FLineFrom = FSelf->Target();
        return;
    }
    // The right button leaves link mode without adding a key; the middle button is ignored.
    if (aButton == mbRight) {
        End(nullptr);
        return;
    }
    if (aButton == mbMiddle)
        return;
    // Only before any key exists: a click on the target unlinks it, and a click on the animator
    // restarts the line from the target.
    if (FSelf->KeyCount() == 0) {
        TCommonObj *hit = SearchObj(X, Y, k_noRock);
        if (hit && hit == FSelf->Target()) {
            // A click on the target unlinks it.
            InvalidateLine();
            {
                // The undo step is scoped, so it closes as soon as the link is cleared and before
                // the repaint.
                TUndoStep step(FHandler.Undo());
                step.RecordLink(FSelf, hit);
                FSelf->SetLinkedObj(nullptr);
            }
            FLineFrom = nullptr;
            Redraw(X, Y);
            repaint(FHandler, FSelf->PaintRect());
            return;
        }
        if (hit == FSelf) {
            FLineFrom = FSelf->Target();
            Redraw(X, Y);
            return;
        }
    }
    // Outside the standby grab state no key is added; only the line restarts.
    if (GrabState() != gsStandby) {
        RestartLine();
        return;
    }
    InvalidateLine();
    const QRect before = FSelf->PaintRect();
    TCommonObj *copy = FSelf->AddVirtObj(TRealPoint(X, Y));
    if (!copy)
        return;
    // SetAnim comes before AddAnim so the creation is filed under this animator.
    FHandler.Undo().SetAnim(FSelf);
    FHandler.Undo().AddAnim(uoCreate, copy);
    FSelf->ReMake();
    repaint(FHandler, before | FSelf->ShowKey(copy) | FSelf->PaintRect());
    // The line continues from the new copy; Ctrl keeps link mode open for another key, and
    // otherwise the mode ends.
    FLineFrom = copy;
    if (held(aShift, ssCtrl)) {
        Redraw(X, Y);
        return;
    }
    End(nullptr);
}

void TAnmLinkEvent::Forget(const TCommonObj *aObj)
{
    if (aObj == FSelf)
        FSelf = nullptr;
    if (aObj == FLineFrom)
        FLineFrom = nullptr;
    TLinkEvent::Forget(aObj);
}

TEventMakerClass TAnmLinkEvent::EventMaker() const { return &TAmnEventMaker::Make; }

// ---- reshaping a key copy ----

MIRTAS_DEFINE_EVENT_CLASS(TAmnGrabEvent, TGrabEvent)

TAmnGrabEvent::TAmnGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TGrabEvent(aOwner, aObj), FAnim(animatorFor(aOwner, aObj))
{
    // A grab on a hidden key copy shows the copy first.
    if (FAnim && aObj && aObj != FAnim && !aObj->GetVisible())
        repaint(FHandler, FAnim->ShowKey(aObj));
}

void TAmnGrabEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    // The area is captured before the base state applies the reshape, so the old extent gets
    // repainted too.
    const QRect before = FAnim ? FAnim->PaintRect() : QRect();
    TGrabEvent::MouseUp(aButton, aShift, X, Y);
    if (!FAnim)
        return;
    FAnim->ReMake();
    repaint(FHandler, before | FAnim->PaintRect());
}

void TAmnGrabEvent::Forget(const TCommonObj *aObj)
{
    if (aObj == FAnim)
        FAnim = nullptr;
    TGrabEvent::Forget(aObj);
}

TEventMakerClass TAmnGrabEvent::EventMaker() const { return &TAmnEventMaker::Make; }

// ---- painting a key copy ----

MIRTAS_DEFINE_EVENT_CLASS(TAnmCoatingEvent, TDeCoatingEvent)

TAnmCoatingEvent::TAnmCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TDeCoatingEvent(aOwner, aObj), FAnimator(animatorFor(aOwner, aObj))
{
    // Coating always targets the shown key copy, which is null when no copy is shown.
    if (FAnimator)
        FObj = FAnimator->ShownKey();
}

void TAnmCoatingEvent::ChangeObj(TCommonObj *aObj)
{
    // Picking the animator again targets its shown copy and reopens, instead of painting the
    // animator's box.
    if (FAnimator && aObj == FAnimator) {
        FObj = FAnimator->ShownKey();
        SetGrabState(gsOpen);
        return;
    }
    TDeCoatingEvent::ChangeObj(aObj);
}

void TAnmCoatingEvent::Forget(const TCommonObj *aObj)
{
    if (aObj == FAnimator)
        FAnimator = nullptr;
    TDeCoatingEvent::Forget(aObj);
}

TEventMakerClass TAnmCoatingEvent::EventMaker() const { return &TAmnEventMaker::Make; }

// ---- picking the turning centre ----

MIRTAS_DEFINE_EVENT_CLASS(TAmnCenterEvent, TCustomEvent)

TAmnCenterEvent::TAmnCenterEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TCustomEvent(aOwner, aObj), FSelf(animatorFor(aOwner, aObj))
{
    // Without a target there is no centre to pick; IsContinue then returns false.
    if (FSelf && !FSelf->Target())
        FSelf = nullptr;
    Bind(false, true, true);
    SetCursor(crCross);
    if (FSelf)
        FHandler.Undo().SetAnim(FSelf);
}

void TAmnCenterEvent::MouseMove(TShiftState, int, int) { SetCursor(crCross); }

void TAmnCenterEvent::MouseUp(TMouseButton aButton, TShiftState, int X, int Y)
{
    // A left click records an edit step and puts the centre at the click; any button then selects
    // the animator again and returns to the author state, or to the normal state when there is no
    // animator.
    if (FSelf && aButton == mbLeft) {
        const QRect before = FSelf->PaintRect();
        TUndoStep step(FHandler.Undo());
        step.Record(uoEdit, FSelf);
        FSelf->SetRotateCenter(TRealPoint(X, Y));
        repaint(FHandler, before | FSelf->PaintRect());
    }
    SetCursor(crDefault);
    FHandler.SetObj(FSelf);
    FChangeClass = FSelf ? &TAuthorObjEvent::ClassInfo() : &TNormalEvent::ClassInfo();
}

void TAmnCenterEvent::Forget(const TCommonObj *aObj)
{
    if (aObj == FSelf)
        FSelf = nullptr;
    TCustomEvent::Forget(aObj);
}

TEventMakerClass TAmnCenterEvent::EventMaker() const { return &TAmnEventMaker::Make; }

// ---- the maker ----

std::unique_ptr<TEventMaker> TAmnEventMaker::Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj)
{
    // Runs only while an animation state is current; a coating on the shown copy keeps it visible,
    // while a link on some other object hides it.
    if (TAnimator *current = EditedAnimator(aHandler.MouseEvent())) {
        const TCommonObj *obj = aObj ? aObj : aHandler.Obj();
        const bool editing = InheritsFrom(aEvent, &TTakeObjEvent::ClassInfo())
                             || InheritsFrom(aEvent, &TLinkEvent::ClassInfo())
                             || InheritsFrom(aEvent, &TCoatingEvent::ClassInfo())
                             || InheritsFrom(aEvent, &TCustomGrabEvent::ClassInfo())
                             || InheritsFrom(aEvent, &TSpoitEvent::ClassInfo());
        if (!editing || (obj != current && obj != current->ShownKey()))
            repaint(aHandler, current->HideVirtObj());
    }
    auto maker = std::make_unique<TAmnEventMaker>(aHandler, aEvent, aObj);
    maker->Prepare(aEvent);
    return maker;
}

TCustomEvent *TAmnEventMaker::ConstructEvent()
{
    TCustomEvent *made = TAuthorEventMaker::ConstructEvent();
    // Other states give null here, which clears the history's animator.
    FHandler.Undo().SetAnim(EditedAnimator(made));
    return made;
}

// ---- registration ----

void registerAnimStates(TClassBehaviours &aBehaviours)
{
    const QStringView name = names::AnimEdit;
    aBehaviours.OfferState(name, &TAuthorObjEvent::ClassInfo(), &TAmnObjEvent::ClassInfo());
    aBehaviours.OfferState(name, &TLinkEvent::ClassInfo(), &TAnmLinkEvent::ClassInfo());
    aBehaviours.OfferState(name, &TDeCoatingEvent::ClassInfo(), &TAnmCoatingEvent::ClassInfo());
    // The entry is offered only for an object with a linked object; choosing it selects that
    // object and switches to centre picking.
    aBehaviours.AddMenuEntry(name, {kPickCentreCaption.toString(),
                                    [](TMouseEventHandler &aHandler, TCommonObj &aObj) {
                                        aHandler.SetObj(&aObj);
                                        aHandler.ChangeEvent(&TAmnCenterEvent::ClassInfo());
                                    },
                                    [](const TCommonObj &aObj) { return aObj.LinkedObj() != nullptr; }});
}

} // namespace mirtas
