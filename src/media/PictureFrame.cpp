/*
 * Implements TPictureFrame, the drawable frame shared by stamps and still pictures. It is an
 * eight-point polygon made by FrameOf, reshaped through QuadWithDerived as a rectangle, and
 * resized with its proportions kept. Drawing asks the subclass for its entry through Entry, turns
 * the outline into a TPictureInfo with PictureGeometry, and renders through RenderPicture. The
 * result is cached in FRender, FRenderInfo and FRenderEntry until IsMove reports a change;
 * ReverseObj and TurnUpside drop that cache. CheckForm and FormatGrab together shape and vet each
 * drag, while LoadOption and SaveOption store the two mirror flags.
 */
#include "media/PictureFrame.h"

#include "figures/FigureMath.h"
#include "figures/QuadForms.h"
#include "figures/Rectangles.h"
#include "media/PictureStore.h"
#include "model/DrawExe.h"
#include "model/MakeInfo.h"
#include "platform/Canvas.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace mirtas {

namespace {

// kMinSide is the smallest side a shrinking frame may reach; kMinArea is the area every resized
// frame must exceed, in pixels.
constexpr int kMinSide = 9;
constexpr double kMinArea = 90;

// A loaded frame is usable only with at least eight points, each finite and within a million of
// the origin on both axes.
bool saneFrame(const TGrabRect &aPoints)
{
    if (aPoints.size() < 8)
        return false;
    for (const TRealPoint &p : aPoints)
        if (!std::isfinite(p.rx) || !std::isfinite(p.ry) || std::fabs(p.rx) > 1e6 || std::fabs(p.ry) > 1e6)
            return false;
    return true;
}

double dist(const TRealPoint &a, const TRealPoint &b) { return std::hypot(b.rx - a.rx, b.ry - a.ry); }

} // namespace

// An entry without a picture gives a source with no Draw, which RenderPicture refuses. SVG counts
// as a metafile here, so drawWork mirrors it through the painter rather than as pixels.
TPictureSource SourceOf(const TPictureEntry &aEntry)
{
    TPictureSource source;
    const auto picture = aEntry.Picture();
    if (!picture)
        return source;
    source.Size = picture->Size();
    source.Metafile = picture->Kind() == TPictureKind::Metafile || picture->Kind() == TPictureKind::Svg;
    source.Draw = [picture](QPainter &aPainter, const QRectF &aTarget) { picture->Draw(aPainter, aTarget); };
    return source;
}

namespace {

// The picture is drawn from the render cache at every paint: the maker keeps
// no recording of its own (a recorded picture would copy the rendered
// bitmap at every replay).
class TPictureFrameMake : public TDrawRectMake {
public:
    using TDrawRectMake::TDrawRectMake;

protected:
    bool ClearsPicture() const override { return true; }
};

} // namespace

// FOrgRect keeps the frame the object was made with, placed at the origin; LoadData falls back on
// it.
TPictureFrame::TPictureFrame(TMakeInfo2 &aInfo, const TObjParam &aParam, QSize aFrame)
    : TDrawObj(aInfo, aParam), FOrgRect(QPoint(0, 0), aFrame)
{
    FPolygon = FrameOf(FOrgRect);
}

// Right and bottom are left + width and top + height, one past QRect's right() and bottom().
// Middles are integer halves: a 100 x 51 rect at 0,0 gives corners up to (100,51), middle x 50 and
// middle y 25.
TGrabRect TPictureFrame::FrameOf(const QRect &aRect)
{
    const int l = aRect.left(), t = aRect.top(), r = aRect.left() + aRect.width(), b = aRect.top() + aRect.height();
    const int mx = (l + r) / 2, my = (t + b) / 2;
    return {{double(l), double(t)}, {double(r), double(t)}, {double(r), double(b)}, {double(l), double(b)},
            {double(l), double(my)}, {double(r), double(my)}, {double(mx), double(t)}, {double(mx), double(b)}};
}

TMediaServices *TPictureFrame::Media() const { return TMediaServices::Of(Info()); }

TPictureInfo TPictureFrame::ImageInfo() const
{
    return PictureGeometry(FPolygon, FReverse, FTurnUpside, Param.Transparency);
}

