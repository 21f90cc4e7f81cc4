/*
 * Implements the lesson trace, which records the path of a moving point as a polyline in FPolygon
 * and can hand that recording to a path shape placed on the page. Commands arrive through Data:
 * the path kind is set first, Start begins recording, Move calls add thinned points while a button
 * counts as recording, and Break or End turn the recording into a free shape or reset the outline.
 * While FMetaDraw points at a shape, drawing, bounds and pen movement go to that shape, and the
 * trace watches it so that the pointer is cleared when the shape goes. Saving writes the authoring
 * trace's layout. Loading passes the path through BoundReadPath and reports damage when that
 * thinned it.
 */
#include "tracks/TracksEx.h"

#include "actions/Links.h"
#include "model/CustomCompo.h"
#include "model/Exe.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"
#include "tracks/PathShapes.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracePoints.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// The outline of a trace read for a lesson: room for a first stroke.
constexpr std::size_t kReadOutline = 140;
// Resets cut the outline back to this.
constexpr std::size_t kKeptOutline = 50;
// The position the trace passes while nothing is followed.
constexpr int kHereMargin = 5;

// No link is made or broken in a lesson; the trace's own link points at the
// shape it made last.
class TTracksExLink : public TSingleLink {
public:
    using TSingleLink::TSingleLink;
    // Nothing can be linked through this holder; the trace's link is set only through SetLinkedObj
    // in FinishFreePath.
    bool DoLink(TCommonObj *) override { return false; }
};

// A walk that reaches a trace ends there and does nothing.
class TTracksExec : public TExe {
public:
    using TExe::TExe;

protected:
    bool Run(TCircuit &, TCommonObj *) override { return false; }
};

// Every Move and Scaling input passes through this check before it touches a point.
bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

// Grabs 0 gives no handles in a lesson; object value 2 is the starting point count read by
// PointCount.
TObjParam traceParam()
{
    TObjParam p;
    p.Layer = TTracksEx::kStoredLayer;
    p.Priority = 50;
    p.ActType = setOf(atShow, awTrace);
    p.Width = 1;
    p.Grabs = 0;
    p.LineColor = clBlack;
    p.FaceColor = clNone;
    p.Transparency = 0;
    p.Coating = false;
    p.setObjValue(2);
    p.setValue2(11); // drawn above ordinary objects
    return p;
}

// The list holding aObj, searched depth-first from aCompo through nested
// user objects.
TCustomCompo *holderOf(TCustomCompo &aCompo, const TCommonObj &aObj, int aDepth)
{
    // Search stops past kMaxNesting levels and returns null from there.
    if (aDepth > TMakeInfo2::kMaxNesting)
        return nullptr;
    for (TCommonObj *child : aCompo.Objs()) {
        if (child == &aObj)
            return &aCompo;
        TCustomCompo *inner = child->AsCompo();
        // Only nested user objects (awUser) are searched inside.
        if (inner && inSet(child->Param.ActType, awUser))
            if (TCustomCompo *found = holderOf(*inner, aObj, aDepth + 1))
                return found;
    }
    return nullptr;
}

} // namespace

TTracksEx::TTracksEx(TMakeInfo2 &aInfo) : TLeafObj(aInfo, traceParam())
{
    // The empty outline is a break, a point, a break; the rest is spare room, and the count of 2
    // set by traceParam covers the first two entries.
    FPolygon.assign(8, TRealPoint{});
    FPolygon[0] = kBreakPoint;
    FPolygon[2] = kBreakPoint;
    SetLink(std::make_unique<TTracksExLink>(*this));
}

// The link, the executor and the maker go while the trace is still whole.
TTracksEx::~TTracksEx()
{
    // Clearing the shape first removes this trace from the shape's watchers, so the shape keeps no
    // pointer to a destroyed trace.
    SetMetaDraw(nullptr);
    SetEx(nullptr);
    SetLink(nullptr);
    SetMaker(nullptr);
}

const TObjInfo &TTracksEx::ClassInfo()
{
    static const TObjInfo info =
        ClassInfoOf(-1, categories::Action.toString(), tracecmd::TraceName.toString(),
                    setOf(otLine, otSurface, otExec), setOf(atShow, awTrace), &MakeAs<TTracksEx>);
    return info;
}

void TTracksEx::CreateMode(TSysMode aMode)
{
    // Every mode gets a maker; only smExec also gets the executor that stops walks.
    SetMaker(std::make_unique<TTracksExMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TTracksExec>(*this));
}

