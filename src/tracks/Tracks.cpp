/*
 * Implements the authoring trace, a label box with a small ring under it, tied to the object whose
 * path a lesson should draw. All the geometry rests on two points, the ring at kRing and the label
 * at kLabel. Handles, hit testing, drag outlines and the maker's bounds all turn those points into
 * fixed-size rectangles through RingRect and LabelRect. TTracksLink moves the ring onto the
 * followed object's RCenter, or back onto the label, and then resyncs the stored id and calls
 * ReMake. The id of the followed object is kept in FTargetId and is written as the record's last
 * int64.
 */
#include "tracks/Tracks.h"

#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "stream/MetaStream.h"
#include "tracks/TraceCommands.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace mirtas {

namespace {

// Converts each axis through RoundReal so that the pixel rectangles below are built from integers.
QPoint rounded(const TRealPoint &p) { return {RoundReal(p.rx), RoundReal(p.ry)}; }

// The rectangle from (l, t) to (r, b), as the model keeps boxes.
QRect fromTo(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// The rectangle drawn one pixel inside aRect's edges (as the original's
// Rectangle and Ellipse, whose right and bottom edges are left out).
QRect drawnIn(const QRect &aRect, int aShrink)
{
    // With aShrink 0 only the last column and row are dropped; with 1 the box (0,0,18,18) becomes
    // (1,1,15,15), since 18 - 2 - 1 = 15.
    return QRect(aRect.left() + aShrink, aRect.top() + aShrink, aRect.width() - 2 * aShrink - 1,
                 aRect.height() - 2 * aShrink - 1);
}

// Guards every place where a point is rounded or added, so NaN or infinite coordinates never reach
// the rectangles or the polygon.
bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

// Defaults for a newly placed trace: two grab handles to match the two points the constructor
// sets, and Value2 starting at kLayerAbove so that the "draw above" box starts checked.
TObjParam tracksParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow, awTrace);
    p.Width = 1;
    p.Grabs = 2;
    p.LineColor = clBlack;
    p.FaceColor = clNone;
    p.Transparency = 0;
    p.Coating = false;
    p.setObjValue(2);
    p.setValue2(TTracks::kLayerAbove);
    return p;
}

} // namespace

TTracks::TTracks(TMakeInfo2 &aInfo) : TDrawObj(aInfo, tracksParam())
{
    // Both points start at the origin; the first SetCenter after placing moves the bounds onto the
    // label point.
    FPolygon = {TRealPoint{0.0, 0.0}, TRealPoint{0.0, 0.0}};
    // The count of two matches the two polygon points and Param.Grabs; gfOwn hands both handles to
    // PtInOwnGrab and DrawOwnGrab below.
    for (int i = 0; i < 2; ++i)
        EnsureGrabInfo().SetGrabForm(i, gfOwn);
    SetLink(std::make_unique<TTracksLink>(*this));
}

const TObjInfo &TTracks::ClassInfo()
{
    // Built once, on the first call, by the lambda; later calls return the same object.
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1560, categories::Action.toString(), tracecmd::TraceName.toString(),
                                 setOf(otAtLine, otAuthor), setOf(atShow, awTrace), &MakeAs<TTracks>);
        i.Caption = QStringLiteral("軌 跡");
        i.Hint = QStringLiteral("軌跡を描く");
        i.FilePath = QStringLiteral("Trace.bmp");
        return i;
    }();
    return info;
}

// The mode is ignored: an authoring trace gets a maker in every mode and never gets an executor.
void TTracks::CreateMode(TSysMode) { SetMaker(std::make_unique<TTracksMake>(*this)); }

// ---- geometry ----

QRect TTracks::RingRect(const TRealPoint &aAt)
{
    // A non-finite point falls back to the origin. For (100,50) the ring spans (91,41) to
    // (109,59), an 18 by 18 box centred on the point.
    const QPoint p = finite(aAt) ? rounded(aAt) : QPoint();
    return fromTo(p.x() - 9, p.y() - 9, p.x() + 9, p.y() + 9);
}

QRect TTracks::LabelRect(const TRealPoint &aAt)
{
    const QPoint p = finite(aAt) ? rounded(aAt) : QPoint();
    // For (100,50) the label spans (81,40) to (120,63), 39 by 23, with 10 pixels above the point
    // and 13 below it.
    return fromTo(p.x() - 19, p.y() - 10, p.x() + 20, p.y() + 13);
}

// Falls back to FBCenter only while the polygon holds fewer than two points.
TRealPoint TTracks::BCenter() const { return FPolygon.size() > 1 ? FPolygon[kLabel] : FBCenter; }

TRealPoint TTracks::Ring() const { return FPolygon.empty() ? FBCenter : FPolygon[kRing]; }

