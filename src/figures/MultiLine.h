#pragma once
// The polyline ("折れ線") and the polyline a lesson pen draws ("実折れ線").
#include "figures/PointsFigure.h"
#include "model/MakeObj.h"

namespace mirtas {

// Points joined by straight segments; every point is a handle.
class TMultiLine : public TPointsFigure {
public:
    explicit TMultiLine(TMakeInfo2 &aInfo);

    TGrabRect DefaultOutline() const override;
    // Maker TMultiLineMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;

    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The polyline of the dragged handles, 2 pixels wide.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect);
    // Within 5 of a segment.
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The diagonal of the bounding box after the move exceeds 10.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    int AnchorGrab(int pGrab) const override;
    // As every figure turns, about the anchor of the handle; point 0, its
    // own anchor, gives no centre to turn about and turns nothing.
    double RotateAngle(int aGrabNo, const TRealPoint &aOffSet, const TGrabRect &aRect) override;
    // Only the right button ends creation.
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int MinGrabs() const override { return 2; }

    // "固有値": the length in whole millimetres; Data scales the polyline
    // about its balance centre to the length given.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QStringLiteral("mm"); }

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// Made by a lesson pen with two points at the pen's first point. While it is
// still named "実折れ線" it is the stroke being drawn: a relative move moves
// its last point; an absolute move puts the last point at the position once
// there are more than 3 points, before that every point. Creation ends at
// once; a point put in is added at the end of the stroke.
class TMultiLineEx : public TMultiLine {
public:
    using TMultiLine::TMultiLine;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    using TMultiLine::Move;
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    bool IsCreateEnd(Qt::MouseButton, int, const TGrabRect &, const TRealPoint &) override { return true; }
    void SupPoint(const TRealPoint &pPoint) override;
    bool IsStroke() const;
};

// Bounds hold the band a click hits.
class TMultiLineMake : public TPolyObjMake {
public:
    using TPolyObjMake::TPolyObjMake;
    void SetCenter() override;
};

} // namespace mirtas