void TPictureFrame::CreateMode(TSysMode aMode)
{
    // The maker is set in every mode; the executor is set only in a lesson.
    SetMaker(std::make_unique<TPictureFrameMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TPictureFrame::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // A frame read from a book is checked: an unusable one gives way to the
    // frame the object was made with.
    FPolygon = saneFrame(FPolygon) ? QuadWithDerived(TQuadKind::Rectangle, FPolygon) : FrameOf(FOrgRect);
}

void TPictureFrame::GrabToPolygon(const TGrabRect &aGrab)
{
    // Fewer than four points leave the frame as it was.
    if (aGrab.size() >= 4)
        FPolygon = QuadWithDerived(TQuadKind::Rectangle, aGrab);
}

void TPictureFrame::SetPolygon(const TGrabRect &aObjRect) { GrabToPolygon(aObjRect); }

// The first four points (the corners), or fewer when the outline is short.
TGrabRect TPictureFrame::Corners(const TGrabRect &aPoints) const
{
    return TGrabRect(aPoints.begin(), aPoints.begin() + std::min<std::size_t>(4, aPoints.size()));
}

// Copies as many corners as aPoints can hold, at most four, and returns how many were copied.
int TPictureFrame::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const TGrabRect corners = Corners(FPolygon);
    const std::size_t n = std::min(aPoints.size(), corners.size());
    std::copy_n(corners.begin(), n, aPoints.begin());
    return int(n);
}

// A dashed grey outline of the box, shrunk by one so the pen stays inside it.
void TPictureFrame::DrawMissing(TCanvas &aCanvas, const QRect &aBox)
{
    QPainter &p = aCanvas.painter();
    p.save();
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(aBox.adjusted(0, 0, -1, -1));
    p.restore();
}

void TPictureFrame::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Without the four side middles no width or height can be had, so nothing is drawn.
    if (aPoints.size() < 8)
        return;
    const TPictureInfo info = PictureGeometry(aPoints, FReverse, FTurnUpside, Param.Transparency);
    const TPictureEntry *entry = Entry();
    if (!entry || !entry->Picture()) {
        DrawMissing(aCanvas, info.Rect);
        return;
    }
    // Drawn again only when the frame's size, angle or mirroring changed.
    if (entry != FRenderEntry || FRender.Image.isNull() || !IsMove(FRenderInfo, info)) {
        // Also reached when the entry changed or ForgetRender emptied the image. IsMove fails for
        // any transparency above zero, so such frames render again at every paint.
        FRender = RenderPicture(SourceOf(*entry), info, StillRules());
        FRenderInfo = info;
        FRenderEntry = entry;
    }
    // A failed render (over the caps, or a frame under one pixel) draws nothing, not even the
    // outline DrawMissing gives.
    if (FRender.Image.isNull())
        return;
    // A see-through picture is drawn half opaque by the drawable base.
    aCanvas.painter().drawImage(info.Rect.topLeft() + FRender.Offset, FRender.Image);
}

void TPictureFrame::ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double)
{
    // Printing and page pictures: drawn afresh at the size asked for.
    if (aPolygon.size() < 8)
        return;
    const TPictureEntry *entry = Entry();
    const TPictureInfo info = PictureGeometry(aPolygon, FReverse, FTurnUpside, Param.Transparency);
    if (!entry || !entry->Picture()) {
        DrawMissing(aCanvas, info.Rect);
        return;
    }
    // Rendered without touching the cache, so this drawing leaves the screen rendering in place.
    const TRendered r = RenderPicture(SourceOf(*entry), info, StillRules());
    if (!r.Image.isNull())
        aCanvas.painter().drawImage(info.Rect.topLeft() + r.Offset, r.Image);
}

// The drag image is just the four corners joined by a thin black line.
void TPictureFrame::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 4)
        return;
    QPainter &p = aCanvas.painter();
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly;
    for (int i = 0; i < 4; ++i)
        poly << QPointF(aPoints[std::size_t(i)].rx, aPoints[std::size_t(i)].ry);
    p.drawPolygon(poly);
    p.restore();
}

// The hit test uses the corners rounded to whole pixels, with odd-even fill.
bool TPictureFrame::PtInObj(const TRealPoint &pPoint) const
{
    if (FPolygon.size() < 4)
        return false;
    QPolygonF poly;
    for (int i = 0; i < 4; ++i)
        poly << QPointF(std::round(FPolygon[std::size_t(i)].rx), std::round(FPolygon[std::size_t(i)].ry));
    return poly.containsPoint(QPointF(pPoint.rx, pPoint.ry), Qt::OddEvenFill);
}

TCommonObj *TPictureFrame::Search(const TRealPoint &aPos, TSearch aKind)
{
    // The base decides whether this kind of search may find the object; only then does the point
    // test run.
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    return PtInObj(aPos) ? this : nullptr;
}

