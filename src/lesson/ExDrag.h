#pragma once
// The lesson drag engine: the object itself moves (no outline), through the
// sprite compositor when there is one; handles are shown on the object the
// class picked up.
#include "interact/Drag.h"

namespace mirtas {

class TExecHandler;

class TExDrag : public TDrag {
public:
    TExDrag(TGripGrabs &aGripGrabs, TExecHandler &aHandler);

    // The handles take aObj (none: they let go) and are shown on it.
    void OpenGrab(TCommonObj *aObj);
    // Left button held and the object may be dragged (atDrag); in gsOpen at
    // once, from gsStandby and gsMultiSelect after DelayTime moves.
    bool CanDrag(TGrabState aState, TShiftState aShift) override;
    // The dragging starts: the object becomes a sprite.
    void Open(TCommonObj *aObj) override;
    // The object moves by the offset and is drawn again.
    void MoveGrab(const TRealPoint &aOffset) override;
    // The object was reshaped or turned: it is drawn again where it is.
    void Redraw();
    // Handle aNo of the picked-up object moves by aOffset when the object
    // may be resized (the move keys); whether it changed.
    bool Sizzing(int aNo, const TRealPoint &aOffset) override;
    // The dragging ends: the object is painted back into the page.
    void Close(bool aIndirect) override;
    void Forget(const TCommonObj *aObj) override;
    bool Dragging() const { return FDragging; }
    // The push pin the object turns about: the object itself when it is a
    // pin, else the one pin among its parts and link targets; none with two
    // or more (PinCount then tells how many held it).
    void FindPin();
    TCommonObj *Pin() const { return FPin; }
    int PinCount() const { return FPinRock; }

    // Moves a held press needs before it becomes a drag (0: the first).
    int DelayTime = 0;

private:
    TExecHandler &FExec;
    int FDelayCount = 0;
    bool FDragging = false;
    TCommonObj *FPin = nullptr;
    int FPinRock = 0;
};

} // namespace mirtas
