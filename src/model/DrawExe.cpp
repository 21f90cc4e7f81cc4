/*
 * Carries out an action object's effects on a drawable object and passes walks along links. DoAct
 * reads the action's TExeType bits and applies each effect. Geometric effects reach the object
 * through Apply, which hands the moved handle points to the maker's ReMake, or writes them
 * straight into the polygon when there is no maker. Run applies the action, asks StopChain whether
 * the walk ends here, and otherwise adds this object to the circuit and calls the linked object's
 * executor. That executor's Exec draws on the run budget the circuit shares.
 */
#include "model/DrawExe.h"

#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/MetaPage.h"
#include "model/ModelHooks.h"
#include "model/NullObj.h"
#include "model/ObjInfo.h"
#include "model/SysInfo.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// TExeType holds one bit per TExeKind: kind 3 is tested with the mask 8.
bool has(TExeType aSet, TExeKind aKind) { return (aSet & (1u << aKind)) != 0; }

} // namespace

TDrawExe::TDrawExe(TDrawObj &aSelf) : TDrawingExe(aSelf), FObj(aSelf) {}

void TDrawExe::DoAct(TCommonObj *aClient)
{
    const auto *action = dynamic_cast<const IActionParam *>(aClient);
    if (!action)
        return;
    const TActParam act = action->ActValue();
    const TExeType exe = act.ExeType;
    if (has(exe, exShow) || has(exe, exHide) || has(exe, exAlt))
        OnOff(exe);
    // The bounds are taken after OnOff, which repaints its own area, so the comparison below
    // reflects only the geometric effects.
    const QRect before = FObj.BoundsRect();
    if (has(exe, exMove))
        Move(act);
    if (has(exe, exRotate))
        ActRotate(act);
    if (has(exe, exLineSymm))
        ActReverse();
    if (has(exe, exTurnUpside))
        ActTurnUpside();
    if (has(exe, exScaling))
        ActScale(act.Scaling);
    // Where the object was is repainted too. The sprite background (while
    // animations run) and the handle set of the grabbed object follow with
    // the compositor and the mouse handler.
    if (FObj.BoundsRect() != before)
        Repaint(before.united(FObj.BoundsRect()));
}

void TDrawExe::Repaint(const QRect &aArea) const
{
    if (IPageSurface *surface = Info().Base) {
        // A stroke reaches half its width beyond the bounds. A width of 3 gives 1.5 + 0.1 = 1.6,
        // which rounds to a margin of 2 pixels on each side.
        const int grow = RoundEven(FObj.Param.Width / 2.0 + 0.1);
        surface->InvalidateRect(aArea.adjusted(-grow, -grow, grow, grow), true);
    }
}

QRect TDrawExe::PageArea() const
{
    // The walk goes up through nested composites to the nearest page.
    for (const TCustomCompo *parent = FObj.Parent(); parent; parent = parent->Parent())
        if (const auto *page = dynamic_cast<const TMetaPage *>(parent))
            return page->BoundsRect();
    return {};
}

TRealPoint TDrawExe::KeptOnPage(TRealPoint aOffset) const
{
    const QRect page = PageArea();
    const QRect obj = FObj.BoundsRect();
    // An object on no page is not held back.
    if (page.isEmpty())
        return aOffset;
    // Per direction: an object no larger than the page stops at its edge,
    // and one already over an edge goes no further that way.
    auto keep = [](double d, int lo, int hi, int pageLo, int pageHi) {
        // Worked example: the page spans 0..800 and the object 700..750. d = +100 gives min(100,
        // max(0, 50)) = 50. An object at -20..30 with d = -30 gives max(-30, min(0, 20)) = 0, so
        // it does not move left.
        if (hi - lo > pageHi - pageLo)
            return d;
        if (d > 0)
            return std::min(d, std::max(0.0, double(pageHi - hi)));
        return std::max(d, std::min(0.0, double(pageLo - lo)));
    };
    // The right and bottom edges are computed as left + width, so they are exclusive, as in
    // PointsBox.
    aOffset.rx = keep(aOffset.rx, obj.left(), obj.left() + obj.width(), page.left(), page.left() + page.width());
    aOffset.ry = keep(aOffset.ry, obj.top(), obj.top() + obj.height(), page.top(), page.top() + page.height());
    return aOffset;
}

