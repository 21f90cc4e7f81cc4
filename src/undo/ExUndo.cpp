/*
 * Keeps a lesson-mode history for a book as records, each stamped with a step number, where
 * aContinue joins a record to the previous step instead of opening a new one. Each record class
 * captures what its undo needs when it is made: a serialised object or page, a first point and a
 * list index, or only ids. Restore then puts that back on the book's work page. ExecuteUndo pops
 * the whole top step and restores the records whose operator lies in the accepted ranges. Halt
 * counts nested suspensions and reports through OnSizeable, and each record corrects for a zoom
 * that has changed since it was recorded.
 */
#include "undo/ExUndo.h"

#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "model/MetaBook.h"
#include "model/MetaPage.h"
#include "model/ObjInfo.h"
#include "model/ObjectRecord.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

const QString kCutter = QStringLiteral("オブジェ・カッター");
const QString kTraceClear = QStringLiteral("トレースクリア");

// NewObj, AddImage and Edit never record an object that bears this name.
bool isCutter(const TCommonObj *aObj) { return aObj && aObj->Param.ObjName == kCutter; }

// The reference point for drag records: the first outline point; else the first point of a
// container's first part, searched recursively; else the object's centre.
TRealPoint firstPoint(const TCommonObj &aObj)
{
    if (!aObj.Points().empty())
        return aObj.Points().front();
    if (const TCustomCompo *compo = aObj.AsCompo(); compo && compo->Count() > 0)
        return firstPoint(*compo->Objs().GetParts(0));
    return aObj.BCenter();
}

// Recentred, rebuilt and repainted.
void rebuild(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker()) {
        maker->SetCenter();
        maker->Update();
        maker->Invalidate(false);
    }
}

void repaintOut(TCommonObj &aObj)
{
    // Invalidates the object's current area before it changes, so that its old picture is erased.
    if (TCustomMaker *maker = aObj.Maker())
        maker->Invalidate(true);
}

// An object restored at another zoom than it was recorded at is brought to
// the zoom now.
void zoomCorrect(TCommonObj &aObj, double aRecorded, double aNow)
{
    // Differences of 0.0005 or less are ignored, and so is a recorded zoom of 0 or below. Traces
    // convert from the recorded zoom themselves, and representations scale about the origin by the
    // ratio: recorded 1.0 and now 1.5 gives Scaling(1.5, (0, 0)). Other objects are left as they
    // are.
    if (std::fabs(aNow - aRecorded) <= 0.0005 || aRecorded <= 0)
        return;
    if (inSet(aObj.Param.ActType, awTrace))
        aObj.UnZoom(aRecorded);
    else if (aObj.AsRepresent())
        aObj.Scaling(aNow / aRecorded, TRealPoint(0, 0));
}

// Every object on aPage whose link holds aObj lets it go.
void dropLinksTo(TCustomCompo &aPage, TCommonObj *aObj)
{
    // Recurses into every container on the page, and for each link stops at the first entry that
    // matches.
    for (TCommonObj *o : aPage.Objs()) {
        if (o == aObj)
            continue;
        if (TLink *link = o->GetLink())
            for (int i = 0; i < link->LinkCount(); ++i)
                if (link->GetLink(i) == aObj) {
                    link->RemoveLink(aObj);
                    break;
                }
        if (TCustomCompo *compo = o->AsCompo())
            dropLinksTo(*compo, aObj);
    }
}

// ---- the records ----

class TUndoPage final : public TExUndo::TRecord {
public:
    TUndoPage(int aPage, double aZoom) : TRecord(eoPage, aZoom), FPage(aPage) {}
    bool Restore(TExUndo &aOwner) override
    {
        // A page index outside the book fails, and the record does nothing.
        if (FPage < 0 || FPage >= aOwner.Book().PageCount())
            return false;
        aOwner.Book().SetPage(FPage);
        return true;
    }

private:
    int FPage;
};

