#pragma once
// The arithmetic of one step of an animation: every outline point moves in
// a straight line from where the step starts to the key that ends it, and
// colours blend channel by channel.
#include "platform/Color.h"
#include "platform/RealPoint.h"

#include <vector>

namespace mirtas::anim {

// One tick of an animation, in milliseconds.
inline constexpr int kTickMs = 32;
// The time a key gets when it is added, or when its stored time cannot be used.
inline constexpr int kDefaultKeyMs = 1000;

// Ticks of a step of aTimeMs: whole ticks, at least one.
int StepTicks(int aTimeMs);

struct TStepMotion {
    TGrabRect From;              // the outline at the start of the step
    std::vector<TRealPoint> Way; // the displacement of each point over the step

    // Point j travels to aTo's point j, or to its last point when aTo has
    // fewer; an empty aTo leaves every point where it is.
    static TStepMotion Between(const TGrabRect &aFrom, const TGrabRect &aTo);
    // The outline at the share aRate of the step (0: start, 1: end).
    TGrabRect At(double aRate) const;
};

// Each of R, G and B from aFrom towards aTo by aRate, rounded half to even.
// A colour that is not plain RGB (none, or a system colour) does not blend:
// it stays aFrom.
TColor BlendColor(TColor aFrom, TColor aTo, double aRate);

// The turn done before step aStep of an animation that turns by aAngle over
// keys of the given times: aAngle × (times before the step) / total; aAngle
// when the total is 0.
double TurnBefore(const std::vector<int> &aTimes, int aStep, double aAngle);
// The turn of one tick: aAngle / total time × kTickMs (aAngle × kTickMs when
// the total is 0).
double TurnPerTick(const std::vector<int> &aTimes, double aAngle);

} // namespace mirtas::anim