// Vets a drag of grab pNo (0-7) by shaping it through FormatGrab and comparing the result with the
// current outline pRect.
bool TPictureFrame::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    if (pRect.size() < 8 || pNo < 0 || pNo >= 8)
        return false;
    const TGrabRect next = FormatGrab(pNo, pOffset, pRect, 1);
    // The frame is never turned inside out.
    auto signedArea = [](const TGrabRect &q) {
        double a = 0;
        for (int i = 0; i < 4; ++i) {
            const TRealPoint &p0 = q[std::size_t(i)], &p1 = q[std::size_t((i + 1) % 4)];
            a += p0.rx * p1.ry - p1.rx * p0.ry;
        }
        return a / 2;
    };
    auto dot = [](const TRealPoint &a0, const TRealPoint &a1, const TRealPoint &b0, const TRealPoint &b1) {
        return (a1.rx - a0.rx) * (b1.rx - b0.rx) + (a1.ry - a0.ry) * (b1.ry - b0.ry);
    };
    // Refused when the corners' winding flips, or when the left-right or top-bottom middle axis
    // reverses direction (dot product not positive).
    if ((signedArea(next) > 0) != (signedArea(pRect) > 0) || dot(next[4], next[5], pRect[4], pRect[5]) <= 0
        || dot(next[6], next[7], pRect[6], pRect[7]) <= 0)
        return false;
    const double w = dist(next[4], next[5]), h = dist(next[6], next[7]);
    const double wasW = dist(pRect[4], pRect[5]), wasH = dist(pRect[6], pRect[7]);
    // The area must exceed 90: a 9 x 10 frame is refused, while 10 x 10 passes.
    if (!std::isfinite(w) || !std::isfinite(h) || w * h <= kMinArea)
        return false;
    // Shrinking stops at sides of 9 pixels; growing is always allowed.
    const bool shrinking = w < wasW || h < wasH;
    // A drag counts as shrinking if either side got shorter. For example, 20 x 20 to 8 x 30 is
    // refused though the area grows. A growing drag skips the side test but still needs the area.
    return !shrinking || (w >= kMinSide && h >= kMinSide);
}

// Side grabs 4-7 pass the offset straight to QuadFormatGrab; corners 0-3 first bring it onto their
// diagonal.
TGrabRect TPictureFrame::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    if (pDragRect.size() < 8 || pNo < 0 || pNo >= 8)
        return pDragRect;
    TRealPoint offset = pOffset;
    if (pNo < 4) {
        // A corner moves along its diagonal, so the picture keeps its
        // proportions; a key nudge along one axis counts for both.
        const TRealPoint corner = pDragRect[std::size_t(pNo)];
        const TRealPoint opposite = pDragRect[std::size_t((pNo + 2) % 4)];
        const double dx = corner.rx - opposite.rx, dy = corner.ry - opposite.ry;
        const double len2 = dx * dx + dy * dy;
        if (len2 > 0) {
            // Projects the offset onto the diagonal from the opposite corner. For diagonal
            // (100,50) and offset (10,10), t = (1000 + 500) / 12500 = 0.12, giving (12,6).
            double t = (offset.rx * dx + offset.ry * dy) / len2;
            // When only one axis moved, t is that move over the diagonal's extent on the same
            // axis. Offset (10,0) on diagonal (100,50) gives t = 0.1 and offset (10,5); a zero
            // extent is divided as 1.
            if ((offset.rx == 0) != (offset.ry == 0)) {
                const double along = offset.rx != 0 ? offset.rx / (dx != 0 ? dx : 1) : offset.ry / (dy != 0 ? dy : 1);
                t = along;
            }
            offset = TRealPoint(dx * t, dy * t);
        }
    }
    return QuadFormatGrab(TQuadKind::Rectangle, pNo, offset, pDragRect);
}

void TPictureFrame::ReverseObj()
{
    TDrawObj::ReverseObj();
    // The flag is read back from the transform set the base has just changed, and the cached
    // rendering is dropped.
    FReverse = inSet(Param.transform(), tfLineSym);
    ForgetRender();
}

void TPictureFrame::TurnUpside()
{
    TDrawObj::TurnUpside();
    FTurnUpside = inSet(Param.transform(), tfUpend);
    ForgetRender();
}

void TPictureFrame::LoadOption(TMetaStream &aStream)
{
    TDrawObj::LoadOption(aStream);
    // Reverse is always read. TurnUpside is read only from records of 2.0 on; otherwise it keeps
    // its current value.
    FReverse = aStream.readByte() != 0;
    if (!VersionBelow(FVersion, 2.0))
        FTurnUpside = aStream.readByte() != 0;
}

void TPictureFrame::SaveOption(TMetaStream &aStream) const
{
    TDrawObj::SaveOption(aStream);
    // Both bytes are always written, whatever version the frame was loaded from.
    aStream.writeByte(FReverse ? 1 : 0);
    aStream.writeByte(FTurnUpside ? 1 : 0);
}

} // namespace mirtas
