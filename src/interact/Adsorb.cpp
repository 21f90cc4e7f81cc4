#include "interact/Adsorb.h"

#include "model/AbObjPool.h"
#include "model/CommonObj.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// Handles that take no part in a snap are moved here.
constexpr double kFar = 2147483647.0;
// How deep containers (and the objects trays carry) are followed.
constexpr int kMaxDepth = TMakeInfo2::kMaxNesting;

double distance(const TRealPoint &a, const TRealPoint &b) { return std::hypot(a.rx - b.rx, a.ry - b.ry); }

// The object's handle positions, as many as it has handles.
TGrabRect handlePositions(const TCommonObj &aObj)
{
    TGrabRect positions;
    if (const IRepresent *repre = aObj.AsRepresent())
        repre->PolygonToGrab(positions);
    const std::size_t count = std::size_t(std::max(aObj.Param.Grabs, 0));
    if (positions.size() > count)
        positions.resize(count);
    return positions;
}

bool adsorbHandle(const TCommonObj &aObj, int aIndex)
{
    const TGrabInfo *info = aObj.GrabInfo();
    return info && (info->GetGrabMode(aIndex) & grabMode(gmAdsorb)) != 0;
}

// Lesson snapping: the objects that snap and serve as snap points.
bool snappable(const TCommonObj *aObj)
{
    return aObj && inSet(aObj->Param.ActType, atAdsorb) && aObj->AsRepresent();
}

bool isPushPin(const TCommonObj *aObj) { return aObj->Param.ObjName == names::Pin; }

// Composites and the push pin are entered.
bool isContainer(const TCommonObj *aObj) { return aObj->AsCompo() || isPushPin(aObj); }

TObjList childrenOf(const TCommonObj *aObj) { return aObj->Pool() ? aObj->Pool()->Items() : TObjList(); }

// A tray stands for the object it carries.
TCommonObj *trayed(TCommonObj *aObj)
{
    if (inSet(aObj->Param.ActType, awTray))
        if (TCommonObj *linked = aObj->LinkedObj())
            return linked;
    return aObj;
}

bool isInside(const TCommonObj *aObj, const TCommonObj *aAncestor)
{
    for (const TCustomCompo *p = aObj->Parent(); p; p = p->Parent())
        if (p == aAncestor)
            return true;
    return false;
}

// What a lesson drag of a target moves and re-files: the target (a tray
// container: the object it carries), then the children of a container,
// trays replaced by what they carry, containers entered. Each object once.
struct TDragMembers {
    TCommonObj *head = nullptr;
    bool container = false;
    TObjList children;
};

void collectChildren(TCommonObj *aObj, int aDepth, TObjList &aOut, TObjList &aSeen)
{
    if (aDepth > kMaxDepth)
        return;
    for (TCommonObj *child : childrenOf(aObj)) {
        TCommonObj *c = trayed(child);
        if (std::find(aSeen.begin(), aSeen.end(), c) != aSeen.end())
            continue;
        aSeen.push_back(c);
        aOut.push_back(c);
        if (isContainer(c))
            collectChildren(c, aDepth + 1, aOut, aSeen);
    }
}

TDragMembers dragMembers(TCommonObj *aTarget)
{
    TDragMembers m;
    m.container = isContainer(aTarget);
    m.head = m.container ? trayed(aTarget) : aTarget;
    if (m.container) {
        TObjList seen{aTarget, m.head};
        collectChildren(aTarget, 1, m.children, seen);
    }
    return m;
}

} // namespace

// ---- items ----

TAdsorbItem::TAdsorbItem(TCommonObj *aObj, const TRealPoint &aPos, bool aOwnPos) : FObj(aObj)
{
    if (aOwnPos) {
        FBound = -1.0;
    } else {
        FPos = aPos;
        FBound = std::hypot(aPos.rx, aPos.ry) + kRange;
    }
}

bool TAdsorbItem::IsInAdsorbBound(const TRealPoint &aPos, double &aDist)
{
    if (IsLive())
        FPos = FObj->AdsorbPosition();
    aDist = distance(FPos, aPos);
    return aDist <= kRange;
}

bool TAdsorbItemEx::IsInAdsorbBound(const TRealPoint &aPos, double &aDist)
{
    TAdsorbItem::IsInAdsorbBound(aPos, aDist);
    return aDist <= FObj->AdsorbRangeOf();
}

// ---- the engine ----

TAdsorb::TAdsorb(TMakeInfo2 *aInfo) : FInfo(aInfo)
{
    FGrabMap.reserve(140);
    if (FInfo)
        FInfo->AddWatcher(this);
}

TAdsorb::~TAdsorb()
{
    if (FInfo)
        FInfo->RemoveWatcher(this);
}

void TAdsorb::SnapObj(TCommonObj *aObj, const TRealPoint &aOffset)
{
    aObj->Move(aOffset);
    if (TCustomMaker *maker = aObj->Maker())
        maker->SetCenter();
    aObj->ReMake();
}

