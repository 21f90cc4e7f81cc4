// The lesson pens: straight lines, polylines and the free curve.
#include "lesson/PenStates.h"

#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/Link.h"
#include "model/MetaObj.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracksEx.h"
#include "undo/ExUndo.h"

#include <cmath>

namespace mirtas {

namespace {

// Names passed to CreateObject for a stroke while it is drawn; on release a line is renamed to the
// matching finished name below, which the free pen also uses to make its tip.
const QString kStraightStroke = QStringLiteral("実直線");
const QString kMultiStroke = QStringLiteral("実折れ線");
const QString kStraightDone = QStringLiteral("直線");
const QString kMultiDone = QStringLiteral("折れ線");

// Layer given to every stroke by ApplyPen and to the free pen's tip by MakeStroke.
constexpr std::uint8_t kPenLayer = 11;

// Straight distance between two points, used for the polyline's last-segment test and for its
// total length.
double length(const TRealPoint &a, const TRealPoint &b) { return std::hypot(b.rx - a.rx, b.ry - a.ry); }

} // namespace

// ---- common ----

MIRTAS_DEFINE_EVENT_CLASS(TExPenEvent, TExObjEvent)

TExPenEvent::TExPenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TExObjEvent(aOwner, nullptr)
{
    // The stroke is the pen's, not a selection: no handles on it.
    FObj = aObj;
    // gsNormal is what MouseDown, MouseMove and MouseUp read as no stroke being dragged.
    SetGrabState(gsNormal);
    Bind(true, true, true);
    SetCursor(crPen);
}

TExPenEvent::~TExPenEvent() = default;

TExecHandler &TExPenEvent::Exec() const { return static_cast<TExecHandler &>(FHandler); }

// Width is clamped to 0..255 and transparency to 0..100 before being narrowed to a byte, so a
// width of 300 becomes 255. ReMake is then called on the maker, if there is one.
void TExPenEvent::ApplyPen(TCommonObj &aObj, const TPenSpec &aSpec)
{
    aObj.Param.Layer = kPenLayer;
    aObj.Param.ActType = include(aObj.Param.ActType, awNoSave);
    aObj.Param.Width = std::uint8_t(std::clamp(aSpec.Width, 0, 255));
    aObj.Param.LineColor = aSpec.Color;
    aObj.Param.Transparency = std::uint8_t(std::clamp(aSpec.Transparent, 0, 100));
    if (TCustomMaker *maker = aObj.Maker())
        maker->ReMake(nullptr);
}

void TExPenEvent::Rebuild(TCommonObj &aObj)
{
    if (TCustomMaker *maker = aObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
    FHandler.View().InvalidateRect(aObj.BoundsRect().adjusted(-2, -2, 2, 2), true);
}

// A stroke waiting in FPending moves onto the root page and becomes FObj, and the lesson undo,
// when present, records it as a new object. Without a pending stroke or a page nothing changes.
void TExPenEvent::PlaceStroke()
{
    TCustomCompo *page = FHandler.Root();
    if (!FPending || !page)
        return;
    FObj = page->AddObj(std::move(FPending));
    if (TExUndo *undo = Exec().LessonUndo)
        undo->NewObj(FObj, false);
}

void TExPenEvent::ForgetStroke()
{
    FObj = nullptr;
    FPending.reset();
}

// Before each press, a state with neither a placed nor a pending stroke makes one from the current
// pen, so a pen draws stroke after stroke. Returning true keeps the state for the press.
bool TExPenEvent::IsContinue(TMouseEventHandler &, TShiftState, int, int)
{
    if (!FObj && !FPending && Exec().CurrentPen)
        MakeStroke(*Exec().CurrentPen);
    return true;
}

void TExPenEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // The spec's Pen pointer is cleared before the pending stroke is placed.
    if (TPenSpec *pen = Exec().CurrentPen)
        pen->Pen = nullptr;
    PlaceStroke();
    // No stroke could be made or placed, so the press does nothing.
    if (!FObj)
        return;
    FLastPoint = QPoint(X, Y);
    // The stroke is moved with the press point and opened in ExDrag, which MouseMove then drives
    // by relative offsets.
    if (auto *drawn = dynamic_cast<TDrawObj *>(FObj))
        drawn->Move(TRealPoint(X, Y), nullptr, false);
    Rebuild(*FObj);
    Exec().ExDrag().Open(FObj);
    SetGrabState(gsMoving);
}

void TExPenEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    SetCursor(crPen);
    // Outside a drag, a stroke held in another grab state still gets the base class's move
    // handling.
    if (GrabState() != gsMoving || !FObj) {
        if (FObj && GrabState() != gsNormal)
            TExObjEvent::MouseMove(aShift, X, Y);
        return;
    }
    // Offsets are taken from the last point: moving from (10,10) to (14,7) passes (4,-3) to
    // MoveGrab. A zero offset is skipped, so FLastPoint stays as it was.
    const QPoint offset = QPoint(X, Y) - FLastPoint;
    if (offset.isNull())
        return;
    Exec().ExDrag().MoveGrab(TRealPoint(offset.x(), offset.y()));
    FLastPoint = QPoint(X, Y);
}

