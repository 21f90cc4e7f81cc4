#pragma once
// The lesson executor of a drawable object: it applies an action object's
// effects to its object (show, hide, move, turn, mirror, scale) and passes a
// walk on to the object its link points at.
#include "model/Exe.h"

namespace mirtas {

class TDrawObj;

class TDrawExe : public TDrawingExe {
public:
    // Walks end after this many objects, whatever their links say.
    static constexpr size_t kMaxCircuit = TCircuit::kMaxRuns;

    explicit TDrawExe(TDrawObj &aSelf);

    TDrawObj &Obj() const { return FObj; }

    // When aClient is an action object (IActionParam), its effects in this
    // order: exShow / exHide / exAlt, exMove, exRotate, exLineSymm,
    // exTurnUpside, exScaling. A value that is not finite, and a scaling
    // that is not positive, leave its effect out. When the object's bounds
    // changed, the old and the new area are repainted.
    void DoAct(TCommonObj *aClient) override;
    // exShow shows, then exHide hides, then exAlt shows exactly when the
    // object's atShow bit is clear; atShow then records the visibility. A
    // shown translucent object is rebuilt; its area is repainted. True.
    bool OnOff(TExeType pExec) override;
    // By MovePos, scaled by the zoom when it is not within 0.001 of 1;
    // offsets below 0.01 in both directions move nothing. The object stays
    // on its page: it stops at the page's edge, and one already over an
    // edge goes no further that way (an object larger than the page is not
    // held in that direction).
    void Move(const TActParam &aActValue) override;
    // Every handle point by the offset; the picture is rebuilt.
    void Move(const TRealPoint &pOffset);
    // About the object's rotation centre (RCenter); nothing for a zero angle.
    bool ActRotate(const TActParam &aActValue) override;
    // About the link centre.
    void ActScale(double aRate) override;
    void ActReverse() override;
    void ActTurnUpside() override;

    // Whether the walk ends at this object: no circuit begun by ExecRoot, no
    // linked object, the object already visited or kMaxCircuit reached, or
    // an action passed on beyond its first object to anything but a
    // conductor or a multiple paste.
    bool StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const override;

protected:
    // aAction (when given) is applied with DoAct; then, unless the walk
    // stops here (StopChain), the object joins the circuit and the object
    // its link points at runs with the same circuit and action. False only
    // when that object cannot run (no executor) or its run failed.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    // The maker takes the handle points and rebuilds the object.
    void Apply(const TGrabRect &aGrabs);
    // Repaints an area of the page, grown by half the line width.
    void Repaint(const QRect &aArea) const;
    // The bounds of the page the object lies on; empty when on none.
    QRect PageArea() const;
    // aOffset limited so that the object stays on its page.
    TRealPoint KeptOnPage(TRealPoint aOffset) const;

    TDrawObj &FObj;
};

} // namespace mirtas
