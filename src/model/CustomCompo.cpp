/*
 * A composite node owns its children in a pool and passes most node operations on to them, adding
 * its own rules for visibility, dragging, priority and lookup by id. Its record is the base object
 * record followed by a child list: a count, then one object record for each child, leaving out
 * children marked awNoSave. Open and Close walk through forEachChild, so children taken out of the
 * pool during the walk are never touched. FindById walks nested composites and throws once the
 * nesting passes kMaxNesting.
 */
#include "model/CustomCompo.h"

#include "model/MakeInfo.h"
#include "model/ModelError.h"
#include "model/ObjectRecord.h"
#include "stream/MetaStream.h"

#include <functional>
#include <unordered_set>

namespace mirtas {

TCustomCompo::TCustomCompo(TMakeInfo2 &aInfo) : TCommonObj(aInfo)
{
    // Each composite has its pool from construction on, so the methods below use FPool without a
    // null check.
    FPool = std::make_unique<TAbObjPool>(this);
}

TCustomCompo::TCustomCompo(TMakeInfo2 &aInfo, const TObjParam &aParam) : TCommonObj(aInfo, aParam)
{
    FPool = std::make_unique<TAbObjPool>(this);
}

// The children go before this node's own fields, while it is still whole.
TCustomCompo::~TCustomCompo() { FPool->Clear(); }

TCommonObj *TCustomCompo::AddObj(std::unique_ptr<TCommonObj> aObj) { return FPool->AddObj(std::move(aObj)); }

std::unique_ptr<TCommonObj> TCustomCompo::RemoveObj(TCommonObj *aObj) { return FPool->Extract(aObj); }

void TCustomCompo::SetVisible(bool aValue)
{
    // An unchanged value returns at once, so the children keep their own visibility.
    if (aValue == FVisible)
        return;
    FVisible = aValue;
    for (TCommonObj *child : *FPool)
        child->SetVisible(aValue);
}

void TCustomCompo::SetLinkedId(std::int64_t aId)
{
    // The same id is passed down to every direct child, which passes it on in turn if it is a
    // composite.
    TCommonObj::SetLinkedId(aId);
    for (TCommonObj *child : *FPool)
        child->SetLinkedId(aId);
}

void TCustomCompo::CreateMode(TSysMode) {}

namespace {

// Runs aDo on every child, in pool order. A child may take others out of
// the pool as it opens or closes (an animation leaves its moving copy):
// those are skipped, never reached after they were freed.
void forEachChild(const TAbObjPool &aPool, const std::function<void(TCommonObj &)> &aDo)
{
    // The walk runs over a snapshot, and the pool's Removals counter tells when that snapshot has
    // gone stale.
    const TObjList items = aPool.Items();
    std::uint64_t removals = aPool.Removals();
    std::unordered_set<const TCommonObj *> present;
    bool checked = false;
    for (TCommonObj *child : items) {
        // For example, when the second child's Open takes out the fifth, the counter changes, the
        // present set is built again, and the fifth is skipped when the walk reaches it.
        if (aPool.Removals() != removals) {
            removals = aPool.Removals();
            const TObjList now = aPool.Items();
            present = std::unordered_set<const TCommonObj *>(now.begin(), now.end());
            checked = true;
        }
        // Until the first removal no membership test is made, so the common case stays a plain
        // walk.
        if (checked && !present.contains(child))
            continue;
        aDo(*child);
    }
}

} // namespace

void TCustomCompo::Open(int aPNo)
{
    forEachChild(*FPool, [aPNo](TCommonObj &c) { c.Open(aPNo); });
}

void TCustomCompo::Close()
{
    forEachChild(*FPool, [](TCommonObj &c) { c.Close(); });
}

bool TCustomCompo::LoadFromStream(TMetaStream &aStream)
{
    // The child list is read even when the base record failed, so the stream stays in step with
    // what follows.
    const bool ok = TCommonObj::LoadFromStream(aStream);
    LoadChildList(aStream);
    return ok;
}

void TCustomCompo::SaveToStream(TMetaStream &aStream) const
{
    TCommonObj::SaveToStream(aStream);
    SaveChildList(aStream);
}

void TCustomCompo::LoadChildList(TMetaStream &aStream)
{
    // The old children are freed first, so a reload replaces them and does not append.
    FPool->Clear();
    TMakeInfo2::TNestGuard nest(Info());
    if (aStream.remaining() < 4)
        return;
    const std::int32_t count = aStream.readInt32();
    // Every child takes at least its length word, so the loop is bounded by
    // the bytes present whatever count was announced.
    for (std::int32_t i = 0; i < count; ++i) {
        TObjRead read = readObject(aStream, Info());
        // A stop from readObject ends the list; a record that gives no object without stop is
        // skipped and the loop goes on.
        if (read.stop)
            break;
        // Only this loop fills the pool, so it stays in key order.
        if (read.obj)
            FPool->AddObjInOrder(std::move(read.obj));
    }
}

void TCustomCompo::SaveChildList(TMetaStream &aStream) const
{
    const qint64 at = aStream.position();
    aStream.writeInt32(0); // patched below
    std::int32_t written = 0;
    for (const TCommonObj *child : *FPool) {
        if (inSet(child->Param.ActType, awNoSave))
            continue;
        child->SaveToStream(aStream);
        ++written;
    }
    // The count is patched after the loop because skipped awNoSave children can make it smaller
    // than the pool's count.
    aStream.patchInt32(at, written);
}

int TCustomCompo::IndexOf(const TCommonObj *aObj) const
{
    for (int i = 0; i < FPool->Count(); ++i) {
        const TCommonObj *child = FPool->GetParts(i);
        if (child == aObj)
            return i;
        // A match deep inside a nested composite gives the index of the direct child that holds
        // it.
        if (const TCustomCompo *compo = child->AsCompo(); compo && compo->IndexOf(aObj) >= 0)
            return i;
    }
    return -1;
}

void TCustomCompo::Move(const TRealPoint &aOffset)
{
    for (TCommonObj *child : *FPool)
        child->Move(aOffset);
}

void TCustomCompo::Paint(TCanvas &aCanvas)
{
    for (TCommonObj *child : *FPool)
        if (child->GetVisible())
            child->Paint(aCanvas);
}

void TCustomCompo::DrawObj(TCanvas &aCanvas)
{
    for (TCommonObj *child : *FPool)
        child->DrawObj(aCanvas);
}

void TCustomCompo::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    for (TCommonObj *child : *FPool)
        if (child->GetVisible())
            child->ZoomDraw(aCanvas, aZoom, px, py);
}

