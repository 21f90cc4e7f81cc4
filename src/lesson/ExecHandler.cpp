/*
 * Lesson-mode mouse handling: Construct installs the lesson state classes, the handles, the drag
 * helper and a null event, then opens the page for snapping. Each press goes through ChooseEvent,
 * which picks the state class from the object under the pointer, the tool mode and the modifier
 * keys, and sets the handler's target object to match. The active object and the one before it are
 * kept here for the states, and ObjectGone drops the latter once it is freed. TExCenter draws the
 * turning-centre mark and repaints only the areas it leaves or enters.
 */
#include "lesson/ExecHandler.h"

#include "interact/Adsorb.h"
#include "interact/ClassBehaviours.h"
#include "interact/GripGrabs.h"
#include "interact/PageView.h"
#include "interact/ToolStates.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecStates.h"
#include "model/CustomCompo.h"
#include "platform/Canvas.h"
#include "model/CustomMaker.h"
#include "model/KvIterator.h"
#include "model/DisplayNames.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "undo/ExUndo.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace mirtas {

void TExCenter::SetPos(IPageView &aView, const TRealPoint &aPos)
{
    // Rounded to whole pixels; for example (10.5, 3.4) becomes (11, 3). An unchanged position on a
    // visible mark repaints nothing.
    const QPoint p(int(std::lround(aPos.rx)), int(std::lround(aPos.ry)));
    if (FVisible && p == FPos)
        return;
    // The old ring is erased (true) before the new area is drawn (false), so moving the mark
    // leaves no trail.
    if (FVisible)
        aView.InvalidateRect(Area(), true);
    FVisible = true;
    FPos = p;
    aView.InvalidateRect(Area(), false);
}

void TExCenter::SetVisible(IPageView &aView, bool aVisible)
{
    if (aVisible == FVisible)
        return;
    FVisible = aVisible;
    // Hiding erases the area (true); showing only redraws it (false).
    aView.InvalidateRect(Area(), !aVisible);
}

void TExCenter::Paint(TCanvas &aCanvas) const
{
    if (!FVisible)
        return;
    QPainter &p = aCanvas.painter();
    p.save();
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    // The dot is a 5x5 box starting 2 pixels up and left, so it is centred on FPos; the ring fills
    // Area().
    p.drawEllipse(QRect(FPos - QPoint(2, 2), QSize(5, 5)));
    p.drawEllipse(Area());
    p.restore();
}

TExecHandler::TExecHandler(IPageView &aView, TMakeInfo2 &aInfo) : TMouseEventHandler(aView, aInfo) {}

TExecHandler::~TExecHandler()
{
    // The states reach the lesson parts of this handler while they end.
    FMouseEvent.reset();
}

// FDrag is created as a TExDrag in Construct, so this cast holds only after Construct has run.
TExDrag &TExecHandler::ExDrag() const { return static_cast<TExDrag &>(*FDrag); }

// An unlinked object is never driven. A linked one counts as driven unless its link is a
// conductor, an origin input, the other fixed name listed, a pin, or a tray (awTray).
bool TExecHandler::Driven(const TCommonObj &aObj)
{
    const TCommonObj *linked = aObj.LinkedObj();
    if (!linked)
        return false;
    const QString &name = linked->Param.ObjName;
    return name != names::Conductor && name != names::OriginInput && name != QStringLiteral("オリジ出力")
        && name != names::Pin && !inSet(linked->Param.ActType, awTray);
}

// Order matters: the handles exist before the drag helper that takes them, a null event exists
// before CreateNormalEvent replaces it, and PageOpened runs last because it reads FGripGrabs.
void TExecHandler::Construct(TMouseEventHandler *)
{
    NormalClass = &TExNormalEvent::ClassInfo();
    Create1Class = CreateClass = &TExCreateObjEvent::ClassInfo();
    SpoitClass = &TDeSpoitEvent::ClassInfo(); // the dropper is the same in both modes
    TakeObjClass = &TExObjEvent::ClassInfo();
    CoatingClass = &TExCoatingEvent::ClassInfo();
    FGripGrabs = std::make_unique<TExGrabs>(&FView, smExec, &FInfo);
    FDrag = std::make_unique<TExDrag>(*FGripGrabs, *this);
    FMouseEvent = std::make_unique<TNullEvent>(*this, nullptr);
    FGrabState = gsNormal;
    CreateNormalEvent();
    PageOpened();
}

