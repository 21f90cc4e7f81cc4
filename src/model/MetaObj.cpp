/*
 * Implements TDrawObj, the base for objects drawn from the outline polygon FPolygon, together with
 * TObjOption's packed option fields. The maker made in CreateMode keeps a picture that Paint
 * prefers. Translucent objects, and objects with no picture, go through DrawDirect, DrawObj and
 * SetDrawStyle. ZoomDraw reuses that path with a scaled copy of the outline and a temporarily
 * widened pen. Move, Scaling, the mirrors and Rotate change FPolygon in place, then have the maker
 * recentre or rebuild. RotateAngle stores the turning centre in FRCenter for the Rotate that
 * follows, and Data rescales the outline to reach a given area in square centimetres.
 */
#include "model/MetaObj.h"

#include "model/DisplayNames.h"
#include "model/DrawExe.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "model/MakeObj.h"
#include "model/ObjInfo.h"
#include "model/SysInfo.h"
#include "model/ZoomPen.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace mirtas {

namespace {


bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

// The middle of the smallest and largest of one coordinate of the points.
template <typename Get>
double middleOf(const TGrabRect &aPoints, Get aGet)
{
    // The caller must pass at least one point, because both iterators are dereferenced; ReverseObj
    // and TurnUpside check for emptiness first.
    const auto [lo, hi] = std::minmax_element(aPoints.begin(), aPoints.end(),
                                              [&](const TRealPoint &a, const TRealPoint &b) { return aGet(a) < aGet(b); });
    // For x values 10, 30 and 18 the middle is 10 + (30 - 10) / 2 = 20.
    return aGet(*lo) + (aGet(*hi) - aGet(*lo)) / 2.0;
}

QPolygonF polygonOf(const TGrabRect &aPoints)
{
    QPolygonF poly;
    poly.reserve(qsizetype(aPoints.size()));
    for (const TRealPoint &p : aPoints)
        poly << QPointF(p.rx, p.ry);
    return poly;
}

// The value of "固有値" given to Data: the value itself, or the second of
// the conductors' [source, value, tag].
double ownValueOf(const QVariant &aArg, bool &aOk)
{
    const QVariantList list = aArg.toList();
    // Only a list of at least two elements is unwrapped; a shorter list, or any other value, is
    // converted directly, and aOk reports whether it converted.
    const QVariant value = aArg.typeId() == QMetaType::QVariantList && list.size() >= 2 ? list[1] : aArg;
    return value.toDouble(&aOk);
}

} // namespace

// ---- option fields ----

std::int32_t TObjOption::Value(int aNo) const
{
    if (aNo < 1 || aNo > 4)
        return 0;
    // Value numbers 1 and 2 read Option1, and 3 and 4 read Option2; (aNo - 1) % 2 picks the first
    // or second 32-bit half in memory order.
    const std::int64_t word = aNo <= 2 ? Option1 : Option2;
    std::int32_t halves[2];
    // memcpy reinterprets the word without aliasing through pointer casts.
    std::memcpy(halves, &word, sizeof word);
    return halves[(aNo - 1) % 2];
}

void TObjOption::SetValue(int aNo, std::int32_t aValue)
{
    if (aNo < 1 || aNo > 4)
        return;
    std::int64_t &word = aNo <= 2 ? Option1 : Option2;
    std::int32_t halves[2];
    // Read, modify, write back, so the other half of the word is kept.
    std::memcpy(halves, &word, sizeof word);
    halves[(aNo - 1) % 2] = aValue;
    std::memcpy(&word, halves, sizeof word);
}

// ---- construction ----

TDrawObj::TDrawObj(TMakeInfo2 &aInfo) : TRepreLeaf(aInfo)
{
    // The link holder is made only when the make info supplies a factory; otherwise GetLink stays
    // empty.
    if (aInfo.MakeDrawLink)
        SetLink(aInfo.MakeDrawLink(*this));
}

TDrawObj::TDrawObj(TMakeInfo2 &aInfo, const TObjParam &aParam) : TRepreLeaf(aInfo, aParam)
{
    if (aInfo.MakeDrawLink)
        SetLink(aInfo.MakeDrawLink(*this));
}

// The executor, the link holder and the maker go first, in that order,
// while the object they refer to is still whole.
TDrawObj::~TDrawObj()
{
    SetEx(nullptr);
    SetLink(nullptr);
    SetMaker(nullptr);
}

