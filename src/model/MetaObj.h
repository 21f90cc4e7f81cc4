#pragma once
// The drawable object base: every object drawn from an outline (figures,
// teaching tools, stamps, pictures, text boxes) derives from TDrawObj. It
// gives the common parameters their meaning for drawing, draws through the
// picture its maker keeps, hit-tests, maps handles to the outline, turns,
// mirrors and scales, answers its own value ("固有値") as an area, and
// writes the option fields every drawable record carries after its own
// data. Concrete classes override the geometry operations.
#include "model/LeafObj.h"

#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <span>

namespace mirtas {

class TCanvas;

// The option fields of every drawable record.
struct TObjOption {
    static constexpr double kDefaultAdsorb = 23.0;

    std::int64_t Click = 0;          // id of the object this one is linked to
    double Adsorb = kDefaultAdsorb;  // snapping distance in pixels at zoom 1
    std::int64_t Option1 = 0;        // class-specific
    std::int64_t Option2 = 0;

    // Option1 and Option2 seen as four int32 (Value1 .. Value4, aNo 1-4):
    // the low and the high word of Option1, then of Option2.
    std::int32_t Value(int aNo) const;
    void SetValue(int aNo, std::int32_t aValue);
};

// What records older than 2.0 keep in place of the option fields.
struct TOldEvent {
    QString Click; // the click target, as text
};

class TDrawObj : public TRepreLeaf {
public:
    // PtInObj grows the outline's box by this on every side.
    static constexpr int kHitMargin = 5;
    // Half the length of each arm of the centre mark.
    static constexpr int kCenterMark = 5;
    // How opaque a painted transparent object is drawn.
    static constexpr double kTransparentOpacity = 0.5;

    explicit TDrawObj(TMakeInfo2 &aInfo);
    TDrawObj(TMakeInfo2 &aInfo, const TObjParam &aParam);
    ~TDrawObj() override;

    // ---- node operations ----

    // Maker TDrawMake; in lesson mode also the executor TDrawExe.
    void CreateMode(TSysMode aMode) override;
    // The leaf search (bounds and search kind), then PtInObj on the rounded point.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    std::int64_t GetLinkedId() const override { return EventParam.Click; }
    // Click := aId when positive, else the id of the linked object, else 0;
    // with 0, atAction leaves ActType.
    void SetLinkedId(std::int64_t aId) override;
    // Before saving: the linked object's id (0 when none). Without a link
    // holder the stored id is kept, so that an id read from a file survives
    // until links are resolved.
    void UpdateLinkId() override
    {
        if (GetLink() && !KeepsStoredLink())
            SetLinkedId(0);
    }
    // The maker redraws the picture.
    void ReMake() override;
    // ReMake, then the area is repainted (without erasing).
    void Update() override;
    // After a colour change: a painted transparent object is rebuilt.
    virtual void ColorChanged();
    void ReMakeFrontObj(TCustomCompo *aObjList, TObjList *aOverTopList) override;

    using TRepreLeaf::Move;
    // aVList is cleared; an offset within 0.001 of zero in both directions,
    // or one that is not finite, moves nothing.
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    // Every outline point about aOrg; a rate that is not a positive number
    // changes nothing.
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    // Mirrors left-right about the middle of the outline's own x range and
    // toggles tfLineSym in Transform; TurnUpside does the same with y and tfUpend.
    virtual void ReverseObj();
    virtual void TurnUpside();
    // The mirror commands: turned over left to right (the centres follow)
    // or upside down, then rebuilt.
    void Mirror(bool aUpside);

