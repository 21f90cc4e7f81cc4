// Placing a palette object in a lesson by a click.
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ToolHooks.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "lesson/ExecStates.h"
#include "model/CustomMaker.h"
#include "undo/ExUndo.h"

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TExCreateObjEvent, TCustomObjEvent)

TExCreateObjEvent::TExCreateObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomObjEvent(aOwner, aObj)
{
    Bind(false, false, true);
}

void TExCreateObjEvent::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    // Object mode is reset first, whether or not an object is made.
    SetObjMode(omNon);
    TCommonObj *obj = nullptr;
    if (FHandler.RequestNewObj) {
        try {
            // RequestNewObj may be empty. An EInteractError is shown to the user and no object is
            // placed.
            obj = FHandler.RequestNewObj();
        } catch (const EInteractError &e) {
            FHandler.ShowError(e.message());
        }
    }
    if (obj) {
        // Its box centred on the click.
        if (TCustomMaker *maker = obj->Maker())
            maker->ReMake(nullptr);
        const QRect box = obj->BoundsRect();
        // Moves the box centre onto the click. For example, a box with left 100 and width 40 has
        // its centre at 120, so a click at X 150 moves it by 30.
        obj->Move(TRealPoint(X - (box.left() + box.width() / 2.0), Y - (box.top() + box.height() / 2.0)));
        if (TCustomMaker *maker = obj->Maker()) {
            maker->SetCenter();
            maker->Update();
            maker->Invalidate(false);
        }
        auto &exec = static_cast<TExecHandler &>(FHandler);
        // The new object becomes active, its handles open, and its creation is recorded for undo.
        FObj = obj;
        FHandler.SetActiveObj(obj);
        exec.ExDrag().OpenGrab(obj);
        if (exec.LessonUndo)
            exec.LessonUndo->NewObj(obj, false);
    }
    // Buttons are released whether or not an object was made.
    FHandler.Buttons().ReleaseButtons();
}

TEventClass TExCreateObjEvent::ChangeClass()
{
    // Without an active object, the next state is the idle one. Otherwise the active object
    // becomes the handler's object, and the handler's TakeObjClass comes next.
    if (!FHandler.ActiveObj())
        return &TExNormalEvent::ClassInfo();
    FHandler.SetObj(FHandler.ActiveObj());
    return FHandler.TakeObjClass;
}

} // namespace mirtas
