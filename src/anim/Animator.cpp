/*
 * Keeps an animator's keys, each a hidden copy of the target paired with a time in milliseconds,
 * and reads and writes them with the animator's record. TAnimatorBase owns the key list and makes
 * the copies follow the animator's moves and scalings. TAnimator adds authoring: adding copies of
 * the target or of the last key, showing one key at a time for editing, and painting and
 * hit-testing the shown key. TAnimatex is the lesson form. On load it stores each key's bytes so a
 * fresh key can be rebuilt at page zoom. In run mode it gets a TAnimPlayer, which Open prepares
 * and Close leaves.
 */
#include "anim/Animator.h"

#include "anim/AnimPlayer.h"
#include "anim/KeyMotion.h"
#include "anim/KeyRecord.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"
#include "platform/GeomFunc.h"
#include "stream/MetaStream.h"

#include <cmath>

namespace mirtas {

// ---- the stored layout ----

TAnimatorBase::TAnimatorBase(TMakeInfo2 &aInfo) : TActContnr(aInfo)
{
    // Starts with the animate kind alone.
    Param.ActType = setOf(awAnimate);
    Param.Grabs = 0;
}

TAnimatorBase::~TAnimatorBase()
{
    // The player goes before the keys it reads.
    SetEx(nullptr);
    FKeys.clear();
}

TCommonObj *TAnimatorBase::KeyCopy(int aIdx) const
{
    // Out-of-range indexes give null, just as GetTime gives 0 and GetPosition gives the zero
    // point.
    return aIdx >= 0 && aIdx < KeyCount() ? FKeys[size_t(aIdx)].Copy.get() : nullptr;
}

std::int32_t TAnimatorBase::GetTime(int aIdx) const
{
    return aIdx >= 0 && aIdx < KeyCount() ? FKeys[size_t(aIdx)].Time : 0;
}

std::vector<int> TAnimatorBase::Times() const
{
    std::vector<int> times;
    for (const TAnimKey &k : FKeys)
        times.push_back(k.Time);
    return times;
}

TRealPoint TAnimatorBase::GetPosition(int aIdx) const
{
    const TCommonObj *copy = KeyCopy(aIdx);
    return copy ? copy->BCenter() : TRealPoint{};
}

TCommonObj *TAnimatorBase::GetVirtObj(std::int64_t aId) const
{
    // Searches the copies by id; this is how key records find a copy that is never on the page.
    for (const TAnimKey &k : FKeys)
        if (k.Copy->Id() == aId)
            return k.Copy.get();
    return nullptr;
}

int TAnimatorBase::KeyIndexOf(const TCommonObj *aObj) const
{
    for (int i = 0; i < KeyCount(); ++i)
        if (FKeys[size_t(i)].Copy.get() == aObj)
            return i;
    return -1;
}

TCommonObj *TAnimatorBase::PutKey(int aIdx, std::unique_ptr<TCommonObj> aCopy, std::int32_t aTime)
{
    if (!aCopy)
        return nullptr;
    // A negative time takes the default length. An out-of-range index appends: index 5 in a list
    // of 3 puts the key fourth.
    aCopy->SetVisible(false);
    TAnimKey key{std::move(aCopy), aTime < 0 ? anim::kDefaultKeyMs : aTime, {}};
    TCommonObj *copy = key.Copy.get();
    if (aIdx >= 0 && aIdx < KeyCount())
        FKeys.insert(FKeys.begin() + aIdx, std::move(key));
    else
        FKeys.push_back(std::move(key));
    return copy;
}

void TAnimatorBase::LoadChildList(TMetaStream &aStream)
{
    FKeys.clear();
    TMakeInfo2::TNestGuard nest(Info());
    // With fewer than 4 bytes there is no count to read, so the animator loads with no keys.
    if (aStream.remaining() < 4)
        return;
    const std::int32_t count = aStream.readInt32();
    // Every key takes at least its length word: the bytes bound the loop.
    for (std::int32_t i = 0; i < count; ++i) {
        TKeyRead key = readKey(aStream, Info());
        if (key.copy) {
            TCommonObj *copy = PutKey(-1, std::move(key.copy), key.time);
            // Each loaded copy is centred and its maker closed, since no key is being edited yet.
            if (copy->Maker()) {
                copy->Maker()->SetCenter();
                copy->Maker()->Close();
            }
        }
        // A key flagged as stop ends the list early, whatever the count said.
        if (key.stop)
            break;
    }
}

void TAnimatorBase::SaveChildList(TMetaStream &aStream) const
{
    // The count goes first, matching the word LoadChildList reads.
    aStream.writeInt32(std::int32_t(FKeys.size()));
    for (const TAnimKey &k : FKeys) {
        // A copy shown while the teacher edits it is stored hidden, as keys are.
        const bool shown = k.Copy->GetVisible();
        k.Copy->SetVisible(false);
        writeKey(aStream, *k.Copy, k.Time);
        k.Copy->SetVisible(shown);
    }
}

void TAnimatorBase::LoadOption(TMetaStream &aStream)
{
    if (aStream.remaining() >= 4) {
        // Peeks at the first word and rewinds, so whichever loader runs reads it again from the
        // start.
        const qint64 at = aStream.position();
        const bool oldest = aStream.readInt32() == TSingleLinkAction::kOldestActImage;
        aStream.seek(at);
        if (oldest) {
            LoadOption_Old(aStream);
            return;
        }
    }
    TActContnr::LoadOption(aStream);
}

void TAnimatorBase::LoadOption_Old(TMetaStream &aStream)
{
    ActParam = aStream.readActParamOld();
    LinkedName = aStream.readString();
}

void TAnimatorBase::UpdateLink(TCustomCompo *aCompo)
{
    TActContnr::UpdateLink(aCompo);
    // An existing link, an empty stored name or no page leaves the link as the base set it.
    // Otherwise the name is looked up: id 0 means not found, and the animator never links to
    // itself.
    if (LinkedObj() || LinkedName.isEmpty() || !aCompo)
        return;
    if (const std::int64_t id = aCompo->ObjIdx(LinkedName); id != 0)
        if (TCommonObj *target = aCompo->GetObjs(id); target && target != this)
            SetLinkedObj(target);
}

void TAnimatorBase::Move(const TRealPoint &aOffset)
{
    TActContnr::Move(aOffset);
    // A non-finite offset leaves the keys where they are.
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return;
    for (TAnimKey &k : FKeys)
        k.Copy->Move(aOffset);
}

void TAnimatorBase::Scaling(double aRate, const TRealPoint &aOrg)
{
    TActContnr::Scaling(aRate, aOrg);
    for (TAnimKey &k : FKeys)
        k.Copy->Scaling(aRate, aOrg);
}

// ---- authoring ----

TAnimator::TAnimator(TMakeInfo2 &aInfo) : TAnimatorBase(aInfo) { SetLink(std::make_unique<TAmnDeLink>(*this)); }

const TObjInfo &TAnimator::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1450, categories::Action.toString(), QStringLiteral("アニメ編集"),
                                 setOf(otAction) | setOf(otAuthor), setOf(awAnimate), &MakeAs<TAnimator>);
        i.Caption = QStringLiteral("アニメ");
        i.Hint = QStringLiteral("アニメーションの作成");
        i.FilePath = QStringLiteral("func_anima.jpg");
        return i;
    }();
    return info;
}

