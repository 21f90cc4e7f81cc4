/*
 * The authoring page's mouse states, each a TCustomEvent the handler swaps in and out. An idle
 * state draws a rubber band, and its event maker turns a finished band into a multiple selection.
 * Single-object states go from gsOpen through gsStandby to gsMoving, and TGrabEvent reshapes or
 * turns an object by a handle. The multiple state moves or copies several objects through a
 * TAuthorMultiTrac. During a drag FDrag or the trac only draws. A release records undo first, then
 * commits; snapping is opened on the press so that the release can snap. States ask to be replaced
 * through ChangeClass.
 */
#include "interact/AuthorStates.h"

#include "interact/Adsorb.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ObjCopy.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mirtas {

namespace {

// The delete command on the one selected object: recorded, taken off the
// snapping map and the page, deselected.
void RemoveSingle(TMouseEventHandler &aHandler, TDrag &aDrag, TCommonObj *aObj)
{
    // A null object makes the delete a no-op.
    if (!aObj)
        return;
    // Undo records the object while it is still on the page, before the drag takes it off the
    // snapping map and the page.
    aHandler.Undo().Add(uoDelete, aObj);
    aDrag.RemoveObj(aObj);
    aHandler.ClearActive();
    aHandler.View().Update();
}

} // namespace

// ---- idle and the rubber band ----

MIRTAS_DEFINE_EVENT_CLASS(TNormalEvent, TCustomEvent)

TNormalEvent::TNormalEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj)
{
    // The idle state clears the selection, holds no object, and listens for press, move and
    // release.
    FHandler.ClearActive();
    FObj = nullptr;
    SetObjMode(omNon);
    Bind(true, true, true);
}

void TNormalEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // The band starts as a single point.
    FRectBand = {X, Y, X, Y};
    FPressed = true;
    SetGrabState(gsRubber);
    // With -2 the band starts on the third move with the left button held: the counter goes -1,
    // then 0, then 1.
    FDelayCount = -2;
}

void TNormalEvent::InvalidateBand() const
{
    const qint64 l = std::min(FRectBand.left, FRectBand.right), r = std::max(FRectBand.left, FRectBand.right);
    const qint64 t = std::min(FRectBand.top, FRectBand.bottom), b = std::max(FRectBand.top, FRectBand.bottom);
    // Corners are clamped to ±2^26 so the one-pixel margin cannot overflow int, even for
    // SelectAll's full-range band.
    auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, -(1 << 26), 1 << 26)); };
    FHandler.View().InvalidateRect(QRect(QPoint(clampInt(l) - 1, clampInt(t) - 1), QPoint(clampInt(r) + 1, clampInt(b) + 1)),
                                   false);
}

void TNormalEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    switch (GrabState()) {
    case gsNormal:
        SetCursor(SearchCursor(X, Y, k_noRock));
        break;
    case gsRubber:
        if (held(aShift, ssLeft) && ++FDelayCount > 0)
            SetGrabState(gsMoving);
        break;
    case gsMoving:
        if (FBandShown)
            InvalidateBand();
        FRectBand.right = X;
        FRectBand.bottom = Y;
        // A band of zero size is neither invalidated nor painted.
        FBandShown = FRectBand.left != FRectBand.right || FRectBand.top != FRectBand.bottom;
        if (FBandShown)
            InvalidateBand();
        SetCursor(crDefault);
        break;
    default:
        break;
    }
}

void TNormalEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    if (GrabState() == gsMoving && FBandShown) {
        InvalidateBand();
        FBandShown = false;
    }
    SetGrabState(gsNormal);
    FHandler.Buttons().ReleaseButtons();
    FHandler.Buttons().SetSelectAllChecked(false);
}

TEventClass TNormalEvent::ChangeClass()
{
    // Each press is answered once; FPressed is cleared as it is read.
    if (!std::exchange(FPressed, false))
        return nullptr;
    // The band must be more than 1 pixel both ways. A 5×1 drag, for example, stays in the normal
    // state.
    if (std::llabs(FRectBand.right - FRectBand.left) > 1 && std::llabs(FRectBand.bottom - FRectBand.top) > 1)
        return &TMultiObjEvent::ClassInfo();
    return nullptr;
}

