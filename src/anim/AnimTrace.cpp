/*
 * Moves a trace object along an animation's path and tells it when a path opens and closes. Create
 * picks the trace and remembers its centre. Reset comes first in a run, then for each step a
 * BeginPos followed by its Move calls, and EndAnim last.
 */
#include "anim/AnimTrace.h"

#include "interact/InputEvent.h"
#include "platform/GeomFunc.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracksEx.h"

namespace mirtas {

namespace {
// The buttons that tell a trace it is given an animation position.
constexpr TShiftState kAnimShift = TShiftState(ssMiddle | ssDouble);
} // namespace

void TAnimTrace::Create(TCommonObj *aTrace)
{
    FTrace = dynamic_cast<TTracksEx *>(aTrace);
    FOn = FTrace && inSet(FTrace->Param.ActType, awTrace);
    if (FTrace)
        FSaveTop = FTrace->BCenter();
}

TCommonObj *TAnimTrace::Trace() const { return FTrace; }

void TAnimTrace::Reset()
{
    if (!FOn)
        return;
    FSaveTrace = FSaveTop;
    FTraceLine = {};
    FTrace->Move(FSaveTrace, kAnimShift);
    FTrace->Data(tracecmd::AnimPath.toString(), {});
    FTrace->Data(tracecmd::AnimStart.toString(), {});
}

void TAnimTrace::BeginPos(const TRealPoint &aTo, const TRealPoint &aFrom)
{
    // The previous step's whole line is folded into the start, so each step begins where the last
    // ended at rate 1. E.g. start (10,10) and line (5,0) give a new start of (15,10).
    FSaveTrace = {FSaveTrace.rx + FTraceLine.rx, FSaveTrace.ry + FTraceLine.ry};
    FTraceLine = {aTo.rx - aFrom.rx, aTo.ry - aFrom.ry};
}

void TAnimTrace::Move(double aRate, const TRealPoint &aCentre, double aAngle)
{
    if (!FOn)
        return;
    TRealPoint p{FSaveTrace.rx + aRate * FTraceLine.rx, FSaveTrace.ry + aRate * FTraceLine.ry};
    if (aAngle != 0.0)
        p = RotateAbout(p, aCentre, aAngle);
    FTrace->Move(p, kAnimShift);
}

void TAnimTrace::EndAnim()
{
    if (FOn)
        FTrace->Data(tracecmd::AnimStop.toString(), {});
}

} // namespace mirtas
