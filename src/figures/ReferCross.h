#pragma once
// The guide cross ("基準線") of the authoring window's guide-line button:
// a horizontal and a vertical dashed line across the whole page through one
// point, which other objects snap to. It is a help for placing objects,
// never saved with the book and never recorded for undo; it moves as a
// whole (its arms are not reshaped).
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

class TReferCross : public TDrawObj {
public:
    // The arms that carry the handles, from the crossing point.
    static constexpr double kArm = 40.0;
    // How far the lines run each way: past any page.
    static constexpr double kReach = 20000.0;

    explicit TReferCross(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void CreateMode(TSysMode aMode) override;
    // The crossing point.
    TRealPoint Crossing() const;

    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // Near one of the arms.
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The arms keep their form: a dragged handle moves nothing.
    bool CheckForm(int, const TGrabRect &, TRealPoint &) override { return false; }
    int MinGrabs() const override { return 4; }
    TRealPoint AdsorbPosition() const override { return Crossing(); }
};

// Bounds hold the crossing's arms; balance and turning centre: the crossing.
class TReferCrossMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

} // namespace mirtas
