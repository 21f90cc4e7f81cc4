/*
 * Helpers for the single-object state. One places a displaced copy of an object on that object's
 * own page. The other deletes one object and records the deletion for undo.
 */
#include "interact/ObjCopy.h"

#include "interact/Drag.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/LeafObj.h"

namespace mirtas {

TCommonObj *CopyOnPage(TCommonObj &aObj, const TRealPoint &aOffset)
{
    TCustomCompo *page = aObj.Parent();
    if (!page)
        return nullptr;
    std::unique_ptr<TCommonObj> copy = aObj.CopySelf();
    if (!copy)
        return nullptr;
    copy->ReName(0);
    copy->Move(aOffset);
    if (TCustomMaker *maker = copy->Maker())
        maker->ReMake(nullptr);
    return page->AddObj(std::move(copy));
}

void RemoveSingle(TMouseEventHandler &aHandler, TDrag &aDrag, TCommonObj *aObj)
{
    if (!aObj)
        return;
    // The undo entry is made before the drag removes aObj, while the object is still in place.
    aHandler.Undo().Add(uoDelete, aObj);
    aDrag.RemoveObj(aObj);
    aHandler.ClearActive();
    aHandler.View().Update();
}

} // namespace mirtas
