#pragma once
// Composites: nodes with an ordered pool of children they own (books, pages,
// groups). Their record is followed by the child list: int32 count, then each
// child's record in pool order.
#include "model/AbObjPool.h"
#include "model/CommonObj.h"
#include "model/Nesting.h"

namespace mirtas {

class TCustomCompo : public TCommonObj {
public:
    explicit TCustomCompo(TMakeInfo2 &aInfo);
    TCustomCompo(TMakeInfo2 &aInfo, const TObjParam &aParam);
    ~TCustomCompo() override;

    TCustomCompo *AsCompo() override { return this; }
    TAbObjPool &Objs() const { return *FPool; }
    int Count() const { return FPool->Count(); }

    // Adds a child in sorted position (in front of its equals); returns it.
    TCommonObj *AddObj(std::unique_ptr<TCommonObj> aObj);
    // Takes a child out and hands it over; none when it is not a child.
    virtual std::unique_ptr<TCommonObj> RemoveObj(TCommonObj *aObj);

    void SetVisible(bool aValue) override;
    void SetLinkedId(std::int64_t aId) override;
    void CreateMode(TSysMode aMode) override;
    void Open(int aPNo) override;
    void Close() override;

    // Own record, then the child list.
    bool LoadFromStream(TMetaStream &aStream) override;
    void SaveToStream(TMetaStream &aStream) const override;
    // Frees the children, then reads int32 N and up to N records, stopping
    // early when the stream is exhausted or a length word is damaged.
    virtual void LoadChildList(TMetaStream &aStream);
    // int32 N and the children's records; children marked awNoSave are left
    // out and N counts the children written.
    virtual void SaveChildList(TMetaStream &aStream) const;

    // The position of aObj, or of the child that contains it; -1 when absent.
    int IndexOf(const TCommonObj *aObj) const override;
    void Move(const TRealPoint &aOffset) override;
    void Paint(TCanvas &aCanvas) override;
    void DrawObj(TCanvas &aCanvas) override;
    // Every visible child, in pool order.
    void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py) override;
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    // The frontmost hit among the children.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    void UpdateLink(TCustomCompo *aCompo) override;
    void UpdateLinkId() override;
    bool CanDrag(const TCommonObj *aObj) const override;
    int PriorityOf(const TCommonObj *aObj) const override;
    // Renames itself with aId, then every child with 0 (new names and ids).
    void ReName(std::int64_t aId) override;

    // The node of that id in the subtree (this one included); none when
    // absent. More than kMaxNesting nested composites raise EModelError
    // "<name>はリンク異常の可能性があります。".
    TCommonObj *GetObjs(std::int64_t aId) const;
    // The union of the children's bounds, or the node's own when empty.
    QRect InsideRect() const;
    // The id of the first child of that name; 0 when none.
    std::int64_t ObjIdx(const QString &aName) const;

private:
    TCommonObj *FindById(std::int64_t aId, int aDepth, QString &aNestedName) const;
};

// Composites whose handles are their outline.
class TRepreCompo : public TCustomCompo, public IRepresent {
public:
    using TCustomCompo::TCustomCompo;
    IRepresent *AsRepresent() override { return this; }
    void GrabToPolygon(const TGrabRect &aGrab) override { FPolygon = aGrab; }
    void PolygonToGrab(TGrabRect &aGrab) const override { aGrab = FPolygon; }
};

} // namespace mirtas
