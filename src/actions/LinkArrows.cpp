// The arrows of authoring mode: from a selected object to each of its
// targets, and on along the targets' own links.
#include "actions/Links.h"

#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/ObjInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

constexpr double kHeadLength = 14.0;
constexpr double kHeadSpread = 15.0 * M_PI / 180.0;

// Actions and link machinery draw blue, events black, everything else red.
TColor arrowColor(const TCommonObj &aOwner)
{
    const TFormType form = aOwner.GetObjInfo().FormType;
    if (inSet(form, otAction) || inSet(form, otLink))
        return clBlue;
    return inSet(form, otEvent) ? clBlack : clRed;
}

// A page position as a whole pixel, kept where rectangles stay representable.
QPoint pixelOf(const TRealPoint &p)
{
    auto side = [](double v) {
        return std::clamp(RoundReal(v), -TCustomMaker::kMaxCoordinate, TCustomMaker::kMaxCoordinate);
    };
    return {side(p.rx), side(p.ry)};
}

// Walks one holder's targets and draws an arrow to each. While it exists
// the holder counts as being drawn (LinkDrawing), which stops the drawing
// from going round a loop of links.
class TDrawLinkIt {
public:
    TDrawLinkIt(TConcretaLink &aLink, TCanvas &aCanvas, const QRect &aClipRect)
        : FLink(aLink), FCanvas(aCanvas), FClipRect(aClipRect)
    {
        FLink.LinkDrawing = true;
    }
    ~TDrawLinkIt() { FLink.LinkDrawing = false; }
    TDrawLinkIt(const TDrawLinkIt &) = delete;
    TDrawLinkIt &operator=(const TDrawLinkIt &) = delete;

    // The next target to draw. A trace or a tray that points back at the
    // owner is passed over: its arrow would only retrace this one.
    bool HasNext()
    {
        const TCommonObj &owner = FLink.Self();
        while ((FinedObj = FLink.GetLink(FId++))) {
            const bool pointsBack = FinedObj->LinkedObj() == &owner
                && (inSet(FinedObj->Param.ActType, awTrace) || inSet(FinedObj->GetObjInfo().ActType, awTray));
            if (!pointsBack)
                return true;
        }
        return false;
    }
    TCommonObj *GetLink() const { return FinedObj; }
    QRect ClipRect() const { return FClipRect; }

    // Draws the arrow to the current target (none to the owner itself);
    // answers whether that target's own arrows are being drawn already.
    bool DrawLink()
    {
        if (FinedObj != &FLink.Self())
            DrawArrow();
        const TLink *next = FinedObj->GetLink();
        return next && next->LinkDrawing;
    }

private:
    void DrawArrow()
    {
        const TCommonObj &owner = FLink.Self();
        const TColor color = arrowColor(owner);
        const QPoint from = pixelOf(owner.LinkPos());
        const QPoint tip = pixelOf(FinedObj->LinkPos());
        QPainter &painter = FCanvas.painter();
        painter.save();
        FCanvas.setPen(color, 1);
        FCanvas.setBrush(color);
        painter.drawLine(from, tip);
        // The head: two corners 14 pixels back along the line, 15° to each side.
        const double back = std::atan2(double(from.y() - tip.y()), double(from.x() - tip.x()));
        auto corner = [&](double a) {
            return tip + QPoint(RoundReal(kHeadLength * std::cos(a)), RoundReal(kHeadLength * std::sin(a)));
        };
        const QPolygon head{tip, corner(back + kHeadSpread), corner(back - kHeadSpread)};
        painter.drawPolygon(head);
        FClipRect |= QRect(QPoint(std::min(from.x(), tip.x()), std::min(from.y(), tip.y())),
                           QPoint(std::max(from.x(), tip.x()), std::max(from.y(), tip.y())));
        FClipRect |= head.boundingRect();
        // Owners that keep their targets in order number them from 1.
        if (inSet(owner.GetObjInfo().FormType, otLink)) {
            const QString label = QString::number(FId);
            const int h = QFontMetrics(painter.font()).height();
            const int x = from.x() < tip.x() ? tip.x() - 1 : tip.x() - h / 2;
            const int y = from.y() < tip.y() ? tip.y() - 1 : tip.y() - h;
            const QRect box(x, y, std::max(h, QFontMetrics(painter.font()).horizontalAdvance(label)), h);
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
            FClipRect |= box;
        }
        painter.restore();
    }

    TConcretaLink &FLink;
    TCanvas &FCanvas;
    TCommonObj *FinedObj = nullptr;
    int FId = 0;
    QRect FClipRect;
};

} // namespace

QRect TConcretaLink::DrawLinkLine(TCanvas &aCanvas, const QRect &aClipRect)
{
    int budget = kMaxDrawnHolders;
    return DrawArrows(aCanvas, aClipRect, budget);
}

QRect TConcretaLink::DrawArrows(TCanvas &aCanvas, const QRect &aClipRect, int &aBudget)
{
    if (LinkDrawing || aBudget <= 0)
        return {};
    --aBudget;
    QRect result;
    TDrawLinkIt it(*this, aCanvas, aClipRect);
    while (it.HasNext()) {
        if (it.DrawLink())
            continue;
        TCommonObj *target = it.GetLink();
        TLink *next = target->GetLink();
        if (!next || !target->LinkedObj())
            continue;
        auto *concrete = dynamic_cast<TConcretaLink *>(next);
        result |= concrete ? concrete->DrawArrows(aCanvas, aClipRect, aBudget) : next->DrawLinkLine(aCanvas, aClipRect);
    }
    return result | it.ClipRect();
}

} // namespace mirtas
