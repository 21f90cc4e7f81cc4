#include "lesson/ExDrag.h"

#include "animation/SpriteList.h"
#include "interact/GripGrabs.h"
#include "interact/PageView.h"
#include "lesson/ExecHandler.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MetaPage.h"

namespace mirtas {

namespace {

void rebuild(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
}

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
    if (aState == gsStandby || aState == gsMultiSelect)
        return ++FDelayCount >= DelayTime;
    return false;
}

void TExDrag::Open(TCommonObj *aObj)
{
    FObj = aObj ? aObj : FObj;
    FDelayCount = 0;
    if (!FObj || FDragging)
        return;
    FDragging = true;
    if (FExec.Sprites)
        if (TMetaPage *page = pageOf(*FObj))
            FExec.Sprites->StartDrag(*page, *FObj, FExec.PageSize);
}

void TExDrag::MoveGrab(const TRealPoint &aOffset)
{
    if (!FObj)
        return;
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    FObj->Move(aOffset);
    rebuild(*FObj);
    Redraw();
}

void TExDrag::Redraw()
{
    if (!FObj)
        return;
    if (FExec.Sprites && FExec.Sprites->Active()) {
        FExec.Sprites->MoveSprite(FExec.Sprites->SpriteOf(FObj));
        return;
    }
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
}

void TExDrag::Close(bool)
{
    if (!FObj)
        return;
    FObj->SetVisible(true);
    if (FDragging && FExec.Sprites)
        FExec.Sprites->EndDrag(*FObj);
    FDragging = false;
    rebuild(*FObj);
    FHandler.View().InvalidateRect(FObj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    if (FGripGrabs.Obj() == FObj) {
        PolygonToGrab();
        TDrag::RefreshGrabs();
    }
}

void TExDrag::Forget(const TCommonObj *aObj)
{
    if (FObj == aObj)
        FDragging = false;
    TDrag::Forget(aObj);
}

} // namespace mirtas