class TUndoPageSv final : public TExUndo::TRecord {
public:
    TUndoPageSv(int aOperator, TMetaPage &aPage, double aZoom) : TRecord(aOperator, aZoom), FPageId(aPage.Id())
    {
        // Strokes and pen tips in progress are never kept.
        std::vector<TCommonObj *> passing;
        // The awNoSave objects are collected first and then taken off the live page itself, so the
        // list is not changed while it is being walked, and the stored copy lacks them.
        for (TCommonObj *o : aPage.Objs())
            if (inSet(o->Param.ActType, awNoSave))
                passing.push_back(o);
        for (TCommonObj *o : passing)
            aPage.RemoveObj(o);
        aPage.SaveToStream(FStream);
    }
    std::int64_t ObjId() const override { return FPageId; }
    bool Restore(TExUndo &aOwner) override
    {
        TMetaBook &book = aOwner.Book();
        TMetaPage *old = book.PageById(FPageId);
        if (!old)
            return false;
        // A fresh page of the same class is made through the old page's maker context, loaded from
        // the stored copy, relinked, zoom-corrected, and exchanged for the page with the recorded
        // id.
        std::unique_ptr<TCommonObj> made = old->Info().CreateObject(old->GetObjInfo().Name);
        auto *page = dynamic_cast<TMetaPage *>(made.get());
        if (!page)
            return false;
        // The unique_ptr gives up the object before it is adopted as a TMetaPage, so that only one
        // owner ever frees it.
        made.release();
        std::unique_ptr<TMetaPage> fresh(page);
        FStream.seek(0);
        if (!fresh->LoadFromStream(FStream))
            return false;
        fresh->UpdateLink(fresh.get());
        const double now = aOwner.Zoom();
        for (TCommonObj *o : fresh->Objs())
            zoomCorrect(*o, Zoom, now);
        book.ExchangePage(std::move(fresh));
        if (TMetaPage *shown = book.WorkPage(); shown && shown->Maker())
            shown->Maker()->Invalidate(true);
        return true;
    }

private:
    std::int64_t FPageId;
    TMetaStream FStream;
};

class TUndoEdit final : public TExUndo::TRecord {
public:
    TUndoEdit(const TCommonObj &aObj, double aZoom)
        : TRecord(eoEdit, aZoom), FObjIdx(aObj.Id()), FVisible(aObj.GetVisible())
    {
        // The whole object is written, so that an undo reloads all of its state into the same
        // object; visibility is kept separately and put back after the load.
        writeObject(FStream, aObj);
    }
    std::int64_t ObjId() const override { return FObjIdx; }
    bool Restore(TExUndo &aOwner) override
    {
        TCommonObj *obj = aOwner.Find(FObjIdx);
        if (!obj)
            return false;
        repaintOut(*obj);
        FStream.seek(0);
        obj->LoadFromStream(FStream);
        zoomCorrect(*obj, Zoom, aOwner.Zoom());
        obj->SetVisible(FVisible);
        rebuild(*obj);
        return true;
    }

private:
    std::int64_t FObjIdx;
    bool FVisible;
    TMetaStream FStream;
};

