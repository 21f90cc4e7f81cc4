#pragma once
// The open curve ("開曲線"): a smooth curve through its points (the open
// spline engine), every point a handle.
#include "figures/PointsFigure.h"
#include "model/MakeObj.h"

namespace mirtas {

class TCurve : public TPointsFigure {
public:
    explicit TCurve(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override;
    // Maker TCurveMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;

    using TDrawObj::DrawObj;
    // The curve sampled at the drawing spacing, from its first point.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The curve sampled at the drag spacing; the segment for two points.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect);
    bool PtInObj(const TRealPoint &pPoint) const override;
    // As the polyline: the bounding box's diagonal after the move exceeds 10.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    // The last point for point 0, the first for the last, else the previous.
    int AnchorGrab(int pGrab) const override;
    // A right-button release ends creation once there are 3 points.
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int MinGrabs() const override { return 3; }

    // "固有値": the length of the drawn curve in whole millimetres; Data
    // scales the curve about its balance centre to the length given.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QStringLiteral("mm"); }
};

// Bounds of the drawn curve (which may leave its points' box), holding the
// band a click hits; repaints cover the bounds grown by a fifth of their
// diagonal.
class TCurveMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;

protected:
    QRect InvalidRect() const override;
};

} // namespace mirtas