TEventMakerClass TNormalEvent::EventMaker() const { return &TNormalEventMaker::Make; }

void TNormalEvent::PaintOver(TCanvas &aCanvas)
{
    if (!FBandShown || GrabState() != gsMoving)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(int(FRectBand.left), int(FRectBand.top)),
                           QPoint(int(FRectBand.right), int(FRectBand.bottom)))
                         .normalized());
    painter.restore();
}

std::unique_ptr<TEventMaker> TNormalEventMaker::Make(TMouseEventHandler &aHandler, TEventClass aEvent,
                                                     TCommonObj *aObj)
{
    auto maker = std::make_unique<TNormalEventMaker>(aHandler, aEvent, aObj);
    // The requested class is kept so ConstructEvent can tell a request for a multiple selection.
    maker->FRequested = aEvent;
    maker->Prepare(aEvent);
    return maker;
}

TObjList TNormalEventMaker::ObjectsInBand(TCustomCompo &aPage, qint64 aLeft, qint64 aTop, qint64 aRight,
                                          qint64 aBottom)
{
    TObjList found;
    auto inBand = [&](const TRealPoint &p) {
        if (!std::isfinite(p.rx) || !std::isfinite(p.ry))
            return false;
        // Points are rounded to the nearest pixel and the bounds are inclusive; non-finite points
        // never count. Example: (10.4, 20.6) becomes (10, 21), inside a band with left 10 and top
        // 21.
        const double x = std::nearbyint(p.rx), y = std::nearbyint(p.ry);
        return x >= double(aLeft) && x <= double(aRight) && y >= double(aTop) && y <= double(aBottom);
    };
    auto visit = [&](auto &self, TCustomCompo &compo) -> void {
        for (TCommonObj *obj : compo.Objs()) {
            TCustomCompo *inner = obj->AsCompo();
            // Containers that cannot be dragged are entered and their children tested. A draggable
            // container is tested as one object.
            if (inner && !obj->ICan(atDrag)) {
                self(self, *inner);
                continue;
            }
            TGrabRect outline = obj->Points();
            if (outline.empty()) {
                const QRect b = obj->BoundsRect();
                // An object without points uses its bounds corners; QRect::right() and bottom()
                // are the last pixel inside.
                outline = {{double(b.left()), double(b.top())}, {double(b.right()), double(b.bottom())}};
            }
            // A single point inside the band is enough to select the object.
            if (std::any_of(outline.begin(), outline.end(), inBand))
                found.push_back(obj);
        }
    };
    visit(visit, aPage);
    return found;
}

TCustomEvent *TNormalEventMaker::ConstructEvent()
{
    auto *normal = dynamic_cast<TNormalEvent *>(FHandler.MouseEvent());
    // Any other request, or no normal state current, goes to the base maker.
    if (FRequested != &TMultiObjEvent::ClassInfo() || !normal)
        return TAuthorEventMaker::ConstructEvent();
    const TNormalEvent::TBand band = normal->RectBand();
    const qint64 l = std::min(band.left, band.right), r = std::max(band.left, band.right);
    const qint64 t = std::min(band.top, band.bottom), b = std::max(band.top, band.bottom);
    TCustomCompo *page = FHandler.Root();
    // A band of zero size, no page, or no object inside returns the current normal state
    // unchanged.
    if (l == r || t == b || !page)
        return normal;
    const TObjList list = ObjectsInBand(*page, l, t, r, b);
    if (list.empty())
        return normal;
    // The old state ends before the new one is installed, and the installed state is what is
    // returned.
    FHandler.EndMouseEvent();
    auto multi = TMultiObjEvent::OnList(FHandler, list);
    multi->MultiTrac()->Refresh();
    multi->MultiTrac()->Invalidate();
    FHandler.SetMouseEvent(std::move(multi));
    return FHandler.MouseEvent();
}

// ---- one selected object ----

MIRTAS_DEFINE_EVENT_CLASS(TTakeObjEvent, TCustomObjEvent)