class TUndoDrag final : public TExUndo::TRecord {
public:
    TUndoDrag(const TCommonObj &aObj, int aIndex, double aZoom)
        : TRecord(eoDrag, aZoom), FObjIdx(aObj.Id()), FPoint0(firstPoint(aObj)), FSaveIdx(aIndex),
          FLinkedId(aObj.LinkedObj() ? aObj.LinkedObj()->Id() : -1)
    {
    }
    std::int64_t ObjId() const override { return FObjIdx; }
    TRealPoint Point0() const { return FPoint0; }
    bool IsDisuse(const TRecord &aNew) const override
    {
        const auto *other = dynamic_cast<const TUndoDrag *>(&aNew);
        // A new drag of the same object whose first point lies within 1 unit of this one on both
        // axes is redundant: after (10, 10) is recorded, a drag from (10.6, 9.5) is not kept.
        return other && other->FObjIdx == FObjIdx && std::fabs(other->FPoint0.rx - FPoint0.rx) <= 1
            && std::fabs(other->FPoint0.ry - FPoint0.ry) <= 1;
    }
    bool Restore(TExUndo &aOwner) override
    {
        TCommonObj *obj = aOwner.Find(FObjIdx);
        if (!obj)
            return false;
        if (aOwner.ClearSelect)
            aOwner.ClearSelect();
        repaintOut(*obj);
        TRealPoint to = FPoint0;
        const double now = aOwner.Zoom();
        // The stored point is scaled to today's zoom: (40, 20) recorded at zoom 1 becomes (80, 40)
        // at zoom 2.
        if (std::fabs(now - Zoom) > 0.0005 && Zoom > 0) {
            to.rx *= now / Zoom;
            to.ry *= now / Zoom;
        }
        const TRealPoint at = firstPoint(*obj);
        // Moved by the offset between the target point and the current first point, so the object
        // ends up with its first point back in place.
        obj->Move(TRealPoint(to.rx - at.rx, to.ry - at.ry));
        rebuild(*obj);
        // Back to its place in the drawing order.
        if (TCustomCompo *owner = obj->Parent()) {
            TAbObjPool &pool = owner->Objs();
            const int now = pool.IndexOf(obj);
            // The object goes back to its saved place, clamped to the list's length, when it has
            // moved in the list since.
            if (now >= 0 && FSaveIdx >= 0 && now != FSaveIdx) {
                std::unique_ptr<TCommonObj> taken = pool.Extract(obj);
                pool.InsertAt(std::min(FSaveIdx, pool.Count()), std::move(taken));
            }
        }
        // Dropped on a tray since: taken off it again.
        if (FLinkedId < 0)
            if (TCommonObj *tray = obj->LinkedObj(); tray && inSet(tray->Param.ActType, awTray)) {
                obj->SetLinkedObj(nullptr);
                if (TLink *link = tray->GetLink())
                    link->RemoveLink(obj);
            }
        if (aOwner.ClearSelect)
            aOwner.ClearSelect();
        return true;
    }

private:
    std::int64_t FObjIdx;
    TRealPoint FPoint0;
    int FSaveIdx;
    std::int64_t FLinkedId;
};

// Among the objects of its owner: how many of the same priority come before
// it, counted from the last object of a lower layer.
int equalsBefore(const TCommonObj &aObj)
{
    const TCustomCompo *owner = aObj.Parent();
    if (!owner)
        return 0;
    const TAbObjPool &pool = owner->Objs();
    const int at = pool.IndexOf(&aObj);
    int start = 0;
    // The count starts after the last lower-layer object before it. With layers [1, 2, 1, 2, 2]
    // and the object at index 4 on layer 2, start is 3, and only index 3 is compared.
    for (int i = 0; i < at; ++i)
        if (pool.GetParts(i)->Param.Layer < aObj.Param.Layer)
            start = i + 1;
    int count = 0;
    for (int i = start; i < at; ++i)
        count += pool.GetParts(i)->Param.Priority == aObj.Param.Priority;
    return count;
}

class TUndoRemove final : public TExUndo::TRecord {
public:
    TUndoRemove(const TCommonObj &aObj, double aZoom)
        : TRecord(eoRemove, aZoom), FObjIdx(aObj.Id()), FSaveIdx(equalsBefore(aObj))
    {
        writeObject(FStream, aObj);
        FLayer = aObj.Param.Layer;
        FPriority = aObj.Param.Priority;
    }
    std::int64_t ObjId() const override { return FObjIdx; }
    bool Restore(TExUndo &aOwner) override
    {
        TMetaPage *page = aOwner.Book().WorkPage();
        // Nothing is restored without a work page or when an object with that id is already on it.
        if (!page || aOwner.Find(FObjIdx))
            return false;
        FStream.seek(0);
        std::unique_ptr<TCommonObj> made = readObject(FStream, page->Info()).obj;
        if (!made)
            return false;
        TAbObjPool &pool = page->Objs();
        int start = 0;
        // Unlike equalsBefore, this scans the whole page for the last lower-layer object, and the
        // object goes in after FSaveIdx objects of its priority from there. With FSaveIdx 0 it
        // goes directly after that lower-layer object.
        for (int i = 0; i < pool.Count(); ++i)
            if (pool.GetParts(i)->Param.Layer < FLayer)
                start = i + 1;
        // FSaveIdx objects of its priority go before it, from there on.
        int at = start, seen = 0;
        while (at < pool.Count() && seen < FSaveIdx) {
            seen += pool.GetParts(at)->Param.Priority == FPriority;
            ++at;
        }
        TCommonObj *obj = pool.InsertAt(at, std::move(made));
        zoomCorrect(*obj, Zoom, aOwner.Zoom());
        // A restored object is always shown, whatever its visibility was when it was removed.
        obj->SetVisible(true);
        rebuild(*obj);
        return true;
    }

private:
    std::int64_t FObjIdx;
    int FSaveIdx;
    std::uint8_t FLayer = 0;
    std::int32_t FPriority = 0;
    TMetaStream FStream;
};