// ---- the current shape ----

void TTracksEx::SetMetaDraw(TMetaShape *aShape)
{
    // Setting the same shape again does nothing, so the watcher is not removed and added a second
    // time.
    if (aShape == FMetaDraw)
        return;
    if (FMetaDraw)
        FMetaDraw->RemoveWatcher(this);
    FMetaDraw = aShape;
    if (FMetaDraw)
        FMetaDraw->AddWatcher(this);
}

void TTracksEx::ObjectGone(const TCommonObj *aObj)
{
    // Only the pointer is cleared; the shape is already going, so no RemoveWatcher call is made on
    // it.
    if (aObj == FMetaDraw)
        FMetaDraw = nullptr;
}

// ---- points ----

int TTracksEx::PointCount() const { return PointsInUse(FPolygon, Param.objValue()); }

// A negative count is stored as 0.
void TTracksEx::SetPointCount(int aCount) { Param.setObjValue(std::max(aCount, 0)); }

void TTracksEx::SetPosition(const TRealPoint &aPoint)
{
    // Both centres always move together.
    FBCenter = aPoint;
    FRCenter = aPoint;
}

void TTracksEx::GrowTo(std::size_t aCount)
{
    // Never shrinks the polygon.
    if (FPolygon.size() < aCount)
        FPolygon.resize(aCount);
}

