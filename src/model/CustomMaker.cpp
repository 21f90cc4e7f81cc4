/*
 * The maker side of a node: drawing, naming, bounds from the outline, repainting and order within
 * the parent's pool, plus a variant that keeps the picture in a bitmap. ReMake runs the steps in a
 * fixed order: the handle points go into the outline, SetCenter boxes the outline into the bounds,
 * Update redraws the kept picture, and Invalidate asks the page surface to repaint. TMakeBmpObj
 * sizes its bitmap from the bounds at Open and draws into it shifted by the bounds' top-left.
 */
#include "model/CustomMaker.h"

#include "model/CommonObj.h"
#include "model/CustomCompo.h"
#include "model/MakeInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <algorithm>

namespace mirtas {

TCustomMaker::TCustomMaker(TCommonObj &aSelf) : FSelf(&aSelf), FInfo(aSelf.Info()) {}

void TCustomMaker::Draw(TCanvas &aCanvas)
{
    if (FExtDraw)
        FExtDraw(aCanvas);
    else
        FSelf->DrawObj(aCanvas);
}

QString TCustomMaker::CreateName(bool aForce)
{
    // A node whose id is still 0 is always named here; one that already has an id keeps its name
    // unless aForce is set.
    if (aForce || FSelf->Id() == 0)
        FInfo.CreateName(*FSelf);
    return FSelf->Name;
}

TCanvas *TCustomMaker::Canvas() const { return FInfo.Canvas; }

QRect TCustomMaker::InvalidRect() const { return FSelf->BoundsRect(); }

void TCustomMaker::Invalidate(bool aEraseBack)
{
    // Without a page surface (Base is null), nothing is repainted.
    if (FInfo.Base)
        FInfo.Base->InvalidateRect(InvalidRect(), aEraseBack);
}

void TCustomMaker::Paint(TCanvas &aCanvas) { Draw(aCanvas); }

void TCustomMaker::ReMake(const TGrabRect *aGrab)
{
    // The outline is replaced first so that SetCenter boxes the new points, and Update runs before
    // Invalidate so that the repaint shows the new picture.
    if (aGrab)
        if (IRepresent *r = FSelf->AsRepresent())
            r->GrabToPolygon(*aGrab);
    SetCenter();
    Update();
    Invalidate(false);
}

QRect TCustomMaker::PointsBox(const TGrabRect &aPoints)
{
    // No points give an empty rect rather than a box around a point that does not exist.
    if (aPoints.empty())
        return {};
    double l = aPoints.front().rx, r = l, t = aPoints.front().ry, b = t;
    for (const TRealPoint &p : aPoints) {
        l = std::min(l, p.rx);
        r = std::max(r, p.rx);
        t = std::min(t, p.ry);
        b = std::max(b, p.ry);
    }
    // Coordinates read from a book may be anything: the box is kept within
    // a range where its width, height and edges are all representable.
    auto side = [](double v) { return std::clamp(RoundEven(v), -kMaxCoordinate, kMaxCoordinate); };
    // Width and height are differences of the rounded edges. If the sides round to left 10, top 3,
    // right 31 and bottom 8, the box is QRect(10, 3, 21, 5). After clamping, the widest box is 2 ×
    // 2^26, which still fits an int.
    const int il = side(l), it = side(t);
    return QRect(il, it, side(r) - il, side(b) - it);
}

void TCustomMaker::SetCenter() { FSelf->SetBoundsRect(PointsBox(FSelf->Points())); }

void TCustomMaker::Refresh()
{
    Update();
    Invalidate(false);
}

void TCustomMaker::MoveBack()
{
    // A node without a parent has no pool to reorder, so nothing happens.
    if (TCustomCompo *parent = FSelf->Parent())
        parent->Objs().MoveBack(FSelf);
}

void TCustomMaker::MoveFront()
{
    if (TCustomCompo *parent = FSelf->Parent())
        parent->Objs().MoveFront(FSelf);
}

void TCustomMaker::MoveOrder(int aOrder)
{
    if (TCustomCompo *parent = FSelf->Parent())
        parent->Objs().MoveOrder(FSelf, aOrder);
}

void TMakeBmpObj::Open()
{
    const QRect b = Self().BoundsRect();
    // The bitmap is made only once, and only for non-empty bounds. While it is null, Paint draws
    // directly and UpdateDraw does nothing.
    if (FGraphic.isNull() && !b.isEmpty())
        FGraphic = QImage(b.size(), QImage::Format_ARGB32_Premultiplied);
}

void TMakeBmpObj::Paint(TCanvas &aCanvas)
{
    if (FGraphic.isNull())
        Draw(aCanvas);
    else
        aCanvas.painter().drawImage(Self().BoundsRect().topLeft(), FGraphic);
}

void TMakeBmpObj::Update() { UpdateDraw(nullptr); }

void TMakeBmpObj::UpdateDraw(const QImage *aGraphic)
{
    if (FGraphic.isNull())
        return;
    // The bitmap is cleared to transparent so that parts the node does not draw show what lies
    // beneath it.
    FGraphic.fill(Qt::transparent);
    QPainter painter(&FGraphic);
    if (aGraphic) {
        // A given image replaces the picture as it is, placed at the bitmap's origin, and the node
        // is not drawn.
        painter.drawImage(0, 0, *aGraphic);
        return;
    }
    // Page coordinates are shifted onto the bitmap. A node whose bounds start at (100, 50) draws
    // its point (100, 50) at pixel (0, 0).
    painter.translate(-Self().BoundsRect().topLeft());
    TCanvas canvas(painter);
    Draw(canvas);
}

} // namespace mirtas