TCommonObj *TAnimator::AddNewObj(std::unique_ptr<TCommonObj> aObj, std::int32_t aTime)
{
    TCommonObj *copy = PutKey(-1, std::move(aObj), aTime);
    if (copy && copy->Maker())
        copy->Maker()->Close();
    return copy;
}

TCommonObj *TAnimator::InsertNewObj(int aIdx, std::unique_ptr<TCommonObj> aObj, std::int32_t aTime)
{
    return PutKey(aIdx, std::move(aObj), aTime);
}

TCommonObj *TAnimator::AddVirtObj(const TRealPoint &aPos)
{
    // The new key copies the last key, or the target when there are no keys, so it starts from the
    // latest state.
    const TCommonObj *base = FKeys.empty() ? Target() : FKeys.back().Copy.get();
    if (!base || !std::isfinite(aPos.rx) || !std::isfinite(aPos.ry))
        return nullptr;
    std::unique_ptr<TCommonObj> copy = base->CopySelf();
    if (!copy)
        return nullptr;
    // Gets a fresh name with the prefix, then is moved so its box centre lands on aPos. E.g.
    // centre (40,30) and aPos (100,50) move it by (60,20).
    Info().CreateName(*copy);
    copy->Name = QStringLiteral("仮想") + copy->Name;
    const TRealPoint c = copy->BCenter();
    copy->Move({aPos.rx - c.rx, aPos.ry - c.ry});
    copy->ReMake();
    return AddNewObj(std::move(copy), anim::kDefaultKeyMs);
}

