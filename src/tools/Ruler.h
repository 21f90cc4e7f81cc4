#pragma once
// The ruler (定規): a bar drawn at true size with millimetre ticks hanging
// from its measuring edge p0-p1, a red dot every 5 cm and a decorated mark
// every 10 cm. It reshapes as the rectangle does (corners along their
// diagonal, sides parallel, squared to the axes), its two ends can be caught
// from a distance, and its own value is its length in whole millimetres.
//
// Points: corners p0 (0,0), p1 (400,0), p2 (400,64), p3 (0,64) by default,
// then the handles 4 = mid(p3,p0) (left end), 5 = mid(p1,p2) (right end),
// 6 = mid(p0,p1), 7 = mid(p2,p3).
#include "model/MakeObj.h"
#include "model/ObjInfo.h"
#include "tools/ToolObj.h"

namespace mirtas {

// Bounds from the outline; the balance centre is the corners' centroid.
class TRulerMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TRuler : public TToolObj {
public:
    explicit TRuler(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // The default outline (corners and side middles).
    static TGrabRect DefaultPoints();

    void CreateMode(TSysMode aMode) override;
    void LoadData(TMetaStream &aStream) override;
    // Records older than 2.0 stored the ruler turned over: Transform gets
    // tfUpend, and tfLineSym too when p2 lies on the positive side of p1-p0.
    void LoadOption(TMetaStream &aStream) override;
    void LoadOption_Old(TMetaStream &aStream) override;

    // ---- drawing ----
    void ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
    // The body alone, half opaque.
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;

    // ---- handles ----
    void PolygonToGrab(TGrabRect &aGrab) const override;
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override { GrabToPolygon(aObjRect); }
    // The rectangle's rules; the length (handles 0-5, measured from the fixed
    // end) must stay at least 25 and the height at least 10, the height
    // (handles 6, 7) at least 25 and the length at least 10.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // 0↔1, 2↔3, 4↔5, 6↔7: the other end of the same side.
    int AnchorGrab(int pGrab) const override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    std::optional<TGrabRect> OwnZone(int aGrab) const override;
    // The zero of the scale (p0) is what others snap to.
    TRealPoint AdsorbPosition() const override;

    // ---- own value ----
    // "固有値": the length in whole millimetres; setting it to n moves the
    // right end (handle 5) so that the ruler is n mm long.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    QString OwnValueUnit() const override { return QStringLiteral("mm"); }
    // The length in whole millimetres of the screen at the page's zoom.
    int LengthMM() const;
    // Makes the ruler aMM millimetres long, its left end staying; false when
    // that length cannot be (not positive, too short for the ruler's rules).
    bool SetLengthMM(double aMM);

private:
    void SetOwnHandles();
};

} // namespace mirtas
