/*
 * Stores per-handle mode and cursor in FHandles and per-handle form in FGrabForm. After a read or
 * CopyGrabForm, these two vectors can differ in length. Each accessor checks its index against its
 * own vector: an out-of-range read answers gfNon or 0, and an out-of-range write is ignored.
 * AddGrab realigns the two lengths before appending. Records are read in either the unversioned or
 * the version-1.0 layout, and are always written in the versioned one.
 */
#include "model/GrabInfo.h"

#include "platform/Version.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <algorithm>

namespace mirtas {

namespace {
template <typename V>
bool inRange(const V &v, int id) { return id >= 0 && size_t(id) < v.size(); }
} // namespace

void TGrabInfo::Resize(int aCount)
{
    // A negative count becomes 0. resize keeps existing entries and only fills new slots.
    if (aCount < 0)
        aCount = 0;
    FHandles.resize(size_t(aCount), THandle{grabMode(gmMid), 0});
    FGrabForm.resize(size_t(aCount), gfRect);
}

void TGrabInfo::SetCount(int aCount)
{
    // A count taken from a record is bounded like everything read.
    aCount = std::clamp(aCount, 0, kMaxGrabs);
    // Unlike Resize, assign replaces every handle. The new mode holds both gmMid and gmAdsorb.
    // Example: SetCount(70000) gives kMaxGrabs (65536) handles.
    FHandles.assign(size_t(aCount), THandle{TGrabMode(grabMode(gmMid) | grabMode(gmAdsorb)), 0});
    FGrabForm.assign(size_t(aCount), gfRect);
}

TGrabType TGrabInfo::GetGrabForm(int id) const
{
    return inRange(FGrabForm, id) ? TGrabType(FGrabForm[size_t(id)]) : gfNon;
}

void TGrabInfo::SetGrabForm(int id, TGrabType value)
{
    if (inRange(FGrabForm, id))
        FGrabForm[size_t(id)] = value;
}

TGrabMode TGrabInfo::GetGrabMode(int id) const
{
    return inRange(FHandles, id) ? FHandles[size_t(id)].mode : TGrabMode(0);
}

void TGrabInfo::SetGrabMode(int id, TGrabMode value)
{
    if (inRange(FHandles, id))
        FHandles[size_t(id)].mode = value;
}

std::int16_t TGrabInfo::GetCursor(int id) const
{
    return inRange(FHandles, id) ? FHandles[size_t(id)].cursor : std::int16_t(0);
}

void TGrabInfo::SetCursor(int id, std::int16_t value)
{
    if (inRange(FHandles, id))
        FHandles[size_t(id)].cursor = value;
}

bool TGrabInfo::GetVisible(int id) const { return (GetGrabMode(id) & grabMode(gmShow)) != 0; }

void TGrabInfo::SetVisible(int id, bool value)
{
    // For an id out of range, GetGrabMode answers 0 and SetGrabMode ignores the write, so nothing
    // changes.
    const TGrabMode m = GetGrabMode(id);
    SetGrabMode(id, value ? TGrabMode(m | grabMode(gmShow)) : TGrabMode(m & ~grabMode(gmShow)));
}

void TGrabInfo::AddGrab(TGrabType aType, TGrabMode aMode, std::int16_t aCursor)
{
    // Keep forms and handles the same length even after reading a record
    // whose form list was shorter or longer than its mode list.
    Resize(Count());
    FGrabForm.push_back(aType);
    FHandles.push_back(THandle{aMode, aCursor});
}

void TGrabInfo::Assign(const TGrabInfo &aSource)
{
    // The handle count of this object never changes here; extra source handles are dropped.
    const int n = std::min(Count(), aSource.Count());
    for (int i = 0; i < n; ++i) {
        SetGrabForm(i, aSource.GetGrabForm(i));
        SetGrabMode(i, aSource.GetGrabMode(i));
        SetCursor(i, aSource.GetCursor(i));
    }
}

void TGrabInfo::DelGrab(int aId)
{
    if (!inRange(FHandles, aId))
        return;
    FHandles.erase(FHandles.begin() + aId);
    // The form is erased only when one exists at that index, since the forms may be shorter than
    // the handles.
    if (inRange(FGrabForm, aId))
        FGrabForm.erase(FGrabForm.begin() + aId);
}

void TGrabInfo::CopyGrabForm(const TGrabForm &aGrabForm) { FGrabForm = aGrabForm; }

// The count comes from aGrabForm's length. Each copied form is then overwritten with gfRect, so
// only that length matters. Every handle ends up with cursor 0 and mode {gmMid, gmAdsorb, gmShow}.
void TGrabInfo::SetV2Style(const TGrabForm &aGrabForm)
{
    SetCount(int(aGrabForm.size()));
    FGrabForm = aGrabForm;
    for (size_t i = 0; i < FHandles.size(); ++i) {
        FGrabForm[i] = gfRect;
        FHandles[i].cursor = 0;
        FHandles[i].mode |= grabMode(gmShow);
    }
}

void TGrabInfo::SaveToStream(TMetaStream &aStream) const
{
    // Always the current form, also for a record that was read in the old one.
    aStream.writeVersion(1.0f);
    aStream.writeGrabForms(FGrabForm);
    aStream.writeInt32(lengthWord(qint64(FHandles.size())));
    for (const THandle &h : FHandles) {
        aStream.writeWord(h.mode);
        aStream.writeWord(std::uint16_t(h.cursor));
    }
    aStream.writeDouble(FRCenter.rx);
    aStream.writeDouble(FRCenter.ry);
}

void TGrabInfo::LoadFromStream(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    FVersion = aStream.readVersion();
    // A version below 1.0 means the record has no version word. The stream is rewound so those
    // bytes are read as forms, and no centre is read afterwards, so FRCenter keeps its previous
    // value.
    if (VersionBelow(FVersion, 1.0)) {
        // Written before the record had a version: those four bytes begin the
        // form list.
        FVersion = 0.0f;
        aStream.seek(start);
    }
    FGrabForm = aStream.readGrabForms();
    const std::int32_t m = aStream.readInt32();
    // Each handle takes two words (4 bytes), so the count is checked against remaining/4 before
    // anything is allocated. Example: with 40 bytes left, at most 10 handles are accepted.
    if (m < 0 || m > aStream.remaining() / 4)
        throw EStreamError("Grab list longer than its record");
    FHandles.resize(size_t(m));
    for (THandle &h : FHandles) {
        h.mode = aStream.readWord();
        h.cursor = std::int16_t(aStream.readWord());
    }
    if (VersionAtLeast(FVersion, 1.0)) {
        FRCenter.rx = aStream.readDouble();
        FRCenter.ry = aStream.readDouble();
    }
}

} // namespace mirtas
