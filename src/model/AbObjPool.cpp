/*
 * Keeps a composite's children as a vector of owning pointers, backmost first. Every insertion
 * goes through Adopt, which sets the child's parent to the pool's owner. Every path that takes a
 * child out clears its parent and bumps the removal counter, which tells holders of earlier
 * snapshots that a child may be gone. Key-ordered inserts find their place by a linear walk, or by
 * a binary search when the pool is known to be sorted.
 */
#include "model/AbObjPool.h"

#include <algorithm>

namespace mirtas {

// Freeing goes through Clear, so each child is detached before it is destroyed.
TAbObjPool::~TAbObjPool() { Clear(); }

TCommonObj *TAbObjPool::GetParts(int aIndex) const
{
    return aIndex >= 0 && aIndex < Count() ? FItems[size_t(aIndex)].get() : nullptr;
}

TCommonObj *TAbObjPool::GetObjs(std::int64_t aId) const
{
    // Linear search in pool order; the first child with the id wins.
    for (const auto &item : FItems)
        if (item->Id() == aId)
            return item.get();
    return nullptr;
}

int TAbObjPool::IndexOf(const TCommonObj *aObj) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == aObj)
            return int(i);
    return -1;
}

// MoveOrder and positional inserts may leave the pool out of key order, so
// the position is always found by the walk from the front: before the first
// item with a greater key (AddObj) or a key not smaller (InsertObj).
int TAbObjPool::FrontPosition(const TCommonObj &aObj) const
{
    const auto layer = aObj.Param.Layer;
    const auto priority = aObj.Param.Priority;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TObjParam &p = FItems[i]->Param;
        // Example: with keys (1,5), (1,7), (2,0), a new (1,5) gets index 1 here (in front of the
        // existing (1,5)), and index 0 from BackPosition (behind it).
        if (p.Layer > layer || (p.Layer == layer && p.Priority > priority))
            return int(i);
    }
    return Count();
}

int TAbObjPool::BackPosition(const TCommonObj &aObj) const
{
    const auto layer = aObj.Param.Layer;
    const auto priority = aObj.Param.Priority;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TObjParam &p = FItems[i]->Param;
        // The >= stops at the first item with an equal key, which places the new item behind its
        // key group instead of in front of it.
        if (p.Layer > layer || (p.Layer == layer && p.Priority >= priority))
            return int(i);
    }
    return Count();
}

TCommonObj *TAbObjPool::Adopt(std::vector<std::unique_ptr<TCommonObj>>::iterator at, std::unique_ptr<TCommonObj> aObj)
{
    TCommonObj *obj = aObj.get();
    // The parent is set before the child enters the vector; callers have already rejected a null
    // pointer.
    obj->FParent = FOwner;
    FItems.insert(at, std::move(aObj));
    return obj;
}

TCommonObj *TAbObjPool::AddObj(std::unique_ptr<TCommonObj> aObj)
{
    if (!aObj)
        return nullptr;
    const int at = FrontPosition(*aObj);
    return Adopt(FItems.begin() + at, std::move(aObj));
}

TCommonObj *TAbObjPool::AddObjInOrder(std::unique_ptr<TCommonObj> aObj)
{
    if (!aObj)
        return nullptr;
    // upper_bound finds the first item with a greater key, the same place FrontPosition finds, but
    // only when the pool is in key order.
    auto at = std::upper_bound(FItems.begin(), FItems.end(), aObj, [](const auto &a, const auto &item) {
        return a->Param.Layer < item->Param.Layer
            || (a->Param.Layer == item->Param.Layer && a->Param.Priority < item->Param.Priority);
    });
    return Adopt(at, std::move(aObj));
}

TCommonObj *TAbObjPool::InsertObj(std::unique_ptr<TCommonObj> aObj)
{
    if (!aObj)
        return nullptr;
    const int at = BackPosition(*aObj);
    return Adopt(FItems.begin() + at, std::move(aObj));
}