TTakeObjEvent::TTakeObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    FHandler.SetActiveObj(aObj);
    SetGrabState(gsNormal);
    // A press on one of the selected object's handles continues as a handle drag.
    GrabEventClass = &TGrabEvent::ClassInfo();
}

void TTakeObjEvent::Leave()
{
    // Leaving keeps a held object open, not idle.
    if (FObj)
        SetGrabState(gsOpen);
}

void TTakeObjEvent::ChangeObj(TCommonObj *aObj)
{
    // A different object, or grips showing another one, starts afresh. A state that had let go of
    // its object binds its events again.
    if (aObj && (aObj != FObj || FHandler.GripGrabs()->Obj() != aObj)) {
        FObj = aObj;
        FHandler.SetActiveObj(aObj);
        SetGrabState(gsNormal);
        // Retargeted after it had let go of its object: it listens again.
        if (FHandler.EventsOwner != this || !FHandler.OnMouseDown)
            Bind(true, true, true);
    } else if (aObj) {
        // The same object again opens it, unless it is being moved or typed into.
        if (GrabState() != gsMoving && GrabState() != gsKeyin)
            SetGrabState(gsOpen);
    } else {
        // No object: the state lets go and stops listening.
        SetGrabState(gsNormal);
        FObj = nullptr;
        Bind(false, false, false);
    }
}

MIRTAS_DEFINE_EVENT_CLASS(TAuthorObjEvent, TTakeObjEvent)

TAuthorObjEvent::TAuthorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TTakeObjEvent(aOwner, aObj)
{
    Bind(true, true, true);
}

bool TAuthorObjEvent::IsContinue(TMouseEventHandler &, TShiftState aShift, int, int)
{
    // Ctrl on a press that follows at most three counted moves asks for a multiple selection.
    // Returning false sends every press back through ChooseEvent.
    FChangeClass = held(aShift, ssCtrl) && FDragCount <= 3 ? &TMultiObjEvent::ClassInfo() : nullptr;
    return false;
}

void TAuthorObjEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    if (!FObj || GrabState() == gsMoving)
        return;
    // The snapping map is opened on the press so the release can snap.
    if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
        adsorb->Open(FObj);
    FOpenPos = QPoint(X, Y);
    FDragCount = 0;
    // The first press opens the object; a press on an already open object goes to standby.
    if (GrabState() == gsNormal)
        SetGrabState(gsOpen);
    else if (GrabState() == gsOpen)
        SetGrabState(gsStandby);
}

void TAuthorObjEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    // Counts moves with the left button held. More than three turn a Ctrl-release into a copy.
    if (held(aShift, ssLeft) && FObj)
        ++FDragCount;
    switch (GrabState()) {
    case gsOpen:
        // Two CanDrag steps must pass before moving starts, so a click cannot shift the object.
        if (FDrag->CanDrag(gsOpen, aShift))
            SetGrabState(gsStandby);
        break;
    case gsStandby:
        if (FDrag->CanDrag(gsStandby, aShift))
            SetGrabState(gsMoving);
        break;
    case gsMoving: {
        int dx = X - FOpenPos.x(), dy = Y - FOpenPos.y();
        // Shift keeps only the larger axis, with ties going horizontal. Example: (7, -3) becomes
        // (7, 0).
        if (held(aShift, ssShift)) {
            if (std::abs(dx) >= std::abs(dy))
                dy = 0;
            else
                dx = 0;
        }
        FDrag->DragDraw(FDrag->OffsetGrabs(QPoint(dx, dy)));
        break;
    }
    default:
        break;
    }
    switch (GrabState()) {
    case gsNormal:
    case gsOpen:
    case gsStandby:
    case gsMoving:
    case gsKeyin:
    case gsCoating:
        UpdateCursor(X, Y, aShift);
        break;
    default:
        break;
    }
}

