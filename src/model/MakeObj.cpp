#include "model/MakeObj.h"

#include "model/CommonObj.h"
#include "model/LeafObj.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <cmath>

namespace mirtas {

void TMakeObj::Paint(TCanvas &aCanvas)
{
    if (FGraphic)
        aCanvas.painter().drawPicture(0, 0, *FGraphic);
}

void TMakeObj::SetCenter()
{
    QRect box = PointsBox(Self().Points());
    if (Self().Points().empty()) {
        Self().SetBoundsRect(box);
        return;
    }
    const int half = RoundEven(Self().Param.Width / 2.0);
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
    FGraphic.reset();
    if (ClearsPicture())
        return;
    auto picture = std::make_unique<QPicture>();
    QPainter painter(picture.get());
    TCanvas canvas(painter);
    Draw(canvas);
    painter.end();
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
    Invalidate(false);
    SetCenter();
    Update();
    Invalidate(false);
}

TRealPoint TDrawMake::Centroid(const TGrabRect &aPoints)
{
    const size_t n = aPoints.size();
    if (n == 0)
        return {};
    double area2 = 0.0, cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const TRealPoint &a = aPoints[i];
        const TRealPoint &b = aPoints[(i + 1) % n];
        const double cross = a.rx * b.ry - b.rx * a.ry;
        area2 += cross;
        cx += (a.rx + b.rx) * cross;
        cy += (a.ry + b.ry) * cross;
    }
    if (std::abs(area2 / 2.0) <= 0.1) {
        const TRealPoint &first = aPoints.front();
        const TRealPoint &last = aPoints.back();
        return {(first.rx + last.rx) / 2.0, (first.ry + last.ry) / 2.0};
    }
    return {cx / (3.0 * area2), cy / (3.0 * area2)};
}

} // namespace mirtas