// Shifts only handle pNo of a copy and records it in FGrab; an index out of range or a non-finite
// offset returns the copy unchanged and leaves FGrab as it was.
TGrabRect TTracks::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    TGrabRect grabs = pDragRect;
    if (pNo >= 0 && pNo < int(grabs.size()) && finite(pOffset)) {
        grabs[std::size_t(pNo)].rx += pOffset.rx;
        grabs[std::size_t(pNo)].ry += pOffset.ry;
        FGrab = pNo;
    }
    return grabs;
}

void TTracks::GrabToPolygon(const TGrabRect &aGrab)
{
    // Copies at most the first two points, growing FPolygon if it is shorter; any points past
    // index 1 are kept.
    for (std::size_t i = 0; i < aGrab.size() && i < 2; ++i) {
        if (FPolygon.size() <= i)
            FPolygon.resize(i + 1);
        FPolygon[i] = aGrab[i];
    }
}

// ---- drawing ----

void TTracks::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Only the label and its small ring are drawn here; the ring at point 0 is left to its handle.
    if (aPoints.size() < 2)
        return;
    const TRealPoint label = aPoints[kLabel];
    const QRect box = LabelRect(label);
    QPainter &painter = aCanvas.painter();
    painter.save();
    aCanvas.setBrush(clWhite);
    aCanvas.setPen(clBlack, 1);
    // The little ring hanging under the label.
    const int l = box.left(), r = box.left() + box.width(), b = box.top() + box.height();
    // The small ring's box is 9 pixels square, starts 5 pixels left of the label's middle and
    // reaches from 4 pixels above the label's bottom line to 5 below it. Because it is drawn
    // before the white-filled rectangle, the label hides its upper part.
    const int ringLeft = l + RoundEven((r - l) / 2.0) - 5;
    painter.drawEllipse(drawnIn(fromTo(ringLeft, b - 1 - 4, ringLeft + 9, b - 1 + 5), 0));
    painter.drawRect(drawnIn(box, 1));

    const QString text = QStringLiteral("軌跡");
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(Qt::blue));
    const QFontMetrics metrics(font);
    const QPoint at = rounded(label);
    // Centres the text on the label point by half its advance and puts the baseline one ascent
    // below y - 5, so the glyphs start 5 pixels above the point.
    painter.drawText(QPoint(at.x() - metrics.horizontalAdvance(text) / 2, at.y() - 5 + metrics.ascent()), text);
    painter.restore();
}

void TTracks::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 2)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    aCanvas.clearBrush();
    aCanvas.setPen(clBlack, 1);
    painter.drawRect(drawnIn(RingRect(aPoints[kRing]), 0));
    // The label outline is lengthened by 5 pixels so that the drag image also covers the small
    // ring hanging below it.
    painter.drawRect(drawnIn(LabelRect(aPoints[kLabel]).adjusted(0, 0, 0, 5), 0));
    painter.restore();
}

// ---- handles ----

QRect TTracks::OwnGrabRect(int aIndex) const
{
    // Rectangles relative to a point at the origin: (-9,-9,18,18) for the ring and (-19,-10,39,23)
    // for every other index.
    return aIndex == kRing ? RingRect({0.0, 0.0}) : LabelRect({0.0, 0.0});
}

bool TTracks::PtInOwnGrab(int aIndex, const QPoint &aPoint) const
{
    // Only the two known indices can be hit, and only once their point exists.
    if ((aIndex != kRing && aIndex != kLabel) || FPolygon.size() <= std::size_t(aIndex))
        return false;
    const TRealPoint at = FPolygon[std::size_t(aIndex)];
    return (aIndex == kRing ? RingRect(at) : LabelRect(at)).contains(aPoint);
}

void TTracks::DrawOwnGrab(TCanvas &aCanvas, int aIndex) const
{
    // Any other index that has a point is drawn as the label.
    if (aIndex < 0 || FPolygon.size() <= std::size_t(aIndex))
        return;
    const TRealPoint at = FPolygon[std::size_t(aIndex)];
    QPainter &painter = aCanvas.painter();
    painter.save();
    aCanvas.clearBrush();
    aCanvas.setPen(clRed, 1);
    if (aIndex == kRing) {
        const QRect ring = RingRect(at);
        painter.drawEllipse(drawnIn(ring, 1));
        // Shrinking the 18-pixel box by 8 leaves an ellipse 1 pixel wide at its centre.
        painter.drawEllipse(drawnIn(ring, 8)); // the dot in the middle
    } else {
        painter.drawRect(drawnIn(LabelRect(at), 1));
    }
    painter.restore();
}

// ---- the page ----

TCommonObj *TTracks::Search(const TRealPoint &aPos, TSearch aKind)
{
    // Even when the base test accepts the position, only the label counts: a click on the ring
    // alone finds nothing.
    if (!finite(aPos) || !PtinSelf(aPos, aKind))
        return nullptr;
    return LabelRect(BCenter()).contains(QPoint(RoundEven(aPos.rx), RoundEven(aPos.ry))) ? this : nullptr;
}

