/*
 * Implements the guide cross: four arm-end handles around a crossing point, drawn as two dashed
 * lines through it that reach kReach each way. The crossing is the midpoint of the left and right
 * arm ends. The drawing, the snap position and the maker's bounds and centres are all derived from
 * it.
 */
#include "figures/ReferCross.h"

#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "model/DisplayNames.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <QPen>
#include <cmath>

namespace mirtas {

namespace {

// Left, right, top and bottom arm ends about (0, 0).
TGrabRect Arms(const TRealPoint &c)
{
    const double a = TReferCross::kArm;
    return {{c.rx - a, c.ry}, {c.rx + a, c.ry}, {c.rx, c.ry - a}, {c.rx, c.ry + a}};
}

TColor GuideColor() { return TColor(0xCC8822); } // a light blue (BGR)

} // namespace

TReferCross::TReferCross(TMakeInfo2 &aInfo) : TDrawObj(aInfo, LineDefaultParam(4, GuideColor()))
{
    // A help for placing objects: never written into the book.
    Param.ActType |= setOf(awNoSave);
    FPolygon = Arms({0, 0});
}

const TObjInfo &TReferCross::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::System.toString(), names::ReferCross.toString(),
                                             setOf(otAtLine) | setOf(otSystem) | setOf(otNoSave) | setOf(otAuthor),
                                             0, &MakeAs<TReferCross>);
    return info;
}

void TReferCross::CreateMode(TSysMode) { SetMaker(std::make_unique<TReferCrossMake>(*this)); }

TRealPoint TReferCross::Crossing() const
{
    // Handles 0 and 1 are the left and right arm ends, so their midpoint is the crossing. An
    // outline of fewer than two points gives (0, 0).
    return FPolygon.size() >= 2 ? MidPoint(FPolygon[0], FPolygon[1]) : TRealPoint{};
}

void TReferCross::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 4)
        return;
    const TRealPoint c = MidPoint(aPoints[0], aPoints[1]);
    QPainter &p = aCanvas.painter();
    // A cosmetic pen of width 1 stays one pixel wide under any painter scaling.
    QPen pen(toQColor(Param.LineColor), 1, Qt::DashLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(c.rx - kReach, c.ry), QPointF(c.rx + kReach, c.ry));
    p.drawLine(QPointF(c.rx, c.ry - kReach), QPointF(c.rx, c.ry + kReach));
}

bool TReferCross::PtInObj(const TRealPoint &pPoint) const
{
    if (FPolygon.size() < 4)
        return false;
    // Only the short arms, kArm each way from the crossing, are hit-tested, with width 1. The long
    // dashed lines are not tested.
    return StraightHit({FPolygon[0], FPolygon[1]}, pPoint, 1) || StraightHit({FPolygon[2], FPolygon[3]}, pPoint, 1);
}

void TReferCrossMake::SetCenter()
{
    auto &cross = static_cast<TReferCross &>(Self());
    // The lines run across the page: the bounds hold them all.
    const TRealPoint c = cross.Crossing();
    const int r = int(TReferCross::kReach);
    // This is a square of side 2 * kReach + 1 centred on the rounded crossing. For a crossing at
    // (10.4, 20.6) the left edge is 10 - 20000 = -19990 and the top is 21 - 20000 = -19979.
    cross.SetBoundsRect(QRect(int(std::lround(c.rx)) - r, int(std::lround(c.ry)) - r, 2 * r + 1, 2 * r + 1));
    cross.SetBCenter(c);
    cross.SetRCenter(c);
}

} // namespace mirtas
