#pragma once
// The lesson-mode executor of a node: it applies an action to its node and
// passes the walk on along the node's links (the effects come with the
// drawable base and the action objects).
#include "model/CommonObj.h"
#include "stream/ObjParam.h"

#include <functional>

namespace mirtas {

class TCanvas;

class TExe {
public:
    using TExtDraw = std::function<void(TCanvas &)>;

    explicit TExe(TCommonObj &aSelf);
    virtual ~TExe() = default;
    TExe(const TExe &) = delete;
    TExe &operator=(const TExe &) = delete;

    TCommonObj &Self() const { return *FSelf; }
    TMakeInfo2 &Info() const { return FInfo; }

    void SetExtDraw(TExtDraw aDraw) { FExtDraw = std::move(aDraw); }
    // The external routine when set, else the node's DrawObj.
    virtual void Draw(TCanvas &aCanvas);
    // Whether the walk may go on through this node.
    virtual bool CanExec() const { return true; }
    // Starts a walk at a point: the circuit begins with a null node there.
    void ExecRoot(const TRealPoint &aPos);
    // Applies aAction (none: the node's own) and passes the walk on. The
    // circuit lists the nodes already visited (not owned).
    virtual void Exec(TObjList &aCircuit, TCommonObj *aAction);

    // Raised when an execution ends.
    std::function<void(TCommonObj &)> OnEndEx;

protected:
    TExtDraw FExtDraw;

private:
    TCommonObj *FSelf;
    TMakeInfo2 &FInfo;
};

// The executor of drawable nodes: the effects an action can have on its
// node (the drawable base's TDrawExe implements them).
class TDrawingExe : public TExe {
public:
    using TExe::TExe;
    // Turns by ActValue.Angle (radians, clockwise on the screen).
    virtual bool ActRotate(const TActParam &) { return false; }
    virtual void ActScale(double) {}
    // Mirrors left-right / top-bottom.
    virtual void ActReverse() {}
    virtual void ActTurnUpside() {}
    // Applies the effects of an action object's record to the node.
    virtual void DoAct(TCommonObj *) {}
    // Moves by ActValue.MovePos.
    virtual void Move(const TActParam &) {}
    // Shows, hides or toggles the node by the exShow, exHide and exAlt bits.
    virtual bool OnOff(TExeType) { return false; }
    virtual void StartDrag() {}
    virtual void EndDrag() {}
};

} // namespace mirtas