void TDrawObj::CreateMode(TSysMode aMode)
{
    // The maker is always made; the executor only in smExec, so Ex() is null in other modes.
    SetMaker(std::make_unique<TDrawMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

// ---- node operations ----

TCommonObj *TDrawObj::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // PtInObj gets the point rounded to whole pixels, matching the integer box it tests.
    return PtInObj({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}) ? this : nullptr;
}

void TDrawObj::SetLinkedId(std::int64_t aId)
{
    if (aId <= 0)
        aId = LinkedObj() ? LinkedObj()->Id() : 0;
    EventParam.Click = std::max<std::int64_t>(aId, 0);
    if (EventParam.Click == 0)
        Param.ActType = exclude(Param.ActType, atAction);
}

void TDrawObj::ReMake()
{
    if (Maker())
        Maker()->Update();
}

void TDrawObj::Update()
{
    ReMake();
    // Invalidate(false) repaints without erasing the background first.
    if (Maker())
        Maker()->Invalidate(false);
}

void TDrawObj::ColorChanged()
{
    // Only translucent objects are rebuilt here; other objects keep their current picture.
    if (IsTranslucent())
        ReMake();
}

void TDrawObj::ReMakeFrontObj(TCustomCompo *aObjList, TObjList *aOverTopList)
{
    Info().ReMakeFrontObj(*this, aObjList, aOverTopList);
}

void TDrawObj::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    // The list is cleared even when the offset then moves nothing.
    if (aVList)
        aVList->clear();
    constexpr double still = 0.001;
    if (!finite(aOffset) || (std::abs(aOffset.rx) <= still && std::abs(aOffset.ry) <= still))
        return;
    TRepreLeaf::Move(aOffset, nullptr, aRelative);
}

void TDrawObj::Scaling(double aRate, const TRealPoint &aOrg)
{
    // A zero, negative or non-finite rate, or a non-finite origin, leaves the outline and the
    // centres untouched.
    if (!(std::isfinite(aRate) && aRate > 0.0) || !finite(aOrg))
        return;
    for (TRealPoint &p : FPolygon) {
        // Each point moves along its line from the origin: with origin (10, 10), point (20, 10)
        // and rate 2 the point becomes (30, 10).
        p.rx = aOrg.rx + (p.rx - aOrg.rx) * aRate;
        p.ry = aOrg.ry + (p.ry - aOrg.ry) * aRate;
    }
    // The maker recomputes the centres after the points move.
    if (Maker())
        Maker()->SetCenter();
}

void TDrawObj::ReverseObj()
{
    if (!FPolygon.empty()) {
        // Mirrors each x about the middle c of the x range: with x from 10 to 30, c is 20, so 12
        // becomes 28. The range itself stays in place.
        const double c = middleOf(FPolygon, [](const TRealPoint &p) { return p.rx; });
        for (TRealPoint &p : FPolygon)
            p.rx = c - (p.rx - c);
    }
    // XOR toggles the flag, so mirroring twice restores the original Transform.
    Param.setTransform(TTransform(Param.transform() ^ setOf(tfLineSym)));
}

void TDrawObj::TurnUpside()
{
    if (!FPolygon.empty()) {
        const double c = middleOf(FPolygon, [](const TRealPoint &p) { return p.ry; });
        for (TRealPoint &p : FPolygon)
            p.ry = c - (p.ry - c);
    }
    Param.setTransform(TTransform(Param.transform() ^ setOf(tfUpend)));
}

// ---- drawing ----

void TDrawObj::Paint(TCanvas &aCanvas)
{
    // A TMakeObj with a kept picture paints it. Any other maker paints itself. A TMakeObj without
    // a picture, or a missing maker, falls back to DrawDirect.
    auto *kept = dynamic_cast<TMakeObj *>(Maker());
    if (kept && kept->HasPicture())
        kept->Paint(aCanvas);
    else if (Maker() && !kept)
        Maker()->Paint(aCanvas);
    else
        DrawDirect(aCanvas);
}

void TDrawObj::DrawDirect(TCanvas &aCanvas)
{
    QPainter &painter = aCanvas.painter();
    painter.save();
    // The opacity is multiplied rather than set, so it combines with any opacity the caller
    // already applied.
    if (IsTranslucent())
        painter.setOpacity(painter.opacity() * kTransparentOpacity);
    DrawObj(aCanvas);
    painter.restore();
}

void TDrawObj::DrawObj(TCanvas &aCanvas)
{
    DrawObj(aCanvas, FPolygon);
    DrawCenterMark(aCanvas);
}

