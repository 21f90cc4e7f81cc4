#include "interact/ObjCopy.h"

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

} // namespace mirtas