void TTracks::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    TDrawObj::Move(aOffset, aVList, aRelative);
    // Recomputes the bounds around the label at its new place.
    ReMake();
}

void TTracks::ReMake()
{
    // SetCenter runs before Update so that the maker updates from the fresh bounds.
    if (Maker()) {
        Maker()->SetCenter();
        Maker()->Update();
    }
}

// ---- the followed object ----

void TTracks::SetLinkedId(std::int64_t aId)
{
    // A zero or negative id means "take the current one": the linked object's id, or 0 when
    // nothing is linked. The link holder relies on this when it passes 0.
    if (aId <= 0)
        aId = LinkedObj() ? LinkedObj()->Id() : 0;
    FTargetId = aId;
}

void TTracks::SetLinkedObj(TCommonObj *aValue)
{
    TDrawObj::SetLinkedObj(aValue);
    FTargetId = aValue ? aValue->Id() : 0;
}

void TTracks::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    TPropField above;
    above.Group = QStringLiteral("表示");
    above.Caption = QStringLiteral("上に描く");
    above.Kind = TPropKind::Check;
    above.Get = [](const TCommonObj &o) { return QVariant(static_cast<const TTracks &>(o).DrawnAbove()); };
    above.Set = [](TCommonObj &o, const QVariant &v) {
        static_cast<TTracks &>(o).SetDrawnAbove(v.toBool());
        return QString();
    };
    aPages.push_back(TPropPage{QStringLiteral("軌 跡"), {above}});
}

// ---- storage ----

void TTracks::LoadOption(TMetaStream &aStream)
{
    // The current linked id is the default, so a record shorter than 8 bytes keeps it.
    FTargetId = LinkedObj() ? LinkedObj()->Id() : 0;
    if (aStream.remaining() >= qint64(sizeof(std::int64_t)))
        FTargetId = aStream.readInt64();
}

void TTracks::SaveOption(TMetaStream &aStream) const
{
    // A live link wins; FTargetId covers an id that has been read but not yet resolved.
    aStream.writeInt64(LinkedObj() ? LinkedObj()->Id() : FTargetId);
}

// ---- linking ----

bool TTracksLink::DoLink(TCommonObj *aObj)
{
    if (!aObj)
        return false;
    TContnrLink::DoLink(aObj);
    auto &trace = static_cast<TTracks &>(Self());
    // Success is judged by whether the base holder has made aObj its last link, not by the base
    // call's return.
    const bool linked = LastLink() == aObj;
    if (linked) {
        // The followed object's click runs nothing: its link only says
        // which trace draws its path.
        if (TLink *back = aObj->GetLink(); back && back->GetLink(0) != &trace)
            back->DoLink(&trace);
        TGrabRect points = trace.Points();
        // The ring moves only when both points exist and the object's centre is finite.
        if (points.size() >= 2 && finite(aObj->RCenter())) {
            points[TTracks::kRing] = aObj->RCenter();
            trace.SetPoints(points);
        }
        // Passing 0 picks up the new object's id through SetLinkedId.
        trace.SetLinkedId(0);
        trace.ReMake();
    }
    return linked;
}

void TTracksLink::RemoveLink(TCommonObj *aObj)
{
    // The target is captured before the base removal so that its back link can still be reached
    // afterwards.
    TCommonObj *target = LastLink();
    if (!target || !IsLinked(aObj))
        return;
    TContnrLink::RemoveLink(aObj);
    auto &trace = static_cast<TTracks &>(Self());
    // The back link is cut only while it still points at this trace.
    if (TLink *back = target->GetLink(); back && back->IsLinked() && back->GetLink(0) == &trace)
        back->RemoveLink(&trace);
    TGrabRect points = trace.Points();
    if (points.size() >= 2) {
        // Unlinked, the ring goes back onto the label point.
        points[TTracks::kRing] = points[TTracks::kLabel];
        trace.SetPoints(points);
    }
    trace.SetLinkedId(0);
    trace.ReMake();
}

// ---- maker ----

void TTracksMake::SetCenter()
{
    auto &trace = static_cast<TTracks &>(Self());
    // The label rectangle becomes the bounds, and both centres are copied from the label point, so
    // FBCenter holds it as the fallback for BCenter.
    trace.SetBoundsRect(TTracks::LabelRect(trace.BCenter()));
    trace.SetBCenter(trace.BCenter());
    trace.SetRCenter(trace.BCenter());
}

// A 39 by 23 label yields a 43 by 37 area, which also reaches the ring lying up to 4 pixels below
// the label.
QRect TTracksMake::InvalidRect() const { return Self().BoundsRect().adjusted(-2, -7, 2, 7); }

} // namespace mirtas
