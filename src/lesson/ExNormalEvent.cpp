// The idle lesson state: clicks run what can be run, a band selects several
// objects (built by the lesson state maker).
#include "interact/AuthorStates.h"
#include "interact/EventMaker.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "model/CustomCompo.h"
#include "model/Exe.h"
#include "model/Link.h"
#include "model/ObjInfo.h"
#include "platform/Canvas.h"

#include <QPainter>
#include <QPen>

namespace mirtas {

namespace {

// Builds the several-object state from the idle state's band.
class TExecEventMaker : public TMouseEventMaker {
public:
    TExecEventMaker(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj)
        : TMouseEventMaker(aHandler, aEvent, aObj), FRequested(aEvent)
    {
        // Prepares with the requested class, which is kept for ConstructEvent.
        Prepare(aEvent);
    }
    static std::unique_ptr<TEventMaker> Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj)
    {
        return std::make_unique<TExecEventMaker>(aHandler, aEvent, aObj);
    }
    TCustomEvent *ConstructEvent() override
    {
        auto *normal = dynamic_cast<TExNormalEvent *>(FHandler.MouseEvent());
        // Only a request for the several-object state made from the idle state is handled here.
        if (FRequested != &TExMultiObjEvent::ClassInfo() || !normal)
            return TMouseEventMaker::ConstructEvent();
        const QRect band = normal->Band();
        TCustomCompo *page = FHandler.Root();
        // A band of 2 pixels or less on a side, or no page, keeps the idle event.
        if (band.width() <= 2 || band.height() <= 2 || !page)
            return normal;
        TObjList caught;
        auto &exec = static_cast<TExecHandler &>(FHandler);
        // Objects a group links to move with their group, not on their own.
        for (TCommonObj *o : TNormalEventMaker::ObjectsInBand(*page, band.left(), band.top(), band.right(), band.bottom()))
            if (o->GetVisible() && inSet(o->Param.ActType, atShow) && inSet(o->Param.ActType, atDrag) && !exec.GroupOf(*o))
                caught.push_back(o);
        // Nothing caught keeps the idle event.
        if (caught.empty())
            return normal;
        // The idle event ends before the new one is installed, and the new one is returned.
        FHandler.EndMouseEvent();
        FHandler.SetMouseEvent(std::make_unique<TExMultiObjEvent>(FHandler, caught));
        return FHandler.MouseEvent();
    }

private:
    TEventClass FRequested;
};

} // namespace

// A click on an object whose click runs something, or on an action, runs it.
bool RunAt(TCommonObj &aObj, int X, int Y)
{
    TExe *exe = aObj.Ex();
    // Without an execution, the click runs nothing.
    if (!exe)
        return false;
    const bool action = inSet(aObj.GetObjInfo().FormType, otAction);
    // A click link that points somewhere; lying on a tray is no click link.
    const TLink *link = aObj.GetLink();
    const TCommonObj *target = link && link->LinkCount() > 0 ? link->GetLink(0) : nullptr;
    // The click counts as linked only when there is a first link target and neither that target
    // nor the object lies on a tray.
    const bool linked = target && !inSet(target->Param.ActType, awTray) && !inSet(aObj.Param.ActType, awTray);
    // Runs for an action, for an object not shown, or for a linked one. A shown, non-action object
    // without such a link runs nothing.
    if (!action && aObj.ICan(atShow) && !linked)
        return false;
    exe->ExecRoot(TRealPoint(X, Y));
    return true;
}

