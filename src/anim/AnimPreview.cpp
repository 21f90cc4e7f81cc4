// What the teacher sees of an animator while authoring: its box, the dotted
// path through its keys, the key copies shown, and the preview of the turn.
#include "anim/Animator.h"

#include "actions/ActionObj.h"
#include "model/CustomMaker.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace mirtas {

namespace {

// Rounds each coordinate with RoundReal so real points can be drawn and measured as integer
// pixels.
QPoint rounded(const TRealPoint &p) { return {RoundReal(p.rx), RoundReal(p.ry)}; }

// A NaN or infinite parameter counts as 0, so a broken angle or offset gives no turn or shift
// instead of spreading non-finite values through the coordinates.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// The points of the path: the target's centre, then every key's centre.
std::vector<QPoint> pathPoints(const TAnimator &aAnim)
{
    // Either empty, when there is no target or no key, or at least two points: the target's centre
    // and then one point per key, so a target with two keys gives three points.
    std::vector<QPoint> points;
    if (!aAnim.Target() || aAnim.KeyCount() == 0)
        return points;
    points.push_back(rounded(aAnim.Target()->BCenter()));
    for (int i = 0; i < aAnim.KeyCount(); ++i)
        points.push_back(rounded(aAnim.GetPosition(i)));
    return points;
}

QRect pointsRect(const std::vector<QPoint> &aPoints)
{
    // Each point adds a 1x1 rectangle to the union, and the result is widened by one pixel on
    // every side.
    QRect r;
    for (const QPoint &p : aPoints)
        r |= QRect(p, QSize(1, 1));
    return r.adjusted(-1, -1, 1, 1);
}

// Steps of one key in the preview: one point every 30 ms of its time. A
// time too short or too long for a sensible drawing is bounded.
int previewSteps(int aTimeMs)
{
    // A non-positive time gives 0 steps, which DrawTurnPreview treats as a key with nothing to
    // draw; 1000 ms gives 1000 / 30 = 33.3, which rounds to 33.
    if (aTimeMs <= 0)
        return 0;
    return std::min(RoundEven(double(aTimeMs) / 30.0), 10000);
}

} // namespace

void TAnimator::DrawObj(TCanvas &aCanvas)
{
    const QPoint at = rounded(BCenter());
    TCustomActionObj::DrawBox(aCanvas, TCustomActionObj::ActionRect(BCenter()), Param.LineColor, false);
    QPainter &painter = aCanvas.painter();
    // Save and restore keep the font, pen and brush set here from leaking into whatever paints
    // after the animator.
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(at.x() - 9, at.y() - 5 + QFontMetrics(font).ascent()), QStringLiteral("ｱﾆﾒ"));
    const std::vector<QPoint> path = pathPoints(*this);
    // A polyline needs two points; pathPoints yields none or at least two, so this only skips the
    // empty case.
    if (path.size() > 1) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(path.data(), int(path.size()));
    }
    painter.restore();
}

QRect TAnimator::PaintRect() const
{
    // The box is extended 5 px up and down, then joined with the path and with every visible key
    // copy, so a repaint of this area clears all of them.
    QRect area = BoundsRect().adjusted(0, -5, 0, 5) | pointsRect(pathPoints(*this));
    for (int i = 0; i < KeyCount(); ++i)
        if (KeyCopy(i)->GetVisible())
            area |= KeyCopy(i)->BoundsRect();
    return area;
}

QRect TAnimator::DrawTurnPreview(TCanvas &aCanvas) const
{
    const double angle = finiteOr0(ActParam.Angle);
    const TCommonObj *target = Target();
    // Nothing is drawn and an empty rectangle is returned unless rotation is among the execution
    // types and there is a non-zero finite angle, a key and a target.
    if (!inSet(ActParam.ExeType, exRotate) || angle == 0.0 || KeyCount() == 0 || !target)
        return {};
    double total = 0;
    for (int t : Times())
        total += t;
    // The angle is spread evenly over the sum of all key times: an angle of pi over times 500 and
    // 1500 gives pi / 2000 per millisecond, so each 30 ms step turns 30 times that.
    const double rate = total > 0 ? angle / total : 0.0; // radians per millisecond
    const TRealPoint offset{finiteOr0(ActParam.MovePosX), finiteOr0(ActParam.MovePosY)};
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QRect area;
    TRealPoint from = target->BCenter();
    double turned = 0;
    for (int k = 0; k < KeyCount(); ++k) {
        const TRealPoint to = GetPosition(k);
        const int n = previewSteps(GetTime(k));
        // A zero-time key draws nothing, but the next leg still starts from its position.
        if (n == 0) {
            from = to;
            continue;
        }
        const double e = 1.0 / double(n);
        // Each leg turns about its own start point shifted by the action's move offset.
        const TRealPoint centre{from.rx + offset.rx, from.ry + offset.ry};
        QPointF last;
        double used = turned;
        for (int i = 0; i <= n; ++i) {
            // The angle after i steps continues from where the previous leg stopped; with rate pi
            // / 2000 and 33 steps, a leg adds 33 * 30 * pi / 2000, about 0.495 pi.
            used = rate * 30.0 * i + turned;
            TRealPoint p = RotateAbout(from, centre, used);
            // The turned start point is then carried the fraction i / n of the way along the leg,
            // so turning and moving happen together.
            p = {p.rx + (to.rx - from.rx) * e * i, p.ry + (to.ry - from.ry) * e * i};
            const QPointF q(p.rx, p.ry);
            if (i > 0) {
                // Segments alternate green and gray, which makes the turning path read as dashed.
                painter.setPen(QPen(i % 2 == 0 ? QColor(Qt::green) : QColor(Qt::gray), 1));
                painter.drawLine(last, q);
            }
            area |= QRect(rounded(p), QSize(1, 1));
            last = q;
        }
        turned = used;
        from = to;
    }
    // The last key as it will rest: turned by the whole angle.
    if (std::unique_ptr<TCommonObj> ghost = KeyCopy(KeyCount() - 1)->CopySelf()) {
        const TRealPoint c = ghost->BCenter();
        ghost->SetPoints(RotateAbout(ghost->Points(), {c.rx + offset.rx, c.ry + offset.ry}, angle));
        ghost->SetVisible(true);
        if (ghost->Maker()) {
            ghost->Maker()->SetCenter();
            ghost->Maker()->Update();
        }
        ghost->Paint(aCanvas);
        area |= ghost->BoundsRect();
    }
    painter.restore();
    return area.adjusted(-1, -1, 1, 1);
}

QRect TAmnDeLink::DrawLinkLine(TCanvas &aCanvas, const QRect &aClipRect)
{
    // The turn preview is drawn before the ordinary link line, and both areas are returned
    // together so that invalidating the result clears both.
    const QRect turn = static_cast<const TAnimator &>(Self()).DrawTurnPreview(aCanvas);
    return turn | TContnrLink::DrawLinkLine(aCanvas, aClipRect);
}

} // namespace mirtas