void TAdsorb::SetAdsorbMode(bool aValue)
{
    FAdsorbMode = aValue;
    if (aValue)
        RebuildMap();
    else
        FGrabMap.clear();
}

void TAdsorb::RebuildMap()
{
    FGrabMap.clear();
    if (FPage)
        OpenPage(FPage);
}

void TAdsorb::OpenPage(TCustomCompo *aPage)
{
    // A page opened replaces whatever the map held.
    FGrabMap.clear();
    FPage = aPage;
    if (!FPage || !Collecting())
        return;
    BeginBulk();
    for (TCommonObj *obj : FPage->Objs())
        AddToMap(obj);
    EndBulk();
}

void TAdsorb::ClosePage()
{
    FGrabMap.clear();
    FPage = nullptr;
    FTarget = nullptr;
}

bool TAdsorb::Open(TCommonObj *aObj)
{
    FTarget = nullptr;
    if (!Collecting() || !aObj || !aObj->AsRepresent())
        return false;
    FTarget = aObj;
    RemoveItems(aObj);
    return true;
}

void TAdsorb::Cancel()
{
    TCommonObj *target = FTarget;
    FTarget = nullptr;
    if (target)
        AddToMap(target);
}

void TAdsorb::AddObj(TCommonObj *aObj)
{
    if (aObj)
        AddToMap(aObj);
}

void TAdsorb::RemoveObj(TCommonObj *aObj)
{
    RemoveItems(aObj);
    if (FTarget == aObj)
        FTarget = nullptr;
}

void TAdsorb::SetEnabled(bool aValue)
{
    FEnabled = aValue;
    if (!aValue)
        ClosePage();
}

void TAdsorb::Insert(std::unique_ptr<TAdsorbItem> aItem)
{
    if (FBulk) {
        FGrabMap.push_back(std::move(aItem));
        return;
    }
    const double bound = aItem->FBound;
    auto at = std::upper_bound(FGrabMap.begin(), FGrabMap.end(), bound,
                               [](double b, const std::unique_ptr<TAdsorbItem> &item) { return b < item->FBound; });
    FGrabMap.insert(at, std::move(aItem));
}

void TAdsorb::EndBulk()
{
    FBulk = false;
    std::stable_sort(FGrabMap.begin(), FGrabMap.end(),
                     [](const std::unique_ptr<TAdsorbItem> &a, const std::unique_ptr<TAdsorbItem> &b) {
                         return a->FBound < b->FBound;
                     });
}

void TAdsorb::RemoveItems(const TCommonObj *aObj)
{
    if (!aObj)
        return;
    std::erase_if(FGrabMap, [aObj](const std::unique_ptr<TAdsorbItem> &item) { return item->FObj == aObj; });
}

TGrabRect TAdsorb::SnapPositions(TCommonObj *aObj, const TGrabRect &aGrabs) const
{
    TGrabRect positions = aGrabs;
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (!adsorbHandle(*aObj, int(i)))
            positions[i] = {kFar, kFar};
    if (inSet(aObj->Param.ActType, atCenter))
        positions.push_back(aObj->BCenter());
    return positions;
}

int TAdsorb::Search(const TGrabRect &aGrabs)
{
    // The map is sorted with the live items (bound -1) in front, so each
    // handle tests them before the stored ones.
    double best = kFar;
    int found = -1;
    FAdsorObj = nullptr;
    for (std::size_t i = 0; i < aGrabs.size(); ++i) {
        const TRealPoint &p = aGrabs[i];
        if (!(p.rx < kFar))
            continue;
        for (const auto &item : FGrabMap) {
            double d = 0.0;
            if (item->IsInAdsorbBound(p, d) && d < best) {
                best = d;
                FAdsorPos = item->FPos;
                FAdsorObj = item->FObj;
                found = int(i);
            }
        }
    }
    return found;
}

void TAdsorb::ObjectGone(const TCommonObj *aObj)
{
    if (FPage == aObj) {
        // Its objects go with it.
        FGrabMap.clear();
        FPage = nullptr;
    }
    RemoveItems(aObj);
    if (FTarget == aObj)
        FTarget = nullptr;
    if (FAdsorObj == aObj)
        FAdsorObj = nullptr;
}

// ---- authoring ----

void TAdsorbDe::AddToMap(TCommonObj *aObj)
{
    if (!Collecting() || !aObj || !aObj->AsRepresent())
        return;
    const bool live = inSet(aObj->Param.ActType, atAdsorbPos);
    for (const TRealPoint &p : handlePositions(*aObj))
        Insert(std::make_unique<TAdsorbItem>(aObj, p, live));
    if (inSet(aObj->Param.ActType, atCenter))
        Insert(std::make_unique<TAdsorbItem>(aObj, aObj->BCenter(), live));
}