void TAnimator::SetTime(int aIdx, std::int32_t aValue)
{
    // Bad indexes and negative values are ignored.
    if (aIdx >= 0 && aIdx < KeyCount() && aValue >= 0)
        FKeys[size_t(aIdx)].Time = aValue;
}

bool TAnimator::DeleteKey(int aIdx)
{
    if (aIdx < 0 || aIdx >= KeyCount())
        return false;
    FKeys.erase(FKeys.begin() + aIdx);
    return true;
}

TCommonObj *TAnimator::ActiveVirt(int aId) const
{
    const int n = KeyCount();
    // Finds the first shown key and steps aId keys from it, wrapping both ways. E.g. with 4 keys,
    // shown key 1 and aId -3 give ((1-3)%4+4)%4 = 2.
    for (int i = 0; i < n; ++i)
        if (FKeys[size_t(i)].Copy->GetVisible())
            return FKeys[size_t((((i + aId) % n) + n) % n)].Copy.get();
    // With no key shown there is no active key.
    return nullptr;
}

TRealPoint TAnimator::RotateCenter() const
{
    const TCommonObj *t = Target();
    const TRealPoint c = t ? t->BCenter() : TRealPoint{};
    // The rotation centre is stored as an offset from the target's centre, so it follows the
    // target when the target moves.
    return {c.rx + ActParam.MovePosX, c.ry + ActParam.MovePosY};
}

void TAnimator::SetRotateCenter(const TRealPoint &aValue)
{
    const TCommonObj *t = Target();
    const TRealPoint c = t ? t->BCenter() : TRealPoint{};
    ActParam.MovePosX = aValue.rx - c.rx;
    ActParam.MovePosY = aValue.ry - c.ry;
}

void TAnimator::SetLinkedObj(TCommonObj *aValue)
{
    // When unlinking, FreeKeys runs while the old target is still linked, and ReMake runs after
    // the link is cleared.
    if (!aValue)
        FreeKeys();
    TAnimatorBase::SetLinkedObj(aValue);
    if (!aValue)
        ReMake();
}

TCommonObj *TAnimator::ShownKey() const
{
    for (const TAnimKey &k : FKeys)
        if (k.Copy->GetVisible())
            return k.Copy.get();
    return nullptr;
}

QRect TAnimator::ShowKey(TCommonObj *aCopy)
{
    // Hiding first keeps at most one key shown. The returned rectangle covers the keys just hidden
    // and the new one, for repainting.
    QRect area = HideVirtObj();
    if (KeyIndexOf(aCopy) < 0)
        return area;
    aCopy->SetVisible(true);
    if (aCopy->Maker())
        aCopy->Maker()->ReMake(nullptr);
    return area | aCopy->BoundsRect();
}

