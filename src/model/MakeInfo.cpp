/*
 * TMakeInfo2 is the shared context that objects are made and read in. It creates objects by
 * display name from the class list and names them with fresh ids. It reads a record's head to
 * choose a class, falling back to a placeholder. It lifts overlapping objects above a changed one,
 * limits composite nesting, and tells watchers when an object goes. LoadFromStream reads only the
 * record's length, version, class name and stored file name, then leaves the stream just after the
 * length word.
 */
#include "model/MakeInfo.h"

#include "model/AClassList.h"
#include "model/AbObjPool.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/DummyDrawObj.h"
#include "platform/Cp932.h"
#include "stream/MetaStream.h"

#include <algorithm>

namespace mirtas {

namespace {
// The size word of the current parameter record.
constexpr std::int32_t kParamImageSize = 48;
} // namespace

TMakeInfo2::TMakeInfo2(TObjClassList &aClasses, const IClock &aClock)
    : NameParent(aClock), FClasses(aClasses), FClock(aClock)
{
}

void TMakeInfo2::Assign(const TMakeInfo &aSource)
{
    // Only the TMakeInfo part is copied. The class list, clock, caches and watchers of this object
    // stay as they were.
    static_cast<TMakeInfo &>(*this) = aSource;
}

void TMakeInfo2::Construct(IPageSurface *aBase, TCanvas *aCanvas, IGrabHandle *aGrabHandle, TCustomCompo *aRoot)
{
    Base = aBase;
    Canvas = aCanvas;
    GrabHandle = aGrabHandle;
    RootObj = aRoot;
}

QString TMakeInfo2::CreateId() { return TNameParent::IdText(NameParent.NewId()); }

QString TMakeInfo2::CreateName(TCommonObj &aObj, const QString &aName)
{
    // Example: with ObjName "Box" and a new id of 12, Name becomes "Box[" + IdText(12) + "]". The
    // id is also stored on the object.
    const std::int64_t id = NameParent.NewId();
    aObj.SetId(id);
    const QString &base = aName.isEmpty() ? aObj.Param.ObjName : aName;
    aObj.Name = base + QLatin1Char('[') + TNameParent::IdText(id) + QLatin1Char(']');
    return aObj.Name;
}

TObjInfo TMakeInfo2::GetInfo(const QString &aName) const { return FClasses.GetInfo(aName, SysMode); }

std::unique_ptr<TCommonObj> TMakeInfo2::CreateObject(const QString &aName)
{
    return FClasses.CreateObject(aName, *this);
}

std::unique_ptr<TCommonObj> TMakeInfo2::MakePlaceholder()
{
    // A class registered under the placeholder's display name is preferred. If it is missing,
    // returns null or throws, the built-in TDummyDrawObj is made instead.
    const TObjInfo *cls = FClasses.GetObjClass(TDummyDrawObj::kDisplayName, otBoth);
    if (cls && cls->ObjClass) {
        try {
            if (auto obj = cls->ObjClass(*this))
                return obj;
        } catch (const std::exception &) {
        }
    }
    return MakeObj<TDummyDrawObj>(*this);
}

bool TMakeInfo2::StoresChildList(const QString &aName)
{
    // The known-class table decides first. Otherwise an unregistered name answers false, and a
    // registered one is decided by making one instance and asking AsCompo. That answer, false
    // included when the maker throws, is cached per name.
    if (const std::optional<bool> known = FClasses.KnownComposite(aName))
        return *known;
    const TObjInfo *cls = FClasses.GetObjClass(aName, otBoth);
    if (!cls || !cls->ObjClass)
        return false;
    if (auto it = FRegisteredComposite.constFind(aName); it != FRegisteredComposite.cend())
        return *it;
    bool composite = false;
    try {
        if (std::unique_ptr<TCommonObj> obj = cls->ObjClass(*this))
            composite = obj->AsCompo() != nullptr;
    } catch (const std::exception &) {
    }
    FRegisteredComposite.insert(aName, composite);
    return composite;
}

QString TMakeInfo2::ReadClassName(TMetaStream &aStream)
{
    // Records of one class usually come in runs: the stored bytes of the
    // last name are compared before anything is decoded.
    const qint64 at = aStream.position();
    const std::int32_t n = aStream.readInt32();
    // A length of 0 or less gives an empty name, which LoadFromStream treats as an unnamed record.
    if (n <= 0)
        return {};
    aStream.skip(n);
    QByteArrayView bytes(aStream.data().constData() + at + 4, n);
    // A trailing NUL is dropped so the cached bytes compare equal to names stored without it.
    if (bytes.back() == 0)
        bytes.chop(1);
    // Decoding from CP932 happens only when the bytes differ from the previous name.
    if (bytes != QByteArrayView(FLastNameBytes)) {
        FLastNameBytes = bytes.toByteArray();
        FLastName = cp932::decode(bytes);
    }
    return FLastName;
}

std::unique_ptr<TCommonObj> TMakeInfo2::LoadFromStream(TMetaStream &aStream, TRecordClass *aClass)
{
    if (aStream.remaining() <= 0)
        return nullptr;
    const qint64 start = aStream.position();
    QString name;
    QString fileName;
    try {
        const std::int32_t length = aStream.readInt32();
        // A negative length, or one past the stream's end, counts as damage; the catch below turns
        // it into an unnamed record.
        if (length < 0 || length > aStream.remaining())
            throw EStreamError("Record longer than the stream");
        // The record's own bytes only: a short record must not take its
        // class name from whatever follows it.
        TMetaStream record(QByteArray::fromRawData(aStream.data().constData() + start + 4, length));
        record.readVersion();
        // Only the name and the text of the parameter record are needed here.
        name = ReadClassName(record);
        // A size word equal to kParamImageSize means the text follows right after that image. Any
        // other value rewinds the record to offset 4 and reads a whole parameter record for its
        // Text.
        if (record.readInt32() == kParamImageSize) {
            record.skip(kParamImageSize);
            fileName = record.readString();
        } else {
            record.seek(4);
            fileName = record.readParam().Text;
        }
    } catch (const EStreamError &) {
        // A record too damaged to name its class: the placeholder keeps it.
        name.clear();
    }
    // Outcome codes: maUnnamed for no name, maUnknown when no class is found, maFailed when the
    // class throws or makes nothing, and maClass once an object exists.
    TMadeAs madeAs = name.isEmpty() ? maUnnamed : maUnknown;
    std::unique_ptr<TCommonObj> obj;
    if (!name.isEmpty()) {
        // Exec mode looks the name up among exec classes; every other mode uses author classes.
        const TObjInfo *info = FClasses.GetObjClass(name, SysMode == smExec ? otExec : otAuthor);
        if (info && info->ObjClass) {
            madeAs = maFailed;
            try {
                obj = info->ObjClass(*this);
                if (obj) {
                    // The name comes from a book: a name, never a path to open.
                    const bool was = TellingStoredName;
                    TellingStoredName = true;
                    try {
                        obj->Data(valuenames::FileName.toString(), QVariant(fileName));
                    } catch (...) {
                        TellingStoredName = was;
                        throw;
                    }
                    TellingStoredName = was;
                }
            } catch (const std::exception &) {
                obj.reset();
            }
        }
    }
    if (obj)
        madeAs = maClass;
    else
        obj = MakePlaceholder();
    if (aClass)
        *aClass = TRecordClass{name, madeAs};
    // The stream ends just after the length word whatever was read, and std::min keeps the
    // position within the stream when fewer than 4 bytes remained.
    aStream.seek(std::min(start + 4, aStream.size()));
    return obj;
}

void TMakeInfo2::ReMakeFrontObj(TCommonObj &aObj, TCustomCompo *aObjList, TObjList *aOverTopList)
{
    // If RootObj is already in the caller's over-top list, nothing is done.
    if (aOverTopList && RootObj
        && std::find(aOverTopList->begin(), aOverTopList->end(), RootObj) != aOverTopList->end())
        return;
    TCustomCompo *compo = aObjList ? aObjList : RootObj;
    if (!compo || !compo->Pool())
        return;
    const TAbObjPool &pool = *compo->Pool();
    const int at = pool.IndexOf(&aObj);
    if (at < 0)
        return;
    const QRect bounds = aObj.BoundsRect();
    TObjList own;
    TObjList &list = aOverTopList ? *aOverTopList : own;
    // Only objects after aObj in the pool are taken, and only those that can show, are visible and
    // overlap aObj's bounds. Each is appended to the list once.
    for (int i = at + 1; i < pool.Count(); ++i) {
        TCommonObj *o = pool.GetParts(i);
        if (!o->ICan(atShow) || !o->GetVisible() || !o->BoundsRect().intersects(bounds))
            continue;
        if (std::find(list.begin(), list.end(), o) == list.end())
            list.push_back(o);
    }
    // Every object in the list, including ones the caller put there, is remade and has its maker
    // invalidated; aObj itself is skipped.
    for (TCommonObj *o : TObjList(list)) {
        if (o == &aObj)
            continue;
        o->ReMake();
        if (o->Maker())
            o->Maker()->Invalidate(false);
    }
}

TMakeInfo2::TNestGuard::TNestGuard(TMakeInfo2 &aInfo) : FInfo(aInfo)
{
    // The depth check comes before the increment, so at kMaxNesting the guard throws without
    // counting.
    if (FInfo.FLoadDepth >= kMaxNesting)
        throw EStreamError("Composites nested too deep");
    ++FInfo.FLoadDepth;
}

void TMakeInfo2::AddWatcher(IObjWatcher *aWatcher)
{
    // Null and duplicate watchers are ignored.
    if (aWatcher && std::find(FWatchers.begin(), FWatchers.end(), aWatcher) == FWatchers.end())
        FWatchers.push_back(aWatcher);
}

void TMakeInfo2::RemoveWatcher(IObjWatcher *aWatcher)
{
    FWatchers.erase(std::remove(FWatchers.begin(), FWatchers.end(), aWatcher), FWatchers.end());
}

void TMakeInfo2::NotifyGone(const TCommonObj *aObj)
{
    // RootObj is cleared first so nothing keeps the gone root as its root.
    if (RootObj == aObj)
        RootObj = nullptr;
    // Watchers only clear their references here; none adds or removes watchers.
    for (size_t i = 0; i < FWatchers.size(); ++i)
        FWatchers[i]->ObjectGone(aObj);
}

} // namespace mirtas
