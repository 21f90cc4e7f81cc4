/*
 * Places a new object taken from the palette. TCreate2Event asks the handler for the object when
 * it is built, then picks a way: a complex form is dropped on release, an object that cannot show
 * or is a system one is placed by a click, and any other is sized by dragging, point by point for
 * multi-point figures. Anchor, SizeMove and SizeRelease drive the drag outline; Finish records the
 * creation for undo and makes the object active, after which ChangeClass moves on. Leave removes
 * an object abandoned before Finish. TCreateObjEvent instead creates on one release.
 */
#include "interact/CreateStates.h"

#include "interact/Adsorb.h"
#include "interact/AuthorStates.h"
#include "interact/Drag.h"
#include "interact/EventMaker.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "model/CustomMaker.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"

#include <cmath>

namespace mirtas {

namespace {

// The palette's object; a refusal is shown and places nothing.
TCommonObj *RequestObject(TMouseEventHandler &aHandler)
{
    if (!aHandler.RequestNewObj)
        return nullptr;
    // Only EInteractError is caught and shown; other exceptions pass to the caller.
    try {
        return aHandler.RequestNewObj();
    } catch (const EInteractError &e) {
        aHandler.ShowError(e.message());
        return nullptr;
    }
}

} // namespace

MIRTAS_DEFINE_EVENT_CLASS(TCreate2Event, TCustomObjEvent)

TCreate2Event::TCreate2Event(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    SetObjMode(omCreate);
    FObj = RequestObject(FHandler);
    // With no object the state is finished at once, so its mouse handlers and Leave do nothing.
    if (!FObj) {
        SetObjMode(omNon);
        FFinished = true;
        return;
    }
    SetGrabState(gsSizing);
    const TObjInfo &info = FObj->GetObjInfo();
    // The complex test comes first, so a complex system object is still dropped.
    if (inSet(info.FormType, otComplex))
        FWay = wyDrop;
    else if (!FObj->ICan(atShow) || inSet(info.FormType, otSystem))
        FWay = wyClick;
    else
        FWay = wySize;
    Bind(FWay != wyDrop, true, true);
}

TEventMakerClass TCreate2Event::EventMaker() const { return &TAuthorEventMaker::Make; }

void TCreate2Event::Anchor(int X, int Y, bool aClearSnap)
{
    if (aClearSnap)
        if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
            adsorb->Open(nullptr);
    FOpenPos = QPoint(X, Y);
    FDrag->Open(FObj);
    const TRealPoint first = FDrag->GetDragGrab(0);
    // The outline is shifted so its first grab sits on the press: first grab at (10,20) and press
    // at (50,60) give (40,40); no first grab gives no shift.
    FOpenDiff = first.rx == TDrag::kNoPos ? TRealPoint{} : TRealPoint{X - first.rx, Y - first.ry};
    FDrag->MoveGrab(FOpenDiff);
    FDrag->RefreshGrabs();
    FHandler.GripGrabs()->HideGrab();
}

void TCreate2Event::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    if (!FObj)
        return;
    if (FWay == wyClick) {
        Anchor(X, Y, true);
        return;
    }
    if (ObjMode() == omCreate) {
        FOpenPos = QPoint(X, Y);
        FDragCount = 0;
    }
}

void TCreate2Event::MouseMove(TShiftState aShift, int X, int Y)
{
    if (!FObj || FFinished)
        return;
    switch (FWay) {
    case wyDrop:
        FDrag->DragDraw(FDrag->OffsetGrabs(QPoint(X, Y)));
        return;
    case wyClick:
        // FOpenPos stays at the origin until a press anchors it, so moves before the press draw
        // nothing.
        if (FOpenPos != QPoint())
            FDrag->DragDraw(FDrag->OffsetGrabs(QPoint(X - FOpenPos.x(), Y - FOpenPos.y())));
        return;
    case wySize:
        if (FSizing) {
            SizeMove(aShift, X, Y);
        } else if (ObjMode() == omCreate && ++FDragCount == 3) {
            Anchor(FOpenPos.x(), FOpenPos.y(), false);
            FSizing = true;
        }
        return;
    }
}

void TCreate2Event::SizeMove(TShiftState aShift, int X, int Y)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (!draw)
        return;
    // Moves are ignored while the active grab has no position.
    const int no = draw->ActiveGrab(CreateNo);
    const TRealPoint at = FDrag->GetDragGrab(no);
    if (at.rx == TDrag::kNoPos)
        return;
    TRealPoint offset{X - at.rx, Y - at.ry};
    offset = FDrag->Adjust(no, offset, aShift);
    // Whether the next release adds a point is kept for SizeRelease.
    CreateNext = FDrag->Sizzing(no, offset);
}

void TCreate2Event::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (!FObj || FFinished)
        return;
    switch (FWay) {
    case wyDrop: {
        FHandler.GripGrabs()->SetOwnObj(FObj);
        FDrag->Open(FObj);
        FDrag->MoveGrab(TRealPoint(X, Y));
        if (TCustomMaker *maker = FObj->Maker()) {
            const TGrabRect rect = FDrag->DragRect();
            maker->ReMake(&rect);
        }
        static_cast<TObjDrag *>(FDrag)->HideOutline();
        FDrag->RefreshGrabs();
        SetGrabState(gsOpen);
        Finish(false);
        return;
    }
    case wyClick: {
        // Undoes the shift Anchor made before the maker rebuilds, then moves the object so its
        // first grab lands on the release point.
        FDrag->MoveGrab(TRealPoint(-FOpenDiff.rx, -FOpenDiff.ry));
        static_cast<TObjDrag *>(FDrag)->HideOutline();
        if (TCustomMaker *maker = FObj->Maker()) {
            const TGrabRect rect = FDrag->DragRect();
            maker->ReMake(FObj->AsRepresent() ? &rect : nullptr);
        }
        const TRealPoint first = FDrag->GetDragGrab(0);
        if (first.rx != TDrag::kNoPos)
            FObj->Move(TRealPoint(X - first.rx, Y - first.ry));
        if (TCustomMaker *maker = FObj->Maker())
            maker->ReMake(nullptr);
        FDrag->Open(FObj);
        FDrag->Close(true);
        Finish(false);
        return;
    }
    case wySize:
        if (FSizing) {
            SizeRelease(aButton, X, Y);
            return;
        }
        // A plain click: the default size, centred on the click.
        PlaceNewObj(aShift, X, Y);
        Finish(false);
        return;
    }
}

