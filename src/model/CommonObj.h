#pragma once
// The node of the object tree: book, page and page object alike. It carries
// the common parameters, identity, outline and handle description, and the
// persistence of the object record every node shares.
#include "model/GrabInfo.h"
#include "model/ObjKinds.h"
#include "platform/RealPoint.h"
#include "stream/ObjParam.h"

#include <QRect>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirtas {

class TAbObjPool;
class TCanvas;
class TCommonObj;
class TCustomCompo;
class TCustomMaker;
class TExe;
class TLink;
class TMakeInfo2;
class TMetaStream;
struct TPropPage;
class IGrabHandle;
class IObjWatcher;
class IOwnGrab;
struct TObjInfo;
// An interaction state class of the mouse handlers (defined above the model).
struct TEventClassInfo;

// A list of nodes that it does not own.
using TObjList = std::vector<TCommonObj *>;

// Nodes whose handles are their outline (drawable leaves and composites).
// Their object record carries the grab-info record after the outline.
class IRepresent {
public:
    virtual ~IRepresent() = default;
    // The outline becomes the handle points / the handle points the outline.
    virtual void GrabToPolygon(const TGrabRect &aGrab) = 0;
    virtual void PolygonToGrab(TGrabRect &aGrab) const = 0;
};

class TCommonObj {
public:
    // Construct through MakeObj (below), which finishes what a constructor
    // cannot: the class display name and the companions of the current mode.
    explicit TCommonObj(TMakeInfo2 &aInfo);
    TCommonObj(TMakeInfo2 &aInfo, const TObjParam &aParam);
    virtual ~TCommonObj();
    TCommonObj(const TCommonObj &) = delete;
    TCommonObj &operator=(const TCommonObj &) = delete;

    // Called once right after construction: Param.ObjName := the class
    // display name, then CreateMode with the context's current mode.
    void AfterCreate();

    TMakeInfo2 &Info() const { return FInfo; }
    // The composite whose pool holds this node (not owned; none at the top).
    TCustomCompo *Parent() const { return FParent; }

