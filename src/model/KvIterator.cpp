/*
 * Walks composites depth-first through a chain of THasNext levels, where each level owns the level
 * it was entered from. HasNext goes through the roots in order. A composite that passes the filter
 * is reported first and entered on the following call. A composite that fails is entered at once,
 * so its children still reach the filter. The factory functions build one-root walks that differ
 * only in their filter.
 */
#include "model/KvIterator.h"

#include "model/Link.h"

namespace mirtas {

TKvIterator::TKvIterator(std::vector<const TCustomCompo *> aRoots, TFilter aFilter)
    : FRoots(std::move(aRoots)), FFilter(std::move(aFilter))
{
}

bool TKvIterator::HasNext()
{
    // Enter the composite found last before going on.
    if (FCurrent)
        if (const TCustomCompo *compo = FCurrent->AsCompo(); compo && compo->Count() > 0)
            FLevel = THasNext::PushAndNew(std::move(FLevel), *compo);
    // Cleared so that GetObject answers null once HasNext has returned false.
    FCurrent = nullptr;
    for (;;) {
        if (!FLevel) {
            if (++FRoot >= int(FRoots.size()))
                return false;
            // A null root leaves FLevel empty, so the next pass moves on to the following root.
            if (FRoots[size_t(FRoot)])
                FLevel = std::make_unique<THasNext>(nullptr, *FRoots[size_t(FRoot)]);
            continue;
        }
        if (!FLevel->HasNext()) {
            // The parent level resumes just after the composite that was finished.
            FLevel = THasNext::Pop(std::move(FLevel));
            continue;
        }
        TCommonObj *obj = FLevel->GetObject();
        // An empty filter accepts every object.
        if (!FFilter || FFilter(*obj)) {
            FCurrent = obj;
            return true;
        }
        if (const TCustomCompo *compo = obj->AsCompo(); compo && compo->Count() > 0)
            FLevel = THasNext::PushAndNew(std::move(FLevel), *compo);
    }
}

std::unique_ptr<TKvIterator> TCompoIterator(const TCustomCompo &aCompo, TKvIterator::TFilter aFilter)
{
    return std::make_unique<TKvIterator>(std::vector<const TCustomCompo *>{&aCompo}, std::move(aFilter));
}

std::unique_ptr<TKvIterator> TRectIterator(const TCustomCompo &aCompo, const QRect &aRect)
{
    return TCompoIterator(aCompo, [aRect](const TCommonObj &o) { return o.BoundsRect().intersects(aRect); });
}

std::unique_ptr<TKvIterator> TLinkIterator(const TCustomCompo &aCompo, const TCommonObj &aTarget)
{
    // Matches by identity: any slot of the object's link holder pointing at aTarget.
    return TCompoIterator(aCompo, [target = &aTarget](const TCommonObj &o) {
        const TLink *link = o.GetLink();
        if (!link)
            return false;
        for (int i = 0; i < link->LinkCount(); ++i)
            if (link->GetLink(i) == target)
                return true;
        return false;
    });
}

std::unique_ptr<TKvIterator> TTraceIterator(const TCustomCompo &aCompo)
{
    return TCompoIterator(aCompo, [](const TCommonObj &o) {
        // Only the single linked object is tested (for a multi holder, its last target), not every
        // target.
        const TCommonObj *linked = o.LinkedObj();
        return linked && inSet(linked->Param.ActType, awTrace);
    });
}

} // namespace mirtas
