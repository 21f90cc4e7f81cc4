#pragma once
// The triangles: 三角形, 等積三角形 (an authoring and a lesson class),
// 直角三角形, 直角2等辺3角形, 正三角形 and 二等辺三角形. One base keeps the
// shape rules of its kind (TriangleForms) and the drawing, hit test and own
// value they share.
#include "figures/TriangleForms.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

// Bounds from the outline; the balance centre is the vertices' centroid.
class TTrianglMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TCustomTriangl : public TDrawObj {
public:
    // The side handles 3-5 do not snap.
    TCustomTriangl(TMakeInfo2 &aInfo, TTriKind aKind);

    TTriKind Kind() const { return FKind; }
    TGrabRect Vertices() const;

    void CreateMode(TSysMode aMode) override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    void LoadData(TMetaStream &aStream) override;

    // The outline is the handle list: vertices, then the side handles
    // (recomputed from the vertices).
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AnchorGrab(int pGrab) const override;
    // Creation: the press places vertex 0, then handles 5, 3, 4, 1, 2, 0
    // follow the mouse step by step.
    int ActiveGrab(int pSequence) const override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int CreateEndGrab() const override { return kTriCreateEndGrab; }
    int MinGrabs() const override { return kTriGrabCount; }

private:
    bool Hit(const TRealPoint &aPos, double aGrow) const;
    void SideHandlesDoNotSnap();

    TTriKind FKind;
};

// 三角形
class TkTriangl : public TCustomTriangl {
public:
    explicit TkTriangl(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 等積三角形 while authoring: shaped freely.
class TkTriangle : public TCustomTriangl {
public:
    explicit TkTriangle(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 等積三角形 in a lesson: a vertex slides parallel to the opposite side, so
// the area never changes; the sides do not move.
class TkTrianglep : public TCustomTriangl {
public:
    explicit TkTrianglep(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    bool FCoating; // the fill flag as made
};

// 直角三角形: the right angle at vertex 1.
class TkTriangle3 : public TCustomTriangl {
public:
    explicit TkTriangle3(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 直角2等辺3角形: the right angle at vertex 2, hypotenuse 0-1.
class TkTriangle4 : public TCustomTriangl {
public:
    explicit TkTriangle4(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 正三角形: handles 3-5 are the feet of the altitudes.
class TkTriangles : public TCustomTriangl {
public:
    explicit TkTriangles(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 二等辺三角形: apex 0, base 1-2. Records before 2.12 kept the apex as their
// third point; they are put in today's order as they are read.
class TIsoscelesTriangle : public TCustomTriangl {
public:
    static constexpr float kReorderedVersion = 2.12f;

    explicit TIsoscelesTriangle(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    float GetVersion() const override;
    void LoadOption(TMetaStream &aStream) override;

    // Its default six points.
    static TGrabRect Defarect() { return TriDefault(TTriKind::Isosceles); }

private:
    // New 0 <- old 1, new 1 <- old 2, new 2 <- old 0, with their handle
    // forms, modes and cursors.
    void ReorderOldPoints();
};

} // namespace mirtas