class TUndoNewObj final : public TExUndo::TRecord {
public:
    TUndoNewObj(const TCommonObj &aObj, const TCommonObj *aParent, double aZoom)
        : TRecord(eoRemove, aZoom), FObjIdx(aObj.Id()), FParentIdx(aParent ? aParent->Id() : -1)
    {
    }
    std::int64_t ObjId() const override { return FObjIdx; }
    bool Restore(TExUndo &aOwner) override
    {
        TCommonObj *obj = aOwner.Find(FObjIdx);
        TMetaPage *page = aOwner.Book().WorkPage();
        if (!obj || !page)
            return false;
        repaintOut(*obj);
        // Other objects' links to it are dropped before its owner frees it, so that no link is
        // left pointing at freed memory.
        dropLinksTo(*page, obj);
        if (TCustomCompo *owner = obj->Parent())
            owner->RemoveObj(obj); // freed here
        // The parent, found again by id, is sent the trace-clear command after the object is gone.
        if (TCommonObj *parent = FParentIdx >= 0 ? aOwner.Find(FParentIdx) : nullptr)
            parent->Data(kTraceClear, QVariant());
        return true;
    }

private:
    std::int64_t FObjIdx;
    std::int64_t FParentIdx;
};

class TUndoTracks final : public TExUndo::TRecord {
public:
    TUndoTracks(const TCommonObj &aObj, const TCommonObj &aTracks, double aZoom)
        : TRecord(eoRemove, aZoom), FObjIdx(aObj.Id()), FTrackIdx(aTracks.Id())
    {
    }
    std::int64_t ObjId() const override { return FObjIdx; }
    bool Restore(TExUndo &aOwner) override
    {
        TCommonObj *tracks = aOwner.Find(FTrackIdx);
        if (!tracks) {
            // The trace has left the page (a pen's trace between strokes):
            // its path still goes; the trace forgets it as it is freed.
            TCommonObj *image = aOwner.Find(FObjIdx);
            if (!image)
                return false;
            repaintOut(*image);
            if (TCustomCompo *owner = image->Parent())
                owner->RemoveObj(image);
            return true;
        }
        // The path shape is searched first in the trace's owner list, then inside the trace when
        // the trace is a container.
        TCommonObj *image = nullptr;
        if (TCustomCompo *owner = tracks->Parent())
            image = owner->Objs().GetObjs(FObjIdx);
        if (!image)
            if (TCustomCompo *own = tracks->AsCompo())
                image = own->Objs().GetObjs(FObjIdx);
        if (image) {
            if (TLink *link = tracks->GetLink())
                link->RemoveLink(image);
            if (TCustomCompo *owner = image->Parent())
                owner->RemoveObj(image);
        }
        // The trace is cleared even when its shape was not found, but the restore reports success
        // only when the shape was removed.
        tracks->Data(kTraceClear, QVariant());
        return image != nullptr;
    }

private:
    std::int64_t FObjIdx;
    std::int64_t FTrackIdx;
};

} // namespace

TExUndo::TExUndo(TMetaBook &aBook, int aDepth) : FBook(aBook), FMax(aDepth) {}

TExUndo::~TExUndo() = default;

void TExUndo::Clear()
{
    FItems.clear();
    FUndoNo = 0;
}

void TExUndo::Open()
{
    // The suspension count is reset as well, so any Halt left open before Open no longer blocks
    // undo.
    FEnabled = true;
    FHalt = 0;
    if (OnSizeable)
        OnSizeable(true);
}

