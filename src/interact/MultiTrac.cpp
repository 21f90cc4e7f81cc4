/*
 * Keeps a multiple selection as one owned handle set per object in FSets, plus three lists of
 * pointers into those sets: shown objects, action objects, and FList, the selection in force,
 * rebuilt from the other two by the select mode. Count, Objects, PtInObj, Paint, Refresh and index
 * lookups read FList, while GetGrabs searches the owned sets. Removal takes a set out of the lists
 * before freeing it, so no list keeps a freed pointer. The authoring subclass adds sets in page
 * order and keeps shifted copies of each object's handle positions while dragging or keying, which
 * it paints as outlines and clears on CloseDrag.
 */
#include "interact/MultiTrac.h"

#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MetaObj.h"
#include "platform/Canvas.h"

#include <algorithm>

namespace mirtas {

TMultiTrac::TMultiTrac(IPageView *aView) : FView(aView) {}
TMultiTrac::~TMultiTrac() = default;

void TMultiTrac::Clear()
{
    // The pointer lists are emptied before the owned sets they point into are freed.
    FList.clear();
    ClearList();
    FSets.clear();
    MultiRect = QRect();
    DelayCount = -1;
}

void TMultiTrac::ClearList()
{
    FShowList.clear();
    FActList.clear();
}

int TMultiTrac::Add(const TObjList &aList, TMouseEventHandler &aHandler)
{
    Clear();
    for (TCommonObj *obj : aList)
        AddObj(obj, aHandler);
    // Mode 0 after adding puts every added object in force, whatever mode was set before.
    FSelectMode = 0;
    RebuildList();
    return Count();
}

TGripGrabs *TMultiTrac::Keep(std::unique_ptr<TGripGrabs> aSet)
{
    FSets.push_back(std::move(aSet));
    return FSets.back().get();
}

void TMultiTrac::RebuildList()
{
    // Mode 0 takes both lists, 1 only shown objects, 2 only action objects; shown ones come first
    // and action sets are appended without duplicates.
    FList.clear();
    if (FSelectMode != 2)
        FList = FShowList;
    if (FSelectMode != 1)
        for (TGripGrabs *set : FActList)
            if (std::find(FList.begin(), FList.end(), set) == FList.end())
                FList.push_back(set);
}

void TMultiTrac::AltMode(int aMode)
{
    // A negative mode steps 0→1→2→0, e.g. from 2 it becomes 3 and wraps to 0; a given mode above 2
    // also becomes 0.
    FSelectMode = aMode < 0 ? FSelectMode + 1 : aMode;
    if (FSelectMode > 2)
        FSelectMode = 0;
    RebuildList();
}

// The base selection draws no outlines and keeps no positions; the authoring subclass overrides
// these three.
void TMultiTrac::DragDraw(int, int) {}
void TMultiTrac::CloseDrag() {}
void TMultiTrac::Move(const TRealPoint &) {}

void TMultiTrac::Invalidate()
{
    // The area is grown by one pixel on each side and repainted without erasing.
    if (FView && !MultiRect.isEmpty())
        FView->InvalidateRect(MultiRect.adjusted(-1, -1, 1, 1), false);
}

void TMultiTrac::Paint(TCanvas &aCanvas)
{
    for (TGripGrabs *set : FList)
        set->Paint(aCanvas);
}

bool TMultiTrac::PtInObj(int X, int Y) const
{
    for (TGripGrabs *set : FList)
        if (set->Obj() && set->Obj()->Search(TRealPoint(X, Y), k_allObj))
            return true;
    return false;
}

void TMultiTrac::Refresh()
{
    // The area starts from the first object's bounds and grows by each set's clip rect after that
    // set refreshes; an empty selection gives an empty area.
    MultiRect = FList.empty() || !FList.front()->Obj() ? QRect() : FList.front()->Obj()->BoundsRect();
    for (TGripGrabs *set : FList) {
        set->Refresh();
        MultiRect = MultiRect.united(set->ClipRect());
    }
}

int TMultiTrac::Remove(TCommonObj *aObj)
{
    auto takeFrom = [&](std::vector<TGripGrabs *> &list) -> int {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->Obj() == aObj) {
                list.erase(list.begin() + std::ptrdiff_t(i));
                return int(i);
            }
        return -1;
    };
    int index = -1;
    // In mode 0 the shown list is searched before the action list; in modes 1 and 2 only that
    // mode's list is searched, so an object outside it stays and -1 is returned. The index is the
    // position in that sublist, not in FList.
    if (FSelectMode == 0) {
        index = takeFrom(FShowList);
        if (index < 0)
            index = takeFrom(FActList);
    } else {
        index = takeFrom(FSelectMode == 1 ? FShowList : FActList);
    }
    if (index >= 0) {
        // The set is looked up and repainted before FSets frees it, and the list is rebuilt first
        // so FList no longer points at it.
        TGripGrabs *set = GetGrabs(aObj);
        set->Invalidate(false);
        RebuildList();
        FSets.erase(std::remove_if(FSets.begin(), FSets.end(), [&](const auto &s) { return s.get() == set; }),
                    FSets.end());
    }
    return index;
}

