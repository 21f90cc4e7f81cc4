#pragma once
// The arc (円弧) and the sector (扇形): the centre, then start, middle and
// end on the circle (ArcForms). Both are placed click by click: the press
// puts the centre, and after click n handle n + 1 follows the mouse until
// the next click; the release of click 3 ends creation.
#include "figures/ArcForms.h"
#include "model/DrawExe.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

// Bounds from the drawn outline; the balance centre is the circle's centre.
class TCirclekoMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TCircleougMake : public TCirclekoMake {
public:
    using TCirclekoMake::TCirclekoMake;
};

// The lesson executor of the arc: the drawing executor as it is.
class TCirclekExe : public TDrawExe {
public:
    using TDrawExe::TDrawExe;
};

// What the arc and the sector share: the handle rules, creation and the own
// value, the central angle in whole degrees.
class TCustomArc : public TDrawObj {
public:
    TCustomArc(TMakeInfo2 &aInfo, const TObjParam &aParam);

    // The outline as drawn: the arc's polyline, or the sector's closed outline.
    virtual TGrabRect Outline(const TGrabRect &aPoints) const = 0;
    bool Creating() const { return ActiveGrabNo >= 0; }

    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // "固有値": the central angle; given one, the middle and the end turn
    // about the centre to it (whole degrees).
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QStringLiteral("度"); }
    void LoadData(TMetaStream &aStream) override;

    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AnchorGrab(int pGrab) const override { return ArcAnchorGrab(pGrab); }
    // Handle pSequence + 1 (while creating; -1 past the end).
    int ActiveGrab(int pSequence) const override;
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int MinGrabs() const override { return kArcGrabCount; }

    // The handle being placed while creating; -1 otherwise. Creation asks for
    // it through ActiveGrab.
    mutable int ActiveGrabNo = -1;

protected:
    virtual bool Hit(const TRealPoint &aPos, double aGrow) const = 0;
};

// 円弧: a line figure; filled (towards its chord) only when painted.
class TkCircleko : public TCustomArc {
public:
    explicit TkCircleko(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void CreateMode(TSysMode aMode) override;
    TGrabRect Outline(const TGrabRect &aPoints) const override { return ArcOutline(aPoints); }
    using TDrawObj::DrawObj;
    // With atCenter, a cross at the centre in the line's colour and width.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;

    bool FCoating; // the fill flag as made

protected:
    bool Hit(const TRealPoint &aPos, double aGrow) const override;
};

// 扇形
class TkCircleoug : public TCustomArc {
public:
    explicit TkCircleoug(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void CreateMode(TSysMode aMode) override;
    TGrabRect Outline(const TGrabRect &aPoints) const override { return SectorOutline(aPoints); }
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;

protected:
    bool Hit(const TRealPoint &aPos, double aGrow) const override;
};

} // namespace mirtas
