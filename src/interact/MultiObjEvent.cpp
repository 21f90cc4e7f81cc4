// Several selected objects, moved, copied and deleted together.
#include "interact/AuthorStates.h"

#include "interact/Adsorb.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ObjCopy.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "model/RecordScope.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TMultiObjEvent, TCustomMultiObjEvent)

TMultiObjEvent::TMultiObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomMultiObjEvent(aOwner, aObj)
{
    Construct();
}

void TMultiObjEvent::Construct()
{
    // The state opens in multiple-select mode with all three mouse events bound, and the press,
    // move and release handlers below switch between gsMultiSelect and gsMultiMoving.
    SetGrabState(gsMultiSelect);
    GrabEventClass = &TGrabEvent::ClassInfo();
    Bind(true, true, true);
    FMultiTrac = CreateMultiTrac();
    // The destroy hook repaints the selection's area when the state leaves, so its handles do not
    // stay drawn on the page.
    FOnDestroy = [this](TMouseEventHandler &) { FMultiTrac->Invalidate(); };
    // An object that was selected on its own becomes the first member of the selection; mode 0
    // puts both shown and action objects in force.
    if (TCommonObj *active = FHandler.ActiveObj()) {
        FMultiTrac->AddObj(active, FHandler);
        FMultiTrac->AltMode(0);
    }
    // FObj is saved before the active object and the single handle set are cleared, then written
    // back to both the state and the handler, so both end up holding the object this state was
    // made on.
    TCommonObj *keep = FObj;
    FHandler.SetActiveObj(nullptr);
    FHandler.GripGrabs()->Clear();
    FObj = keep;
    FHandler.SetObj(keep);
}

std::unique_ptr<TMultiObjEvent> TMultiObjEvent::OnList(TMouseEventHandler &aOwner, const TObjList &aList)
{
    // Add empties the selection first, so the state ends up holding exactly aList's objects.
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

// A click continues this state only while the selection is following the mouse, or, with Ctrl held
// or in select mode, when an object lies under the point; that object becomes FObj for the
// release.
bool TMultiObjEvent::IsContinue(TMouseEventHandler &, TShiftState aShift, int X, int Y)
{
    // A selection following the mouse keeps the next click.
    if (GrabState() == gsMultiMoving)
        return true;
    if (held(aShift, ssCtrl) || GrabState() == gsMultiSelect) {
        FObj = SearchObj(X, Y, k_noRock);
        FHandler.SetObj(FObj);
        return FObj != nullptr;
    }
    return false;
}

void TMultiObjEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // A press while moving is ignored, so the selection keeps following the mouse from its first
    // press.
    if (GrabState() == gsMultiMoving)
        return;
    FDragCount = 0;
    FOpenPos = QPoint(X, Y);
    SetGrabState(gsMultiSelect);
    // Starting at -1 means the first held move over the selection makes it 0 and the second makes
    // it 1, which starts the move.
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
        // The outline offset is taken from the press point, e.g. press (10,20) and mouse (15,18)
        // draw every outline shifted by (5,-2). Nothing is drawn when the press had a coordinate
        // of 0 or less.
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
        // Ctrl-click toggles FObj in or out of the selection. When the last object leaves,
        // FChangeClass with a null FObj sends ChangeClass to the normal state.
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
        // Ctrl with more than 3 held moves drops copies at the offset instead of moving, records
        // them as created, and makes the copies the new selection.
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
    // After any release of a move, the state returns to selecting and the two-move delay starts
    // again.
    SetGrabState(gsMultiSelect);
    trac.DelayCount = -1;
    SetObjMode(omNon);
}

TEventClass TMultiObjEvent::ChangeClass()
{
    // While moving, the state keeps the mouse and only marks the object mode as moving.
    if (GrabState() == gsMultiMoving) {
        SetObjMode(omMoving);
        return nullptr;
    }
    if (!FChangeClass)
        return nullptr;
    FChangeClass = false;
    FHandler.SetObj(FObj);
    // A remaining selection with an object under the click leads to TAuthorObjEvent, and anything
    // else leads to TNormalEvent.
    return FMultiTrac->Count() > 0 && FObj ? &TAuthorObjEvent::ClassInfo() : &TNormalEvent::ClassInfo();
}

// Each dragged object is hidden while its old area is erased. A representation is rebuilt by its
// maker from the saved points. Any other object is moved by the gap between its first saved point
// and its first handle, e.g. saved (110,50) and handle (100,40) move it by (10,10). The object is
// then shown again and its new area repainted.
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
        obj->SetVisible(false);
        FHandler.View().InvalidateRect(obj->BoundsRect(), true);
        if (obj->AsRepresent()) {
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
    // The outlines are dropped before Refresh so the handles and MultiRect come from the moved
    // objects, and the old MultiRect is erased too.
    trac.CloseDrag();
    trac.Refresh();
    FHandler.View().InvalidateRect(old, true);
    trac.Invalidate();
}

void TMultiObjEvent::RemoveObj()
{
    const TObjList objs = FMultiTrac->Objects();
    // The deletion is recorded while the objects are still on the page, before the drag engine
    // removes them.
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

// Only the drag outlines are drawn here; the handles are drawn by the handler's PaintGrab.
void TMultiObjEvent::PaintOver(TCanvas &aCanvas) { Trac().PaintOutlines(aCanvas); }

} // namespace mirtas