QRect TAnimator::HideVirtObj()
{
    QRect area;
    for (TAnimKey &k : FKeys)
        if (k.Copy->GetVisible()) {
            area |= k.Copy->BoundsRect();
            k.Copy->SetVisible(false);
            if (k.Copy->Maker())
                k.Copy->Maker()->Close();
        }
    return area;
}

TCommonObj *TAnimator::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (TCommonObj *hit = TAnimatorBase::Search(aPos, aKind))
        return hit;
    // Keys are hit only while authoring, and a hit on a shown key returns the animator rather than
    // the copy.
    if (Info().SysMode == smExec)
        return nullptr;
    for (TAnimKey &k : FKeys)
        if (k.Copy->GetVisible() && k.Copy->Search(aPos, aKind))
            return this;
    return nullptr;
}

bool TAnimator::ICan(TActKind aTask) const
{
    // Show is possible while a key is shown, on top of what the base allows.
    return (aTask == atShow && ShownKey()) || TAnimatorBase::ICan(aTask);
}

void TAnimator::Paint(TCanvas &aCanvas)
{
    TAnimatorBase::Paint(aCanvas);
    for (TAnimKey &k : FKeys)
        if (k.Copy->GetVisible())
            k.Copy->Paint(aCanvas);
}

void TAnimator::ReMake()
{
    TAnimatorBase::ReMake();
    // Every copy with a maker is recentred, but only shown copies are updated.
    for (TAnimKey &k : FKeys)
        if (k.Copy->Maker()) {
            k.Copy->Maker()->SetCenter();
            if (k.Copy->GetVisible())
                k.Copy->Maker()->Update();
        }
}

// ---- lessons ----

TAnimatex::TAnimatex(TMakeInfo2 &aInfo) : TAnimatorBase(aInfo) {}

const TObjInfo &TAnimatex::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Action.toString(), QStringLiteral("アニメ編集"),
                                             setOf(otAction) | setOf(otExec), setOf(awAnimate), &MakeAs<TAnimatex>);
    return info;
}

void TAnimatex::CreateMode(TSysMode aMode)
{
    TAnimatorBase::CreateMode(aMode);
    // Only run mode gets a player.
    if (aMode == smExec)
        SetEx(std::make_unique<TAnimPlayer>(*this));
}

TAnimPlayer *TAnimatex::Player() const { return static_cast<TAnimPlayer *>(Ex()); }

void TAnimatex::Open(int aPNo)
{
    TAnimatorBase::Open(aPNo);
    // An open lesson animator also answers show and rotate.
    Param.ActType |= setOf(atShow) | setOf(atRotate);
    FVisible = true;
    if (TAnimPlayer *p = Player())
        p->Prepare();
}

void TAnimatex::Close()
{
    if (TAnimPlayer *p = Player())
        p->Leave();
    TAnimatorBase::Close();
}

void TAnimatex::LoadChildList(TMetaStream &aStream)
{
    TAnimatorBase::LoadChildList(aStream);
    // Each key's loaded state is written out once, so StoredKey can rebuild it even after the live
    // copy has been moved or turned.
    for (TAnimKey &k : FKeys) {
        TMetaStream image;
        writeObject(image, *k.Copy);
        k.Stored = image.data();
    }
}

