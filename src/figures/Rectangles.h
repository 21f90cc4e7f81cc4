#pragma once
// The quadrilaterals: 四角形, 平行四辺形, 台形, 正方形, 菱形 and 長方形. One
// base keeps the shape rules of its kind (QuadForms) and the drawing, hit
// test and own value they share.
#include "figures/QuadForms.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

// Bounds from the outline; the balance centre is the corners' centroid.
class TDrawRectMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TCustomRect : public TDrawObj {
public:
    TCustomRect(TMakeInfo2 &aInfo, TQuadKind aKind);

    TQuadKind Kind() const { return FKind; }
    // The four corners.
    TGrabRect Corners() const;

    void CreateMode(TSysMode aMode) override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    void LoadData(TMetaStream &aStream) override;

    // The outline is the handle list: corners, then the side midpoints
    // (recomputed from the corners).
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AnchorGrab(int pGrab) const override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int CreateEndGrab() const override;
    int MinGrabs() const override;

private:
    bool Hit(const TRealPoint &aPos, double aGrow) const;

    TQuadKind FKind;
};

// 四角形
class TkRectanglef : public TCustomRect {
public:
    explicit TkRectanglef(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 平行四辺形
class TkRectangleh : public TCustomRect {
public:
    explicit TkRectangleh(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 台形
class TkRectangled : public TCustomRect {
public:
    explicit TkRectangled(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 正方形
class TkRectangles : public TCustomRect {
public:
    explicit TkRectangles(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 菱形
class TkRecthisi : public TCustomRect {
public:
    explicit TkRecthisi(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// 長方形
class TRectangle : public TCustomRect {
public:
    explicit TRectangle(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
