/*
 * Implements the tool states the handler switches to: linking, painting, the dropper and the
 * property box. IsContinue tells the handler whether link and dropper modes go on. Linking ends
 * through End, and painting ends when TakeColor says there is no more. Linking and painting wrap
 * their change in a TUndoStep that is kept only when the model changed.
 */
#include "interact/ToolStates.h"

#include "interact/AuthorStates.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/MultiTrac.h"
#include "interact/PageView.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/RecordScope.h"
#include "model/Link.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "platform/Canvas.h"

#include <QPainter>

namespace mirtas {

// ---- link mode ----

namespace {

// Snapshots a link's targets in index order, so MouseUp can compare them before and after DoLink.
TObjList TargetsOf(const TLink &aLink)
{
    TObjList targets;
    for (int i = 0; i < aLink.LinkCount(); ++i)
        targets.push_back(aLink.GetLink(i));
    return targets;
}

} // namespace

MIRTAS_DEFINE_EVENT_CLASS(TLinkEvent, TCustomObjEvent)

TLinkEvent::TLinkEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    // When started on an object, the holder is whatever LinkObjFrom returns for it, with no source
    // and no point.
    if (FObj) {
        SetGrabState(gsStandby);
        FObj = FObj->LinkObjFrom(nullptr, -1, -1);
    } else {
        SetGrabState(gsNormal);
    }
    Bind(true, true, true);
}

void TLinkEvent::Leave()
{
    InvalidateLine();
    FHandler.View().Update();
}

bool TLinkEvent::IsContinue(TMouseEventHandler &, TShiftState, int, int)
{
    // Link mode lasts while the mediator reports omLink. With no tool buttons, it lasts while the
    // handler's own mode is omLink.
    return FHandler.Buttons().Mode() == omLink || (!FHandler.HasButtons() && ObjMode() == omLink);
}

void TLinkEvent::ChangeObj(TCommonObj *aObj)
{
    // Choosing the held object again opens it; any other object waits in standby as the new
    // holder.
    SetGrabState(aObj == FObj ? gsOpen : gsStandby);
    FObj = aObj;
}

void TLinkEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // With no holder yet, the press picks one: the object hit, turned into its link holder, which
    // also becomes the active object.
    if (!FObj) {
        TCommonObj *hit = SearchObj(X, Y, k_noRock);
        if (!hit)
            return;
        FObj = hit->LinkObjFrom(nullptr, -1, -1);
        if (!FObj)
            return;
        FHandler.SetActiveObj(FObj);
    }
    SetGrabState(gsStandby);
}

void TLinkEvent::InvalidateLine() const
{
    // An x below zero means no rubber line is shown; End sets (-1,-1).
    if (!FObj || FLinkPos.x() < 0)
        return;
    const TRealPoint c = LineOrigin();
    // The rectangle spans origin to pointer in either direction, normalized, then grown by 2 on
    // every side. Origin (50,40) and pointer (20,60) give (18,38) to (52,62).
    FHandler.View().InvalidateRect(QRect(QPoint(int(c.rx), int(c.ry)), FLinkPos).normalized().adjusted(-2, -2, 2, 2),
                                   false);
}

void TLinkEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    // While a target is awaited, the rubber line follows the pointer: the old line is repainted
    // away, the position moves, then the new line is painted.
    if (GrabState() == gsStandby && FObj && FObj->GetLink()) {
        InvalidateLine();
        FLinkPos = QPoint(X, Y);
        FObj->GetLink()->DragLinkLine(X, Y);
        InvalidateLine();
        return;
    }
    UpdateCursor(X, Y, aShift);
}

void TLinkEvent::Redraw(int X, int Y)
{
    InvalidateLine();
    // Grips come back and the whole view repaints before the line is drawn at the new position.
    FHandler.GripGrabs()->Show();
    FHandler.View().Update();
    FLinkPos = QPoint(X, Y);
    InvalidateLine();
}

