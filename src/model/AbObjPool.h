#pragma once
// The ordered children of a composite, kept by layer, then priority: the
// first child is the backmost. The pool owns its children; taking one out
// hands its ownership to the caller.
#include "model/CommonObj.h"

#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirtas {

class TAbObjPool {
public:
    explicit TAbObjPool(TCustomCompo *aOwner) : FOwner(aOwner) {}
    ~TAbObjPool();
    TAbObjPool(const TAbObjPool &) = delete;
    TAbObjPool &operator=(const TAbObjPool &) = delete;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The item at a position; none when out of range.
    TCommonObj *GetParts(int aIndex) const;
    // The first item with that id; none when absent.
    TCommonObj *GetObjs(std::int64_t aId) const;
    int IndexOf(const TCommonObj *aObj) const;
    bool Contains(const TCommonObj *aObj) const { return IndexOf(aObj) >= 0; }

    // In front of every item of the same layer and priority.
    TCommonObj *AddObj(std::unique_ptr<TCommonObj> aObj);
    // AddObj for a pool known to be in key order (one a reader is filling
    // with AddObj only): the same place, found by halving.
    TCommonObj *AddObjInOrder(std::unique_ptr<TCommonObj> aObj);
    // Behind every item of the same layer and priority.
    TCommonObj *InsertObj(std::unique_ptr<TCommonObj> aObj);
    // At a position, whatever the order (lists kept by position: pages).
    TCommonObj *InsertAt(int aIndex, std::unique_ptr<TCommonObj> aObj);
    // Replaces the item at a position and returns it; past the end the item
    // is added in sorted position and nothing is returned.
    std::unique_ptr<TCommonObj> SetParts(int aIndex, std::unique_ptr<TCommonObj> aObj);
    // Takes an item out without freeing it; none when absent.
    std::unique_ptr<TCommonObj> Extract(const TCommonObj *aObj);
    // Frees every item.
    void Clear();
    // Exchanges the items of two pools; each item's parent becomes its new
    // pool's owner.
    void Swap(TAbObjPool &aOther);

    bool MoveFront(TCommonObj *aObj);
    bool MoveBack(TCommonObj *aObj);
    // aOrder > 0: to position min(aOrder, count - 1); otherwise MoveFront.
    // Layer and priority are left as they are.
    void MoveOrder(TCommonObj *aObj, int aOrder);

    // Appends to aList every item not yet in it whose bounds meet either rectangle.
    void GetOverlapObj(TObjList &aList, const QRect &aRect1, const QRect &aRect2) const;

    // Iteration in pool order (backmost first).
    class const_iterator {
    public:
        using Base = std::vector<std::unique_ptr<TCommonObj>>::const_iterator;
        explicit const_iterator(Base it) : FIt(it) {}
        TCommonObj *operator*() const { return FIt->get(); }
        const_iterator &operator++() { ++FIt; return *this; }
        bool operator!=(const const_iterator &o) const { return FIt != o.FIt; }
        bool operator==(const const_iterator &o) const { return FIt == o.FIt; }
    private:
        Base FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }
    // A snapshot, for walks that may change the pool.
    TObjList Items() const;
    // Grows whenever a child leaves the pool (taken out, replaced, freed):
    // a list of children taken before is still good while it stays the same.
    std::uint64_t Removals() const { return FRemovals; }

private:
    TCommonObj *Adopt(std::vector<std::unique_ptr<TCommonObj>>::iterator at, std::unique_ptr<TCommonObj> aObj);
    int FrontPosition(const TCommonObj &aObj) const;
    int BackPosition(const TCommonObj &aObj) const;

    TCustomCompo *FOwner;
    std::vector<std::unique_ptr<TCommonObj>> FItems;
    std::uint64_t FRemovals = 0;
};

} // namespace mirtas
