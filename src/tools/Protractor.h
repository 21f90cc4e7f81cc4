#pragma once
// The protractor (分度器): a half disc over its base with a degree scale,
// numbered every ten degrees and drawn at any zoom. Its handles only make
// it larger or smaller about its centre (turning is done by the base); the
// base ends and the top of the arc can be caught from a distance.
//
// Points: p0 (-175,-175) and p1 (175,-175) the top of the enclosing box,
// p2 (175,0) and p3 (-175,0) the ends of the base, p4 (0,0) its middle and
// the centre, p5 (175,12) and p6 (-175,12) the lower edge of the base strip.
// Handles: 0 the top of the arc, 1 = p2, 2 = p3, 3 = p4.
#include "model/MakeObj.h"
#include "model/ObjInfo.h"
#include "text/SimpleText.h"
#include "tools/ToolObj.h"

#include <QPainterPath>
#include <vector>

namespace mirtas {

// Bounds from the outline; the balance and turning centre is the centre p4.
class TProtractorMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TProtractor : public TToolObj {
public:
    // Below this radius a reshaping is refused.
    static constexpr double kMinRadius = 30.0;
    // Above this radius (device pixels) the one-degree ticks and the numbers
    // are drawn.
    static constexpr double kDetailRadius = 100.0;

    explicit TProtractor(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    static TGrabRect DefaultPoints();

    void CreateMode(TSysMode aMode) override;
    void LoadData(TMetaStream &aStream) override;

    // ---- drawing ----
    // At zoom 1 on the page: only pen widths depend on the zoom.
    using TToolObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    void ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
    // The triangle of the top and the base ends, the axis, and the strip's
    // lower edge, from the handles.
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The scale numbers run 180 ... 0 from the end where the scale starts,
    // unless the protractor is turned over (then 0 ... 180).
    bool NumbersClockwise() const;
    // The numbers the drawing of aPoints shows (none for a radius of 100 or
    // less): each centred in its box, upright at the top of the arc.
    struct TScaleNumber {
        QString Text;
        int Height = 0; // character height in device pixels
        TArray4Point Box;
    };
    std::vector<TScaleNumber> ScaleNumbers(const TGrabRect &aPoints) const;

    // ---- handles ----
    void PolygonToGrab(TGrabRect &aGrab) const override;
    // The seven points rebuilt from the four handles.
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // 0, 1, 2 → 3 (the centre); 3 → 0.
    int AnchorGrab(int pGrab) const override;
    int GrabAnchor(int aNo) const override { return AnchorGrab(aNo); }
    // A single press makes it.
    using TToolObj::IsCreateEnd;
    bool IsCreateEnd(Qt::MouseButton, int, const TGrabRect &, const TRealPoint &) override { return true; }
    int MinGrabs() const override { return 4; }
    std::optional<TGrabRect> OwnZone(int aGrab) const override;
    // The centre is what others snap to.
    TRealPoint AdsorbPosition() const override;

    // No own value.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    bool Data(const QString &aCommand, const QVariant &aArg) override;

    // The radius of the handles aGrabs after moving handle aNo by aOffset
    // (not finite when the handles are unusable).
    static double ReshapedRadius(int aNo, const TRealPoint &aOffset, const TGrabRect &aGrabs);

private:
    void SetOwnHandles();
    void DrawNumbers(TCanvas &aCanvas, const TGrabRect &aPoints);
    // The outline of a number at a height, made once: turned text would
    // otherwise be rasterised afresh on every drawing, as the font engine
    // keeps only a few turned copies of its glyphs.
    const QPainterPath &NumberOutline(const QString &aText, int aHeight);

    TLmSimpleText FCaption; // lays out the numbers in their boxes
    struct TOutline {
        QString Text;
        int Height;
        QPainterPath Path;
    };
    std::vector<TOutline> FOutlines;
};

} // namespace mirtas
