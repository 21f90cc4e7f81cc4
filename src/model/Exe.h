#pragma once
// The lesson-mode executor of a node: it applies an action to its node and
// passes the walk on along the node's links (the effects come with the
// drawable base and the action objects).
#include "model/CommonObj.h"
#include "stream/ObjParam.h"

#include <functional>
#include <memory>

namespace mirtas {

class TCanvas;

// What every branch of one walk shares: how many more objects the walk may
// run, and whether the page is rebuilt when it ends.
struct TWalkState {
    int RunsLeft = 0;
    bool RebuildPage = false;
};

// The objects a walk has passed through (not owned; item 0 is the null node
// at the point where the walk began), with the walk's shared state. A walk
// that branches hands each branch a copy of its circuit: the copies keep
// their own lists but share one state, so that every branch and every
// re-run draws on the same budget of kMaxRuns objects.
struct TCircuit {
    // No walk runs more objects than this, however its links are arranged.
    static constexpr int kMaxRuns = 1000;

    TCircuit() : State(std::make_shared<TWalkState>(TWalkState{kMaxRuns, false})) {}

    TObjList Objs;
    std::shared_ptr<TWalkState> State;

    bool Contains(const TCommonObj *aObj) const;
};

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
    // Starts a walk at a point: the circuit begins with a null node there.
    // When an action ran during the walk, the root composite is rebuilt once
    // at its end. Answers what the node's Exec answered.
    bool ExecRoot(const TRealPoint &aPos);
    // Runs the node in a walk: takes one object from the walk's budget, then
    // Run. A walk whose budget is spent ends here (false).
    bool Exec(TCircuit &aCircuit, TCommonObj *aAction);
    // A separate walk over a list the caller keeps, with a budget of its own
    // (for tools and tests; executors pass their TCircuit on instead).
    bool Exec(TObjList &aCircuit, TCommonObj *aAction);
    // Whether the walk ends at this node rather than passing on. The base
    // never passes a walk on.
    virtual bool StopChain(const TObjList &, const TCommonObj *) const { return true; }

    // Raised when an execution ends.
    std::function<void(TCommonObj &)> OnEndEx;

protected:
    // What the node does in a walk: apply aAction (none: the node's own
    // turn) and pass the walk on. The circuit lists the nodes already
    // visited. Base: nothing, false.
    virtual bool Run(TCircuit &aCircuit, TCommonObj *aAction);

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