void TLinkEvent::End(TCommonObj *aTarget)
{
    InvalidateLine();
    FLinkPos = QPoint(-1, -1);
    SetGrabState(gsStandby);
    if (FHandler.Action)
        FHandler.Action->SetChecked(false);
    SetObjMode(omNon);
    FHandler.GripGrabs()->Show();
    // A link made on any holder but an animation editor only lets go of the holder and stays in
    // this state. A right-click, a miss, or an animation editor hands back to the author state on
    // the active object and raises the tool buttons.
    if (aTarget && FObj && FObj->Param.ObjName != names::AnimEdit) {
        FObj = nullptr;
        return;
    }
    FObj = nullptr;
    FChangeClass = &TAuthorObjEvent::ClassInfo();
    FHandler.SetObj(FHandler.ActiveObj());
    FHandler.Buttons().ReleaseButtons();
}

void TLinkEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (GrabState() != gsStandby)
        return;
    // The right button ends link mode; the middle button does nothing.
    if (aButton == mbRight) {
        End(nullptr);
        return;
    }
    if (aButton == mbMiddle)
        return;
    TCommonObj *o = SearchObj(X, Y, k_noRock);
    if (!o) {
        // A miss ends linking unless Ctrl is held.
        if (!held(aShift, ssCtrl))
            End(nullptr);
        return;
    }
    if (!FObj)
        return;
    const bool original = FObj->Param.ObjName == names::Original;
    // A click on the holder itself only redraws, except for an Original. There the click point
    // picks, through LinkObjFrom, the holder to use.
    if (o == FObj) {
        if (!original) {
            Redraw(X, Y);
            return;
        }
        o = o->LinkObjFrom(FObj, X, Y);
        if (!o)
            return;
        FObj = o;
    }
    // The target is what the hit object gives for this holder at the click point. Nothing is
    // linked unless the holder's CanLink accepts it.
    TCommonObj *target = o->LinkObjFrom(FObj, X, Y);
    TLink *link = FObj->GetLink();
    if (link && target && link->CanLink(target)) {
        // Recorded first; a holder that kept its targets after all (a single
        // target already taken) leaves no step behind.
        const TObjList before = TargetsOf(*link);
        {
            TUndoStep step(FHandler.Undo());
            step.RecordLink(FObj, target);
            link->DoLink(target);
            step.KeepIf(TargetsOf(*link) != before);
        }
        // Without Ctrl, linking ends once the holder's LinkedObj is the new target. Otherwise the
        // line redraws for the next click.
        if (!held(aShift, ssCtrl) && FObj->LinkedObj() == target) {
            End(target);
            return;
        }
    }
    Redraw(X, Y);
}

void TLinkEvent::PaintOver(TCanvas &aCanvas)
{
    if (!FObj || FLinkPos.x() < 0)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    const TRealPoint c = LineOrigin();
    painter.drawLine(QPointF(c.rx, c.ry), QPointF(FLinkPos));
    painter.restore();
}

// ---- painting ----

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TCoatingEvent, TCustomObjEvent)

TCoatingEvent::TCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    // A state already open stays open; any other becomes normal.
    if (GrabState() != gsOpen)
        SetGrabState(gsNormal);
    TCommonObj *keep = aObj;
    // Deselecting and then restoring FObj leaves painting with a target that shows no grips.
    FHandler.SetActiveObj(nullptr);
    FHandler.GripGrabs()->Clear();
    FObj = keep;
    Bind(true, true, true);
}

void TCoatingEvent::Leave() { SetGrabState(gsNormal); }

void TCoatingEvent::ChangeObj(TCommonObj *aObj)
{
    // Choosing the same object again opens it; a new one replaces the target and deselects.
    if (aObj == FObj) {
        SetGrabState(gsOpen);
        return;
    }
    FObj = aObj;
    FHandler.SetActiveObj(nullptr);
    FHandler.GripGrabs()->Clear();
    SetGrabState(gsNormal);
}

void TCoatingEvent::MouseDown(TMouseButton, TShiftState, int, int)
{
    if (FObj)
        SetGrabState(gsCoating);
}

void TCoatingEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    // The brush cursor appears over any paintable surface under the pointer, whatever FObj is.
    if (CanCoatAt(X, Y, nullptr))
        SetCursor(crBrush);
    else
        UpdateCursor(X, Y, aShift);
}

void TCoatingEvent::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    // A release paints only after a press on a target, and only while the pointer is still over
    // that same object.
    if (GrabState() == gsCoating && FObj && CanCoatAt(X, Y, FObj))
        CoatAt(X, Y);
}

