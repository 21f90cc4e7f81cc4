#pragma once
// The reduced handler of the auxiliary boards (the print layout): create by
// a click, select one object, drag its handles; no multiple selection.
#include "interact/MouseEventHandler.h"

namespace mirtas {

// Idle on a board: deselects; a press starts nothing but a rubber state.
class TEmptylEvent : public TCustomEvent {
public:
    TEmptylEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
};

class TSimpleHandler : public TMouseEventHandler {
public:
    using TMouseEventHandler::TMouseEventHandler;
    ~TSimpleHandler() override;

    void Construct(TMouseEventHandler *aHandler) override;
    void CreateEvent(IToolAction *aAction, TObjMode aObjMode) override;
    using TMouseEventHandler::CreateEvent;
    void CreateNormalEvent() override;
    void PaintGrab(TCanvas &aCanvas) override;
    void ClearActive() override;

protected:
    TEventClass ChooseEvent(TShiftState aShift, int X, int Y) override;
};

} // namespace mirtas