void TAuthorObjEvent::MouseUp(TMouseButton, TShiftState aShift, int X, int Y)
{
    if (!FObj)
        return;
    // Standby released without a drag goes back to open without committing anything.
    if (GrabState() == gsStandby) {
        SetGrabState(gsOpen);
        return;
    }
    if (GrabState() != gsMoving)
        return;
    auto *drag = static_cast<TObjDrag *>(FDrag);
    // Ctrl-release after more than three moves copies the object to the offset instead. The
    // original stays where it was: only its outline is hidden and the drag is not closed.
    if (held(aShift, ssCtrl) && FDragCount > 3) {
        drag->HideOutline();
        TCommonObj *copy = CopyOnPage(*FObj, TRealPoint(X - FOpenPos.x(), Y - FOpenPos.y()));
        SetGrabState(gsOpen);
        if (!copy)
            return;
        // The copy is recorded, put on the snapping map and made the selection.
        FHandler.Undo().Add(uoCreate, copy);
        if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
            adsorb->AddObj(copy);
        ChangeObj(copy);
        FHandler.View().InvalidateRect(copy->BoundsRect(), false);
        return;
    }
    // Undo records the object before Close writes the new positions. The grabs are rebuilt
    // afterwards to match the object.
    FHandler.Undo().LeaveAnimation();
    FHandler.Undo().Add(uoMouseMove, FObj);
    SetCursor(crDefault);
    FHandler.GripGrabs()->Invalidate(false);
    FDrag->Close(true);
    FDrag->PolygonToGrab();
    FDrag->RefreshGrabs();
    SetGrabState(gsOpen);
    // The rotate button keeps the rotate mode across moves.
    if (!FHandler.Buttons().RotateDown())
        SetObjMode(omNon);
}

void TAuthorObjEvent::RemoveObj() { RemoveSingle(FHandler, *FDrag, FObj); }

MIRTAS_DEFINE_EVENT_CLASS(TEditorObjEvent, TAuthorObjEvent)

TEditorObjEvent::TEditorObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TAuthorObjEvent(aOwner, aObj)
{
    BindDblClick();
}

void TEditorObjEvent::DblClick()
{
    // Only text objects that accept this data request enter typing.
    if (FObj && inSet(FObj->GetObjInfo().FormType, otText) && FObj->Data(QStringLiteral("編集開始"), QVariant()))
        SetGrabState(gsKeyin);
}

// ---- a handle of the selected object ----

MIRTAS_DEFINE_EVENT_CLASS(TGrabEvent, TCustomGrabEvent)

TGrabEvent::TGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomGrabEvent(aOwner, aObj)
{
    Bind(true, true, true);
}

bool TGrabEvent::IsContinue(TMouseEventHandler &, TShiftState, int X, int Y)
{
    // The state continues only while presses land on a handle.
    return FHandler.GripGrabs()->PtInGrab(X, Y) != nullptr;
}

void TGrabEvent::MouseDown(TMouseButton, TShiftState aShift, int X, int Y)
{
    FMouseDown = true;
    FDragged = false;
    TGripGrabs *grips = FHandler.GripGrabs();
    TGrab *grab = grips->PtInGrab(X, Y);
    FGrabNo = grab ? grab->FTag : -1;
    // Ctrl+Alt on a handle of a represent object deletes that point. Undo is recorded first and
    // withdrawn if the object is not a drawing object or refuses.
    if (grab && held(aShift, ssAlt) && held(aShift, ssCtrl) && FObj && FObj->AsRepresent()) {
        // Deleting a point; the edit is withdrawn when the object refuses.
        FHandler.Undo().Add(uoEdit, FObj);
        auto *draw = dynamic_cast<TDrawObj *>(FObj);
        if (draw && draw->DelPoint(FGrabNo)) {
            if (TCustomMaker *maker = FObj->Maker())
                maker->ReMake(nullptr);
            FHandler.View().InvalidateRect(grips->ClipRect(), true);
            FDrag->UpdateGrab(FObj);
            // After a deletion no handle is held, so the following moves change nothing.
            FGrabNo = -1;
        } else {
            FHandler.Undo().RemoveTop(uoEdit, FObj);
        }
    }
    SetGrabState(gsOpen);
    FOpenPos = QPoint(X, Y);
    // A handle drag snaps at its end, as a move does.
    if (TAdsorb *adsorb = grips->Adsorb(); adsorb && FObj)
        adsorb->Open(FObj);
    FDrag->PolygonToGrab();
    // The pressed handle becomes active and is repainted.
    if (FGrabNo >= 0) {
        grips->SetActiveGrab(grips->GetGrab(FGrabNo));
        grips->Invalidate(false);
    }
}