void TDrawObj::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // With fewer than two points nothing is drawn; two points make an open line, and more make a
    // closed polygon.
    if (aPoints.size() < 2)
        return;
    SetDrawStyle(aCanvas);
    if (aPoints.size() == 2)
        aCanvas.painter().drawPolyline(polygonOf(aPoints));
    else
        aCanvas.painter().drawPolygon(polygonOf(aPoints));
}

// The base class ignores the zoom, because ZoomDraw has already scaled the points and the width.
void TDrawObj::ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double) { DrawObj(aCanvas, aPolygon); }

void TDrawObj::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setOpacity(painter.opacity() * kTransparentOpacity);
    DrawObj(aCanvas, aPoints);
    painter.restore();
}

void TDrawObj::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    if (!ZoomDrawable(aZoom, px, py))
        return;
    // The outline is transformed as a copy, so FPolygon is never changed by zoomed drawing.
    TGrabRect points = FPolygon;
    for (TRealPoint &p : points) {
        p.rx = p.rx * aZoom + px;
        p.ry = p.ry * aZoom + py;
    }
    // The width and the pen rule are this call's only, whatever the class draws.
    struct TRestore {
        TDrawObj &obj;
        std::uint8_t width;
        ~TRestore()
        {
            obj.Param.Width = width;
            obj.FZoomDrawing = false;
        }
    } restore{*this, Param.Width};
    // With width 3 at zoom 0.1, the product 0.3 rounds to 0 and is clamped up to 1; the stored
    // width comes back when restore leaves scope.
    Param.Width = std::uint8_t(std::clamp(RoundEven(aZoom * Param.Width), 1, 255));
    FZoomDrawing = true;
    QPainter &painter = aCanvas.painter();
    painter.save();
    // The pen starts clear, so a class that draws without calling SetDrawStyle gets no leftover
    // outline.
    aCanvas.clearPen();
    if (IsTranslucent())
        painter.setOpacity(painter.opacity() * kTransparentOpacity);
    ZMDrawObj(aCanvas, points, aZoom);
    painter.restore();
}

void TDrawObj::SetDrawStyle(TCanvas &aCanvas)
{
    if (Param.Coating)
        aCanvas.setBrush(Param.FaceColor);
    else
        aCanvas.clearBrush();
    TSysInfo *sys = Info().SysInfo();
    if (Param.LineColor == clNone)
        aCanvas.clearPen();
    else if (sys && !FZoomDrawing)
        sys->SetPen(aCanvas, Param);
    else
        setDrawStyle(aCanvas, Param, 1.0);
}

void TDrawObj::DrawCenterMark(TCanvas &aCanvas)
{
    // All three conditions are needed: the atCenter flag, a surface class, and a visible line
    // colour.
    if (!inSet(Param.ActType, atCenter) || !inSet(GetObjInfo().FormType, otSurface) || Param.LineColor == clNone)
        return;
    // The link centre is rounded to whole pixels so that the two arms cross exactly at one pixel.
    const QPoint c(RoundReal(FBCenter.rx), RoundReal(FBCenter.ry));
    aCanvas.setPen(Param.LineColor, std::max<int>(1, Param.Width));
    QPainter &painter = aCanvas.painter();
    painter.drawLine(c.x() - kCenterMark, c.y(), c.x() + kCenterMark, c.y());
    painter.drawLine(c.x(), c.y() - kCenterMark, c.x(), c.y() + kCenterMark);
}

// ---- own value ----

double TDrawObj::PixelsPerMM() const
{
    const TSysInfo *sys = Info().SysInfo();
    // Without a settings object the default TScreenScale supplies the ratio.
    return sys ? sys->PixelsPerMM() : TScreenScale{}.pixelsPerMM();
}

double TDrawObj::OutlineArea() const { return FPolygon.size() >= 3 ? PolygonArea(FPolygon) : 0.0; }

bool TDrawObj::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != valuenames::OwnValue)
        return TRepreLeaf::Data(aCommand, aArg);
    bool ok = false;
    const double value = ownValueOf(aArg, ok);
    if (!ok || !(std::isfinite(value) && value > 0.0))
        return false;
    // An object without area cannot be scaled to one.
    const double area = OutlineArea();
    if (!(std::isfinite(area) && area > 0.0))
        return false;
    const double p = PixelsPerMM();
    // One square centimetre is 100 mm², or 100 × p² pixels. The square root turns the area ratio
    // into a linear factor. With p = 4, value 1 and area 400: 1600 / 400 = 4, so the factor is 2.
    const double factor = std::sqrt(value * p * p * 100.0 / area);
    if (!(std::isfinite(factor) && factor > 0.0))
        return false;
    // The outline is scaled about the link centre, then the maker refreshes its picture.
    Scaling(factor, BCenter());
    if (Maker())
        Maker()->Refresh();
    return true;
}

