// Several objects caught by a band in a lesson, dragged together. The page
// is kept whole for undo when the drag begins, and recording stays
// suspended until the drag ends, on every path.
#include "animation/SpriteList.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "lesson/TrayHandling.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MetaPage.h"
#include "undo/ExUndo.h"

#include <algorithm>

namespace mirtas {

MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(TExMultiObjEvent, TCustomEvent)

TExMultiObjEvent::TExMultiObjEvent(TMouseEventHandler &aOwner, const TObjList &aObjs)
    : TCustomEvent(aOwner, nullptr), FObjs(aObjs)
{
    for (TCommonObj *obj : FObjs)
        FOnTheTray.push_back(TTrayHandling::OnTheTray(*obj));
    Bind(true, true, true);
    SetGrabState(gsMultiSelect);
}

// Ending here resumes halted recording and ends the sprites even when the event is dropped
// mid-drag.
TExMultiObjEvent::~TExMultiObjEvent() { EndDrag(); }

void TExMultiObjEvent::GetObjList(TObjList &aList) { aList = FObjs; }

void TExMultiObjEvent::Forget(const TCommonObj *aObj)
{
    const auto at = std::find(FObjs.begin(), FObjs.end(), aObj);
    if (at != FObjs.end()) {
        // The same index is erased from both lists to keep them parallel. It is taken from the
        // FObjs iterator before that erase.
        FOnTheTray.erase(FOnTheTray.begin() + (at - FObjs.begin()));
        FObjs.erase(at);
    }
    TCustomEvent::Forget(aObj);
}

bool TExMultiObjEvent::IsContinue(TMouseEventHandler &, TShiftState, int X, int Y)
{
    // Goes on only while selecting and over one of the caught objects. FObj takes the object under
    // the pointer either way.
    if (GrabState() != gsMultiSelect)
        return false;
    TCommonObj *o = SearchObj(X, Y, k_noRock);
    FObj = o;
    return o && std::find(FObjs.begin(), FObjs.end(), o) != FObjs.end();
}

void TExMultiObjEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // A press during a move is ignored.
    if (GrabState() == gsMultiMoving)
        return;
    SetGrabState(gsMultiSelect);
    FOpenPos = QPoint(X, Y);
    // -1 makes the drag start on the second qualifying move: the first move only brings the count
    // to 0.
    FDelayCount = -1;
}

void TExMultiObjEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    auto &exec = static_cast<TExecHandler &>(FHandler);
    if (GrabState() == gsMultiSelect) {
        TCommonObj *o = SearchObj(X, Y, k_noRock);
        const bool over = o && std::find(FObjs.begin(), FObjs.end(), o) != FObjs.end();
        SetCursor(over ? crHand : SearchCursor(X, Y, k_noRock));
        if (!over || !held(aShift, ssLeft) || ++FDelayCount < 1 || FObjs.empty())
            return;
        // The page kept whole, then recording suspended for the drag.
        if (TExUndo *undo = exec.LessonUndo) {
            // The whole page is saved, then recording halts. FHalted lets EndDrag resume only a
            // halt this event made.
            undo->PageSave(eoPageSave, false);
            undo->Halt(true);
            FHalted = true;
        }
        TCustomCompo *page = FHandler.Root();
        // Objects that are not trays are brought to the front of the page.
        if (page)
            for (TCommonObj *obj : FObjs)
                if (!inSet(obj->Param.ActType, awTray))
                    page->Objs().MoveFront(obj);
        // Sprites are made only when the root is a TMetaPage.
        if (exec.Sprites)
            if (auto *metaPage = dynamic_cast<TMetaPage *>(page))
                for (TCommonObj *obj : FObjs)
                    exec.Sprites->Start(*metaPage, *obj, exec.PageSize);
        SetGrabState(gsMultiMoving);
        return;
    }
    if (GrabState() != gsMultiMoving)
        return;
    // Offsets are incremental. For example, from (100,100) a move to (105,103) shifts each object
    // by (5,3), and the next move is measured from (105,103).
    const TRealPoint offset(X - FOpenPos.x(), Y - FOpenPos.y());
    for (TCommonObj *obj : FObjs) {
        // Invalidated before and after the move, so both the old and the new places repaint.
        FHandler.View().InvalidateRect(obj->BoundsRect().adjusted(-2, -2, 2, 2), true);
        obj->Move(offset);
        if (TCustomMaker *maker = obj->Maker()) {
            maker->SetCenter();
            maker->Update();
        }
        FHandler.View().InvalidateRect(obj->BoundsRect().adjusted(-2, -2, 2, 2), true);
    }
    if (exec.Sprites && exec.Sprites->Active() && !exec.Sprites->Sprites().empty())
        exec.Sprites->MoveSprite(exec.Sprites->Sprites().front().get());
    FOpenPos = QPoint(X, Y);
    SetCursor(crHand);
}

void TExMultiObjEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    if (GrabState() != gsMultiMoving)
        return;
    // Each object leaves the tray it left and goes onto the one it was dropped on.
    if (TCustomCompo *page = FHandler.Root())
        for (size_t i = 0; i < FObjs.size(); ++i)
            if (!inSet(FObjs[i]->Param.ActType, awTray))
                TTrayHandling(*page, *FObjs[i], FOnTheTray[i]).DragOperation();
    EndDrag();
    SetGrabState(gsMultiSelect);
}

void TExMultiObjEvent::EndDrag()
{
    auto &exec = static_cast<TExecHandler &>(FHandler);
    // Sprites are ended only while moving. After MouseUp the state is back to selecting, so the
    // destructor's call ends nothing twice.
    if (GrabState() == gsMultiMoving && exec.Sprites)
        for (TCommonObj *obj : FObjs)
            exec.Sprites->EndDrag(*obj);
    if (FHalted && exec.LessonUndo)
        exec.LessonUndo->Halt(false);
    // Cleared so a second call resumes nothing more.
    FHalted = false;
}

} // namespace mirtas