void TCustomCompo::Scaling(double aRate, const TRealPoint &aOrg)
{
    for (TCommonObj *child : *FPool)
        child->Scaling(aRate, aOrg);
}

TCommonObj *TCustomCompo::Search(const TRealPoint &aPos, TSearch aKind)
{
    // The search runs from the last child back; Paint draws the last child on top, so the topmost
    // child gets the hit.
    for (int i = FPool->Count() - 1; i >= 0; --i)
        if (TCommonObj *hit = FPool->GetParts(i)->Search(aPos, aKind))
            return hit;
    return nullptr;
}

void TCustomCompo::UpdateLink(TCustomCompo *aCompo)
{
    // Children link against the composite given, or against this one when none is given.
    TCustomCompo *where = aCompo ? aCompo : this;
    for (TCommonObj *child : *FPool)
        child->UpdateLink(where);
}

void TCustomCompo::UpdateLinkId()
{
    for (TCommonObj *child : *FPool)
        child->UpdateLinkId();
}

bool TCustomCompo::CanDrag(const TCommonObj *aObj) const
{
    // With aObj, dragging is refused when any direct child has its id; without it, every child
    // must accept this composite, and a composite that has children also needs atDrag.
    if (aObj) {
        for (const TCommonObj *child : *FPool)
            if (child->Id() == aObj->Id())
                return false;
        return true;
    }
    for (const TCommonObj *child : *FPool)
        if (child != this && !child->CanDrag(this))
            return false;
    return FPool->IsEmpty() || inSet(Param.ActType, atDrag);
}

int TCustomCompo::PriorityOf(const TCommonObj *aObj) const
{
    // The position counts each direct child passed, plus the Count of each composite passed. For
    // example, with children A (a composite of 3) and then B, B's priority is 1 + 3 = 4.
    int position = 0;
    for (const TCommonObj *child : *FPool) {
        if (child == aObj)
            return position;
        ++position;
        const TCustomCompo *compo = child->AsCompo();
        if (!compo)
            continue;
        // A tray composite is not searched inside, though its Count is still added to the
        // position.
        if (!inSet(child->Param.ActType, awTray) && compo->IndexOf(aObj) >= 0) {
            const int inner = compo->PriorityOf(aObj);
            return inner < 0 ? -1 : position + inner;
        }
        position += compo->Count();
    }
    return -1;
}

void TCustomCompo::ReName(std::int64_t aId)
{
    TCommonObj::ReName(aId);
    // The children get 0, so they are renamed but keep their ids.
    for (TCommonObj *child : *FPool)
        child->ReName(0);
}

TCommonObj *TCustomCompo::GetObjs(std::int64_t aId) const
{
    // A copy of the name is passed because FindById overwrites it with the nested composite it
    // enters, for the error text.
    QString nestedName = Name;
    return FindById(aId, 0, nestedName);
}

TCommonObj *TCustomCompo::FindById(std::int64_t aId, int aDepth, QString &aNestedName) const
{
    if (FId == aId)
        return const_cast<TCustomCompo *>(this);
    for (TCommonObj *child : *FPool) {
        if (child->Id() == aId)
            return child;
        const TCustomCompo *compo = child->AsCompo();
        if (!compo)
            continue;
        if (aDepth == 0)
            aNestedName = compo->Name;
        // Nesting deeper than kMaxNesting is reported as a possible link fault, naming the
        // composite the search entered first at the top level.
        if (aDepth + 1 > kMaxNesting)
            throw EModelError(aNestedName + QStringLiteral("はリンク異常の可能性があります。"));
        if (TCommonObj *hit = compo->FindById(aId, aDepth + 1, aNestedName))
            return hit;
    }
    return nullptr;
}

QRect TCustomCompo::InsideRect() const
{
    QRect r;
    for (const TCommonObj *child : *FPool)
        r = r.united(child->BoundsRect());
    // The children's bounds are united; when that union is empty, the composite's own bounds are
    // used.
    return r.isEmpty() ? BoundsRect() : r;
}

std::int64_t TCustomCompo::ObjIdx(const QString &aName) const
{
    for (const TCommonObj *child : *FPool)
        if (child->Name == aName)
            return child->Id();
    // 0 when no direct child has that name; nested children are not searched.
    return 0;
}

} // namespace mirtas
