#pragma once
// Snapping ("吸着"): when a dragged object is released, the nearest of its
// snap-enabled handles within range lands exactly on a snap point (vertex,
// end point, centre) of another object on the page.
#include "model/ModelHooks.h"
#include "platform/RealPoint.h"

#include <memory>
#include <vector>

namespace mirtas {

class TCommonObj;
class TCustomCompo;
class TMakeInfo2;

// One snap point of an object.
class TAdsorbItem {
public:
    static constexpr double kRange = 23.0;

    // aOwnPos: the point is read live from the object (AdsorbPosition).
    TAdsorbItem(TCommonObj *aObj, const TRealPoint &aPos, bool aOwnPos);
    virtual ~TAdsorbItem() = default;
    // aDist := the distance from the point to aPos; whether it is in range.
    virtual bool IsInAdsorbBound(const TRealPoint &aPos, double &aDist);
    bool IsLive() const { return FBound < 0; }

    TRealPoint FPos;
    TCommonObj *FObj;
    double FBound; // order key: |FPos| + 23; -1 for a live point
};

// Lesson items: in range up to the providing object's own snapping range.
class TAdsorbItemEx : public TAdsorbItem {
public:
    using TAdsorbItem::TAdsorbItem;
    bool IsInAdsorbBound(const TRealPoint &aPos, double &aDist) override;
};

class TAdsorb : private IObjWatcher {
public:
    // aInfo: where objects report their destruction (may be none).
    explicit TAdsorb(TMakeInfo2 *aInfo);
    ~TAdsorb() override;
    TAdsorb(const TAdsorb &) = delete;
    TAdsorb &operator=(const TAdsorb &) = delete;

    virtual void AddToMap(TCommonObj *aObj) = 0;
    // Moves aObj by aOffset, recentres and rebuilds it.
    virtual void SnapObj(TCommonObj *aObj, const TRealPoint &aOffset);
    bool AdsorbMode() const { return FAdsorbMode; }
    // On: the map is rebuilt from the page; off: the map is emptied.
    virtual void SetAdsorbMode(bool aValue);
    virtual void OpenPage(TCustomCompo *aPage);
    virtual void ClosePage();
    virtual void UpdateMap(TCustomCompo *aPage0, TCustomCompo *aPage) = 0;
    // Start of a drag of aObj; false when it cannot snap.
    virtual bool Open(TCommonObj *aObj);
    // End of a lesson drag.
    virtual void Close(bool aLock) = 0;
    // End of an authoring drag at the object's new handle positions;
    // whether it was moved.
    virtual bool Close(const TGrabRect &aGrabs) = 0;

    // The drag of the target ends without snapping: its points go back on
    // the map and it stays where it is.
    void Cancel();
    void AddObj(TCommonObj *aObj);
    void RemoveObj(TCommonObj *aObj);
    bool Enabled() const { return FEnabled; }
    // Off also closes the page.
    void SetEnabled(bool aValue);

    TCommonObj *Target() const { return FTarget; }
    TCustomCompo *Page() const { return FPage; }
    const TRealPoint &AdsorPos() const { return FAdsorPos; }
    int MapCount() const { return int(FGrabMap.size()); }
    const TAdsorbItem &MapItem(int i) const { return *FGrabMap[std::size_t(i)]; }

protected:
    // Inserts in front of the first item whose FBound is greater. Between
    // BeginBulk and EndBulk items are appended and sorted once at the end
    // (a stable sort gives the same order as inserting one by one).
    void Insert(std::unique_ptr<TAdsorbItem> aItem);
    void BeginBulk() { FBulk = true; }
    void EndBulk();
    // Empties the map and fills it again from the remembered page.
    void RebuildMap();
    // Whether items are collected at all: enabled and snapping on.
    bool Collecting() const { return FEnabled && FAdsorbMode; }
    // Drops every item of aObj.
    void RemoveItems(const TCommonObj *aObj);
    // The positions that take part: handles without gmAdsorb moved far
    // away, the centre appended for atCenter.
    TGrabRect SnapPositions(TCommonObj *aObj, const TGrabRect &aGrabs) const;
    // The best item in range for any of aGrabs (live items first, ties keep
    // the earlier find): FAdsorPos and the snapping handle's index, or -1.
    int Search(const TGrabRect &aGrabs);

    std::vector<std::unique_ptr<TAdsorbItem>> FGrabMap;
    TGrabRect FGrabs;
    bool FAdsorbMode = false;
    TRealPoint FAdsorPos;
    bool FEnabled = true;
    TCommonObj *FTarget = nullptr;
    TCustomCompo *FPage = nullptr;
    // The object whose item Search found last.
    TCommonObj *FAdsorObj = nullptr;

private:
    void ObjectGone(const TCommonObj *aObj) override;
    TMakeInfo2 *FInfo;
    bool FBulk = false;
};

// Authoring: every object with handles serves; the map is rebuilt from the
// page whenever a drag opens, so it is never stale.
class TAdsorbDe : public TAdsorb {
public:
    using TAdsorb::TAdsorb;
    void AddToMap(TCommonObj *aObj) override;
    void UpdateMap(TCustomCompo *, TCustomCompo *) override {}
    bool Open(TCommonObj *aObj) override;
    void Close(bool) override {}
    bool Close(const TGrabRect &aGrabs) override;
};

// Lesson: always on; only objects with atAdsorb take part, containers are
// entered, and the provider is told of each snap.
class TAdsorbEx : public TAdsorb {
public:
    explicit TAdsorbEx(TMakeInfo2 *aInfo);
    void AddToMap(TCommonObj *aObj) override;
    void OpenPage(TCustomCompo *aPage) override;
    void UpdateMap(TCustomCompo *aPage0, TCustomCompo *aPage) override;
    bool Open(TCommonObj *aObj) override;
    void Close(bool aLock) override;
    bool Close(const TGrabRect &) override { return false; }

private:
    // Adds a snappable object and enters containers, recursively.
    void AddTree(TCommonObj *aObj, int aDepth);
    // Searches the map for aObj's snap (unless aLock) and applies it; the
    // provider is told. aOffset := the move made.
    bool ApplySnap(TCommonObj *aObj, bool aLock, TRealPoint &aOffset);
};

} // namespace mirtas
