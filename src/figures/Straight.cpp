/*
 * Implements the two-point straight line and its stroke variant; after loading, the outline is
 * always exactly two points. The maker puts the bounds and centres on the segment. Hit tests and
 * form checks go through the shared line helpers, and the own value is the length in millimetres,
 * converted with PixelsPerMM. The stroke variant changes only how Move treats its ends, and only
 * while its object name still equals its class name.
 */
#include "figures/Straight.h"

#include "figures/LineEdit.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineValues.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <cmath>

namespace mirtas {

namespace {

// This outline is used at construction and again when a loaded outline is unusable.
TGrabRect DefaultOutline() { return {{0, 0}, {96, 0}}; }

void DrawSegment(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() >= 2)
        aCanvas.painter().drawLine(RealToPoint(aPoints[0]), RealToPoint(aPoints[1]));
}

} // namespace

TCustomStraight::TCustomStraight(TMakeInfo2 &aInfo) : TDrawObj(aInfo, LineDefaultParam(2))
{
    FPolygon = DefaultOutline();
}

void TCustomStraight::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TStraightMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TCustomStraight::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    if (!UsableOutline(FPolygon, 2))
        FPolygon = DefaultOutline();
    // Points beyond the first two are dropped so the line always has exactly two handles.
    // FollowPointCount then runs on the trimmed outline.
    FPolygon.resize(2);
    FollowPointCount(*this);
}

void TCustomStraight::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    SetDrawStyle(aCanvas);
    DrawSegment(aCanvas, aPoints);
}

void TCustomStraight::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect) { DrawSegment(aCanvas, aRect); }

bool TCustomStraight::PtInObj(const TRealPoint &pPoint) const { return StraightHit(FPolygon, pPoint, Param.Width); }

bool TCustomStraight::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return StraightCheckForm(pRect, pNo, pOffset, Param.Width);
}

int TCustomStraight::AnchorGrab(int pGrab) const { return StraightAnchor(pGrab); }

bool TCustomStraight::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double v = 0.0;
    if (!OwnValueArg(aArg, v))
        return false;
    const std::optional<TGrabRect> line = StraightWithValue(FPolygon, v, PixelsPerMM());
    // When no line of that length can be made, the outline is kept and false is returned.
    if (!line)
        return false;
    FPolygon = *line;
    // The maker is refreshed so that the bounds and centres follow the moved end.
    if (Maker())
        Maker()->Refresh();
    return true;
}

bool TCustomStraight::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    aArg = StraightValue(FPolygon, PixelsPerMM());
    return true;
}

const TObjInfo &TStraight::ClassInfo()
{
    static const TObjInfo info =
        LineClassInfo(210, QStringLiteral("直線"), setOf(otAtLine), setOf(atShow, atDrag, atSize, atRotate, atAdsorb),
                      QStringLiteral("直線"), QStringLiteral("直線をかく"), QStringLiteral("fig_straight.jpg"),
                      &MakeAs<TStraight>);
    return info;
}

const TObjInfo &TStraightEx::ClassInfo()
{
    static const TObjInfo info =
        LineClassInfo(210, QStringLiteral("実直線"), setOf(otAtLine, otNoThumb), setOf(atShow, atDrag, atSize, atRotate),
                      QString(), QString(), QString(), &MakeAs<TStraightEx>);
    return info;
}

// The object name is compared with this class's name, so once the object is named 直線 the stroke
// behaviour of Move ends.
bool TStraightEx::IsStroke() const { return Param.ObjName == ClassInfo().Name; }

void TStraightEx::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    if (!IsStroke() || FPolygon.size() < 2) {
        TCustomStraight::Move(aOffset, aVList, aRelative);
        return;
    }
    // The list is cleared even when the offset below is rejected.
    if (aVList)
        aVList->clear();
    // A non-finite offset leaves both ends where they are.
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return;
    if (aRelative) {
        FPolygon[1].rx += aOffset.rx;
        FPolygon[1].ry += aOffset.ry;
    } else {
        FPolygon[0] = aOffset;
        FPolygon[1] = aOffset;
    }
    // The bounds and centres are recomputed here because the ends were changed directly.
    if (Maker())
        Maker()->SetCenter();
}

void TStraightMake::SetCenter()
{
    auto &line = static_cast<TDrawObj &>(Self());
    const TGrabRect &points = line.Points();
    // The bounds are computed with the line width and with a band of the width plus kLineHitBand.
    line.SetBoundsRect(LineBounds(points, line.Param.Width, double(line.Param.Width) + kLineHitBand));
    // With fewer than two points, the centres keep their previous values.
    if (points.size() >= 2) {
        const TRealPoint mid = MidPoint(points[0], points[1]);
        line.SetBCenter(mid);
        line.SetRCenter(mid);
    }
}

} // namespace mirtas