double TAnimatex::PageZoom() const
{
    const TSysInfo *sys = Info().SysInfo();
    const double zoom = sys ? sys->Zoom() : 1.0;
    // A missing, zero, negative or non-finite zoom counts as 1.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

std::unique_ptr<TCommonObj> TAnimatex::StoredKey(int aIdx) const
{
    if (aIdx < 0 || aIdx >= KeyCount())
        return nullptr;
    TMetaStream image(FKeys[size_t(aIdx)].Stored);
    return readObject(image, Info()).obj;
}

std::unique_ptr<TCommonObj> TAnimatex::FreshKey(int aIdx) const
{
    std::unique_ptr<TCommonObj> copy = StoredKey(aIdx);
    if (copy) {
        // A rebuilt key gets a new name, is scaled from the origin by the page zoom because the
        // records hold zoom 1, and is recentred.
        Info().CreateName(*copy);
        const double zoom = PageZoom();
        if (zoom != 1.0)
            copy->Scaling(zoom, {0.0, 0.0});
        if (copy->Maker())
            copy->Maker()->SetCenter();
    }
    return copy;
}

void TAnimatex::Move(const TRealPoint &aOffset)
{
    TAnimatorBase::Move(aOffset);
    if (std::isfinite(aOffset.rx) && std::isfinite(aOffset.ry))
        FOffset = {FOffset.rx + aOffset.rx, FOffset.ry + aOffset.ry};
}

template <typename F>
void TAnimatex::ChangeStoredKey(int aIdx, F &&aChange)
{
    std::unique_ptr<TCommonObj> copy = StoredKey(aIdx);
    // A change that does not apply returns false, and the stored bytes stay as they were.
    if (!copy || !aChange(*copy))
        return;
    if (copy->Maker())
        copy->Maker()->SetCenter();
    TMetaStream image;
    writeObject(image, *copy);
    FKeys[size_t(aIdx)].Stored = image.data();
}

void TAnimatex::MoveStoredKeys(const TRealPoint &aOffset)
{
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry) || (aOffset.rx == 0.0 && aOffset.ry == 0.0))
        return;
    // The offset is in page pixels; the records are at zoom 1.
    const double zoom = PageZoom();
    // E.g. an offset of (30,15) at zoom 1.5 moves the records by (20,10).
    const TRealPoint offset{aOffset.rx / zoom, aOffset.ry / zoom};
    for (int i = 0; i < KeyCount(); ++i)
        ChangeStoredKey(i, [&](TCommonObj &aKey) {
            // Keys of other kinds keep their stored place.
            if (!dynamic_cast<TDrawingExe *>(aKey.Ex()))
                return false;
            aKey.Move(offset);
            return true;
        });
}

void TAnimatex::RotateInside(double aAngle)
{
    if (aAngle == 0.0 || !std::isfinite(aAngle))
        return;
    const TCommonObj *target = Target();
    const double zoom = PageZoom();
    const TRealPoint c = target ? target->BCenter() : TRealPoint{};
    // The centre on the page (the offset is stored at zoom 1), and in the
    // stored records' own scale.
    const TRealPoint centre{c.rx + ActParam.MovePosX * zoom, c.ry + ActParam.MovePosY * zoom};
    // E.g. target centre (200,100), offset (10,0) and zoom 2 give (220,100) on the page and
    // (110,50) in the records.
    const TRealPoint stored{centre.rx / zoom, centre.ry / zoom};
    if (!std::isfinite(centre.rx) || !std::isfinite(centre.ry))
        return;
    const auto turnAbout = [&](const TRealPoint &aCentre) {
        // Each call builds a change for one centre, copied in, so one helper serves both the live
        // copies and the stored records.
        return [&, aCentre](TCommonObj &aKey) {
            IRepresent *repre = aKey.AsRepresent();
            if (!repre)
                return false;
            TGrabRect grabs;
            repre->PolygonToGrab(grabs);
            repre->GrabToPolygon(RotateAbout(grabs, aCentre, aAngle));
            return true;
        };
    };
    for (int i = 0; i < KeyCount(); ++i) {
        // Live copies turn about the page centre and are recentred; stored bytes turn about the
        // scaled centre, so the two stay in step.
        if (turnAbout(centre)(*FKeys[size_t(i)].Copy) && FKeys[size_t(i)].Copy->Maker())
            FKeys[size_t(i)].Copy->Maker()->SetCenter();
        ChangeStoredKey(i, turnAbout(stored));
    }
}

} // namespace mirtas
