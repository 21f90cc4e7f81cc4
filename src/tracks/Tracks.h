#pragma once
// The trace as the teacher places it ("トレース", palette "軌 跡"): a label
// box with a ring, linked to the object whose path it draws in a lesson.
// Point 0 is the ring, the link end: once linked it sits on the followed
// object's turning centre, unlinked it lies on the label. Point 1 is the
// centre of the label and the trace's position. Both handles are drawn and
// hit by the trace itself.
//
// Linking is two-way: the trace's holder takes the followed object, and the
// followed object's click link points back at the trace, which is how a
// lesson knows that a dragged object leaves a path (its linked object
// carries awTrace).
//
// The stored record is the one the lesson trace (TTracksEx) reads and
// writes: the drawable record's header, the outline, the handle record,
// then the int64 id of the followed object (0 when none). Value2 of the
// parameters is the layer the lesson draws the path in: 11 above ordinary
// objects, 9 below them.
#include "actions/Links.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"

#include <cstdint>

namespace mirtas {

class TTracks : public TDrawObj, public IOwnGrab {
public:
    static constexpr int kRing = 0;
    static constexpr int kLabel = 1;
    // The layers a lesson draws the path in (Value2).
    static constexpr std::int32_t kLayerAbove = 11;
    static constexpr std::int32_t kLayerBelow = 9;

    explicit TTracks(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // The maker only: the authoring trace never runs anything.
    void CreateMode(TSysMode aMode) override;

    // ---- geometry ----
    // The rectangle of the ring around a point, and of the label.
    static QRect RingRect(const TRealPoint &aAt);
    static QRect LabelRect(const TRealPoint &aAt);
    // The label's centre (point 1).
    TRealPoint BCenter() const override;
    TRealPoint Ring() const;
    // Every form is accepted; only the handle dragged moves.
    bool CheckForm(int, const TGrabRect &, TRealPoint &) override { return true; }
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    void GrabToPolygon(const TGrabRect &aGrab) override;
    // The handle last dragged (1 when made).
    int LastGrab() const { return FGrab; }

    // ---- drawing ----
    using TDrawObj::DrawObj;
    // The label with "軌跡" and the small ring under it; the ring at point 0
    // is shown by its handle.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The ring's and the label's outlines at the dragged points.
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;

    // ---- handles of its own ----
    IOwnGrab *AsOwnGrab() override { return this; }
    bool PtInOwnGrab(int aIndex, const QPoint &aPoint) const override;
    void DrawOwnGrab(TCanvas &aCanvas, int aIndex) const override;
    // The ring's rectangle for handle 0, the label's for any other, both
    // relative to the handle's point.
    QRect OwnGrabRect(int aIndex) const override;

    // ---- the page ----
    // The label is what is hit.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // Nothing is done to a trace through handles or colours: it can neither
    // be sized, turned nor painted, and a click link may point at it.
    bool ICan(TActKind) const override { return false; }
    // A link source, never a link target.
    TCommonObj *LinkObjFrom(TCommonObj *aObj, int, int) override { return aObj ? nullptr : this; }
    using TDrawObj::Move;
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    void ReMake() override;

    // ---- the followed object ----
    // As linked: the id of the followed object, or the id read from the
    // book until that is resolved.
    std::int64_t GetLinkedId() const override { return FTargetId; }
    void SetLinkedId(std::int64_t aId) override;
    void SetLinkedObj(TCommonObj *aValue) override;

    // "上に描く" in "表示": Value2 11 when checked, 9 when not.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;
    bool DrawnAbove() const { return Param.value2() != kLayerBelow; }
    void SetDrawnAbove(bool aAbove) { Param.setValue2(aAbove ? kLayerAbove : kLayerBelow); }

    // ---- storage ----
    // int64: the followed object's id. A record that ends early keeps the
    // id of the object followed now (0 when none).
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

private:
    std::int32_t FGrab = kLabel;
    std::int64_t FTargetId = 0;
};

// The trace's link holder: one object that can be shown and is simple (as
// a container action's). Linking also points the object's click link back
// at the trace and puts the ring on the object's turning centre; unlinking
// undoes both.
class TTracksLink : public TContnrLink {
public:
    explicit TTracksLink(TTracks &aSelf) : TContnrLink(aSelf) {}
    bool DoLink(TCommonObj *aObj) override;
    void RemoveLink(TCommonObj *aObj) override;
};

// The label rectangle as bounds; repaints reach the ring under the label.
class TTracksMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;

protected:
    QRect InvalidRect() const override;
};

} // namespace mirtas
