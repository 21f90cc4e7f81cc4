/*
 * Implements the behaviour every node shares: hit testing by search kind, the object record layout
 * with its length word, painting through a maker or under a scaled painter, copying by a stream
 * round trip, and the watcher list that is told when the node is destroyed. A record is loaded
 * through a view of just its own bytes, so a class that reads too much or too little cannot shift
 * the outer stream. Saving writes a zero length first and patches it once the whole record is
 * written.
 */
#include "model/CommonObj.h"

#include "model/AbObjPool.h"
#include "model/CustomMaker.h"
#include "model/Exe.h"
#include "model/MakeInfo.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"
#include "model/ObjectRecord.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

TCommonObj::TCommonObj(TMakeInfo2 &aInfo) : FInfo(aInfo) {}

TCommonObj::TCommonObj(TMakeInfo2 &aInfo, const TObjParam &aParam) : Param(aParam), FInfo(aInfo) {}

TCommonObj::~TCommonObj()
{
    // The make context hears of the going before any watcher does.
    FInfo.NotifyGone(this);
    // Taken out first: a watcher that lets go of this node now finds nothing.
    const std::vector<IObjWatcher *> watchers = std::move(FWatchers);
    for (IObjWatcher *watcher : watchers)
        watcher->ObjectGone(this);
}

void TCommonObj::AfterCreate()
{
    Param.ObjName = GetObjInfo().Name;
    CreateMode(FInfo.SysMode);
}

bool TCommonObj::PtinSelf(const TRealPoint &aPos, TSearch aKind) const
{
    // Each search kind adds its own refusal before the common bounds test; k_Coat accepts only
    // visible surface forms that are not stamps.
    if (aKind == k_noRock && Param.Rocking)
        return false;
    if (aKind == k_DrawObj && (!ICan(atShow) || Param.Rocking))
        return false;
    if (aKind == k_Visible && !GetVisible())
        return false;
    if (aKind == k_Coat) {
        const TFormType form = GetObjInfo().FormType;
        if (!GetVisible() || !inSet(form, otSurface) || inSet(form, otStamp))
            return false;
    }
    // The real point is rounded with RoundEven, the same rounding ClearDraw uses for the zoomed
    // rectangle.
    return FBoundsRect.contains(QPoint(RoundEven(aPos.rx), RoundEven(aPos.ry)));
}

bool TCommonObj::LoadFromStream(TMetaStream &aStream)
{
    // Fewer than four bytes cannot hold the length word, so nothing is read.
    if (aStream.remaining() < 4)
        return false;
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    // An empty record uses only its length word and counts as read.
    if (length == 0)
        return true;
    // For example, a length of 100 with 60 bytes left is refused, and the stream stays four bytes
    // past start.
    if (length < 0 || length > aStream.remaining())
        return false;
    // The record is read from a view of its own bytes, so that whatever the
    // class reads, the outer stream is left exactly at the record's end.
    TMetaStream record(QByteArray::fromRawData(aStream.data().constData() + start, 4 + qint64(length)));
    bool ok = true;
    // An exception from any class reader marks the record damaged, yet the seek below still passes
    // over it, so the records after it stay readable.
    try {
        LoadFromMStream(record);
    } catch (const std::exception &) {
        ok = false;
    }
    aStream.seek(start + 4 + length);
    return ok;
}

void TCommonObj::SaveToStream(TMetaStream &aStream) const { SaveToMStream(aStream); }

void TCommonObj::LoadFromMStream(TMetaStream &aStream)
{
    aStream.readInt32(); // the length, already checked by the caller
    FVersion = aStream.readVersion();
    Param = aStream.readParam();
    aStream.readInt32(); // always 10
    FId = aStream.readInt64();
    Name = aStream.readString();
    // The data block comes before the options, in the order SaveToMStream writes them.
    LoadData(aStream);
    // A damaged option block leaves the node with what was read so far.
    try {
        LoadOption(aStream);
    } catch (const std::exception &) {
    }
}

void TCommonObj::SaveToMStream(TMetaStream &aStream) const
{
    const qint64 start = aStream.position();
    aStream.writeInt32(0); // patched below
    aStream.writeVersion(GetVersion());
    aStream.writeParam(Param);
    aStream.writeInt32(10);
    aStream.writeInt64(FId);
    aStream.writeString(Name);
    SaveData(aStream);
    SaveOption(aStream);
    // The stored length counts only the bytes after the word itself: a body of 40 bytes puts 40 at
    // start.
    aStream.patchInt32(start, lengthWord(aStream.position() - start - 4));
}