    // The kept picture; a painted transparent object (which has none) and
    // an object not yet drawn are drawn directly.
    void Paint(TCanvas &aCanvas) override;
    // The class's drawing of the outline, then the centre mark.
    void DrawObj(TCanvas &aCanvas) override;
    // The class's drawing of given points (the outline or a dragged copy).
    // Base: the closed polygon with the drawing set-up.
    virtual void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints);
    // For the call the line width is max(1, aZoom × Width rounded) (at most
    // 255) and the pen starts clear; the outline, scaled by aZoom and
    // shifted by (px, py), is drawn with ZMDrawObj. The pen is then chosen
    // as at zoom 1, whatever the screen's zoom, since the width is already
    // scaled. A painted transparent object is drawn semi-transparently.
    void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py) override;

    // "固有値": the area in square centimetres (see Value); Data scales the
    // object about its link centre to the area given (the value itself, or
    // the second of [source, value, tag]). False for a value that is not a
    // positive number and for an object without area.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    // The unit of the own value, also answered as "固有値単位".
    virtual QString OwnValueUnit() const { return QStringLiteral("cm²"); }

    // int64 Click (the linked object's id when linked), float64 Adsorb,
    // int64 Option1, int64 Option2. Records older than 2.0 hold the old
    // event block instead: four strings, the first kept in FOldEvent.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

    // ---- representation operations ----

    // With atCenter in ActType on a surface class: a cross of kCenterMark
    // pixels to each side of the link centre, in the line's width and colour.
    void DrawCenterMark(TCanvas &aCanvas);
    // The snapping distance at the current zoom: Adsorb × zoom.
    double AdsorbRange() const;
    double AdsorbRangeOf() const override { return AdsorbRange(); }
    void SetAdsorbRange(double aRange) { EventParam.Adsorb = aRange; }
    // The opposite handle of an eight-handle frame: 0↔2, 1↔3, 4↔5, 6↔7;
    // -1 for any other handle.
    virtual int GrabAnchor(int aNo) const;
    virtual int AnchorGrab(int pGrab) const { return GrabAnchor(pGrab); }
    virtual int ActiveGrab(int pSequence) const { return GrabAnchor(pSequence); }
    // Copies up to aPoints.size() outline points; returns how many.
    virtual int AreaPoints(std::span<TRealPoint> aPoints) const;
    // The handle checked when creation by clicks may end.
    virtual int CreateEndGrab() const { return 2; }
    virtual void SetPolygon(const TGrabRect &aObjRect) { FPolygon = aObjRect; }
    // Draws given points at a zoom; classes with a zoomed drawing of their
    // own override it, others draw plainly.
    virtual void ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom);
    // Multiplies every outline coordinate; a rate that is not a positive
    // number changes nothing.
    virtual void ZoomPolygon(double aRate);
    // In the outline's integer box grown by kHitMargin on every side.
    virtual bool PtInObj(const TRealPoint &pPoint) const;
    // Whether moving handle pNo of pRect by pOffset gives an acceptable
    // form (classes may also correct the offset). Base: always.
    virtual bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset);
    // The handles after moving handle pNo by pOffset. Base: that handle moves.
    virtual TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth);
    // Copies the outline when aBuffer can hold it; the point count, 0 when too small.
    int GetPolygon(std::span<TRealPoint> aBuffer) const;
    // Painting with the colour tool: FaceColor := aColor, Coating := true
    // unless aColor is "none"; aMore := true. Always true.
    virtual bool TakeColor(const TRealPoint &aPoint, TColor aColor, bool &aMore);
    // Remove / add an outline point (classes with free outlines). DelPoint
    // answers whether the point went.
    virtual bool DelPoint(int) { return false; }
    virtual void SupPoint(const TRealPoint &) {}
    // Whether creation by clicks ends at this release: the right button ends
    // it; otherwise, from the second click on (pSequence ≥ 1), whether
    // moving handle CreateEndGrab (its point in pRect, rounded) to pNew
    // passes CheckForm.
    virtual bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew);
    bool IsCreateEnd(int pSequence, const TGrabRect &pRect, const TRealPoint &pNew);
    virtual int MinGrabs() const { return 8; }
    // Turns aPoints (the outline when none) by aAngle radians, clockwise on
    // the screen, about RCenter. An angle that is not finite turns nothing.
    virtual void Rotate(double aAngle, TGrabRect *aPoints = nullptr);
    // Turning by dragging handle aGrabNo of aRect by aOffSet: 0 when the
    // handle has no anchor; otherwise RCenter becomes the anchor's point (or
    // the centre part's rotation centre, when the object has one) and the
    // answer is the bearing of the dragged point about it minus the bearing
    // of the handle's point before the drag.
    virtual double RotateAngle(int aGrabNo, const TRealPoint &aOffSet, const TGrabRect &aRect);
    // The centre part's rotation centre; else the anchor handle's point
    // (RCenter when the handle has none).
    virtual TRealPoint RotateCenter(int aGrabNo, const TRealPoint &aOffSet) const;
    // The part the object turns about: the first object it is linked to
    // whose class is a centre class (otCenter); none when there is none.
    const TCommonObj *CenterPart() const;
    // Brush solid in FaceColor when painted, else clear; pen clear when the
    // line colour is "none", else the settings object's zoom-aware pen.
    virtual void SetDrawStyle(TCanvas &aCanvas);
    // The image shown while the object is dragged: its drawing at aPoints,
    // half opaque.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints);

    // Whether painted and transparent (drawn without a kept picture).
    bool IsTranslucent() const { return Param.Coating && Param.Transparency != 0; }
    // The screen's pixels per millimetre, from the settings object.
    double PixelsPerMM() const;

    TObjOption EventParam;
    std::unique_ptr<TOldEvent> FOldEvent; // only for a record older than 2.0

private:
    // Draws without the kept picture (semi-transparently when translucent).
    void DrawDirect(TCanvas &aCanvas);
    // The outline's area in square pixels; 0 with fewer than 3 points.
    double OutlineArea() const;

    bool FZoomDrawing = false; // inside ZoomDraw: the width is already scaled
};

} // namespace mirtas