bool TCoatingEvent::CanCoatAt(int X, int Y, TCommonObj *aObj)
{
    TCommonObj *obj = aObj;
    // A given object is only hit-tested, over every object kind. Otherwise the search covers only
    // coatable objects. Either way the form must be a surface and not a stamp.
    if (obj) {
        if (!obj->Search(TRealPoint(X, Y), k_allObj))
            return false;
    } else {
        obj = SearchObj(X, Y, k_Coat);
        if (!obj)
            return false;
    }
    const TFormType form = obj->GetObjInfo().FormType;
    return inSet(form, otSurface) && !inSet(form, otStamp);
}

MIRTAS_DEFINE_EVENT_CLASS(TDeCoatingEvent, TCoatingEvent)

bool TDeCoatingEvent::CoatAt(int X, int Y)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    // Only drawing objects that are allowed to show are painted.
    if (!draw || !FObj->ICan(atShow))
        return false;
    bool more = true;
    bool took = false;
    {
        TUndoStep step(FHandler.Undo());
        // The edit is recorded before TakeColor and kept only when a colour was taken.
        step.Record(uoEdit, FObj);
        took = draw->TakeColor(TRealPoint(X, Y), FHandler.ColorSample.Color, more);
        step.KeepIf(took);
    }
    // If TakeColor leaves more false, painting mode ends.
    if (!more)
        SetObjMode(omNon);
    if (took) {
        // After a change the maker updates and repaints, then the object's bounds and the grips
        // are repainted.
        if (TCustomMaker *maker = FObj->Maker()) {
            maker->Update();
            maker->Invalidate(false);
        }
        FHandler.View().InvalidateRect(FObj->BoundsRect(), false);
        FHandler.GripGrabs()->Invalidate(false);
    }
    return took;
}

// ---- the dropper ----

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TSpoitEvent, TCustomEvent)

TSpoitEvent::TSpoitEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj)
{
    SetCursor(crSpoit);
}

void TSpoitEvent::Leave()
{
    SetGrabState(gsNormal);
    SetCursor(crDefault);
}

bool TSpoitEvent::IsContinue(TMouseEventHandler &aHandler, TShiftState, int X, int Y)
{
    // The mode comes from the mediator when buttons exist, otherwise from the handler.
    const TObjMode mode = aHandler.HasButtons() ? aHandler.Buttons().Mode() : aHandler.ObjMode();
    if (mode != omSpoit)
        return false;
    const TColor color = aHandler.View().PixelAt(QPoint(X, Y));
    // Each call samples the pixel under the pointer. clNone, outside the page, leaves the sample
    // unchanged, and the dropper still continues.
    if (color != clNone) {
        aHandler.ColorSample.Color = color;
        aHandler.Buttons().SampleChanged(color);
    }
    return true;
}

MIRTAS_DEFINE_EVENT_CLASS(TDeSpoitEvent, TSpoitEvent)

// ---- the property box ----

MIRTAS_DEFINE_EVENT_CLASS(TPropertyEvent, TCustomEvent)

TPropertyEvent::TPropertyEvent(TMouseEventHandler &aOwner, TCommonObj *aObj)
    : TCustomEvent(aOwner, aObj, false), FSaveMode(aOwner.ObjMode())
{
    SetObjMode(omProperty);
    SetCursor(crDefault);
}

TPropertyEvent::~TPropertyEvent()
{
    if (FHandler.PropertyBox)
        FHandler.PropertyBox->Close();
    // The saved mode comes back only if the mode is still omProperty.
    if (ObjMode() == omProperty)
        SetObjMode(FSaveMode);
}

void TPropertyEvent::MouseMove(TShiftState, int X, int Y) { SetCursor(SearchCursor(X, Y, k_Visible)); }

void TPropertyEvent::OpenBox()
{
    IPropertyBox *box = FHandler.PropertyBox;
    if (!box)
        return;
    TObjList objs;
    // A multiple selection opens the box on its list; otherwise the box opens on the single
    // object, unless it is a ReferCross. An empty list opens nothing.
    if (auto *multi = dynamic_cast<TCustomMultiObjEvent *>(FHandler.MouseEvent()))
        multi->GetObjList(objs);
    else if (FObj && FObj->Param.ObjName != names::ReferCross)
        objs.push_back(FObj);
    if (!objs.empty())
        box->Open(objs);
}

} // namespace mirtas