TCustomGrabEvent::TGrabAction TGrabEvent::GrabAction(TObjMode aObjMode, int X, int Y, TShiftState aShift)
{
    TGripGrabs *grips = FHandler.GripGrabs();
    TGrab *under = grips->PtInGrab(X, Y);
    // With no button held only the cursor changes; no action follows.
    if (!held(aShift, ssLeft)) {
        if (!under) {
            const TGrabState state = GrabState();
            if (state == gsNormal || state == gsOpen || state == gsStandby) {
                if (FObj && FObj->Search(TRealPoint(X, Y), k_allObj))
                    SetCursor(held(aShift, ssCtrl) ? crHandPoint : crHand);
                else
                    SetCursor(SearchCursor(X, Y, k_noRock));
            }
        }
        return gaNone;
    }
    TGrabAction action = gaNone;
    const bool ctrl = held(aShift, ssCtrl), alt = held(aShift, ssAlt);
    // Ctrl alone or rotate mode turns the object. Ctrl+Alt does nothing, because it is the
    // point-deletion chord. Otherwise a resize happens only in gsOpen.
    if ((ctrl && !alt) || aObjMode == omRotate)
        action = gaRotate;
    else if (ctrl && alt)
        action = gaNone;
    else if (GrabState() == gsOpen)
        action = gaResize;
    if (action == gaRotate) {
        SetCursor(crRound);
    } else if (action == gaResize) {
        TGrab *held = grips->GetGrab(FGrabNo);
        SetCursor(held && held->Cursor() ? held->Cursor() : crCross);
    } else {
        SetCursor(crCross);
    }
    return action;
}

void TGrabEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (FGrabNo < 0 || !FObj) {
        UpdateCursor(X, Y, aShift);
        return;
    }
    const TGrabAction action = GrabAction(FHandler.ObjMode(), X, Y, aShift);
    if (action == gaNone)
        return;
    // Undo is recorded before each change. FDragged tells MouseUp that the drag changed the
    // object.
    FHandler.Undo().Add(uoEdit, FObj);
    FDragged = true;
    TRealPoint offset{double(X - FOpenPos.x()), double(Y - FOpenPos.y())};
    offset = FDrag->Adjust(FGrabNo, offset, aShift);
    // Adjusted offsets under 0.1 pixel on both axes are ignored.
    if (std::fabs(offset.rx) < 0.1 && std::fabs(offset.ry) < 0.1)
        return;
    if (action == gaRotate) {
        // Only objects that can show are turned.
        if (FObj->ICan(atShow))
            FDrag->Rotate(FGrabNo, offset);
    } else {
        FDrag->Sizzing(FGrabNo, offset);
    }
}

void TGrabEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    if (FObj && FMouseDown) {
        // An object with this name gets an extra undo record and is closed even when it was not
        // dragged.
        if (FObj->Param.ObjName == QStringLiteral("時計"))
            FHandler.Undo().Add(uoClock, FObj);
        // Only a drag that was recorded may end in a snap; a handle that
        // was only clicked leaves the object where it is.
        if (FDragged || FObj->Param.ObjName == QStringLiteral("時計"))
            FDrag->Close(true);
        else
            FDrag->Abandon();
    }
    FMouseDown = false;
    FDragged = false;
}

void TGrabEvent::RemoveObj() { RemoveSingle(FHandler, *FDrag, FObj); }

void TGrabEvent::Forget(const TCommonObj *aObj)
{
    // Forgetting its own object also drops the held handle index.
    if (FObj == aObj)
        FGrabNo = -1;
    TCustomGrabEvent::Forget(aObj);
}

// ---- several selected objects ----

MIRTAS_DEFINE_EVENT_CLASS(TMultiObjEvent, TCustomMultiObjEvent)

TMultiObjEvent::TMultiObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomMultiObjEvent(aOwner, aObj)
{
    Construct();
}

