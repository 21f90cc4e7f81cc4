#pragma once
// Drives the trace that draws an animation's path: the target's own linked
// object when that is a trace whose own kinds include awTrace. Each tick
// puts the trace where the moving object's centre is, so the trace records
// the path; a run opens the path ("アニメ軌跡", "スタート") and closes it
// ("ストップ").
#include "platform/RealPoint.h"

namespace mirtas {

class TCommonObj;
class TTracksEx;

class TAnimTrace {
public:
    // aTrace: the target's linked object (none, or not a trace: nothing is
    // driven).
    void Create(TCommonObj *aTrace);
    // The trace went.
    void Forget() { FTrace = nullptr; FOn = false; }
    bool On() const { return FOn; }
    TCommonObj *Trace() const;

    // A run starts: the path begins where the trace was when it was made,
    // so every run draws the same path.
    void Reset();
    // A step starts: the path goes on from where the last step ended, by
    // the way of the moving object's centre from aFrom to aTo.
    void BeginPos(const TRealPoint &aTo, const TRealPoint &aFrom);
    // The share aRate of the step, turned by aAngle about aCentre.
    void Move(double aRate, const TRealPoint &aCentre, double aAngle);
    // The run is over.
    void EndAnim();

private:
    TTracksEx *FTrace = nullptr; // not owned; the player watches it
    bool FOn = false;
    TRealPoint FSaveTop;
    TRealPoint FSaveTrace;
    TRealPoint FTraceLine;
};

} // namespace mirtas