void TExUndo::Close()
{
    FEnabled = false;
    Halt(true);
}

void TExUndo::Halt(bool aHalt)
{
    if (aHalt) {
        // Suspensions nest, and a negative count is lifted to 0 first. Halt(true) twice gives 2;
        // the first Halt(false) gives 1 and reports nothing, and the second gives 0 and reports
        // OnSizeable(true). Further releases stay at 0.
        FHalt = std::max(FHalt, 0) + 1;
        if (OnSizeable)
            OnSizeable(false);
        return;
    }
    if (--FHalt <= 0) {
        FHalt = 0;
        if (OnSizeable)
            OnSizeable(true);
    }
}

double TExUndo::Zoom() const
{
    // The CurrentZoom callback wins when it is set; otherwise the work page's zoom, or 1.0 without
    // a page.
    if (CurrentZoom)
        return CurrentZoom();
    const TMetaPage *page = FBook.WorkPage();
    return page ? page->Zoom() : 1.0;
}

TCommonObj *TExUndo::Find(std::int64_t aId) const
{
    TMetaPage *page = FBook.WorkPage();
    return page ? page->GetObjs(aId) : nullptr;
}

int TExUndo::StepCount() const
{
    int steps = 0;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (i == 0 || FItems[i]->UndoNo != FItems[i - 1]->UndoNo)
            ++steps;
    return steps;
}

int TExUndo::TopOperator() const { return FItems.empty() ? 0 : FItems.back()->Operator; }

void TExUndo::Push(std::unique_ptr<TRecord> aRecord, bool aContinue)
{
    // With aContinue the record takes the current number and joins the previous step. Without it
    // the number is spent before the redundancy check, so a dropped record still advances FUndoNo.
    if (!aContinue)
        ++FUndoNo;
    aRecord->UndoNo = FUndoNo;
    // Only the top record is compared with the new one.
    if (!FItems.empty() && FItems.back()->IsDisuse(*aRecord))
        return;
    FItems.push_back(std::move(aRecord));
}

void TExUndo::NewObj(TCommonObj *aObj, bool aContinue, TCommonObj *aParent)
{
    if (!Recording() || !aObj || isCutter(aObj))
        return;
    Push(std::make_unique<TUndoNewObj>(*aObj, aParent, Zoom()), aContinue);
}

void TExUndo::AddImage(TCommonObj *aObj, TCommonObj *aParent, bool aContinue)
{
    if (!Recording() || !aObj || !aParent || isCutter(aObj))
        return;
    Push(std::make_unique<TUndoTracks>(*aObj, *aParent, Zoom()), aContinue);
}

void TExUndo::Edit(int, TCommonObj *aObj, bool aContinue)
{
    if (!Recording() || !aObj || isCutter(aObj))
        return;
    Push(std::make_unique<TUndoEdit>(*aObj, Zoom()), aContinue);
}

void TExUndo::Action(TCommonObj *aObj, bool aContinue)
{
    if (!Recording())
        return;
    // Without an object, the LastActive callback supplies one.
    if (!aObj && LastActive)
        aObj = LastActive();
    if (!aObj)
        return;
    if (aObj->GetObjInfo().Name == names::Group) {
        if (const TCustomCompo *group = aObj->AsCompo()) {
            // Group members are recorded as edits under one step: the first member follows
            // aContinue and the rest continue it.
            bool next = aContinue;
            for (TCommonObj *member : group->Objs()) {
                Edit(eoEdit, member, next);
                next = true;
            }
        }
        return;
    }
    if (aObj->AsRepresent()) {
        Edit(eoEdit, aObj, aContinue);
        return;
    }
    // Anything else is recorded through its linked object, as a new step; an object linked to
    // itself stops here.
    if (TCommonObj *linked = aObj->LinkedObj(); linked && linked != aObj)
        Action(linked, false);
}