// The common pen makes nothing; each kind of pen overrides this.
TCommonObj *TExPenEvent::MakeStroke(TPenSpec &) { return nullptr; }

void TExPenEvent::UpdateCursor(int, int, TShiftState) { SetCursor(crPen); }

void TExPenEvent::RemoveObj()
{
    // The stroke is not removed while it is being dragged.
    if (GrabState() == gsMoving)
        return;
    TExObjEvent::RemoveObj();
}

void TExPenEvent::Forget(const TCommonObj *aObj)
{
    // FObj is cleared when it is the object being forgotten, and the base class forgets it too.
    if (aObj == FObj)
        FObj = nullptr;
    TCustomEvent::Forget(aObj);
}

// ---- straight lines ----

MIRTAS_DEFINE_EVENT_CLASS(TStraightPenEvent, TExPenEvent)

TCommonObj *TStraightPenEvent::MakeStroke(TPenSpec &aSpec)
{
    // The stroke waits in FPending until the next press places it; meanwhile aSpec.Pen points at
    // it without owning it.
    FPending = FHandler.Info().CreateObject(kStraightStroke);
    if (!FPending)
        return nullptr;
    ApplyPen(*FPending, aSpec);
    aSpec.Pen = FPending.get();
    return FPending.get();
}

void TStraightPenEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    // Only a release that ends a drag finishes the line.
    if (!FObj || GrabState() != gsMoving)
        return;
    TCommonObj *line = FObj;
    Exec().ExDrag().Redraw();
    Exec().ExDrag().Close(true);
    SetGrabState(gsNormal);
    // The finished line is renamed and loses awNoSave, so it is saved from now on. The state then
    // lets go of it, and the next IsContinue makes a fresh stroke.
    line->Param.ObjName = kStraightDone;
    line->Param.ActType = exclude(line->Param.ActType, awNoSave);
    Rebuild(*line);
    ForgetStroke();
}

// ---- polylines ----

MIRTAS_DEFINE_EVENT_CLASS(TMultiLinePenEvent, TExPenEvent)

TMultiLinePenEvent::TMultiLinePenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TExPenEvent(aOwner, aObj)
{
    // Double clicks are bound so that DblClick can mark the end of the line.
    BindDblClick();
}

TCommonObj *TMultiLinePenEvent::MakeStroke(TPenSpec &aSpec)
{
    FPending = FHandler.Info().CreateObject(kMultiStroke);
    auto *line = dynamic_cast<TDrawObj *>(FPending.get());
    if (!line)
        return nullptr;
    // Two points at the pen's first point: the first segment.
    const TRealPoint first = line->Points().empty() ? TRealPoint() : line->Points().front();
    // The new line gets two coincident points at its first point (the default point when it has
    // none) and two grabs.
    line->SetPolygon({first, first});
    line->Param.Grabs = 2;
    ApplyPen(*FPending, aSpec);
    aSpec.Pen = FPending.get();
    return FPending.get();
}

void TMultiLinePenEvent::MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    // Only the first press starts the line; later presses fix corners at
    // their release.
    if (FObj && (FObj->Points().size() > 2 || FDblClick))
        return;
    // A double click left over from a line already ended is dropped before a new line starts.
    if (!FObj && FDblClick)
        FDblClick = false;
    TExPenEvent::MouseDown(aButton, aShift, X, Y);
}