// Looks one level deep: the first top-level composite, other than aObj itself, whose direct
// members include aObj.
TCommonObj *TExecHandler::ParentUseObj(TCommonObj *aObj) const
{
    TCustomCompo *page = Root();
    if (!page || !aObj)
        return nullptr;
    auto it = TCompoIterator(*page);
    while (it->HasNext()) {
        TCommonObj *o = it->GetObject();
        if (const TCustomCompo *compo = o->AsCompo(); compo && o != aObj) {
            auto inside = TCompoIterator(*compo);
            while (inside->HasNext())
                if (inside->GetObject() == aObj)
                    return o;
        }
    }
    return nullptr;
}

// Returns the first object linked to aObj whose object info is named as a group.
TCommonObj *TExecHandler::GroupOf(const TCommonObj &aObj) const
{
    TCustomCompo *page = Root();
    if (!page)
        return nullptr;
    auto it = TLinkIterator(*page, aObj);
    while (it->HasNext())
        if (it->GetObject()->GetObjInfo().Name == names::Group)
            return it->GetObject();
    return nullptr;
}

void TExecHandler::PageOpened()
{
    TAdsorb *adsorb = FGripGrabs ? FGripGrabs->Adsorb() : nullptr;
    if (!adsorb)
        return;
    // Any page snapping knew is closed first, so snapping never mixes objects of two pages; with
    // no root it stays closed.
    adsorb->ClosePage();
    if (TCustomCompo *page = Root())
        adsorb->OpenPage(page);
}

void TExecHandler::CreateEvent(IToolAction *aAction, TObjMode aObjMode)
{
    Action = aAction;
    FObjMode = aObjMode;
    // Placing waits for the next press, in whatever state is current.
    if (aObjMode == omCreate)
        return;
    // No action counts as checked; an unchecked coating or dropper tool falls back to the normal
    // state.
    const bool checked = !aAction || aAction->Checked();
    TEventClass next = NormalClass;
    if (aObjMode == omCoating && checked)
        next = CoatingClass;
    else if (aObjMode == omSpoit && checked)
        next = SpoitClass;
    CreateEvent(next, FActiveObj);
}

void TExecHandler::CreateNormalEvent() { ChangeEvent(NormalClass); }

bool TExecHandler::Mirror(bool aUpside)
{
    auto *draw = dynamic_cast<TDrawObj *>(FActiveObj);
    // Only drawn objects that no action drives can be mirrored; otherwise nothing is recorded or
    // repainted.
    if (!draw || Driven(*draw))
        return false;
    if (LessonUndo)
        LessonUndo->Edit(eoEdit, draw, false);
    FView.InvalidateRect(draw->BoundsRect().adjusted(-2, -2, 2, 2), true);
    draw->Mirror(aUpside);
    ExDrag().Redraw();
    // Handles are reopened only when they were on this object, so they follow its new shape.
    if (FGripGrabs->Obj() == draw)
        ExDrag().OpenGrab(draw);
    return true;
}

void TExecHandler::PaintGrab(TCanvas &aCanvas)
{
    if (FGripGrabs)
        FGripGrabs->Paint(aCanvas);
    FCenter.Paint(aCanvas);
}

void TExecHandler::SetActiveObj(TCommonObj *aValue)
{
    // FLastActive changes only when a different object replaces a non-null one; setting the same
    // object again keeps it.
    if (FActiveObj && FActiveObj != aValue)
        FLastActive = FActiveObj;
    FObj = aValue;
    FActiveObj = aValue;
    if (aValue)
        aValue->SetVisible(true);
}