TCommonObj *TAbObjPool::InsertAt(int aIndex, std::unique_ptr<TCommonObj> aObj)
{
    if (!aObj)
        return nullptr;
    // A negative index inserts at the front and one past the count appends.
    aIndex = std::clamp(aIndex, 0, Count());
    return Adopt(FItems.begin() + aIndex, std::move(aObj));
}

std::unique_ptr<TCommonObj> TAbObjPool::SetParts(int aIndex, std::unique_ptr<TCommonObj> aObj)
{
    if (!aObj)
        return nullptr;
    // An out-of-range index adds the item by key instead of failing, so a null result means the
    // input was null or was added.
    if (aIndex < 0 || aIndex >= Count()) {
        AddObj(std::move(aObj));
        return nullptr;
    }
    std::unique_ptr<TCommonObj> old = std::move(FItems[size_t(aIndex)]);
    // Counts as a removal because the old child leaves the pool, even though the count stays the
    // same.
    ++FRemovals;
    old->FParent = nullptr;
    aObj->FParent = FOwner;
    FItems[size_t(aIndex)] = std::move(aObj);
    return old;
}

std::unique_ptr<TCommonObj> TAbObjPool::Extract(const TCommonObj *aObj)
{
    const int i = IndexOf(aObj);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TCommonObj> obj = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    ++FRemovals;
    obj->FParent = nullptr;
    return obj;
}

void TAbObjPool::Clear()
{
    // Children go one by one, each taken out before it is freed, so that a
    // child being freed never sees a pool holding freed siblings.
    while (!FItems.empty()) {
        // Taken from the back, and popped before reset, so the vector no longer holds the child
        // while its destructor runs.
        std::unique_ptr<TCommonObj> obj = std::move(FItems.back());
        FItems.pop_back();
        ++FRemovals;
        obj->FParent = nullptr;
        obj.reset();
    }
}

void TAbObjPool::Swap(TAbObjPool &aOther)
{
    // Both counters grow, because the children of both pools change.
    ++FRemovals;
    ++aOther.FRemovals;
    FItems.swap(aOther.FItems);
    for (const auto &item : FItems)
        item->FParent = FOwner;
    for (const auto &item : aOther.FItems)
        item->FParent = aOther.FOwner;
}

bool TAbObjPool::MoveFront(TCommonObj *aObj)
{
    std::unique_ptr<TCommonObj> obj = Extract(aObj);
    if (!obj)
        return false;
    // Re-adding with AddObj puts the child at the front of its own layer and priority group, not
    // necessarily at the front of the pool.
    AddObj(std::move(obj));
    return true;
}

bool TAbObjPool::MoveBack(TCommonObj *aObj)
{
    std::unique_ptr<TCommonObj> obj = Extract(aObj);
    if (!obj)
        return false;
    InsertObj(std::move(obj));
    return true;
}

void TAbObjPool::MoveOrder(TCommonObj *aObj, int aOrder)
{
    // A zero or negative order falls back to MoveFront.
    if (aOrder <= 0) {
        MoveFront(aObj);
        return;
    }
    const int from = IndexOf(aObj);
    if (from < 0)
        return;
    // Clamped to the last index; the removal counter is untouched, since no child leaves.
    const int to = std::min(aOrder, Count() - 1);
    if (to == from)
        return;
    auto first = FItems.begin();
    // Example on [A,B,C,D,E]: moving B (index 1) to 3 rotates B,C,D into C,D,B, giving
    // [A,C,D,B,E]; moving D (index 3) to 1 rotates B,C,D into D,B,C.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void TAbObjPool::GetOverlapObj(TObjList &aList, const QRect &aRect1, const QRect &aRect2) const
{
    for (const auto &item : FItems) {
        const QRect b = item->BoundsRect();
        if (!b.intersects(aRect1) && !b.intersects(aRect2))
            continue;
        // The linear find keeps aList free of duplicates when it already holds children from an
        // earlier call.
        if (std::find(aList.begin(), aList.end(), item.get()) == aList.end())
            aList.push_back(item.get());
    }
}

TObjList TAbObjPool::Items() const
{
    TObjList list;
    list.reserve(FItems.size());
    for (const auto &item : FItems)
        list.push_back(item.get());
    return list;
}

} // namespace mirtas