void TMultiObjEvent::Construct()
{
    SetGrabState(gsMultiSelect);
    GrabEventClass = &TGrabEvent::ClassInfo();
    Bind(true, true, true);
    FMultiTrac = CreateMultiTrac();
    FOnDestroy = [this](TMouseEventHandler &) { FMultiTrac->Invalidate(); };
    // The active object seeds the selection before the single selection is cleared.
    if (TCommonObj *active = FHandler.ActiveObj()) {
        FMultiTrac->AddObj(active, FHandler);
        FMultiTrac->AltMode(0);
    }
    // FObj is saved around SetActiveObj(nullptr) and the grip clear, then put back.
    TCommonObj *keep = FObj;
    FHandler.SetActiveObj(nullptr);
    FHandler.GripGrabs()->Clear();
    FObj = keep;
    FHandler.SetObj(keep);
}

std::unique_ptr<TMultiObjEvent> TMultiObjEvent::OnList(TMouseEventHandler &aOwner, const TObjList &aList)
{
    // Built with no object; the list is added afterwards, then the mode is reset.
    auto state = std::make_unique<TMultiObjEvent>(aOwner, nullptr);
    state->AddList(aList);
    state->FMultiTrac->AltMode(0);
    return state;
}

std::unique_ptr<TMultiTrac> TMultiObjEvent::CreateMultiTrac()
{
    return std::make_unique<TAuthorMultiTrac>(&FHandler.View());
}

TAuthorMultiTrac &TMultiObjEvent::Trac() const { return static_cast<TAuthorMultiTrac &>(*FMultiTrac); }

TEventMakerClass TMultiObjEvent::EventMaker() const { return &TAuthorEventMaker::Make; }

bool TMultiObjEvent::IsContinue(TMouseEventHandler &, TShiftState aShift, int X, int Y)
{
    // A selection following the mouse keeps the next click.
    if (GrabState() == gsMultiMoving)
        return true;
    // With Ctrl, or while selecting, the object under the press becomes FObj. The press continues
    // only when there is one.
    if (held(aShift, ssCtrl) || GrabState() == gsMultiSelect) {
        FObj = SearchObj(X, Y, k_noRock);
        FHandler.SetObj(FObj);
        return FObj != nullptr;
    }
    return false;
}

void TMultiObjEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    if (GrabState() == gsMultiMoving)
        return;
    FDragCount = 0;
    FOpenPos = QPoint(X, Y);
    SetGrabState(gsMultiSelect);
    // With -1 moving starts on the second held move over the selection: the counter goes 0, then
    // 1.
    FMultiTrac->DelayCount = -1;
}

void TMultiObjEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (GrabState() == gsMultiSelect) {
        if (FMultiTrac->PtInObj(X, Y)) {
            SetCursor(crHand);
            if (held(aShift, ssLeft)) {
                ++FDragCount;
                if (++FMultiTrac->DelayCount >= 1)
                    SetGrabState(gsMultiMoving);
            }
        } else {
            SetCursor(SearchCursor(X, Y, k_noRock));
        }
    } else if (GrabState() == gsMultiMoving) {
        if (FOpenPos.x() > 0 && FOpenPos.y() > 0) {
            FMultiTrac->DragDraw(X - FOpenPos.x(), Y - FOpenPos.y());
            if (held(aShift, ssLeft))
                ++FDragCount;
        }
        SetCursor(crHand);
    }
}

void TMultiObjEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (aButton != mbLeft)
        return;
    TAuthorMultiTrac &trac = Trac();
    if (GrabState() == gsMultiSelect) {
        // A Ctrl-release adds or removes the object. An emptied selection asks to go back to the
        // normal state.
        if (held(aShift, ssCtrl)) {
            if (FObj) {
                trac.Invalidate();
                if (trac.GetGrabs(FObj))
                    trac.Remove(FObj);
                else
                    trac.AddObj(FObj, FHandler);
            }
            trac.AltMode(0);
            if (trac.Count() == 0) {
                SetObjMode(omNon);
                FObj = nullptr;
                FChangeClass = true;
            }
            trac.Refresh();
            trac.Invalidate();
        } else if (trac.Count() > 0 && FDragCount == 0 && FObj && FObj->Search(TRealPoint(X, Y), k_allObj) == FObj) {
            if (held(aShift, ssShift))
                SetGrabState(gsMultiMoving);
            else
                FChangeClass = true;
        }
        return;
    }
    if (GrabState() != gsMultiMoving)
        return;
    SetCursor(crDefault);
    if (trac.Count() > 0) {
        // A Ctrl-release after more than three moves copies every object to the offset, and the
        // copies join the selection.
        if (held(aShift, ssCtrl) && FDragCount > 3) {
            trac.CloseDrag();
            const TRealPoint offset(X - FOpenPos.x(), Y - FOpenPos.y());
            TObjList copies;
            for (TCommonObj *obj : trac.Objects())
                if (TCommonObj *copy = CopyOnPage(*obj, offset))
                    copies.push_back(copy);
            FHandler.Undo().AddMulti(uoCreate, copies);
            trac.Invalidate();
            trac.Add(copies, FHandler);
            trac.Refresh();
            trac.Invalidate();
        } else if (trac.HasSaved()) {
            FHandler.Undo().AddMulti(uoMouseMove, trac.Objects());
            ApplyMove();
        }
    }
    SetGrabState(gsMultiSelect);
    trac.DelayCount = -1;
    SetObjMode(omNon);
}

TEventClass TMultiObjEvent::ChangeClass()
{
    // While following the mouse the state stays and the mode shows omMoving.
    if (GrabState() == gsMultiMoving) {
        SetObjMode(omMoving);
        return nullptr;
    }
    if (!FChangeClass)
        return nullptr;
    FChangeClass = false;
    FHandler.SetObj(FObj);
    // A single object goes to TAuthorObjEvent; an empty selection or no object goes to the normal
    // state.
    return FMultiTrac->Count() > 0 && FObj ? &TAuthorObjEvent::ClassInfo() : &TNormalEvent::ClassInfo();
}

void TMultiObjEvent::ApplyMove()
{
    TAuthorMultiTrac &trac = Trac();
    const QRect old = trac.MultiRect;
    trac.Invalidate();
    for (TCommonObj *obj : trac.Objects()) {
        const TGrabRect saved = trac.SavedRect(obj);
        if (saved.empty())
            continue;
        const bool visible = obj->GetVisible();
        // Each object is hidden while it changes, with its old area repainted, and its visibility
        // is restored afterwards.
        obj->SetVisible(false);
        FHandler.View().InvalidateRect(obj->BoundsRect(), true);
        if (obj->AsRepresent()) {
            // Represent objects are remade from the saved grabs. Others move by the saved first
            // grab minus the current one, then are remade.
            if (TCustomMaker *maker = obj->Maker())
                maker->ReMake(&saved);
        } else {
            TGrabRect now = trac.GetGrabs(obj)->GrabBounds();
            if (!now.empty())
                obj->Move(TRealPoint(saved.front().rx - now.front().rx, saved.front().ry - now.front().ry));
            if (TCustomMaker *maker = obj->Maker())
                maker->ReMake(nullptr);
        }
        obj->SetVisible(visible);
        FHandler.View().InvalidateRect(obj->BoundsRect(), false);
    }
    trac.CloseDrag();
    trac.Refresh();
    // The old selection rectangle is repainted in case the outline moved off it.
    FHandler.View().InvalidateRect(old, true);
    trac.Invalidate();
}

void TMultiObjEvent::RemoveObj()
{
    const TObjList objs = FMultiTrac->Objects();
    // All objects are recorded in one undo entry before any is removed.
    FHandler.Undo().AddMulti(uoDelete, objs);
    FMultiTrac->Invalidate();
    for (TCommonObj *obj : objs)
        FDrag->RemoveObj(obj);
    FHandler.ClearActive();
    FHandler.View().Update();
}

void TMultiObjEvent::ResetObj()
{
    FObj = nullptr;
    FMultiTrac->Clear();
}

void TMultiObjEvent::PaintOver(TCanvas &aCanvas) { Trac().PaintOutlines(aCanvas); }

} // namespace mirtas
