/*
 * Drags a group object together with its fellow members, which the lesson page gives through
 * GetColleague; with no members every mouse call falls through to TExObjEvent unchanged. A press
 * notes the start point and each member's tray flag, the first real move begins the drag (history,
 * bring to front, drawing, sprites), later moves shift all members by the pointer's delta, and the
 * release runs the trays and ends the drag. EndDrag also runs when the object changes and in the
 * destructor, so drawing is always ended. registerLessonStates offers this class instead of
 * TExObjEvent for group objects.
 */
#include "lesson/GroupDrag.h"

#include "animation/SpriteList.h"
#include "interact/ClassBehaviours.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "lesson/TrayHandling.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/Exe.h"
#include "model/MetaPage.h"
#include "undo/ExUndo.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TGroupDragEvent, TExObjEvent)

namespace {

// Cast without a check: these events must belong to a TExecHandler.
TExecHandler &execOf(TMouseEventHandler &aHandler) { return static_cast<TExecHandler &>(aHandler); }

} // namespace

TGroupDragEvent::TGroupDragEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TExObjEvent(aOwner, aObj)
{
    Collect();
}

TGroupDragEvent::~TGroupDragEvent() { EndDrag(); }

void TGroupDragEvent::Collect()
{
    // Members come only from a TExecPage root; otherwise the list stays empty and the
    // single-object behaviour applies.
    FMembers.clear();
    if (auto *page = dynamic_cast<TExecPage *>(FHandler.Root()); page && FObj)
        page->GetColleague(*FObj, FMembers);
}

void TGroupDragEvent::ChangeObj(TCommonObj *aObj)
{
    if (aObj == FObj)
        return;
    // The old members' drag ends before switching, and FHeld is cleared so a move after the switch
    // starts no drag.
    EndDrag();
    FHeld = false;
    TExObjEvent::ChangeObj(aObj);
    Collect();
}

void TGroupDragEvent::GetObjList(TObjList &aList)
{
    if (FMembers.empty())
        TExObjEvent::GetObjList(aList);
    else
        aList = FMembers;
}

void TGroupDragEvent::Forget(const TCommonObj *aObj)
{
    // The tray flags run parallel to the members by index; the same index is erased from both, and
    // the size check covers flags that are filled only at a press.
    const auto at = std::find(FMembers.begin(), FMembers.end(), aObj);
    if (at != FMembers.end()) {
        if (size_t(at - FMembers.begin()) < FOnTheTray.size())
            FOnTheTray.erase(FOnTheTray.begin() + (at - FMembers.begin()));
        FMembers.erase(at);
    }
    TExObjEvent::Forget(aObj);
}

void TGroupDragEvent::MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (FMembers.empty()) {
        TExObjEvent::MouseDown(aButton, aShift, X, Y);
        return;
    }
    if (aButton != mbLeft)
        return;
    // The handles close while a group is held; the members move without them.
    execOf(FHandler).ExDrag().OpenGrab(nullptr);
    FHeld = true;
    FPressAt = FLastAt = QPoint(X, Y);
    FOnTheTray.clear();
    // One flag per member, in member order, as the release pairs them by index.
    for (TCommonObj *member : FMembers)
        FOnTheTray.push_back(TTrayHandling::OnTheTray(*member));
}

void TGroupDragEvent::BeginDrag()
{
    TExecHandler &exec = execOf(FHandler);
    // One step: every member as it was before the drag.
    if (TExUndo *undo = exec.LessonUndo)
        for (size_t i = 0; i < FMembers.size(); ++i)
            undo->Drag(FMembers[i], i > 0);
    TCustomCompo *page = FHandler.Root();
    for (TCommonObj *member : FMembers) {
        // Members are brought to the front except tray objects, which keep their place in the page
        // order.
        if (page && !inSet(member->Param.ActType, awTray))
            page->Objs().MoveFront(member);
        if (auto *ex = dynamic_cast<TDrawingExe *>(member->Ex()))
            ex->StartDrag();
    }
    // Sprites start only when a compositor is set and the root is a TMetaPage; otherwise members
    // repaint in place.
    if (exec.Sprites)
        if (auto *metaPage = dynamic_cast<TMetaPage *>(page))
            for (TCommonObj *member : FMembers)
                exec.Sprites->Start(*metaPage, *member, exec.PageSize);
    FDragging = true;
}

