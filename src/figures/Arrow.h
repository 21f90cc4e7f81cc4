#pragma once
// The bent arrow ("矢印"): tip, head point, corner and tail (ArrowShape.h),
// drawn as a filled head and a shaft bent at the corner.
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

class TkArrow : public TDrawObj {
public:
    explicit TkArrow(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // Maker TArrowMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;
    // An unusable outline from a book becomes the default one.
    void LoadData(TMetaStream &aStream) override;
    // Only four handles make an arrow.
    void GrabToPolygon(const TGrabRect &aGrab) override;

    using TDrawObj::DrawObj;
    // The head filled in the pen's colour, then the shaft.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The outline of the head and the bent line tip-corner-tail.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect);
    bool PtInObj(const TRealPoint &pPoint) const override;

    // Creation: the press places the tip; the corner follows the mouse (the
    // head point kept on the shaft by the creation rule and the tail going
    // along), then the tail follows; creation ends when the tail is placed.
    // Afterwards the handle rules of ArrowShape.h.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AnchorGrab(int pGrab) const override;
    int ActiveGrab(int pSequence) const override;
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int CreateEndGrab() const override { return 3; }
    int MinGrabs() const override { return 4; }

    // "固有値": the angle at the corner from the tail arm round to the tip
    // arm in whole degrees; Data turns the tip and the head point about the
    // corner to the angle given.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QStringLiteral("度"); }

    // Whether the arrow was painted when it was made.
    bool FCoating = false;
    // The handle following the mouse while the arrow is being created; -1 otherwise.
    int ActiveGrabNo() const { return FActiveGrabNo; }

private:
    mutable int FActiveGrabNo = -1;
};

// Bounds hold the head and the band a click hits; balance and turning
// centre: the corner.
class TArrowMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

} // namespace mirtas