bool TAdsorbDe::Open(TCommonObj *aObj)
{
    // Our behaviour: the map is rebuilt from the page at the start of every
    // drag, so that objects moved by keys, undo or code since the page was
    // opened are found where they are now. Then the target's own points
    // leave it (an object never snaps onto itself).
    if (Collecting() && FPage)
        RebuildMap();
    return TAdsorb::Open(aObj);
}

bool TAdsorbDe::Close(const TGrabRect &aGrabs)
{
    if (!FEnabled || !FTarget)
        return false;
    TCommonObj *target = FTarget;
    FGrabs = SnapPositions(target, aGrabs);
    const int snapper = Search(FGrabs);
    if (snapper >= 0) {
        const TRealPoint &from = FGrabs[std::size_t(snapper)];
        SnapObj(target, {FAdsorPos.rx - from.rx, FAdsorPos.ry - from.ry});
    }
    AddToMap(target);
    FTarget = nullptr;
    return snapper >= 0;
}

// ---- lesson ----

TAdsorbEx::TAdsorbEx(TMakeInfo2 *aInfo) : TAdsorb(aInfo) { FAdsorbMode = true; }

void TAdsorbEx::AddToMap(TCommonObj *aObj)
{
    if (!Collecting() || !snappable(aObj))
        return;
    const bool live = inSet(aObj->Param.ActType, atAdsorbPos);
    const TGrabRect positions = handlePositions(*aObj);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (adsorbHandle(*aObj, int(i)))
            Insert(std::make_unique<TAdsorbItemEx>(aObj, positions[i], live));
        else
            Insert(std::make_unique<TAdsorbItemEx>(aObj, TRealPoint{kFar, kFar}, false));
    }
    if (inSet(aObj->Param.ActType, atCenter))
        Insert(std::make_unique<TAdsorbItemEx>(aObj, aObj->BCenter(), live));
}

void TAdsorbEx::AddTree(TCommonObj *aObj, int aDepth)
{
    if (snappable(aObj))
        AddToMap(aObj);
    if (isContainer(aObj) && aDepth < kMaxDepth)
        for (TCommonObj *child : childrenOf(aObj))
            AddTree(child, aDepth + 1);
}

void TAdsorbEx::OpenPage(TCustomCompo *aPage)
{
    // The lesson map holds the common page and the page together
    // (UpdateMap empties it first), so opening adds to it.
    FPage = aPage;
    if (!FPage || !Collecting())
        return;
    BeginBulk();
    for (TCommonObj *obj : FPage->Objs())
        AddTree(obj, 1);
    EndBulk();
}

void TAdsorbEx::UpdateMap(TCustomCompo *aPage0, TCustomCompo *aPage)
{
    FGrabMap.clear();
    if (aPage0)
        OpenPage(aPage0);
    if (aPage)
        OpenPage(aPage);
}

bool TAdsorbEx::Open(TCommonObj *aObj)
{
    FTarget = nullptr;
    if (!FEnabled || !aObj)
        return false;
    // Every object the drag may move leaves the map until the drag ends.
    const TDragMembers m = dragMembers(aObj);
    bool any = false;
    auto take = [this, &any](TCommonObj *obj) {
        if (snappable(obj)) {
            RemoveItems(obj);
            any = true;
        }
    };
    take(aObj);
    if (m.head != aObj)
        take(m.head);
    for (TCommonObj *c : m.children)
        take(c);
    if (any)
        FTarget = aObj;
    return any;
}

bool TAdsorbEx::ApplySnap(TCommonObj *aObj, bool aLock, TRealPoint &aOffset)
{
    FGrabs = SnapPositions(aObj, handlePositions(*aObj));
    if (aLock)
        return false;
    const int snapper = Search(FGrabs);
    if (snapper < 0)
        return false;
    const TRealPoint &from = FGrabs[std::size_t(snapper)];
    aOffset = {FAdsorPos.rx - from.rx, FAdsorPos.ry - from.ry};
    TCommonObj *provider = FAdsorObj;
    const TRealPoint point = FAdsorPos;
    SnapObj(aObj, aOffset);
    if (provider)
        provider->Adsorbed(point, aObj);
    return true;
}

void TAdsorbEx::Close(bool aLock)
{
    TCommonObj *target = FTarget;
    FTarget = nullptr;
    if (!FEnabled || !target)
        return;
    const TDragMembers m = dragMembers(target);
    TRealPoint offset;
    bool snapped = false;
    if (snappable(m.head)) {
        snapped = ApplySnap(m.head, aLock, offset);
        AddToMap(m.head);
    }
    if (!m.container)
        return;
    if (m.head != target && snappable(target))
        AddToMap(target);
    // The push pin keeps its snap to itself.
    const bool passOn = snapped && !isPushPin(target);
    for (TCommonObj *c : m.children) {
        if (!snappable(c))
            continue;
        // What lies inside the snapped object has moved with it already.
        if (passOn && !isInside(c, m.head))
            SnapObj(c, offset);
        AddToMap(c);
    }
}

} // namespace mirtas
