/*
 * Carries out the authoring-history records, each finding its object by id through IUndoOwner and
 * returning the object to select, or null. A create record removes the object, an edit record
 * reloads the bytes it saved, a delete record rebuilds the object from those bytes and reinserts
 * it, a move record shifts it back to its first point, and a priority record restores its place in
 * the drawing order. Most records call invalidateObj before changing the object and refreshObj
 * after it.
 */
#include "undo/UndoRecords.h"

#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/Link.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"
#include "model/ObjectRecord.h"
#include "undo/AnimUndoHook.h"

namespace mirtas {

void invalidateObj(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker())
        maker->Invalidate(true);
}

void refreshObj(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker())
        maker->SetCenter();
    aObj.ReMake();
    if (TCustomMaker *maker = aObj.Maker())
        maker->Invalidate(false);
}

TUndoObj::TUndoObj(int aUndoNo, const TCommonObj &aObj, int aOperator)
    : FUndoNo(aUndoNo), FObjIdx(aObj.Id()), FOperator(std::uint16_t(aOperator))
{
}

// ---- create ----

TUndoCreate::TUndoCreate(int aUndoNo, const TCommonObj &aObj) : TUndoObj(aUndoNo, aObj, uoCreate) {}

TCommonObj *TUndoCreate::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *obj = aOwner.GetTarget(FObjIdx);
    TCustomCompo *parent = obj ? obj->Parent() : nullptr;
    if (!parent)
        return nullptr;
    invalidateObj(*obj);
    // Every link that points at the object is cut before RemoveObj frees it, so no link is left
    // holding the freed pointer; null is returned because nothing remains to select.
    for (const TLinkSource &source : aOwner.LinkIterator(*obj))
        if (TLink *link = source.action->GetLink())
            link->RemoveLink(obj);
    parent->RemoveObj(obj); // freed here
    return nullptr;
}

// ---- edit ----

TUndoEdit::TUndoEdit(int aUndoNo, const TCommonObj &aObj, int aOperator)
    : TUndoObj(aUndoNo, aObj, uoEdit),
      FIgnoreStream(aOperator != uoClock && aObj.GetObjInfo().Name == names::Clock)
{
    // The state is captured at construction, before the edit happens, so the record holds what
    // undo must bring back.
    writeObject(FObjStream, aObj);
}

bool TUndoEdit::IsDisuse(const TUndo &aNew) const
{
    const auto *other = dynamic_cast<const TUndoEdit *>(&aNew.Subject());
    if (!other || other->FOperator != FOperator || other->FObjIdx != FObjIdx)
        return false;
    // The new record adds nothing when it is for the same object and operator and either ignores
    // its stream (a Clock object edited under another operator) or saved exactly the same bytes.
    return other->FIgnoreStream || other->FObjStream.data() == FObjStream.data();
}

TCommonObj *TUndoEdit::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *obj = aOwner.GetTarget(FObjIdx);
    if (!obj)
        return nullptr;
    invalidateObj(*obj);
    // Rewinds before each load so the object is read from the first saved byte, even when this
    // record is run more than once.
    FObjStream.seek(0);
    obj->LoadFromStream(FObjStream);
    refreshObj(*obj);
    return obj;
}

// ---- delete ----

TUndoDelete::TUndoDelete(int aUndoNo, const TCommonObj &aObj, int aIndex)
    : TUndoEdit(aUndoNo, aObj, uoDelete), FIndex(aIndex)
{
    // The TUndoEdit constructor always stores uoEdit, so the delete code has to be set again here.
    FOperator = uoDelete;
}

TCommonObj *TUndoDelete::ExecuteUndo(IUndoOwner &aOwner)
{
    TCustomCompo *page = aOwner.WorkPage();
    // An object still there was not deleted after all: a second one of the
    // same id would only confuse every later lookup.
    if (!page || aOwner.GetTarget(FObjIdx))
        return nullptr;
    FObjStream.seek(0);
    std::unique_ptr<TCommonObj> made = readObject(FObjStream, page->Info()).obj;
    if (!made)
        return nullptr;
    TAbObjPool &pool = page->Objs();
    // An out-of-range index falls back to the end: FIndex 5 in a pool of 3 inserts at 3, and -1
    // also inserts at 3.
    const int at = FIndex >= 0 && FIndex < pool.Count() ? FIndex : pool.Count();
    TCommonObj *obj = pool.InsertAt(at, std::move(made));
    refreshObj(*obj);
    obj->SetVisible(true);
    return obj;
}

// ---- move ----

TUndoMove::TUndoMove(int aUndoNo, const TCommonObj &aObj, int aOperator)
    : TUndoObj(aUndoNo, aObj, aOperator), FPoint0(FirstPoint(aObj))
{
}

TRealPoint TUndoMove::FirstPoint(const TCommonObj &aObj)
{
    if (!aObj.Points().empty())
        return aObj.Points().front();
    if (const TCustomCompo *compo = aObj.AsCompo(); compo && compo->Count() > 0)
        return FirstPoint(*compo->Objs().GetParts(0));
    return aObj.BCenter();
}

bool TUndoMove::IsDisuse(const TUndo &aNew) const
{
    const auto *other = dynamic_cast<const TUndoMove *>(&aNew.Subject());
    // Only arrow-key moves collapse. A later key move of the same object adds nothing, because the
    // older record already holds the earlier point; mouse moves always stay separate.
    return other && FOperator == uoKeyMove && other->FOperator == FOperator && other->FObjIdx == FObjIdx;
}

TCommonObj *TUndoMove::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *obj = aOwner.GetTarget(FObjIdx);
    if (!obj)
        return nullptr;
    invalidateObj(*obj);
    IAnimUndo *anim = aOwner.AnimUndo();
    // The animation hook gets the first try. Otherwise the object is moved by the difference:
    // FPoint0 (10,20) with the current point at (15,26) gives Move(-5,-6).
    if (!anim || !anim->RestoreFirstPoint(*obj, FPoint0)) {
        const TRealPoint now = FirstPoint(*obj);
        obj->Move(TRealPoint{FPoint0.rx - now.rx, FPoint0.ry - now.ry});
    }
    refreshObj(*obj);
    return obj;
}

// ---- drawing order ----

TUndoPriority::TUndoPriority(int aUndoNo, const TCommonObj &aObj)
    : TUndoObj(aUndoNo, aObj, uoPriority), FIndex(aObj.Parent() ? aObj.Parent()->Objs().IndexOf(&aObj) : -1)
{
}

TCommonObj *TUndoPriority::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *obj = aOwner.GetTarget(FObjIdx);
    if (!obj)
        return nullptr;
    TCustomCompo *parent = obj->Parent();
    // FIndex is -1 when the object had no parent at record time, so the object is returned without
    // any change.
    if (!parent || FIndex < 0)
        return obj;
    // By position, whatever the layer and priority say: the order the
    // object had is what comes back.
    TAbObjPool &pool = parent->Objs();
    if (pool.IndexOf(obj) != FIndex) {
        std::unique_ptr<TCommonObj> taken = pool.Extract(obj);
        pool.InsertAt(FIndex, std::move(taken));
        invalidateObj(*obj);
    }
    return obj;
}

} // namespace mirtas