double TTracksEx::PageZoom() const
{
    const TSysInfo *sys = Info().SysInfo();
    const double zoom = sys ? sys->Zoom() : 1.0;
    // A missing, non-finite or non-positive zoom counts as 1, so line width and thinning never use
    // a bad factor.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

void TTracksEx::ResetAt(const TRealPoint &aPoint)
{
    SetPointCount(2);
    // Sizes below 4 become exactly 3 (break, point, break); larger ones are cut to at most
    // kKeptOutline, so 140 becomes 50 and 10 stays 10.
    FPolygon.resize(FPolygon.size() < 4 ? 3 : std::min(FPolygon.size(), kKeptOutline));
    FPolygon[0] = kBreakPoint;
    FPolygon[1] = aPoint;
    FPolygon[2] = kBreakPoint;
    FTraceOn = false;
    SetBoundsRect(QRect());
}

void TTracksEx::ResetHere()
{
    SetPointCount(2);
    GrowTo(3);
    FPolygon[0] = kBreakPoint;
    FPolygon[1] = FBCenter;
    FPolygon[2] = kBreakPoint;
    // For pixel (100,50) the bounds are (95,45,10,10), a box of 2 × kHereMargin centred on the
    // position.
    const QPoint p = PagePixel(FBCenter);
    SetBoundsRect(QRect(p.x() - kHereMargin, p.y() - kHereMargin, 2 * kHereMargin, 2 * kHereMargin));
}

void TTracksEx::StartTrace()
{
    FTraceOn = true;
    // Only an outline with nothing recorded yet has its single point moved to the current
    // position.
    if (PointCount() == 2)
        FPolygon[1] = FBCenter;
}

// ---- commands ----

bool TTracksEx::Data(const QString &aCommand, const QVariant &aArg)
{
    using namespace tracecmd;
    // These two kinds only set FType; their shape is made later, by Break or End for a drag and by
    // AnimStop for an animation.
    if (aCommand == DragPath || aCommand == AnimPath) {
        FType = aCommand;
    } else if (aCommand == PenPath) {
        FType = aCommand;
        FTraceOn = true;
        TRealPoint at;
        // With a readable point the pen path starts there with a fresh outline; without one the
        // current shape is just let go.
        if (PointOf(aArg, at)) {
            SetPosition(at);
            ResetHere();
            BeginShape(aCommand);
        } else {
            SetMetaDraw(nullptr);
        }
    } else if (aCommand == TrayPath) {
        FType = aCommand;
        FTraceOn = true;
        // Any current shape is dropped first so that BeginShape makes a new one instead of
        // extending it.
        SetMetaDraw(nullptr);
        BeginShape(aCommand);
    } else if (aCommand == Start) {
        // Undo records are made before FTraceOn or the first point change.
        RecordStart();
        StartTrace();
        // Start is passed on only to a tray path's shape.
        if (FType == TrayPath && FMetaDraw)
            FMetaDraw->Data(aCommand, aArg);
    } else if (aCommand == Break) {
        FTraceOn = false;
        FinishFreePath(ObjectOf(aArg));
    } else if (aCommand == End) {
        EndTrace(ObjectOf(aArg));
    } else if (aCommand == Clear) {
        SetMetaDraw(nullptr);
        // Clear leaves the point count alone and only puts point 1 back on the current position.
        if (FPolygon.size() > 1)
            FPolygon[1] = FBCenter;
        ReMake();
    } else if (aCommand == AnimStart) {
        // FWithAnim is saved as awAnimate and changes which point RecomputeBounds picks as the
        // position.
        ResetAt(FBCenter);
        FWithAnim = true;
    } else if (aCommand == AnimStop) {
        StopAnimation();
    } else {
        // "ファイル名" too: a trace shows no file.
        return false;
    }
    return true;
}

void TTracksEx::Move(const TRealPoint &aOffset, TShiftState aShift)
{
    if (!finite(aOffset))
        return;
    int n = PointCount();
    // A middle double click appends aOffset as an absolute point. For example, with n 5 and size
    // 6, 5 + 1 >= 6, so the polygon grows to 14.
    if (aShift == (ssMiddle | ssDouble)) {
        if (std::size_t(n) + 1 >= FPolygon.size())
            GrowTo(std::size_t(n) + 9);
        SetPosition(aOffset);
        FPolygon[std::size_t(n)] = aOffset;
        SetBoundsRect(BoundsRect().united(PointRect(aOffset, Param.Width)));
        SetPointCount(KeepWithinBound(FPolygon, n + 1));
        if (Maker())
            Maker()->Update();
        return;
    }
    // The left button records only while tracing; right or middle always record.
    const bool recorded = (held(aShift, ssLeft) && FTraceOn) || held(aShift, ssRight) || held(aShift, ssMiddle);
    if (dynamic_cast<TPenShape *>(FMetaDraw)) {
        // For a pen shape the offset is counted from the press point (point 1), not added to the
        // current position as it is for the others.
        const TRealPoint press = FPolygon.size() > 1 ? FPolygon[1] : FBCenter;
        SetPosition({press.rx + aOffset.rx, press.ry + aOffset.ry});
        if (recorded)
            FMetaDraw->MoveTo(FBCenter, aShift);
        return;
    }
    SetPosition({FBCenter.rx + aOffset.rx, FBCenter.ry + aOffset.ry});
    if (dynamic_cast<TFreeShape *>(FMetaDraw)) {
        if (recorded)
            FMetaDraw->MoveTo(FBCenter, aShift);
        return;
    }
    // Keeps room for a new point plus its break marker, even when this move records nothing.
    if (std::size_t(n) + 2 >= FPolygon.size())
        GrowTo(std::size_t(n) + 50);
    if (!recorded)
        return;
    // PlaceByThinning returns the new count; the break written at that index ends the drawn path.
    n = PlaceByThinning(FPolygon, n, FBCenter, PageZoom(), n > 2);
    FPolygon[std::size_t(n)] = kBreakPoint;
    SetPointCount(KeepWithinBound(FPolygon, n));
    SetBoundsRect(BoundsRect().united(PointRect(FBCenter, Param.Width)));
    if (Maker())
        Maker()->Update();
}

void TTracksEx::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    // Nothing moves along with a trace, so the list is always emptied.
    if (aVList)
        aVList->clear();
    if (!finite(aOffset))
        return;
    SetPosition(aRelative ? TRealPoint{FBCenter.rx + aOffset.rx, FBCenter.ry + aOffset.ry} : aOffset);
}

// ---- path shapes ----

TCustomCompo *TTracksEx::ShapeList() const
{
    // The search from the root wins, then the parent, then the root itself.
    if (TCustomCompo *root = Info().RootObj)
        if (TCustomCompo *holder = holderOf(*root, *this, 0))
            return holder;
    if (Parent())
        return Parent();
    return Info().RootObj;
}