void TMultiLinePenEvent::MouseUp(TMouseButton aButton, TShiftState, int X, int Y)
{
    auto *line = dynamic_cast<TDrawObj *>(FObj);
    if (!line || GrabState() != gsMoving)
        return;
    const TRealPoint at(X, Y);
    TGrabRect points = line->Points();
    const std::size_t n = points.size();
    if (!FDblClick) {
        // First release: points 1 and 2 both go to the release point, giving a fixed first segment
        // and a rubber end. Example: press at (0,0) and release at (40,0) give (0,0),(40,0),(40,0)
        // with three grabs.
        if (n <= 2) {
            // The first segment, and a rubber point that follows the mouse.
            points.resize(3, at);
            points[1] = at;
            points[2] = at;
            line->SetPolygon(points);
            line->Param.Grabs = 3;
            Rebuild(*line);
            return;
        }
        // A later release adds a corner only when the last segment is at least 9 long and the
        // button is not the right one. The last point is duplicated and the copy moved to the
        // release point. A shorter segment, a right release or a pending double click ends the
        // line instead.
        if (length(points[n - 2], points[n - 1]) >= 9 && aButton != mbRight) {
            points.push_back(points.back());
            points.back() = at;
            line->SetPolygon(points);
            line->Param.Grabs = std::int32_t(points.size());
            Rebuild(*line);
            return;
        }
    }
    CloseLine(aButton, X, Y);
}

void TMultiLinePenEvent::CloseLine(TMouseButton, int X, int Y)
{
    auto *line = dynamic_cast<TDrawObj *>(FObj);
    if (!line) {
        FDblClick = false;
        return;
    }
    TGrabRect points = line->Points();
    // grabs is clamped to 0..point count; both coordinates negative drop one more point. Example:
    // four points and four grabs closed at (-1,-1) keep three.
    int grabs = std::max(0, std::min<int>(line->Param.Grabs, int(points.size())));
    if (X < 0 && Y < 0)
        grabs = std::max(0, grabs - 1);
    points.resize(std::size_t(grabs));
    // A click that fixed a corner on the point before leaves a repeated point.
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += length(points[i - 1], points[i]);
    line->SetPolygon(points);
    line->Param.Grabs = grabs;
    TExDrag &drag = Exec().ExDrag();
    // With a total of at least 5 the line is kept as a finished polyline and saved from now on.
    if (total >= 5) {
        line->Param.ObjName = kMultiDone;
        line->Param.ActType = exclude(line->Param.ActType, awNoSave);
        drag.Close(true);
        Rebuild(*line);
    } else {
        // A shorter line stays unsaved. With fewer than two points it is removed from its parent
        // and its old area is repainted; otherwise it stays on the page.
        line->Param.ActType = include(line->Param.ActType, awNoSave);
        if (grabs < 2) {
            drag.Close(true);
            const QRect area = line->BoundsRect().adjusted(-2, -2, 2, 2);
            FObj = nullptr;
            if (TCustomCompo *owner = line->Parent())
                owner->RemoveObj(line);
            FHandler.View().InvalidateRect(area, true);
        } else {
            drag.Close(true);
            Rebuild(*line);
        }
    }
    // In every case the state drops its stroke, so the next press starts a new line.
    FDblClick = false;
    SetGrabState(gsNormal);
    ForgetStroke();
}

// ---- the free pen ----

MIRTAS_DEFINE_EVENT_CLASS(TFreePenEvent, TExPenEvent)

TFreePenEvent::TFreePenEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TExPenEvent(aOwner, aObj) {}

TFreePenEvent::~TFreePenEvent()
{
    // A stroke still on the page when the pen goes: the tip and the trace
    // leave it with the pen (the curve drawn so far stays).
    if (FObj && !FTipOwned)
        TakeOffPage();
}

void TFreePenEvent::Adopt(std::unique_ptr<TCommonObj> aTip, std::unique_ptr<TCommonObj> aTrace)
{
    FTipOwned = std::move(aTip);
    FTraceOwned = std::move(aTrace);
}