void TExecHandler::ClearActive()
{
    if (FActiveObj)
        FLastActive = FActiveObj;
    FObj = nullptr;
    FActiveObj = nullptr;
    // The current state's target is cleared too, so no state keeps a pointer to the object just
    // released.
    if (FMouseEvent && FMouseEvent->Obj())
        FMouseEvent->SetTergetObj(nullptr);
    if (FGripGrabs)
        FGripGrabs->Clear();
}

void TExecHandler::ObjectGone(const TCommonObj *aObj)
{
    // Cleared before the base handles the rest, so LastActive never returns a freed object.
    if (FLastActive == aObj)
        FLastActive = nullptr;
    TMouseEventHandler::ObjectGone(aObj);
}

TEventClass TExecHandler::ChooseEvent(TShiftState aShift, int X, int Y)
{
    TCustomEvent *current = FMouseEvent.get();
    // Create mode takes precedence over everything, with no target.
    if (FObjMode == omCreate) {
        FObj = nullptr;
        return CreateClass;
    }
    TCustomCompo *page = Root();
    TCommonObj *o = page ? page->Search(TRealPoint(X, Y), k_Visible) : nullptr;
    // A handle wins over the object under it when the handles are shown with more than one grip on
    // some object, the pointer is in one and not over a pin; the target becomes the handles'
    // object.
    if (FGripGrabs->Visible() && FGripGrabs->GetCount() > 1 && FGripGrabs->Obj()
        && !(o && o->Param.ObjName == names::Pin) && FGripGrabs->PtInGrab(X, Y) && current && current->GrabEventClass) {
        FObj = FGripGrabs->Obj();
        return current->GrabEventClass;
    }
    FObj = o;
    if (!o) {
        // A press on empty space resets the tool mode to omNon.
        FObjMode = omNon;
        return NormalClass;
    }
    // Ctrl without Alt turns plain mode into rotate, and FObjMode stays omRotate for later
    // presses.
    if (held(aShift, ssCtrl) && !held(aShift, ssAlt) && FObjMode == omNon)
        FObjMode = omRotate;
    if (FObjMode == omCoating)
        return CoatingClass;
    if (FObjMode == omRotate) {
        const TCommonObj *linked = o->LinkedObj();
        const bool action = inSet(o->GetObjInfo().FormType, otAction);
        // Turning by handle is offered only when the object has atRotate and is pinned, not an
        // action, or user-made.
        if (((linked && linked->Param.ObjName == names::Pin) || !action || inSet(o->Param.ActType, awUser))
            && inSet(o->Param.ActType, atRotate))
            return current && current->GrabEventClass ? current->GrabEventClass : &TExGrabEvent::ClassInfo();
    }
    if (FObjMode == omNon || FObjMode == omLink || FObjMode == omRotate) {
        // A group that links to a draggable object decides for it (the group
        // drag its class is offered); an object that allows nothing by itself
        // is handled by the composite holding it.
        if (o->CanDrag(o))
            if (TCommonObj *group = GroupOf(*o))
                if (TEventClass own = group->OwnEvent(this, Behaviours().StateFor(*group, TakeObjClass)))
                    return own;
        const TActType kinds = o->Param.ActType;
        // An unlinked object with no permission at all is handed to the composite holding it; the
        // target becomes that holder even when it offers no state of its own, and TakeObjClass is
        // used.
        if (!o->LinkedObj() && !inSet(kinds, atDrag) && !inSet(kinds, atSize) && !inSet(kinds, atRotate)
            && !inSet(kinds, atSelectable))
            if (TCommonObj *holder = ParentUseObj(o)) {
                FObj = holder;
                if (TEventClass own = holder->OwnEvent(this, TakeObjClass))
                    return own;
            }
        return TakeObjClass;
    }
    // Other tool modes keep the current state's class.
    return current ? current->ClassType() : NormalClass;
}

} // namespace mirtas