void TTracksEx::BeginShape(const QString &aName)
{
    // With a current shape, that shape grows by two points at the current position and no new
    // shape is made.
    if (FMetaDraw) {
        FMetaDraw->SetPointCount(FMetaDraw->PointCount() + 2);
        FMetaDraw->AddPolygon(FBCenter);
        return;
    }
    std::unique_ptr<TCommonObj> made = Info().CreateObject(aName);
    auto *shape = dynamic_cast<TMetaShape *>(made.get());
    TCustomCompo *list = ShapeList();
    // When the made object is not a TMetaShape or no list is found, made is freed on return.
    if (!shape || !list)
        return;
    shape->Param.Layer = Param.Layer;
    shape->Param.Priority = Param.Priority;
    shape->Param.Width = Param.Width;
    shape->Param.LineColor = Param.LineColor;
    shape->Param.FaceColor = Param.FaceColor;
    shape->Param.Transparency = Param.Transparency;
    // A see-through trace always gives its shape a coating.
    shape->Param.Coating = Param.Transparency != 0 || Param.Coating;
    if (aName == tracecmd::TrayPath)
        SetPointCount(1);
    shape->SetPoints(FPolygon);
    shape->SetPointCount(PointCount());
    if (shape->Maker())
        shape->Maker()->Update();

    // Ownership passes to the list before the trace starts watching the shape.
    list->AddObj(std::move(made));
    SetMetaDraw(shape);
    // The trace lies in front of its shape.
    if (list->Objs().Contains(this))
        list->Objs().MoveFront(this);
    RecordNewShape(*shape);
}

void TTracksEx::FinishFreePath(TCommonObj *aObj)
{
    // A drag that recorded nothing leaves no empty shape on the page.
    if (!FMetaDraw && PointCount() <= 2) {
        ResetAt(FBCenter);
        return;
    }
    // When a shape is current this extends it rather than making a new one.
    BeginShape(tracecmd::FreeShapeName.toString());
    // Without an object the outline is not reset, and the shape keeps the points.
    if (!aObj)
        return;
    if (FMetaDraw) {
        const QRect b = BoundsRect();
        FMetaDraw->Data(tracecmd::ShapeAdd.toString(),
                        QVariantList{QVariant(), b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
        SetLinkedObj(FMetaDraw);
    }
    ResetAt(FBCenter);
}

void TTracksEx::EndTrace(TCommonObj *aObj)
{
    // More than two points means something beyond the empty break, point, break outline was
    // recorded.
    if (PointCount() > 2)
        FinishFreePath(aObj);
    else
        ResetAt(FBCenter);
}

// An earlier shape of this trace stays on the page; the trace only lets go of it.
void TTracksEx::StopAnimation()
{
    // Letting go first makes BeginShape create a fresh animation shape from the recording; that
    // shape is rebuilt and then released too.
    SetMetaDraw(nullptr);
    BeginShape(tracecmd::AnimPath.toString());
    if (FMetaDraw)
        FMetaDraw->ReMake();
    SetMetaDraw(nullptr);
    if (Maker())
        Maker()->Close();
}

// ---- undo records ----

void TTracksEx::RecordStart()
{
    ILessonRecord *history = Info().LessonRecord;
    if (!history)
        return;
    // For a drag, LastUndoNo(-1) joins the drag's step and both the shape and the trace are
    // recorded; the pen and tray kinds record only an existing shape.
    if (FType == tracecmd::DragPath) {
        // The records join the drag's own step.
        history->LastUndoNo(-1);
        if (FMetaDraw)
            history->Edit(kEditOperator, FMetaDraw, true);
        history->Edit(kEditOperator, this, true);
    } else if ((FType == tracecmd::PenPath || FType == tracecmd::TrayPath) && FMetaDraw) {
        history->Edit(kEditOperator, FMetaDraw, false);
    }
}

void TTracksEx::RecordNewShape(TMetaShape &aShape)
{
    ILessonRecord *history = Info().LessonRecord;
    if (!history)
        return;
    if (FType == tracecmd::DragPath) {
        history->LastUndoNo(-1);
        history->AddImage(&aShape, this, true);
    } else if (FType == tracecmd::PenPath || FType == tracecmd::TrayPath) {
        history->AddImage(&aShape, this, false);
    }
}

// ---- drawing and bounds ----

void TTracksEx::DrawObj(TCanvas &aCanvas)
{
    if (FMetaDraw)
        FMetaDraw->DrawObj(aCanvas);
    else
        DrawObj(aCanvas, FPolygon);
}

void TTracksEx::DrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon)
{
    const int n = std::min(PointCount(), int(aPolygon.size()));
    // Three points is the shortest outline that can hold a stroke; the width is scaled by the page
    // zoom.
    if (FMetaDraw || n < 3)
        return;
    DrawBrokenPolyline(aCanvas, aPolygon, n, Param.LineColor, RoundEven(Param.Width * PageZoom()));
}

void TTracksEx::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    const int n = PointCount();
    if (FMetaDraw || n < 3 || !ZoomDrawable(aZoom, px, py))
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    // See-through traces draw at their opacity times kTransparentOpacity.
    if (Param.Transparency != 0)
        painter.setOpacity(painter.opacity() * TDrawObj::kTransparentOpacity);
    DrawBrokenPolyline(aCanvas, FPolygon, n, Param.LineColor, RoundEven(Param.Width * aZoom), aZoom, {px, py});
    painter.restore();
}