TCursor LessonCursor(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y)
{
    TGripGrabs &grips = *aHandler.GripGrabs();
    TCustomCompo *page = aHandler.Root();
    // The picked-up object counts when the pointer is on one of its visible handles; otherwise the
    // page search finds the object.
    TCommonObj *obj = grips.Visible() && grips.Obj() && grips.PtInGrab(X, Y) ? grips.Obj() : nullptr;
    if (!obj && page)
        obj = page->Search(TRealPoint(X, Y), k_Visible);
    if (!obj)
        return crDefault;
    // Alt cancels turning.
    const bool rotating = inSet(obj->Param.ActType, atRotate) && !held(aShift, ssAlt)
                       && (held(aShift, ssCtrl) || aHandler.ObjMode() == omRotate);
    if (rotating) {
        if (TExecHandler::Driven(*obj))
            return crHandPoint;
        auto *grabs = dynamic_cast<TExGrabs *>(&grips);
        // The round cursor appears only near a handle, within 45, and only when the handles are
        // TExGrabs.
        return grabs && grabs->NearGrab(obj, X, Y, 45) ? crRound : crHandPoint;
    }
    // On a handle of a resizable, picked-up object.
    if (grips.Obj() == obj && grips.Visible() && inSet(obj->Param.ActType, atSize) && grips.PtInGrab(X, Y))
        return crCross;
    // A draggable non-action object shows the hand; everything else shows the pointing hand.
    if (!inSet(obj->GetObjInfo().FormType, otAction) && inSet(obj->Param.ActType, atDrag))
        return crHand;
    return crHandPoint;
}

MIRTAS_DEFINE_EVENT_CLASS(TExNormalEvent, TCustomEvent)

TExNormalEvent::TExNormalEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj)
{
    // Entering the idle state clears the active object and the object mode.
    FHandler.ClearActive();
    SetObjMode(omNon);
    Bind(true, true, true);
    SetGrabState(gsNormal);
}

TEventMakerClass TExNormalEvent::EventMaker() const { return &TExecEventMaker::Make; }

void TExNormalEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // The band starts as the single press point.
    FRectBand = QRect(QPoint(X, Y), QPoint(X, Y));
    SetGrabState(gsRubber);
    // -2 makes the band begin on the third move with the left button held: the count goes -1, then
    // 0, then 1.
    FDelayCount = -2;
}

void TExNormalEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    switch (GrabState()) {
    case gsRubber:
        if (held(aShift, ssLeft) && ++FDelayCount > 0)
            SetGrabState(gsMoving);
        break;
    case gsMoving:
        // The old band is erased, the corner moved, and the new band drawn. The 1-pixel margin
        // covers the dashed outline.
        FHandler.View().InvalidateRect(Band().adjusted(-1, -1, 1, 1), false);
        FRectBand.setBottomRight(QPoint(X, Y));
        FHandler.View().InvalidateRect(Band().adjusted(-1, -1, 1, 1), false);
        SetCursor(crDefault);
        break;
    default:
        SetCursor(LessonCursor(FHandler, aShift, X, Y));
        break;
    }
}

void TExNormalEvent::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    // A release still in the rubber state is a click.
    if (GrabState() == gsRubber) {
        // A click: whatever can be run there is run (an invisible button too).
        TCustomCompo *page = FHandler.Root();
        TCommonObj *hit = page ? page->Search(TRealPoint(X, Y), k_All) : nullptr;
        if (hit && RunAt(*hit, X, Y))
            return;
        // When nothing runs, the buttons are released.
        FHandler.Buttons().ReleaseButtons();
    }
    // The last band outline is erased.
    if (GrabState() == gsMoving)
        FHandler.View().InvalidateRect(Band().adjusted(-1, -1, 1, 1), false);
    SetGrabState(gsNormal);
}

TEventClass TExNormalEvent::ChangeClass()
{
    // A press at (10,10) released at (12,20) gives a band 3 by 11, which leads to the
    // several-object state.
    const QRect band = Band();
    // Both sides more than a pixel long (a QRect counts its end pixels).
    return band.width() > 2 && band.height() > 2 ? &TExMultiObjEvent::ClassInfo() : nullptr;
}

void TExNormalEvent::PaintOver(TCanvas &aCanvas)
{
    if (GrabState() != gsMoving)
        return;
    QPainter &painter = aCanvas.painter();
    // The painter's state is saved and restored around the dashed outline, so later painting is
    // not affected.
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Band());
    painter.restore();
}

} // namespace mirtas