int TMultiTrac::ObjIndex(const TCommonObj *aObj) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->Obj() == aObj)
            return int(i);
    return -1;
}

TCommonObj *TMultiTrac::GetObjs(int aId) const
{
    // Out-of-range ids give null.
    return aId >= 0 && aId < int(FList.size()) ? FList[std::size_t(aId)]->Obj() : nullptr;
}

TGripGrabs *TMultiTrac::GetGrabs(const TCommonObj *aObj) const
{
    // The owned sets are searched, so objects outside the current mode are found too.
    for (const auto &set : FSets)
        if (set->Obj() == aObj)
            return set.get();
    return nullptr;
}

TObjList TMultiTrac::Objects() const
{
    TObjList list;
    for (TGripGrabs *set : FList)
        if (set->Obj())
            list.push_back(set->Obj());
    return list;
}

void TMultiTrac::Forget(const TCommonObj *aObj)
{
    TGripGrabs *set = GetGrabs(aObj);
    if (!set)
        return;
    // Unlike Remove, a forgotten object leaves every list whatever the mode.
    auto drop = [&](std::vector<TGripGrabs *> &list) { list.erase(std::remove(list.begin(), list.end(), set), list.end()); };
    drop(FList);
    drop(FShowList);
    drop(FActList);
    set->Forget(aObj);
    FSets.erase(std::remove_if(FSets.begin(), FSets.end(), [&](const auto &s) { return s.get() == set; }), FSets.end());
}

// ---- authoring ----

void TAuthorMultiTrac::AddObj(TCommonObj *aObj, TMouseEventHandler &aHandler)
{
    // A null or already selected object is ignored. Handle positions come from the
    // representation's polygon, else the object's points, else its centre alone.
    if (!aObj || GetGrabs(aObj))
        return;
    TGrabRect positions;
    if (const IRepresent *rep = aObj->AsRepresent())
        rep->PolygonToGrab(positions);
    if (positions.empty())
        positions = aObj->Points();
    if (positions.empty())
        positions.push_back(aObj->BCenter());
    auto set = std::make_unique<TAuthorGrabs>(FView, smAuthor, &aHandler.Info());
    set->CreateGrab(aObj, positions, true);
    const TCustomCompo *page = aObj->Parent();
    // The object's index among its parent's objects orders the shown list; with no parent it is
    // -1.
    set->FIdx = page ? page->Objs().IndexOf(aObj) : -1;
    MultiRect = MultiRect.isEmpty() ? set->ClipRect() : MultiRect.united(set->ClipRect());
    auto *raw = static_cast<TAuthorGrabs *>(Keep(std::move(set)));
    if (aObj->ICan(atShow)) {
        // A shown object goes before the first set whose index is not lower, keeping the list in
        // page order, e.g. indices 1 and 4 with a new 3 give 1, 3, 4. Action objects are appended
        // in the order added.
        auto at = std::find_if(FShowList.begin(), FShowList.end(),
                               [&](TGripGrabs *s) { return static_cast<TAuthorGrabs *>(s)->FIdx >= raw->FIdx; });
        FShowList.insert(at, raw);
    } else {
        FActList.push_back(raw);
    }
    RebuildList();
}