QRect TTracksEx::PathBounds() const { return FMetaDraw ? FMetaDraw->BoundsRect() : BoundsRect(); }

void TTracksEx::RecomputeBounds()
{
    const int n = PointCount();
    QRect bounds;
    // Break markers are skipped; each drawn point adds a rectangle of the line width.
    for (int i = 0; i < n; ++i)
        if (!IsBreak(FPolygon[std::size_t(i)]))
            bounds = bounds.united(PointRect(FPolygon[std::size_t(i)], Param.Width));
    SetBoundsRect(bounds);
    TRealPoint at;
    // The position follows a drawn point, chosen by FindDrawnPoint according to FWithAnim.
    if (FindDrawnPoint(FPolygon, n, !FWithAnim, &at)) {
        SetPosition(at);
    }
}

void TTracksEx::ReMake()
{
    if (Maker())
        Maker()->Update();
}

void TTracksEx::Update()
{
    ReMake();
    if (Maker())
        Maker()->Invalidate(false);
}

void TTracksEx::UnZoom(double aZoom)
{
    if (!(std::isfinite(aZoom) && aZoom > 0.0))
        return;
    // The position is scaled by page zoom over aZoom: page 2 and aZoom 1 double it. The last point
    // then follows the position.
    const double rate = PageZoom() / aZoom;
    SetPosition({FBCenter.rx * rate, FBCenter.ry * rate});
    if (const int n = PointCount(); n >= 1)
        FPolygon[std::size_t(n - 1)] = FBCenter;
}

void TTracksEx::Scaling(double aRate, const TRealPoint &aOrg)
{
    if (!(std::isfinite(aRate) && aRate > 0.0) || !finite(aOrg))
        return;
    auto scaled = [&](const TRealPoint &p) {
        return TRealPoint{aOrg.rx + (p.rx - aOrg.rx) * aRate, aOrg.ry + (p.ry - aOrg.ry) * aRate};
    };
    // Computed before the points change, because RecomputeBounds moves the position onto a path
    // point. With origin (0,0) and rate 2, (10,5) becomes (20,10).
    const TRealPoint at = scaled(FBCenter);
    ForDrawnPoints(FPolygon, [&](TRealPoint &p) { p = scaled(p); });
    RecomputeBounds();
    SetPosition(at); // where the trace is, not where its path ends
}

// ---- storage ----

// Written as the authoring trace: the ring at the trace's position, the
// label where the path began, layer 10, two points, the animation kind.
void TTracksEx::SaveToMStream(TMetaStream &aStream) const
{
    TObjParam stored = Param;
    if (FWithAnim)
        stored.ActType = include(stored.ActType, awAnimate);
    stored.Layer = kStoredLayer;
    stored.setObjValue(2);
    // The ring goes at the current position and the label at point 1, or at the position when
    // point 1 is missing.
    TGrabRect outline{FBCenter, FPolygon.size() > 1 ? FPolygon[1] : FBCenter};
    // A trace that has not moved since it was read keeps its label where
    // the teacher put it.
    if (FReadLabel && PointCount() <= 2 && FBCenter == FReadLabel->first)
        outline[1] = FReadLabel->second;

    const qint64 start = aStream.position();
    // Leaves room for the length word, which is patched after everything else is written.
    aStream.writeInt32(0); // patched below
    aStream.writeVersion(GetVersion());
    aStream.writeParam(stored);
    aStream.writeInt32(10);
    aStream.writeInt64(FId);
    aStream.writeString(Name);
    aStream.writePoints(outline);
    if (FGrabInfo)
        FGrabInfo->SaveToStream(aStream);
    else
        TGrabInfo().SaveToStream(aStream);
    SaveOption(aStream);
    // The length excludes the 4-byte word itself and passes through lengthWord.
    aStream.patchInt32(start, lengthWord(aStream.position() - start - 4));
}

