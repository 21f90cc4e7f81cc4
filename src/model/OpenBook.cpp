#include "model/OpenBook.h"

#include "model/MetaBook.h"

namespace mirtas {

void TOpenBook::Open()
{
    TMetaPage *common = FBook.Pages(0);
    if (!common)
        return;
    TMetaPage *const work = FBook.FWorkPage;
    common->SetPage0(nullptr);
    for (int i = 0; i < FBook.PageCount(); ++i) {
        TMetaPage *page = FBook.Pages(i);
        if (page != common && FBook.PageById(page->Page0Id()) != common)
            page->SetPage0(common);
        FBook.FWorkPage = page;
        page->UpdateLink(page);
    }
    FBook.FWorkPage = work;
    common->Open(0);
    common->ReMake();
}

void TOpenBook::SetPage(int aPage)
{
    FBook.SetPage(aPage);
    FBook.Param.setValue2(aPage);
}

} // namespace mirtas
