#pragma once
// The closed curve ("閉曲線"): a smooth loop through its points (the cyclic
// spline engine), painted white by default, every point a handle.
#include "figures/PointsFigure.h"
#include "model/MakeObj.h"

namespace mirtas {

class TClosedCurve : public TPointsFigure {
public:
    explicit TClosedCurve(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override;
    // Maker TClosedCurveMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;

    using TDrawObj::DrawObj;
    // The loop sampled at the drawing spacing, filled when painted.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The loop sampled at the drag spacing.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect);
    // Inside the loop when painted, else near it.
    bool PtInObj(const TRealPoint &pPoint) const override;
    // While the curve is being created every move; afterwards only moves that
    // keep the loop from crossing itself.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    // The point half-way round.
    int AnchorGrab(int pGrab) const override;
    // Creation step n places point n + 1 (it follows the mouse).
    int ActiveGrab(int pSequence) const override;
    // A right-button release ends creation once there are 3 points.
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int MinGrabs() const override { return 3; }
    // The samples at the drawing spacing, closed by point 0.
    int AreaPoints(std::span<TRealPoint> aPoints) const override;

    // "固有値": the area of the drawn loop in square centimetres; Data scales
    // the loop about its balance centre to the area given.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;

    // The loop sampled at the drawing spacing, as last computed by the maker.
    const TGrabRect &SplPoints() const { return FSplPoints; }
    void SetSplPoints(TGrabRect aPoints) { FSplPoints = std::move(aPoints); }
    // The point following the mouse while the curve is being created; -1 otherwise.
    int ActiveGrabNo() const { return FActiveGrabNo; }

private:
    TGrabRect FSplPoints;
    mutable int FActiveGrabNo = -1;
};

// Keeps the samples; bounds of the samples grown by the line width and the
// band a click hits; balance and turning centre: the control points' centroid.
class TClosedCurveMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

} // namespace mirtas