bool TTracksEx::LoadFromStream(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    // Reset so that a result left from an earlier read is never reported; damage is reported only
    // when thinning happened.
    FReadThinning = {};
    const bool ok = TLeafObj::LoadFromStream(aStream);
    if (FReadThinning.Before > 0)
        Info().ReportDamage(start, ThinnedPathText(Param.ObjName, FReadThinning));
    return ok;
}

void TTracksEx::LoadFromMStream(TMetaStream &aStream)
{
    // Cleared so a label from an earlier read is never written back.
    FReadLabel.reset();
    TLeafObj::LoadFromMStream(aStream);
    FTraceOn = false;
    // Animation is kept in FWithAnim, not in ActType, while the trace runs.
    FWithAnim = inSet(Param.ActType, awAnimate);
    Param.ActType = exclude(Param.ActType, awAnimate);
    const std::int32_t layer = Param.value2();
    // Value2 becomes the layer only when it fits in a byte, 0 to 255.
    if (layer >= 0 && layer <= 255)
        Param.Layer = std::uint8_t(layer);
    FReadThinning = BoundReadPath(FPolygon, PointCount());
    const int n = FReadThinning.Before > 0 ? FReadThinning.After : PointCount();
    SetPointCount(n);
    // With a recorded path, the trace stands at its last point.
    if (n > 2) {
        SetPosition(FPolygon[std::size_t(n - 1)]);
        return;
    }
    // For a short outline the read ring and label pair is remembered, so that SaveToMStream can
    // restore the label while the trace stays put.
    if (FPolygon.size() >= 2)
        FReadLabel = std::pair{FPolygon[0], FPolygon[1]};
    // Growth comes before point 0 is read, then ResetHere rebuilds the break, point, break outline
    // at the ring.
    GrowTo(kReadOutline);
    SetPosition(FPolygon[0]);
    ResetHere();
}

void TTracksEx::LoadData(TMetaStream &aStream)
{
    FPolygon = aStream.readPoints();
    EnsureGrabInfo().LoadFromStream(aStream);
}

void TTracksEx::SaveData(TMetaStream &aStream) const
{
    aStream.writePoints(FPolygon);
    // Without grab info, a default record is written so the layout stays the same.
    if (FGrabInfo)
        FGrabInfo->SaveToStream(aStream);
    else
        TGrabInfo().SaveToStream(aStream);
}

void TTracksEx::LoadOption(TMetaStream &aStream)
{
    // Fewer than 8 bytes left keeps the previous FTargetId.
    if (aStream.remaining() >= 8)
        FTargetId = aStream.readInt64();
}

void TTracksEx::SaveOption(TMetaStream &aStream) const { aStream.writeInt64(FTargetId); }

// ---- maker ----

void TTracksExMake::Paint(TCanvas &aCanvas)
{
    auto &trace = static_cast<TTracksEx &>(Self());
    // The current shape lies on the page and paints itself there; painting
    // it here as well would darken a see-through stroke while it is drawn.
    if (trace.MetaDraw())
        return;
    // An opaque trace with a picture is painted by the base; a see-through one is drawn with
    // reduced opacity.
    if (trace.Param.Transparency == 0 && HasPicture()) {
        TMakeObj::Paint(aCanvas);
        return;
    }
    QPainter &painter = aCanvas.painter();
    painter.save();
    if (trace.Param.Transparency != 0)
        painter.setOpacity(painter.opacity() * TDrawObj::kTransparentOpacity);
    Draw(aCanvas);
    painter.restore();
}

// The bounds come from the points, and the position follows a drawn point.
void TTracksExMake::SetCenter() { static_cast<TTracksEx &>(Self()).RecomputeBounds(); }

QRect TTracksExMake::InvalidRect() const { return static_cast<const TTracksEx &>(Self()).PathBounds(); }

// ---- taking the pen off the page ----

TTakenOff TakeOffPage(TCommonObj &aTip, TTracksEx &aTrace)
{
    // Each object is removed from its own parent; an object without a parent leaves its field as
    // constructed.
    TTakenOff taken;
    if (TCustomCompo *owner = aTip.Parent())
        taken.Tip = owner->RemoveObj(&aTip);
    if (TCustomCompo *owner = aTrace.Parent())
        taken.Trace = owner->RemoveObj(&aTrace);
    return taken;
}

} // namespace mirtas