    // ---- the operation set of every node ----
    virtual bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool aValue) { FVisible = aValue; }
    virtual TLink *GetLink() const { return nullptr; }
    virtual TCommonObj *LinkedObj() const { return nullptr; }
    virtual void SetLinkedObj(TCommonObj *) {}
    virtual std::int64_t GetLinkedId() const { return -1; }
    virtual void SetLinkedId(std::int64_t) {}
    // Gives the node the maker (authoring) or executor (lesson) its mode needs.
    virtual void CreateMode(TSysMode) {}
    virtual bool PtinSelf(const TRealPoint &aPos, TSearch aKind) const;
    virtual void Open(int) {}
    virtual void Close() {}

    // Reads one object record: int32 length L, then L bytes. L = 0 is an
    // empty record (4 bytes read). A negative L or one past the end leaves
    // the node as it was. The stream is always left at the record's end.
    // Returns false when the record was missing or damaged.
    virtual bool LoadFromStream(TMetaStream &aStream);
    virtual void SaveToStream(TMetaStream &aStream) const;
    // The record itself (length, version, parameters, id, name, data, options).
    virtual void LoadFromMStream(TMetaStream &aStream);
    virtual void SaveToMStream(TMetaStream &aStream) const;
    virtual void LoadOption(TMetaStream &) {}
    virtual void SaveOption(TMetaStream &) const {}
    virtual void LoadOption_Old(TMetaStream &) {}
    // The per-class data block: outline, then (IRepresent) the grab-info record.
    virtual void LoadData(TMetaStream &aStream);
    virtual void SaveData(TMetaStream &aStream) const;
    // The version written into the node's record.
    virtual float GetVersion() const { return 2.11f; }

    virtual int IndexOf(const TCommonObj *aObj) const;
    // Whether the class offers an action kind (its info's ActType).
    virtual bool ICan(TActKind aTask) const;
    // Generic command interfaces: a node answers the commands it knows.
    virtual bool Data(const QString &, const QVariant &) { return false; }
    virtual bool Value(const QString &, QVariant &) const { return false; }
    virtual void Move(const TRealPoint &aOffset);
    virtual void ReMake() {}
    virtual void Paint(TCanvas &aCanvas);
    virtual void DrawObj(TCanvas &) {}
    // Draws the node at a zoom, shifted by (px, py) in device pixels, from
    // its own fields (never from a kept picture). Base: DrawObj under a
    // scaled and shifted painter. A zoom that is not a positive number, or
    // an offset that is not finite, draws nothing.
    virtual void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py);
    virtual void PrintObj(TCanvas &aCanvas, double aZoom, double ax, double ay) { ZoomDraw(aCanvas, aZoom, ax, ay); }
    virtual void Scaling(double, const TRealPoint &) {}
    virtual TCommonObj *Search(const TRealPoint &aPos, TSearch aKind);
    // After loading: link to the node named by the stored linked id.
    virtual void UpdateLink(TCustomCompo *) {}
    // Before saving: store the id of the linked node.
    virtual void UpdateLinkId() {}
    virtual const TObjInfo &GetObjInfo() const = 0;
    virtual TRealPoint BCenter() const { return FRCenter; }
    virtual void ReMakeFrontObj(TCustomCompo *, TObjList *) {}
    virtual bool CanDrag(const TCommonObj *aObj) const;
    virtual int PriorityOf(const TCommonObj *aObj) const;
    // A new name from the maker context; a positive aId becomes the id.
    virtual void ReName(std::int64_t aId);
    // A copy made through the stream, keeping this node's id and name
    // (callers rename it).
    virtual std::unique_ptr<TCommonObj> CopySelf() const;
    virtual void UnZoom(double) {}
    // Whether the node is stored as an object record that may stand in a
    // child list (a book stores its page section instead).
    virtual bool StoredAsRecord() const { return true; }
    // The interaction state the node wants in place of aEvent; none leaves
    // the choice to the handler. Base: aEvent itself.
    virtual const TEventClassInfo *OwnEvent(IGrabHandle *, const TEventClassInfo *aEvent) { return aEvent; }
    // The class's own pages of the property box, after the common ones
    // (PropertyPages.h).
    virtual void AddCustomPanels(std::vector<TPropPage> &) const {}
    // The node that a link gesture from aObj to (aX, aY) reaches: with no
    // aObj the link source. Leaves answer themselves, composites none.
    virtual TCommonObj *LinkObjFrom(TCommonObj *aObj, int aX, int aY);
    // The point others snap to when the class keeps it live (atAdsorbPos).
    virtual TRealPoint AdsorbPosition() const { return BCenter(); }
    // The snapping distance for lesson snapping, in pixels.
    virtual double AdsorbRangeOf() const { return 23.0; }
    // Told that aObj snapped onto this node's point aPos.
    virtual void Adsorbed(const TRealPoint &, TCommonObj *) {}
    virtual IOwnGrab *AsOwnGrab() { return nullptr; }
    virtual IRepresent *AsRepresent() { return nullptr; }
    const IRepresent *AsRepresent() const { return const_cast<TCommonObj *>(this)->AsRepresent(); }
    virtual TCustomCompo *AsCompo() { return nullptr; }
    const TCustomCompo *AsCompo() const { return const_cast<TCommonObj *>(this)->AsCompo(); }

    // ---- fields ----
    std::int64_t Id() const { return FId; }
    void SetId(std::int64_t aId) { FId = aId; }
    // Bounding box in page pixels at zoom 1 (left/top inclusive, width and
    // height as stored, so contains() is the platform's point-in-rectangle).
    QRect BoundsRect() const { return FBoundsRect; }
    virtual void SetBoundsRect(const QRect &aRect) { FBoundsRect = aRect; }
    TGrabType GetGrabForm(int id) const;
    void SetGrabForm(int id, TGrabType value);
    TGrabInfo *GrabInfo() const { return FGrabInfo.get(); }
    TGrabInfo &EnsureGrabInfo();
    const TGrabRect &Points() const { return FPolygon; }
    void SetPoints(TGrabRect aPoints) { FPolygon = std::move(aPoints); }
    TCustomMaker *Maker() const { return FMaker.get(); }
    void SetMaker(std::unique_ptr<TCustomMaker> aMaker);
    TExe *Ex() const { return FEx.get(); }
    void SetEx(std::unique_ptr<TExe> aEx);
    TRealPoint RCenter() const { return FRCenter; }
    void SetRCenter(TRealPoint p) { FRCenter = p; }
    TRealPoint LinkPos() const { return BCenter(); }
    // The format version of the record as last read.
    float Version() const { return FVersion; }

    TAbObjPool *Pool() const { return FPool.get(); }
    TCommonObj *MySelf() { return this; }
    // With aObj: aObj when it is a direct child. Without: the first child
    // that has this node among its own children.
    TCommonObj *相互Link(TCommonObj *aObj) const;

    // A non-owning reference to this node (a link holder, a proxy) registers
    // here and is told (ObjectGone) when the node goes, so that freeing a
    // node costs only its own watchers, however many references the book
    // holds elsewhere. Each AddWatcher is matched by one RemoveWatcher,
    // unless the node has gone first.
    void AddWatcher(IObjWatcher *aWatcher);
    void RemoveWatcher(IObjWatcher *aWatcher);

    QString Name;       // display name + "[" + id in base 62 + "]"
    TObjParam Param;

protected:
    friend class TAbObjPool;

    // Whether ZoomDraw has something sound to draw with.
    static bool ZoomDrawable(double aZoom, double px, double py);

    std::unique_ptr<TGrabInfo> FGrabInfo;
    std::unique_ptr<TAbObjPool> FPool;   // children of a composite; none for leaves
    bool FVisible = true;
    std::unique_ptr<TCustomMaker> FMaker;
    std::int64_t FId = 0;
    QRect FBoundsRect;
    TRealPoint FRCenter;
    float FVersion = 0.0f;
    std::unique_ptr<TExe> FEx;
    TGrabRect FPolygon;

private:
    TMakeInfo2 &FInfo;
    TCustomCompo *FParent = nullptr;
    std::vector<IObjWatcher *> FWatchers;
};

// Makes a node of class T the way the registry does.
template <typename T, typename... A>
std::unique_ptr<T> MakeObj(TMakeInfo2 &aInfo, A &&...args)
{
    auto obj = std::make_unique<T>(aInfo, std::forward<A>(args)...);
    obj->AfterCreate();
    return obj;
}

// The class reference of the registry for class T (TObjInfo.ObjClass).
template <typename T>
std::unique_ptr<TCommonObj> MakeAs(TMakeInfo2 &aInfo)
{
    return MakeObj<T>(aInfo);
}

} // namespace mirtas
