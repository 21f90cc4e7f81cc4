#pragma once
// The ellipse (楕円) and the circle (真円): four handles at the ends of two
// axes, drawn from four Bézier quarters (EllipseForms).
#include "figures/EllipseForms.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

// Bounds: the outer box of the drawn curve, grown by width div 2 + 1 (right
// and bottom one more); the balance centre is the centroid of the four points.
class TCircleMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TCustomCircle : public TDrawObj {
public:
    TCustomCircle(TMakeInfo2 &aInfo, TEllipseKind aKind);

    TEllipseKind Kind() const { return FKind; }
    TEllipseShape Shape() const { return EllipseShapeOf(FPolygon); }

    void CreateMode(TSysMode aMode) override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // "固有値": the area pi a b.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    void LoadData(TMetaStream &aStream) override;

    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    using TDrawObj::DrawObj;
    // Filled with the prepared brush; outlined with the line, or in the face
    // colour one pixel wide when there is no line.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int CreateEndGrab() const override { return kEllipseCreateEndGrab; }
    int MinGrabs() const override { return kEllipseGrabCount; }

private:
    TEllipseKind FKind;
};

// 楕円
class TkCircle : public TCustomCircle {
public:
    explicit TkCircle(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 真円
class TkCircles : public TCustomCircle {
public:
    explicit TkCircles(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
