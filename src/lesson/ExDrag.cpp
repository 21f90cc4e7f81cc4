/*
 * Lesson drag engine built on TDrag, in which the object itself moves. Open starts a drag once: it
 * pauses the object's running execution, finds its pin, opens adsorption and makes the object a
 * sprite on its page. MoveGrab and Sizzing change the object and call Redraw, which moves the
 * sprite when the compositor is active and otherwise repaints the page area. Close undoes Open's
 * steps only when a drag was open, then rebuilds and repaints. FDragging is the shared flag that
 * keeps setup and teardown paired, and FindPin's count decides whether the object may turn.
 */
#include "lesson/ExDrag.h"

#include "animation/SpriteList.h"
#include "interact/Adsorb.h"
#include "interact/GripGrabs.h"
#include "interact/PageView.h"
#include "lesson/ExecHandler.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/Exe.h"
#include "model/Link.h"
#include "model/MetaObj.h"
#include "model/MetaPage.h"

#include <algorithm>
#include <vector>

namespace mirtas {

namespace {

// Recentres and updates the object's maker after its points change.
void rebuild(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
}

// Walks up the parents to the nearest TMetaPage, or null when there is none.
TMetaPage *pageOf(TCommonObj &aObj)
{
    for (TCustomCompo *c = aObj.Parent(); c; c = c->Parent())
        if (auto *page = dynamic_cast<TMetaPage *>(c))
            return page;
    return nullptr;
}

} // namespace

TExDrag::TExDrag(TGripGrabs &aGripGrabs, TExecHandler &aHandler) : TDrag(aGripGrabs, aHandler), FExec(aHandler) {}

void TExDrag::OpenGrab(TCommonObj *aObj)
{
    // Null lets the handles go and clears the object and the drag rectangle.
    if (!aObj) {
        FGripGrabs.Clear();
        FObj = nullptr;
        FDragRect.clear();
        return;
    }
    TDrag::Open(aObj);
    TDrag::RefreshGrabs();
    FGripGrabs.Show();
}

bool TExDrag::CanDrag(TGrabState aState, TShiftState aShift)
{
    if (!held(aShift, ssLeft) || !FObj || !inSet(FObj->Param.ActType, atDrag) || !FObj->CanDrag(FObj))
        return false;
    if (aState == gsOpen)
        return true;
    // Each call counts one more move. With DelayTime 2, the first call gives 1 (no drag) and the
    // second gives 2 (drag). With 0, the first call drags. Open resets the count.
    if (aState == gsStandby || aState == gsMultiSelect)
        return ++FDelayCount >= DelayTime;
    return false;
}

void TExDrag::Open(TCommonObj *aObj)
{
    // Null keeps the current object. The delay count resets even when a drag is already open.
    FObj = aObj ? aObj : FObj;
    FDelayCount = 0;
    // An open drag is not set up a second time.
    if (!FObj || FDragging)
        return;
    FDragging = true;
    // What runs on its own (a running clock) waits while it is dragged.
    if (auto *ex = dynamic_cast<TDrawingExe *>(FObj->Ex()))
        ex->StartDrag();
    FindPin();
    if (TAdsorb *adsorb = FGripGrabs.Adsorb())
        adsorb->Open(FObj);
    // A sprite is made only when the object lies inside a page.
    if (FExec.Sprites)
        if (TMetaPage *page = pageOf(*FObj))
            FExec.Sprites->StartDrag(*page, *FObj, FExec.PageSize);
}

void TExDrag::MoveGrab(const TRealPoint &aOffset)
{
    if (!FObj)
        return;
    // The old bounds, widened by 2 pixels, are invalidated before the move. Redraw covers the new
    // place.
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    FObj->Move(aOffset);
    rebuild(*FObj);
    Redraw();
}

void TExDrag::Redraw()
{
    if (!FObj)
        return;
    // With an active compositor, the object's sprite is moved instead of repainting the page.
    if (FExec.Sprites && FExec.Sprites->Active()) {
        FExec.Sprites->MoveSprite(FExec.Sprites->SpriteOf(FObj));
        return;
    }
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
}

bool TExDrag::Sizzing(int aNo, const TRealPoint &aOffset)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (!draw || !inSet(draw->Param.ActType, atSize))
        return false;
    TGrabRect grabs;
    draw->PolygonToGrab(grabs);
    // A handle number outside the object's current handles is refused.
    if (aNo < 0 || aNo >= int(grabs.size()))
        return false;
    TRealPoint offset = aOffset;
    // CheckForm may adjust the offset copy. A false result leaves the object unchanged.
    if (!draw->CheckForm(aNo, grabs, offset))
        return false;
    FHandler.View().InvalidateRect(draw->BoundsRect().adjusted(-2, -2, 2, 2), true);
    draw->GrabToPolygon(draw->FormatGrab(aNo, offset, grabs, draw->BoundsRect().height() + 1));
    rebuild(*draw);
    Redraw();
    // The handles are refreshed only when they belong to this object.
    if (FGripGrabs.Obj() == draw) {
        PolygonToGrab();
        TDrag::RefreshGrabs();
    }
    return true;
}

void TExDrag::Close(bool)
{
    if (!FObj)
        return;
    FObj->SetVisible(true);
    // Snapped where it was dropped (held by one pin it stays put).
    if (FDragging)
        if (TAdsorb *adsorb = FGripGrabs.Adsorb())
            adsorb->Close(FPinRock == 1);
    if (FDragging && FExec.Sprites)
        FExec.Sprites->EndDrag(*FObj);
    if (FDragging)
        if (auto *ex = dynamic_cast<TDrawingExe *>(FObj->Ex()))
            ex->EndDrag();
    // The flag is cleared on every path; the teardown above ran only if it was set.
    FDragging = false;
    rebuild(*FObj);
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    if (FGripGrabs.Obj() == FObj) {
        PolygonToGrab();
        TDrag::RefreshGrabs();
    }
}

void TExDrag::FindPin()
{
    FPin = nullptr;
    FPinRock = 0;
    if (!FObj)
        return;
    // A pin being dragged is its own pin and counts as none holding it.
    if (FObj->Param.ObjName == names::Pin) {
        FPin = FObj;
        return;
    }
    std::vector<TCommonObj *> pins;
    auto note = [&pins](TCommonObj *o) {
        // Duplicates are skipped, so a pin that is both a part and a link target counts once.
        if (o && o->Param.ObjName == names::Pin && std::find(pins.begin(), pins.end(), o) == pins.end())
            pins.push_back(o);
    };
    if (const TCustomCompo *compo = FObj->AsCompo())
        for (TCommonObj *part : compo->Objs())
            note(part);
    if (const TLink *link = FObj->GetLink())
        for (int i = 0; i < link->LinkCount(); ++i)
            note(link->GetLink(i));
    FPinRock = int(pins.size());
    // FPin is set only for exactly one pin. Zero or two or more leave it null, with the count kept
    // in FPinRock.
    if (pins.size() == 1)
        FPin = pins.front();
}

void TExDrag::Forget(const TCommonObj *aObj)
{
    if (FPin == aObj)
        FPin = nullptr;
    // Clearing the flag makes a later Close skip the adsorption, sprite and execution teardown.
    if (FObj == aObj)
        FDragging = false;
    TDrag::Forget(aObj);
}

} // namespace mirtas
