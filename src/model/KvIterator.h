#pragma once
// Iterators over the objects of composites: depth-first through nested
// composites, selecting by a filter. Book iterators walk every page and also
// tell the page number of the object found.
#include "model/CustomCompo.h"

#include <functional>
#include <memory>
#include <vector>

namespace mirtas {

// One level of a walk: the position within one composite, and the level it
// was entered from.
class THasNext {
public:
    THasNext(std::unique_ptr<THasNext> aParent, const TCustomCompo &aCompo)
        : FParent(std::move(aParent)), FCompo(aCompo) {}

    bool HasNext() { return ++FIndex < FCompo.Count(); }
    TCommonObj *GetObject() const { return FCompo.Objs().GetParts(FIndex); }
    // Enters a nested composite, keeping this level as its parent.
    static std::unique_ptr<THasNext> PushAndNew(std::unique_ptr<THasNext> aParent, const TCustomCompo &aCompo)
    {
        return std::make_unique<THasNext>(std::move(aParent), aCompo);
    }
    // Leaves this level: the parent level, or none at the top.
    static std::unique_ptr<THasNext> Pop(std::unique_ptr<THasNext> aLevel) { return std::move(aLevel->FParent); }

private:
    std::unique_ptr<THasNext> FParent;
    const TCustomCompo &FCompo;
    int FIndex = -1;
};

class TKvIterator {
public:
    using TFilter = std::function<bool(const TCommonObj &)>;

    // Walks the objects inside each root in turn (not the roots themselves).
    TKvIterator(std::vector<const TCustomCompo *> aRoots, TFilter aFilter);

    // Moves to the next object that passes the filter.
    bool HasNext();
    TCommonObj *GetObject() const { return FCurrent; }
    // The position of the root the current object lies in (for a book: its page number).
    int GetPage() const { return FRoot; }

private:
    std::vector<const TCustomCompo *> FRoots;
    TFilter FFilter;
    std::unique_ptr<THasNext> FLevel;
    TCommonObj *FCurrent = nullptr;
    int FRoot = -1;
};

// The objects of one composite (and the composites inside it).
std::unique_ptr<TKvIterator> TCompoIterator(const TCustomCompo &aCompo, TKvIterator::TFilter aFilter = {});
// The objects of a composite whose bounds meet a rectangle.
std::unique_ptr<TKvIterator> TRectIterator(const TCustomCompo &aCompo, const QRect &aRect);
// The objects of a composite whose link holder has aTarget among its targets.
std::unique_ptr<TKvIterator> TLinkIterator(const TCustomCompo &aCompo, const TCommonObj &aTarget);
// The objects of a composite that leave a trace when they move: those
// linked to an object whose own kinds hold awTrace (a trace object).
std::unique_ptr<TKvIterator> TTraceIterator(const TCustomCompo &aCompo);

} // namespace mirtas
