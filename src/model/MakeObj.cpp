/*
 * Keeps a node's look as a recorded QPicture: Update draws the node into a fresh picture unless
 * ClearsPicture says otherwise, Paint replays it at the origin, and SetCenter sizes the bounds
 * from the outline and the line width. TDrawMake also moves the link centre to the outline's
 * centroid and refreshes by invalidating, resizing, redrawing and invalidating again.
 */
#include "model/MakeObj.h"

#include "model/CommonObj.h"
#include "model/LeafObj.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QPainter>

namespace mirtas {

void TMakeObj::Paint(TCanvas &aCanvas)
{
    if (FGraphic)
        aCanvas.painter().drawPicture(0, 0, *FGraphic);
}

void TMakeObj::SetCenter()
{
    QRect box = PointsBox(Self().Points());
    // With no points there is no outline to grow, so the plain points box is kept as it is.
    if (Self().Points().empty()) {
        Self().SetBoundsRect(box);
        return;
    }
    const int half = RoundEven(Self().Param.Width / 2.0);
    // Example: Param.Width 4 gives half 2, so the box grows 2 on the left and top and 3 on the
    // right and bottom.
    box.adjust(-half, -half, half + 1, half + 1);
    Self().SetBoundsRect(box);
}

QRect TMakeObj::InvalidRect() const
{
    const int grow = Self().Param.Width / 2 + 1;
    return Self().BoundsRect().adjusted(-grow, -grow, grow, grow);
}

bool TMakeObj::ClearsPicture() const { return Self().Param.Transparency != 0; }

void TMakeObj::Update()
{
    // The old picture is dropped first, so a cleared node keeps no stale drawing.
    FGraphic.reset();
    if (ClearsPicture())
        return;
    auto picture = std::make_unique<QPicture>();
    QPainter painter(picture.get());
    TCanvas canvas(painter);
    Draw(canvas);
    painter.end();
    // The picture is only stored after painter.end(), so FGraphic never holds a recording still in
    // progress.
    FGraphic = std::move(picture);
}

bool TDrawMake::ClearsPicture() const
{
    return Self().Param.Coating && Self().Param.Transparency != 0;
}

void TDrawMake::SetCenter()
{
    TMakeObj::SetCenter();
    if (auto *leaf = dynamic_cast<TLeafObj *>(&Self()); leaf && !leaf->Points().empty())
        leaf->SetBCenter(Centroid(leaf->Points()));
}

void TDrawMake::Refresh()
{
    // The first call marks the old area and the second the area after SetCenter has changed the
    // bounds.
    Invalidate(false);
    SetCenter();
    Update();
    Invalidate(false);
}

TRealPoint TDrawMake::Centroid(const TGrabRect &aPoints) { return PolygonCentroid(aPoints); }

} // namespace mirtas
