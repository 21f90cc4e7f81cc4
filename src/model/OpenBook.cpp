#include "model/OpenBook.h"

#include "model/MetaBook.h"

#include <vector>

namespace mirtas {

void TOpenBook::Open()
{
    TMetaPage *common = FBook.Pages(0);
    if (!common)
        return;
    TMetaPage *const work = FBook.FWorkPage;
    common->SetPage0(nullptr);
    // The page a page's stored id names, itself excepted.
    auto named = [this](const TMetaPage *aPage) -> TMetaPage * {
        TMetaPage *page = FBook.PageById(aPage->Page0Id());
        return page != aPage ? page : nullptr;
    };
    // Every choice is made from the stored ids before any is changed.
    std::vector<TMetaPage *> chosen(size_t(FBook.PageCount()), common);
    for (int i = 1; i < FBook.PageCount(); ++i) {
        TMetaPage *target = named(FBook.Pages(i));
        if (target && target != common)
            if (TMetaPage *beyond = named(target); beyond && beyond != common)
                target = nullptr; // a chain: the page named shows another page itself
        if (target)
            chosen[size_t(i)] = target;
    }
    for (int i = 0; i < FBook.PageCount(); ++i) {
        TMetaPage *page = FBook.Pages(i);
        // A kept choice keeps its stored text as it was.
        if (page != common && page->Page0Id() != chosen[size_t(i)]->Id())
            page->SetPage0(chosen[size_t(i)]);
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