void TExUndo::Drag(TCommonObj *aObj, bool aContinue)
{
    if (!Recording() || !aObj)
        return;
    const TCustomCompo *owner = aObj->Parent();
    const int index = owner ? owner->Objs().IndexOf(aObj) : -1;
    // An object in an owner list gets a drag record. A container representation outside any list
    // instead saves the whole work page.
    if (index >= 0)
        Push(std::make_unique<TUndoDrag>(*aObj, index, Zoom()), aContinue);
    else if (aObj->AsCompo() && aObj->AsRepresent())
        PageSave(eoPageSave, aContinue);
}

void TExUndo::UnDrag(TCommonObj *aObj)
{
    if (!aObj || FItems.empty())
        return;
    const auto *drag = dynamic_cast<const TUndoDrag *>(FItems.back().get());
    if (!drag || drag->ObjId() != aObj->Id())
        return;
    const TRealPoint now = firstPoint(*aObj);
    // A drag that ended within 0.9 of its recorded first point on both axes changed nothing, and
    // it is handed to Cancel with eoDrag.
    if (std::fabs(now.rx - drag->Point0().rx) < 0.9 && std::fabs(now.ry - drag->Point0().ry) < 0.9)
        Cancel(aObj, eoDrag);
}

void TExUndo::Remove(TCommonObj *aObj, bool aContinue)
{
    if (!Recording() || !aObj)
        return;
    Push(std::make_unique<TUndoRemove>(*aObj, Zoom()), aContinue);
}

void TExUndo::ChgPage(int aPage, bool aContinue)
{
    if (!Recording())
        return;
    Push(std::make_unique<TUndoPage>(aPage, Zoom()), aContinue);
}

void TExUndo::PageRecord(TMetaPage &aPage, int aOperator, bool aContinue)
{
    if (!Recording())
        return;
    Push(std::make_unique<TUndoPageSv>(aOperator, aPage, Zoom()), aContinue);
}

void TExUndo::ChgPage(TMetaPage &aPage, bool aContinue) { PageRecord(aPage, eoPage, aContinue); }

void TExUndo::PageSave(int aOperator, bool aContinue)
{
    if (TMetaPage *page = FBook.WorkPage())
        PageRecord(*page, aOperator, aContinue);
}

void TExUndo::StartParara(int aOperator)
{
    if (!FEnabled)
        return;
    // The page is saved as a new step before recording is suspended; StopParara lifts the
    // suspension.
    PageSave(aOperator, false);
    Halt(true);
}

void TExUndo::StopParara(int)
{
    if (FEnabled)
        Halt(false);
}

void TExUndo::Cancel(TCommonObj *, int aOperator)
{
    // Operators below 100 are ignored. Records come off the top only while they belong to the top
    // step and carry this operator, stopping at the first that does not.
    if (FItems.empty() || aOperator < 100)
        return;
    const int step = FItems.back()->UndoNo;
    while (!FItems.empty() && FItems.back()->UndoNo == step && FItems.back()->Operator == aOperator)
        FItems.pop_back();
}

void TExUndo::LastUndoNo(int aOperator)
{
    // FUndoNo becomes the number of the newest record whose operator differs from aOperator, or of
    // the newest record at all when aOperator is 0 or less. It is left unchanged when no record
    // qualifies.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (aOperator <= 0 || (*it)->Operator != aOperator) {
            FUndoNo = (*it)->UndoNo;
            return;
        }
}

bool TExUndo::ExecuteUndo()
{
    if (FItems.empty() || FHalt > 0)
        return false;
    if (ClearSelect)
        ClearSelect();
    bool undone = false;
    {
        THalt halt(*this);
        const int step = FItems.back()->UndoNo;
        while (!FItems.empty() && FItems.back()->UndoNo == step) {
            std::unique_ptr<TRecord> record = std::move(FItems.back());
            FItems.pop_back();
            const int op = record->Operator;
            // Only records with these operators are restored. The others are taken off unrun, yet
            // they still count as undone.
            if ((op >= 100 && op <= 101) || (op >= 103 && op <= 106) || (op >= 108 && op <= 110))
                record->Restore(*this);
            undone = true;
        }
    }
    // Repaint runs after the halt scope has closed, whether or not any record restored anything.
    if (Repaint)
        Repaint();
    return undone;
}

} // namespace mirtas