bool TDrawExe::OnOff(TExeType pExec)
{
    bool visible = FObj.GetVisible();
    if (has(pExec, exShow))
        visible = true;
    if (has(pExec, exHide))
        visible = false;
    // exAlt reads the recorded atShow bit, not the object's current visibility, and it overrides
    // exShow and exHide when they are set together.
    if (has(pExec, exAlt))
        visible = !inSet(FObj.Param.ActType, atShow);
    FObj.SetVisible(visible);
    FObj.Param.ActType = visible ? include(FObj.Param.ActType, atShow) : exclude(FObj.Param.ActType, atShow);
    if (visible && FObj.Param.Transparency != 0)
        FObj.ReMake();
    Repaint(FObj.BoundsRect());
    return true;
}

void TDrawExe::Move(const TActParam &aActValue)
{
    TRealPoint offset{aActValue.MovePosX, aActValue.MovePosY};
    const TSysInfo *sys = Info().SysInfo();
    const double zoom = sys ? sys->Zoom() : 1.0;
    if (std::abs(zoom - 1.0) > 0.001) {
        offset.rx *= zoom;
        offset.ry *= zoom;
    }
    // The check comes after the zoom is applied, because multiplying by the zoom can itself
    // overflow to infinity.
    if (!std::isfinite(offset.rx) || !std::isfinite(offset.ry))
        return;
    if (std::abs(offset.rx) < 0.01 && std::abs(offset.ry) < 0.01)
        return;
    Move(KeptOnPage(offset));
}

void TDrawExe::Move(const TRealPoint &pOffset)
{
    // This overload does not limit the offset to the page; only the TActParam overload goes
    // through KeptOnPage.
    if (!std::isfinite(pOffset.rx) || !std::isfinite(pOffset.ry) || (pOffset.rx == 0.0 && pOffset.ry == 0.0))
        return;
    TGrabRect grabs;
    FObj.PolygonToGrab(grabs);
    for (TRealPoint &p : grabs) {
        p.rx += pOffset.rx;
        p.ry += pOffset.ry;
    }
    Apply(grabs);
}

bool TDrawExe::ActRotate(const TActParam &aActValue)
{
    const double angle = aActValue.Angle;
    if (angle == 0.0 || !std::isfinite(angle))
        return false;
    // Turning about a push pin joins with the pins. A trace target will be
    // turned along in steps of pi/32 when traces exist; that loop must cap
    // its step count, since the angle comes from the book.
    TGrabRect grabs;
    FObj.PolygonToGrab(grabs);
    // The rotated points go through Apply, so with a maker the bounds are boxed again and the
    // picture is redrawn.
    Apply(RotateAbout(grabs, FObj.RCenter(), angle));
    return true;
}

void TDrawExe::ActScale(double aRate)
{
    if (!(std::isfinite(aRate) && aRate > 0.0))
        return;
    // Nothing is invalidated here; DoAct repaints when the bounds changed.
    FObj.Scaling(aRate, FObj.BCenter());
    if (TCustomMaker *maker = FObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
}

void TDrawExe::ActReverse()
{
    FObj.ReverseObj();
    if (TCustomMaker *maker = FObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
}

void TDrawExe::ActTurnUpside()
{
    FObj.TurnUpside();
    if (TCustomMaker *maker = FObj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
}

void TDrawExe::Apply(const TGrabRect &aGrabs)
{
    // Without a maker, only the polygon changes: the bounds and any picture stay as they were.
    if (TCustomMaker *maker = FObj.Maker())
        maker->ReMake(&aGrabs);
    else
        FObj.GrabToPolygon(aGrabs);
}

bool TDrawExe::StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const
{
    const TCommonObj *target = FObj.LinkedObj();
    // Checking the size against kMaxCircuit caps a walk even when every link leads to a new
    // object.
    if (aCircuit.empty() || !target || aCircuit.size() >= kMaxCircuit)
        return true;
    // A size above 1 means an object has already joined after the start object. From then on, an
    // action goes on only through a conductor or a multiple paste.
    if (aAction && aCircuit.size() > 1 && !inSet(target->GetObjInfo().FormType, otConductor)
        && target->Param.ObjName != names::CopyPaste)
        return true;
    // ExecRoot puts a TNullObj first in the circuit; a circuit built any other way stops here.
    if (!dynamic_cast<const TNullObj *>(aCircuit.front()))
        return true;
    // An object already in the circuit ends the walk, which breaks cycles of links.
    return std::find(aCircuit.begin(), aCircuit.end(), &FObj) != aCircuit.end();
}

bool TDrawExe::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    if (aAction)
        DoAct(aAction);
    if (StopChain(aCircuit.Objs, aAction))
        return true;
    // The object is added before passing on, so the next StopChain sees it as visited.
    aCircuit.Objs.push_back(&FObj);
    // StopChain has already returned true when there is no linked object, so this pointer is not
    // null here.
    TExe *next = FObj.LinkedObj()->Ex();
    return next && next->Exec(aCircuit, aAction);
}

} // namespace mirtas