QRect TAuthorMultiTrac::OutlineArea() const
{
    QRect area;
    for (const auto &[obj, rect] : FSaveRect) {
        // Each saved outline's area is its points' box grown by the pen width plus 4, e.g. width 2
        // gives 6 pixels each side.
        const int margin = obj->Param.Width + 4;
        QRect box = TCustomMaker::PointsBox(rect);
        box = box.adjusted(-margin, -margin, margin, margin);
        // The drawing may leave the points' box (curves): take the object's
        // own bounds, shifted with it, as well.
        TGrabRect own;
        if (const IRepresent *rep = obj->AsRepresent())
            rep->PolygonToGrab(own);
        if (!own.empty() && !rect.empty())
            box = box.united(obj->BoundsRect().translated(int(std::lround(rect.front().rx - own.front().rx)),
                                                          int(std::lround(rect.front().ry - own.front().ry))));
        area = area.united(box);
    }
    return area;
}

void TAuthorMultiTrac::DragDraw(int aX, int aY)
{
    // The old outline area is repainted before the positions change and the new one after, so both
    // the old and the new outlines are redrawn.
    if (FView && !FSaveRect.empty())
        FView->InvalidateRect(OutlineArea(), false);
    FSaveRect.clear();
    for (TGripGrabs *set : FList) {
        // Positions are shifted from the current handles, not from the last drag, so (aX, aY) is
        // the whole offset since the press.
        TGrabRect rect = set->GrabBounds();
        for (TRealPoint &p : rect) {
            p.rx += aX;
            p.ry += aY;
        }
        FSaveRect.emplace_back(set->Obj(), std::move(rect));
    }
    if (FView)
        FView->InvalidateRect(OutlineArea(), false);
}

void TAuthorMultiTrac::Move(const TRealPoint &aOffset)
{
    // Same as DragDraw but without repainting.
    FSaveRect.clear();
    for (TGripGrabs *set : FList) {
        TGrabRect rect = set->GrabBounds();
        for (TRealPoint &p : rect) {
            p.rx += aOffset.rx;
            p.ry += aOffset.ry;
        }
        FSaveRect.emplace_back(set->Obj(), std::move(rect));
    }
}

void TAuthorMultiTrac::CloseDrag()
{
    // The outlines' area is repainted before they are dropped, so they disappear; HasSaved is
    // false afterwards.
    if (FView && !FSaveRect.empty())
        FView->InvalidateRect(OutlineArea(), false);
    FSaveRect.clear();
}

void TAuthorMultiTrac::PaintOutlines(TCanvas &aCanvas) const
{
    // Only drawing objects paint an outline.
    for (const auto &[obj, rect] : FSaveRect)
        if (auto *draw = dynamic_cast<TDrawObj *>(obj))
            draw->DrawDragImage(aCanvas, rect);
}

void TAuthorMultiTrac::Forget(const TCommonObj *aObj)
{
    // The saved positions go before the handle set, so neither keeps a pointer to the gone object.
    std::erase_if(FSaveRect, [&](const auto &entry) { return entry.first == aObj; });
    TMultiTrac::Forget(aObj);
}

// A copy of the saved positions; empty when the object was not dragged.
TGrabRect TAuthorMultiTrac::SavedRect(const TCommonObj *aObj) const
{
    for (const auto &[obj, rect] : FSaveRect)
        if (obj == aObj)
            return rect;
    return {};
}

} // namespace mirtas