// The free pen is two objects, a trace and a straight line used as its tip. Both must be made and
// the trace must be a TTracksEx; otherwise null is returned and both are destroyed here.
TCommonObj *TFreePenEvent::MakeStroke(TPenSpec &aSpec)
{
    TMakeInfo2 &info = FHandler.Info();
    std::unique_ptr<TCommonObj> trace = info.CreateObject(tracecmd::TraceName.toString());
    std::unique_ptr<TCommonObj> tip = info.CreateObject(kStraightDone);
    if (!trace || !tip || !dynamic_cast<TTracksEx *>(trace.get()))
        return nullptr;
    ApplyPen(*trace, aSpec);
    // The tip: an invisible line the pupil's pen drags, linked to the trace.
    tip->Param.Layer = kPenLayer;
    tip->Param.ActType = include(include(tip->Param.ActType, atDrag), awNoSave);
    tip->Param.Width = 0;
    tip->Param.LineColor = clNone;
    // The tip's second point is collapsed onto its first, and Move is then called with (50,50).
    if (auto *line = dynamic_cast<TDrawObj *>(tip.get()); line && !line->Points().empty()) {
        TGrabRect points = line->Points();
        if (points.size() >= 2)
            points[1] = points[0];
        line->SetPolygon(points);
        line->Move(TRealPoint(50, 50));
    }
    if (TCustomMaker *maker = tip->Maker()) {
        maker->ReMake(nullptr);
        maker->SetCenter();
    }
    // The tip is linked to the trace, which ChangeObj reads back through LinkedObj. aSpec.Pen is
    // the trace, while the tip is the object returned.
    PutLinkTo(tip->GetLink(), trace.get());
    aSpec.Pen = trace.get();
    TCommonObj *made = tip.get();
    FFreePen = trace.get();
    // Both stay owned by the state, off the page, until the first press.
    Adopt(std::move(tip), std::move(trace));
    return made;
}

// aObj becomes the tip and its linked object the trace, whose recorded pen path is cleared.
void TFreePenEvent::ChangeObj(TCommonObj *aObj)
{
    FObj = aObj;
    SetGrabState(gsNormal);
    FFreePen = aObj ? aObj->LinkedObj() : nullptr;
    if (FFreePen)
        FFreePen->Data(tracecmd::PenPath.toString(), QVariant());
}

// Ownership of the tip and the trace passes to the page, and FObj and FFreePen point at the
// objects the page returns. Nothing happens unless both are held off the page.
void TFreePenEvent::PutOnPage()
{
    TCustomCompo *page = FHandler.Root();
    if (!page || !FTipOwned || !FTraceOwned)
        return;
    FObj = page->AddObj(std::move(FTipOwned));
    FFreePen = page->AddObj(std::move(FTraceOwned));
}

// The tip and the trace are adopted again only when both come back, so the next press can put them
// on the page again.
void TFreePenEvent::TakeOffPage()
{
    auto *trace = dynamic_cast<TTracksEx *>(FFreePen);
    if (!FObj || !trace)
        return;
    TTakenOff off = mirtas::TakeOffPage(*FObj, *trace);
    if (off.Tip && off.Trace)
        Adopt(std::move(off.Tip), std::move(off.Trace));
}

void TFreePenEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    if (!FObj || !FFreePen)
        return;
    // In gsNormal the pair goes onto the page, the trace starts a path at the press point, the tip
    // moves so its first point lies there, and the state becomes gsOpen. A press while open goes
    // to gsStandby if the tip is draggable, else back to gsNormal. A press while moving moves the
    // trace and marks a new start.
    switch (GrabState()) {
    case gsNormal: {
        if (TPenSpec *pen = Exec().CurrentPen)
            pen->Pen = nullptr;
        FPressPoint = QPoint(X, Y);
        PutOnPage();
        auto *trace = dynamic_cast<TTracksEx *>(FFreePen);
        if (!trace)
            return;
        trace->Data(tracecmd::PenPath.toString(), tracecmd::PointArg(TRealPoint(X, Y)));
        if (auto *tip = dynamic_cast<TDrawObj *>(FObj); tip && !tip->Points().empty()) {
            const TRealPoint first = tip->Points().front();
            tip->Move(TRealPoint(X - first.rx, Y - first.ry));
        }
        SetGrabState(gsOpen);
        break;
    }
    case gsOpen:
        SetGrabState(inSet(FObj->Param.ActType, atDrag) ? gsStandby : gsNormal);
        break;
    case gsMoving:
        if (auto *trace = dynamic_cast<TTracksEx *>(FFreePen)) {
            trace->Move(TRealPoint(X, Y), nullptr, false);
            trace->Data(tracecmd::Start.toString(), tracecmd::PointArg(TRealPoint(X, Y)));
        }
        break;
    default:
        break;
    }
}

void TFreePenEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    SetCursor(crPen);
    auto *trace = dynamic_cast<TTracksEx *>(FFreePen);
    // Moves count only with the left button held. The first move turns gsOpen into gsStandby; the
    // next shows the tip, starts the trace at the press point and begins moving.
    if (!trace || !FObj || !held(aShift, ssLeft))
        return;
    switch (GrabState()) {
    case gsOpen:
        SetGrabState(gsStandby);
        break;
    case gsStandby:
        FObj->SetVisible(true);
        trace->Data(tracecmd::Start.toString(), tracecmd::PointArg(TRealPoint(FPressPoint.x(), FPressPoint.y())));
        FLastPoint = FPressPoint;
        SetGrabState(gsMoving);
        break;
    case gsMoving: {
        // The trace gets offsets from the press point, not from the last point: pressing at
        // (100,100) and moving to (130,90) passes (30,-10).
        trace->Move(TRealPoint(X - FPressPoint.x(), Y - FPressPoint.y()), aShift);
        // Only the end of the path changed: repaint around its last segment.
        const int w = trace->Param.Width + 3;
        FHandler.View().InvalidateRect(QRect(FLastPoint, QPoint(X, Y)).normalized().adjusted(-w, -w, w, w), false);
        FLastPoint = QPoint(X, Y);
        break;
    }
    default:
        break;
    }
}

void TFreePenEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    auto *trace = dynamic_cast<TTracksEx *>(FFreePen);
    if (!trace || !FObj)
        return;
    // The path is ended with the tip as argument. Its bounds are read before the pair leaves the
    // page, and that area, grown by 2, is repainted afterwards.
    trace->Data(tracecmd::End.toString(), tracecmd::ObjectArg(FObj));
    const QRect area = trace->PathBounds();
    SetGrabState(gsNormal);
    TakeOffPage();
    FHandler.View().InvalidateRect(area.adjusted(-2, -2, 2, 2), false);
}

// ---- choosing a pen ----

TCommonObj *ConstructPen(TExecHandler &aHandler, TPenSpec &aSpec)
{
    // The kind of pen is chosen by the spec's name; any other name returns null without touching
    // the handler.
    std::unique_ptr<TExPenEvent> state;
    if (aSpec.ObjNmae == TPenSpec::kStraight)
        state = std::make_unique<TStraightPenEvent>(aHandler, nullptr);
    else if (aSpec.ObjNmae == TPenSpec::kMultiLine)
        state = std::make_unique<TMultiLinePenEvent>(aHandler, nullptr);
    else if (aSpec.ObjNmae == TPenSpec::kFree)
        state = std::make_unique<TFreePenEvent>(aHandler, nullptr);
    else
        return nullptr;
    aHandler.ClearActive();
    TExPenEvent *pen = state.get();
    // The stroke is made before SetMouseEvent takes the state, and pen is used after that
    // hand-over.
    TCommonObj *made = pen->MakeStroke(aSpec);
    aHandler.SetMouseEvent(std::move(state));
    // Only the free pen is given the object made, its tip, through which it also finds its trace.
    if (auto *free = dynamic_cast<TFreePenEvent *>(pen))
        free->ChangeObj(made);
    // The spec becomes the handler's current pen, and FSelf records the object made: the pending
    // line for straight and polyline pens, the tip for the free pen.
    aHandler.CurrentPen = &aSpec;
    aSpec.FSelf = made;
    return made;
}

} // namespace mirtas
