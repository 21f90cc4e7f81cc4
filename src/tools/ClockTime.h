#pragma once
// The clock's arithmetic, apart from drawing and from the object: a time of
// day in whole seconds on a twelve-hour dial, the dial's frame read from its
// four points, the tips of the hands for a time and the time the hands show
// (with the continuity a drag needs across 12), moving a dial point, the
// time as text and from text, and how far a running clock has gone.
#include "platform/GeomTypes.h"
#include "platform/RealPoint.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>

namespace mirtas::clocktime {

// Seconds on the dial: twelve hours; times are kept in [0, kDialSeconds).
inline constexpr int kDialSeconds = 43200;
// The time of a new clock (03:00:00).
inline constexpr int kNewClockTime = 3 * 3600;
// The points of a clock: the ends of two diameters (top, right, bottom and
// left on a dial that is not turned), then the tips of the hands.
enum TClockPoint : int { cpTop = 0, cpRight = 1, cpBottom = 2, cpLeft = 3,
                         cpMinute = 4, cpHour = 5, cpSecond = 6, cpCount = 7 };
// Hand lengths, as parts of the dial's radius.
inline constexpr double kHourLength = 0.5;
inline constexpr double kMinuteLength = 0.9;
inline constexpr double kSecondLength = 0.9;
// A dial is never dragged narrower than this (pixels across).
inline constexpr double kMinDiameter = 50.0;
// Coordinates beyond this do not make a dial.
inline constexpr double kFarthest = 1e7;

// aSeconds brought into [0, kDialSeconds).
int WrapTime(std::int64_t aSeconds);

// Where the dial is and which way it faces.
struct TDialFrame {
    TRealPoint Centre;
    double Radius = 0.0;
    double Turn = 0.0;     // bearing of 12 o'clock seen from the centre (radians)
    bool Mirrored = false; // the dial is a mirror image: its hands go round anticlockwise

    // The point aPart of a revolution past 12 o'clock (0 ≤ aPart < 1), at
    // aLength radii from the centre.
    TRealPoint At(double aPart, double aLength) const;
    // How far past 12 o'clock aPoint lies, as a part of a revolution in [0, 1).
    double PartOf(const TRealPoint &aPoint) const;
};

// The frame of the dial points (top, right, bottom, left): the centre is the
// middle of top and bottom, the radius its distance from the top, 12 o'clock
// towards the top. None when the points are not finite, lie beyond
// kFarthest or make a dial less than a pixel across.
std::optional<TDialFrame> DialFrameOf(const TGrabRect &aPoints, bool aMirrored);

struct THandTips {
    TRealPoint Minute;
    TRealPoint Hour;
    TRealPoint Second;
};
// The tips of the hands at aTime.
THandTips HandsAt(const TDialFrame &aFrame, int aTime);
// Whether the tips of aPoints (minute, hour and second as in TClockPoint)
// are those of aTime, each within aTolerance pixels; aWithSecond: the second
// hand's tip is compared too.
bool ShowsTime(const TDialFrame &aFrame, const TGrabRect &aPoints, int aTime, double aTolerance, bool aWithSecond = true);
// aPoints with the hands put at aTime (the dial points kept).
TGrabRect WithHands(const TDialFrame &aFrame, const TGrabRect &aPoints, int aTime);

// The hands a reading takes (a hand not given is left out).
struct THandReading {
    std::optional<TRealPoint> Hour;
    std::optional<TRealPoint> Minute;
    std::optional<TRealPoint> Second;
};
// The time the hands show. The hour hand gives hours, minutes and seconds;
// the minute hand then gives minutes and seconds; the second hand the
// seconds. With aOldTime ≥ 0 (a drag under way, aOldTime the time at its
// last step) the hands continue from it instead: with the second hand, the
// minutes are the old ones, one on when the second hand passed 12 forwards
// (below 15 now, above 45 before) and one back when it passed backwards;
// with the minute hand, the hours likewise (below 15 minutes now and more
// than 45 past the hour before, or above 45 now and less than 15 before).
int TimeFromHands(const TDialFrame &aFrame, const THandReading &aHands, int aOldTime = -1);

// The dial after its point aNo (0-3) was pulled by aOffset: the point
// slides along its diameter (the pull projected on it), the opposite point
// stays, and the other diameter is made again at the new length through
// the new centre. aDiameter, when given, learns the new length (negative
// when the point was pulled past the opposite one). None when aNo is not a
// dial point or the dial has no length.
std::optional<std::array<TRealPoint, 4>> DialPulled(const TGrabRect &aPoints, int aNo, const TRealPoint &aOffset,
                                                    double *aDiameter = nullptr);

// "hh:mm:ss" with hours 0-11.
QString TimeText(int aTime);
// A time from whole seconds (a number, or its text) or from the text
// "h:m:s" ("h:m" leaves the seconds 0; full-width digits and colons count):
// each field is reduced by its limit (24, 60, 60), the result to the dial's
// twelve hours. None for anything else (negative fields, other text, a
// number that is not finite).
std::optional<int> ParseTime(const QVariant &aValue);

// ---- the running clock ----

// The fastest a clock runs, either way.
inline constexpr int kMaxSpeed = 500;
// The shortest interval between two ticks (about one frame of the screen).
inline constexpr int kShortestTickMs = 16;
// The speed a stored one runs at: 0 runs at 1×, beyond ±kMaxSpeed at ±kMaxSpeed.
int RunSpeed(std::int64_t aStored);
// Milliseconds between ticks at aSpeed: one second of the clock, but never
// shorter than kShortestTickMs nor longer than a second.
int TickInterval(int aSpeed);
// The clock seconds gone (negative backwards) after aCount whole intervals
// of aIntervalMs at aSpeed: the real time counted, times the speed, in whole
// seconds. Worked out from the count every time, so nothing adds up tick by
// tick and nothing drifts.
std::int64_t RunSeconds(std::int64_t aCount, int aIntervalMs, int aSpeed);

} // namespace mirtas::clocktime