void TGroupDragEvent::EndDrag()
{
    // Guarded by FDragging, so repeated calls do nothing.
    if (!FDragging)
        return;
    FDragging = false;
    TExecHandler &exec = execOf(FHandler);
    for (TCommonObj *member : FMembers) {
        if (exec.Sprites)
            exec.Sprites->EndDrag(*member);
        if (auto *ex = dynamic_cast<TDrawingExe *>(member->Ex()))
            ex->EndDrag();
    }
}

void TGroupDragEvent::MoveMembers(const TRealPoint &aOffset)
{
    TExecHandler &exec = execOf(FHandler);
    for (TCommonObj *member : FMembers) {
        // Each member's old and new bounds are repainted, and its maker is recentred and updated
        // after the move.
        FHandler.View().InvalidateRect(member->BoundsRect().adjusted(-2, -2, 2, 2), true);
        member->Move(aOffset);
        if (TCustomMaker *maker = member->Maker()) {
            maker->SetCenter();
            maker->Update();
        }
        FHandler.View().InvalidateRect(member->BoundsRect().adjusted(-2, -2, 2, 2), true);
    }
    if (exec.Sprites && exec.Sprites->Active())
        for (TCommonObj *member : FMembers)
            if (TSprite *sprite = exec.Sprites->SpriteOf(member))
                exec.Sprites->MoveSprite(sprite);
}

void TGroupDragEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    if (FMembers.empty()) {
        TExObjEvent::MouseMove(aShift, X, Y);
        return;
    }
    // Without a held press and the left button, moving only updates the cursor.
    if (!FHeld || !held(aShift, ssLeft)) {
        SetCursor(LessonCursor(FHandler, aShift, X, Y));
        return;
    }
    const QPoint at(X, Y);
    // A move to the same point starts no drag, so a press and release without movement stays a
    // click.
    if (at == FLastAt)
        return;
    if (!FDragging)
        BeginDrag();
    // Members move by the delta since the last point: from (20, 20) to (25, 18) each moves by (5,
    // -2).
    MoveMembers(TRealPoint(at.x() - FLastAt.x(), at.y() - FLastAt.y()));
    FLastAt = at;
    SetGrabState(gsMoving);
    SetCursor(crHand);
}

void TGroupDragEvent::MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y)
{
    if (FMembers.empty()) {
        TExObjEvent::MouseUp(aButton, aShift, X, Y);
        return;
    }
    if (aButton != mbLeft || !FHeld)
        return;
    FHeld = false;
    if (!FDragging) {
        // A press without a drag is a click on the object.
        if (FObj)
            RunAt(*FObj, X, Y);
        return;
    }
    if (TCustomCompo *page = FHandler.Root())
        for (size_t i = 0; i < FMembers.size() && i < FOnTheTray.size(); ++i)
            if (!inSet(FMembers[i]->Param.ActType, awTray))
                TTrayHandling(*page, *FMembers[i], FOnTheTray[i]).DragOperation();
    EndDrag();
    SetGrabState(gsNormal);
    // Dragged out and back: nothing to undo.
    const QPoint moved = FLastAt - FPressAt;
    // Measured from press to last point: pressed at (10, 10), dragged to (40, 10) and back to (10,
    // 10) gives a null move, so the whole drag step is cancelled.
    if (moved.isNull() && !FMembers.empty())
        if (TExUndo *undo = execOf(FHandler).LessonUndo)
            undo->Cancel(FMembers.front(), eoDrag);
}

void registerLessonStates(TClassBehaviours &aBehaviours)
{
    // The group object's name selects this class wherever TExObjEvent would be used for it.
    aBehaviours.OfferState(names::Group, &TExObjEvent::ClassInfo(), &TGroupDragEvent::ClassInfo());
}

} // namespace mirtas