bool TDrawObj::Value(const QString &aCommand, QVariant &aArg) const
{
    // The unit is answered before the own value, for either command name.
    if (aCommand == valuenames::OwnValueUnit) {
        aArg = OwnValueUnit();
        return true;
    }
    if (aCommand != valuenames::OwnValue)
        return TRepreLeaf::Value(aCommand, aArg);
    const double area = OutlineArea();
    if (std::isfinite(area) && area > 0.0)
        aArg = AreaToSquareCm(area, PixelsPerMM());
    else
        aArg = QVariant::fromValue<qint64>(GetObjInfo().Origin64);
    return true;
}

// ---- option fields ----

void TDrawObj::LoadOption(TMetaStream &aStream)
{
    // Records older than 2.0 keep four strings here. Only the first is kept, in FOldEvent, and
    // EventParam keeps its defaults.
    if (VersionBelow(FVersion, 2.0)) {
        FOldEvent = std::make_unique<TOldEvent>();
        FOldEvent->Click = aStream.readString();
        for (int i = 0; i < 3; ++i)
            aStream.readString();
        return;
    }
    EventParam.Click = aStream.readInt64();
    const double adsorb = aStream.readDouble();
    // A distance read from a file is used only when it is one.
    EventParam.Adsorb = std::isfinite(adsorb) && adsorb >= 0.0 ? adsorb : TObjOption::kDefaultAdsorb;
    // The option words are stored raw; Value and SetValue split them into halves.
    EventParam.Option1 = aStream.readInt64();
    EventParam.Option2 = aStream.readInt64();
}

void TDrawObj::SaveOption(TMetaStream &aStream) const
{
    const TCommonObj *linked = LinkedObj();
    // A resolved link wins over the stored Click, so an id read earlier is replaced once the
    // object is linked.
    aStream.writeInt64(linked ? linked->Id() : EventParam.Click);
    aStream.writeDouble(EventParam.Adsorb);
    aStream.writeInt64(EventParam.Option1);
    aStream.writeInt64(EventParam.Option2);
}

// ---- representation operations ----

double TDrawObj::AdsorbRange() const
{
    const TSysInfo *sys = Info().SysInfo();
    // With Adsorb 23 at zoom 2 the range is 46 pixels; without a settings object the zoom counts
    // as 1.
    return EventParam.Adsorb * (sys ? sys->Zoom() : 1.0);
}

int TDrawObj::GrabAnchor(int aNo) const
{
    static constexpr int kAnchor[8] = {2, 3, 0, 1, 5, 4, 7, 6};
    return aNo >= 0 && aNo < 8 ? kAnchor[aNo] : -1;
}

int TDrawObj::AreaPoints(std::span<TRealPoint> aPoints) const
{
    // Copies only as many points as both sides hold, so a short span gets a prefix of the outline.
    const size_t n = std::min(aPoints.size(), FPolygon.size());
    std::copy_n(FPolygon.begin(), n, aPoints.begin());
    return int(n);
}

int TDrawObj::GetPolygon(std::span<TRealPoint> aBuffer) const
{
    // All or nothing: a buffer too small to hold the whole outline receives no points.
    if (aBuffer.size() < FPolygon.size())
        return 0;
    std::copy(FPolygon.begin(), FPolygon.end(), aBuffer.begin());
    return int(FPolygon.size());
}

void TDrawObj::ZoomPolygon(double aRate)
{
    if (!(std::isfinite(aRate) && aRate > 0.0))
        return;
    // Scales about the coordinate origin (0, 0), unlike Scaling, which scales about a given point,
    // and leaves the centres alone.
    for (TRealPoint &p : FPolygon) {
        p.rx *= aRate;
        p.ry *= aRate;
    }
}

bool TDrawObj::PtInObj(const TRealPoint &pPoint) const
{
    if (FPolygon.empty())
        return false;
    // The box that TCustomMaker::PointsBox gives is widened by 5 pixels on every side, so clicks
    // just outside thin outlines still hit.
    const QRect box = TCustomMaker::PointsBox(FPolygon).adjusted(-kHitMargin, -kHitMargin, kHitMargin, kHitMargin);
    return box.contains(QPoint(RoundEven(pPoint.rx), RoundEven(pPoint.ry)));
}

