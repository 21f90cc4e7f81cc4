/*
 * Implements the board handler. TEmptylEvent is the idle state. TSimpleHandler wires the state
 * classes, grips and drag in Construct, then picks a state for each press in ChooseEvent. The
 * order is create mode, then a grip of the active object, then an object hit, and otherwise idle.
 */
#include "interact/SimpleHandler.h"

#include "interact/AuthorStates.h"
#include "interact/CreateStates.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TEmptylEvent, TCustomEvent)

TEmptylEvent::TEmptylEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj)
{
    // Entering idle deselects and drops any object mode.
    FHandler.ClearActive();
    FObj = nullptr;
    SetObjMode(omNon);
    Bind(true, true, true);
}

void TEmptylEvent::MouseDown(TMouseButton, TShiftState, int, int) { SetGrabState(gsRubber); }

void TEmptylEvent::MouseMove(TShiftState, int X, int Y)
{
    // The cursor follows what lies under the pointer only while idle, not between press and
    // release.
    if (GrabState() == gsNormal)
        SetCursor(SearchCursor(X, Y, k_noRock));
}

void TEmptylEvent::MouseUp(TMouseButton, TShiftState, int, int) { SetGrabState(gsNormal); }

TSimpleHandler::~TSimpleHandler() = default;

void TSimpleHandler::Construct(TMouseEventHandler *)
{
    Create1Class = CreateClass = &TCreateObjEvent::ClassInfo();
    Create2Class = nullptr;
    NormalClass = &TEmptylEvent::ClassInfo();
    TakeObjClass = &TTakeObjEvent::ClassInfo();
    // With MultiObjClass null, no press leads to a multiple selection.
    MultiObjClass = nullptr;
    FGripGrabs = std::make_unique<TGrabs>(&FView, FInfo.SysMode);
    FDrag = std::make_unique<TObjDrag>(*FGripGrabs, *this);
    FMouseEvent = std::make_unique<TEmptylEvent>(*this, nullptr);
    FGrabState = gsNormal;
}

TEventClass TSimpleHandler::ChooseEvent(TShiftState, int X, int Y)
{
    if (FObjMode == omCreate)
        return CreateClass;
    // The grip route needs more than one grip, the pointer on one of them, and a current state
    // that names a grip class. FObj then becomes the active object.
    if (FGripGrabs->Visible() && FGripGrabs->GetCount() > 1 && FGripGrabs->PtInGrab(X, Y) && FMouseEvent
        && FMouseEvent->GrabEventClass) {
        FObj = FActiveObj;
        return FMouseEvent->GrabEventClass;
    }
    TCustomCompo *page = Root();
    TCommonObj *hit = page ? page->Search(TRealPoint(X, Y), k_noRock) : nullptr;
    if (hit) {
        FObj = hit;
        return TakeObjClass;
    }
    // A press on empty page drops any object mode before the idle class is chosen.
    FObjMode = omNon;
    return NormalClass;
}


void TSimpleHandler::CreateEvent(IToolAction *aAction, TObjMode aObjMode)
{
    Action = aAction;
    FObjMode = aObjMode;
    // Only omNon switches state at once. Other modes are just stored, and omCreate takes effect at
    // the next press through ChooseEvent.
    if (aObjMode == omNon)
        CreateNormalEvent();
}

void TSimpleHandler::CreateNormalEvent() { ChangeEvent(&TEmptylEvent::ClassInfo()); }

void TSimpleHandler::PaintGrab(TCanvas &aCanvas)
{
    if (FGripGrabs)
        FGripGrabs->Paint(aCanvas);
}

void TSimpleHandler::ClearActive()
{
    SetActiveObj(nullptr);
    // The current state is retargeted to nothing only when it still holds an object.
    if (FMouseEvent && FMouseEvent->Obj())
        FMouseEvent->SetTergetObj(nullptr);
    if (FGripGrabs)
        FGripGrabs->Clear();
}

} // namespace mirtas