void TCommonObj::LoadData(TMetaStream &aStream)
{
    FPolygon = aStream.readPoints();
    // Only IRepresent nodes carry the grab-info record; EnsureGrabInfo makes one when there is
    // none, so the read always has a target.
    if (AsRepresent())
        EnsureGrabInfo().LoadFromStream(aStream);
}

void TCommonObj::SaveData(TMetaStream &aStream) const
{
    aStream.writePoints(FPolygon);
    if (AsRepresent()) {
        if (FGrabInfo)
            FGrabInfo->SaveToStream(aStream);
        else
            TGrabInfo().SaveToStream(aStream);
    }
}

int TCommonObj::IndexOf(const TCommonObj *aObj) const { return FPool ? FPool->IndexOf(aObj) : -1; }

bool TCommonObj::ICan(TActKind aTask) const { return inSet(GetObjInfo().ActType, aTask); }

void TCommonObj::Move(const TRealPoint &) {}

void TCommonObj::Paint(TCanvas &aCanvas)
{
    if (FMaker)
        FMaker->Paint(aCanvas);
    else
        DrawObj(aCanvas);
}

void TCommonObj::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    if (!ZoomDrawable(aZoom, px, py))
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.translate(px, py);
    painter.scale(aZoom, aZoom);
    DrawObj(aCanvas);
    painter.restore();
}

bool TCommonObj::ZoomDrawable(double aZoom, double px, double py)
{
    return std::isfinite(aZoom) && aZoom > 0.0 && std::isfinite(px) && std::isfinite(py);
}

TCommonObj *TCommonObj::Search(const TRealPoint &aPos, TSearch aKind)
{
    return PtinSelf(aPos, aKind) ? this : nullptr;
}

bool TCommonObj::CanDrag(const TCommonObj *) const { return true; }

// A node without a pool is a leaf and answers itself; a composite answers none.
TCommonObj *TCommonObj::LinkObjFrom(TCommonObj *, int, int) { return FPool ? nullptr : this; }

int TCommonObj::PriorityOf(const TCommonObj *) const { return -1; }

void TCommonObj::ReName(std::int64_t aId)
{
    // Naming goes through the maker when there is one; an aId of zero or less keeps the current
    // id.
    if (FMaker)
        FMaker->CreateName(true);
    else
        FInfo.CreateName(*this);
    if (aId > 0)
        FId = aId;
}

std::unique_ptr<TCommonObj> TCommonObj::CopySelf() const
{
    // The copy is a save and load through a scratch stream, so only what the record holds is
    // carried over; it is null when readObject gives no object.
    TMetaStream scratch;
    SaveToStream(scratch);
    scratch.seek(0);
    std::unique_ptr<TCommonObj> copy = readObject(scratch, FInfo).obj;
    if (copy)
        copy->ReMake();
    return copy;
}

TGrabType TCommonObj::GetGrabForm(int id) const { return FGrabInfo ? FGrabInfo->GetGrabForm(id) : gfNon; }

void TCommonObj::SetGrabForm(int id, TGrabType value) { EnsureGrabInfo().SetGrabForm(id, value); }

TGrabInfo &TCommonObj::EnsureGrabInfo()
{
    // The grab info is made lazily, on first need, with this node as its owner.
    if (!FGrabInfo)
        FGrabInfo = std::make_unique<TGrabInfo>(this);
    return *FGrabInfo;
}

void TCommonObj::SetMaker(std::unique_ptr<TCustomMaker> aMaker) { FMaker = std::move(aMaker); }

void TCommonObj::SetEx(std::unique_ptr<TExe> aEx) { FEx = std::move(aEx); }

void TCommonObj::AddWatcher(IObjWatcher *aWatcher)
{
    if (aWatcher)
        FWatchers.push_back(aWatcher);
}

// Watchers mostly let go in the reverse order of registering (a pool frees
// its children from the back), so the search starts at the end.
void TCommonObj::RemoveWatcher(IObjWatcher *aWatcher)
{
    // The found entry is swapped with the last one and popped, so the list's order is not kept;
    // one matching entry goes per call.
    const auto at = std::find(FWatchers.rbegin(), FWatchers.rend(), aWatcher);
    if (at == FWatchers.rend())
        return;
    *at = FWatchers.back();
    FWatchers.pop_back();
}

TCommonObj *TCommonObj::相互Link(TCommonObj *aObj) const
{
    if (!FPool)
        return nullptr;
    // With aObj only direct membership is checked; without it, each child is asked whether this
    // node is one of its direct children.
    if (aObj)
        return FPool->Contains(aObj) ? aObj : nullptr;
    auto *self = const_cast<TCommonObj *>(this);
    for (TCommonObj *child : *FPool)
        if (child->相互Link(self))
            return child;
    return nullptr;
}

} // namespace mirtas