bool TDrawObj::CheckForm(int, const TGrabRect &, TRealPoint &) { return true; }

TGrabRect TDrawObj::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    TGrabRect grabs = pDragRect;
    // A handle number out of range, or a non-finite offset, returns an unchanged copy of the
    // handles.
    if (pNo >= 0 && size_t(pNo) < grabs.size() && finite(pOffset)) {
        grabs[size_t(pNo)].rx += pOffset.rx;
        grabs[size_t(pNo)].ry += pOffset.ry;
    }
    return grabs;
}

bool TDrawObj::TakeColor(const TRealPoint &, TColor aColor, bool &aMore)
{
    Param.FaceColor = aColor;
    // "None" does not switch Coating off; it only stores the colour.
    if (aColor != clNone)
        Param.Coating = true;
    aMore = true;
    return true;
}

bool TDrawObj::IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew)
{
    if (pButton == Qt::RightButton)
        return true;
    return IsCreateEnd(pSequence, pRect, pNew);
}

bool TDrawObj::IsCreateEnd(int pSequence, const TGrabRect &pRect, const TRealPoint &pNew)
{
    const int end = CreateEndGrab();
    if (pSequence < 1 || end < 0 || size_t(end) >= pRect.size())
        return false;
    const TRealPoint &at = pRect[size_t(end)];
    // The offset is measured from the handle's rounded point: a handle at (10, 20) and pNew at
    // (15, 25) give (5, 5) for CheckForm.
    TRealPoint offset{pNew.rx - RoundReal(at.rx), pNew.ry - RoundReal(at.ry)};
    return CheckForm(end, pRect, offset);
}

void TDrawObj::Mirror(bool aUpside)
{
    if (aUpside) {
        TurnUpside();
    } else {
        ReverseObj();
        // Only the left-right mirror asks the maker to recentre; TurnUpside does not, and both
        // paths end with Update.
        if (TCustomMaker *maker = Maker())
            maker->SetCenter();
    }
    Update();
}

void TDrawObj::Rotate(double aAngle, TGrabRect *aPoints)
{
    if (!std::isfinite(aAngle))
        return;
    TGrabRect &points = aPoints ? *aPoints : FPolygon;
    // The points are replaced by their turned copy about FRCenter, which RotateAngle set during
    // the drag.
    points = RotateAbout(points, FRCenter, aAngle);
}

const TCommonObj *TDrawObj::CenterPart() const
{
    const TLink *link = GetLink();
    // Returns the first linked part with otCenter in its form type; null entries in the link list
    // are skipped.
    for (int i = 0; link && i < link->LinkCount(); ++i)
        if (const TCommonObj *part = link->GetLink(i); part && inSet(part->GetObjInfo().FormType, otCenter))
            return part;
    return nullptr;
}

double TDrawObj::RotateAngle(int aGrabNo, const TRealPoint &aOffSet, const TGrabRect &aRect)
{
    const int anchor = AnchorGrab(aGrabNo);
    if (anchor < 0 || size_t(anchor) >= aRect.size() || aGrabNo < 0 || size_t(aGrabNo) >= aRect.size()
        || !finite(aOffSet))
        return 0.0;
    const TCommonObj *part = CenterPart();
    // FRCenter is set as a side effect, even though the method only returns an angle, so a later
    // Rotate turns about this point.
    FRCenter = part ? part->RCenter() : aRect[size_t(anchor)];
    const TRealPoint &before = aRect[size_t(aGrabNo)];
    const TRealPoint dragged{before.rx + aOffSet.rx, before.ry + aOffSet.ry};
    // Bearing differences give the turn: if the handle's bearing goes from 0.2 to 0.5, the answer
    // is 0.3.
    return Bearing(FRCenter, dragged) - Bearing(FRCenter, before);
}

TRealPoint TDrawObj::RotateCenter(int aGrabNo, const TRealPoint &) const
{
    if (const TCommonObj *part = CenterPart())
        return part->RCenter();
    const int anchor = AnchorGrab(aGrabNo);
    // An anchor handle outside the outline's point count falls back to the last stored FRCenter.
    return anchor >= 0 && size_t(anchor) < FPolygon.size() ? FPolygon[size_t(anchor)] : FRCenter;
}

} // namespace mirtas