void TCreate2Event::SizeRelease(TMouseButton aButton, int X, int Y)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    auto *drag = static_cast<TObjDrag *>(FDrag);
    if (!draw)
        return;
    // The outline dragged out so far becomes the working positions.
    TGrabRect positions = drag->SaveRect().empty() ? drag->DragRect() : drag->SaveRect();
    // A left release always adds a point; a right one only when enough points would remain:
    // MinGrabs 3 and CreateNo 1 give 1+2 >= 3, so CreateNo becomes 2.
    if (CreateNext) {
        if (aButton == mbLeft)
            ++CreateNo;
        else if (aButton == mbRight && CreateNo + 2 >= draw->MinGrabs())
            ++CreateNo;
    }
    // Pads with the release point up to CreateNo+2 entries: CreateNo 2 with three positions gets
    // one more.
    while (int(positions.size()) < CreateNo + 2)
        positions.push_back(TRealPoint(X, Y));
    // Any button other than left or right is passed on as the middle one.
    const Qt::MouseButton button = aButton == mbLeft ? Qt::LeftButton
                                   : aButton == mbRight ? Qt::RightButton
                                                        : Qt::MiddleButton;
    // The object keeps the points placed so far; it may trim them when
    // it ends the creation.
    draw->GrabToPolygon(positions);
    const bool end = draw->IsCreateEnd(button, CreateNo, positions, TRealPoint(X, Y));
    if (!end) {
        // The next point starts from here.
        drag->SetDragRect(positions);
        drag->DragDraw(positions);
        return;
    }
    drag->HideOutline();
    drag->PolygonToGrab();
    if (TCustomMaker *maker = FObj->Maker()) {
        const TGrabRect made = drag->DragRect();
        maker->ReMake(&made);
    }
    if (TAdsorb *adsorb = FHandler.GripGrabs()->Adsorb())
        adsorb->Open(FObj);
    Finish(true);
}

void TCreate2Event::Finish(bool aCloseDrag)
{
    // Set first so Leave no longer removes the object; only the sizing path still has an open drag
    // to close.
    FFinished = true;
    if (aCloseDrag)
        FDrag->Close(true);
    SetObjMode(omNon);
    TCommonObj *obj = FObj;
    FHandler.SetActiveObj(obj);
    FHandler.Undo().Add(uoCreate, obj);
    FHandler.View().InvalidateRect(obj->BoundsRect(), false);
}

TEventClass TCreate2Event::ChangeClass()
{
    // While creating no other state is chosen.
    if (ObjMode() == omCreate)
        return nullptr;
    FHandler.SetObj(FHandler.ActiveObj());
    return FHandler.ActiveObj() ? &TAuthorObjEvent::ClassInfo() : &TNormalEvent::ClassInfo();
}

void TCreate2Event::Leave()
{
    if (FFinished || !FObj)
        return;
    // Abandoned half-way: nothing half-made stays on the page.
    TCommonObj *obj = FObj;
    // Cleared before removal so a later Leave or mouse call finds nothing to act on.
    FObj = nullptr;
    FFinished = true;
    static_cast<TObjDrag *>(FDrag)->HideOutline();
    FDrag->RemoveObj(obj);
    if (ObjMode() == omCreate)
        SetObjMode(omNon);
}

// ---- create by a click ----

MIRTAS_DEFINE_EVENT_CLASS(TCreateObjEvent, TCustomObjEvent)

TCreateObjEvent::TCreateObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    Bind(false, false, true);
}

void TCreateObjEvent::MouseUp(TMouseButton, TShiftState aShift, int X, int Y)
{
    // A representing object is placed by PlaceNewObj; any other is rebuilt and centred on the
    // release: centre (30,40) and release (100,100) move it by (70,60).
    SetObjMode(omNon);
    FObj = RequestObject(FHandler);
    if (!FObj)
        return;
    if (FObj->AsRepresent()) {
        PlaceNewObj(aShift, X, Y);
    } else {
        if (TCustomMaker *maker = FObj->Maker())
            maker->ReMake(nullptr);
        const TRealPoint c = FObj->BCenter();
        FObj->Move(TRealPoint(X - c.rx, Y - c.ry));
    }
    FHandler.Undo().Add(uoCreate, FObj);
    FHandler.SetActiveObj(FObj);
}

TEventClass TCreateObjEvent::ChangeClass()
{
    // Without an active object, which a refused request leaves, no other state is chosen.
    if (!FHandler.ActiveObj())
        return nullptr;
    FHandler.SetObj(FHandler.ActiveObj());
    return FHandler.TakeObjClass;
}

void TCreateObjEvent::ChangeObj(TCommonObj *aObj)
{
    // A new object replaces the current one; null drops it, resets the grab state and unbinds.
    if (aObj) {
        FObj = aObj;
        return;
    }
    SetGrabState(gsNormal);
    FObj = nullptr;
    Bind(false, false, false);
}

} // namespace mirtas
