/*
 * Holds the clock's arithmetic. It wraps times as seconds onto the dial, reads the dial frame from
 * the four dial points, places the hand tips for a time and reads a time back from the hands. It
 * also reshapes the dial when one of its points is dragged, converts a time to and from text, and
 * turns a running speed into tick intervals and elapsed seconds. Positions go through TDialFrame:
 * At turns a part of a full turn into a point, and PartOf turns a point back into a part, both
 * following the turn and mirroring. TimeFromHands uses the previous time so that a hand crossing
 * 12 carries the next hand with it.
 */
#include "tools/ClockTime.h"

#include "platform/GeomFunc.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas::clocktime {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Keeps a hand standing exactly on a mark from reading as the mark before.
constexpr double kOnTheMark = 1e-10;

bool usablePoint(const TRealPoint &p)
{
    // A point is usable only if both coordinates are finite and within ±kFarthest.
    return std::isfinite(p.rx) && std::isfinite(p.ry) && std::fabs(p.rx) <= kFarthest && std::fabs(p.ry) <= kFarthest;
}

// A true modulo for a positive limit, always between 0 and aLimit - 1: wrap(-1, 60) is 59, where %
// alone gives -1.
std::int64_t wrap(std::int64_t aValue, std::int64_t aLimit) { return ((aValue % aLimit) + aLimit) % aLimit; }

} // namespace

int WrapTime(std::int64_t aSeconds) { return int(wrap(aSeconds, kDialSeconds)); }

TRealPoint TDialFrame::At(double aPart, double aLength) const
{
    const double turn = Turn * 180.0 / std::numbers::pi;
    // A mirrored dial counts its parts the other way round. The turn is stored in radians and
    // converted here.
    const double degrees = turn + (Mirrored ? -aPart : aPart) * 360.0;
    // PolarPoint counts from straight down: 180 is the dial's 12 unturned.
    return PolarPoint(Centre, degrees + 180.0, aLength * Radius);
}

double TDialFrame::PartOf(const TRealPoint &aPoint) const
{
    const double bearing = Bearing(Centre, aPoint);
    // The inverse of At: the bearing less the turn (reversed when mirrored), normalised and
    // divided by a full turn. Anything outside [0, 1) reads as 0, that is 12.
    const double part = NormalAngle(Mirrored ? Turn - bearing : bearing - Turn) / kTwoPi;
    return part >= 0.0 && part < 1.0 ? part : 0.0;
}

std::optional<TDialFrame> DialFrameOf(const TGrabRect &aPoints, bool aMirrored)
{
    // The four dial points must all be usable; the hand points are not looked at.
    if (aPoints.size() < 4 || !std::all_of(aPoints.begin(), aPoints.begin() + 4, usablePoint))
        return std::nullopt;
    TDialFrame frame;
    // Only the top and bottom points are read: the centre lies between them, the radius is half
    // their distance and the turn is their bearing. A radius under half a pixel is refused.
    frame.Centre = MidPoint(aPoints[cpTop], aPoints[cpBottom]);
    frame.Radius = Distance(frame.Centre, aPoints[cpTop]);
    if (!(std::isfinite(frame.Radius) && frame.Radius >= 0.5))
        return std::nullopt;
    frame.Turn = Bearing(aPoints[cpBottom], aPoints[cpTop]);
    frame.Mirrored = aMirrored;
    return frame;
}

THandTips HandsAt(const TDialFrame &aFrame, int aTime)
{
    const int time = WrapTime(aTime);
    // For 12615 seconds, s = 15, m = 30 and h = 3. minutePart is then 0.5042 and the hour part
    // 0.2917, so the minute hand creeps with the seconds and the hour hand with both minutes and
    // seconds.
    const int s = time % 60, m = time / 60 % 60, h = time / 3600;
    const double minutePart = m / 60.0 + s / 3600.0;
    THandTips tips;
    tips.Second = aFrame.At(s / 60.0, kSecondLength);
    tips.Minute = aFrame.At(minutePart, kMinuteLength);
    tips.Hour = aFrame.At(h / 12.0 + minutePart / 12.0, kHourLength);
    return tips;
}

bool ShowsTime(const TDialFrame &aFrame, const TGrabRect &aPoints, int aTime, double aTolerance, bool aWithSecond)
{
    if (aPoints.size() < cpCount)
        return false;
    const THandTips tips = HandsAt(aFrame, aTime);
    // The tolerance is inclusive. The second hand is compared only when aWithSecond is set.
    auto near = [aTolerance](const TRealPoint &a, const TRealPoint &b) { return Distance(a, b) <= aTolerance; };
    return near(aPoints[cpMinute], tips.Minute) && near(aPoints[cpHour], tips.Hour)
        && (!aWithSecond || near(aPoints[cpSecond], tips.Second));
}

TGrabRect WithHands(const TDialFrame &aFrame, const TGrabRect &aPoints, int aTime)
{
    // Keeps at most the first four (dial) points. The three hand points are always computed again
    // for aTime, and nothing past them is carried over.
    TGrabRect points(aPoints.begin(), aPoints.begin() + std::min<std::size_t>(aPoints.size(), 4));
    points.resize(cpCount);
    const THandTips tips = HandsAt(aFrame, aTime);
    points[cpMinute] = tips.Minute;
    points[cpHour] = tips.Hour;
    points[cpSecond] = tips.Second;
    return points;
}

int TimeFromHands(const TDialFrame &aFrame, const THandReading &aHands, int aOldTime)
{
    std::int64_t hours = 0, minutes = 0, seconds = 0;
    // The hour hand alone carries a whole time: 12 steps of a turn for hours, the rest in steps of
    // 1/720 for minutes, and what is left scaled by kDialSeconds. At part 0.2917 that reads 3
    // hours, a rest of 0.0417 and 30 minutes.
    if (aHands.Hour) {
        const double part = aFrame.PartOf(*aHands.Hour);
        hours = std::int64_t(std::trunc(12.0 * part + kOnTheMark));
        const double rest = part - double(hours) / 12.0;
        minutes = std::int64_t(std::trunc(rest * 720.0 + kOnTheMark));
        seconds = std::llround((rest - double(minutes) / 720.0) * double(kDialSeconds));
    }
    if (aHands.Minute) {
        // A minute-hand reading replaces the minutes and seconds, and a second-hand reading
        // replaces the seconds.
        const double part = aFrame.PartOf(*aHands.Minute);
        minutes = std::int64_t(std::trunc(60.0 * part + kOnTheMark));
        seconds = std::llround((part - double(minutes) / 60.0) * 3600.0);
    }
    if (aHands.Second)
        seconds = std::llround(60.0 * aFrame.PartOf(*aHands.Second));
    // With no previous time the readings are simply added. Hours come only from the hour hand, so
    // without it the result falls within the first hour.
    if (aOldTime < 0)
        return WrapTime(hours * 3600 + minutes * 60 + seconds);

    const int old = WrapTime(aOldTime);
    const int oldSeconds = old % 60, oldMinutes = old / 60 % 60, oldPastHour = old % 3600;
    // With a second hand, the minute is taken from the old time, not from any minute-hand reading.
    // It steps on or back by one when the second hand crosses 12: going from 58 s to 2 s adds a
    // minute, and from 3 s to 50 s takes one away. A reading of 60 wraps to 0.
    if (aHands.Second) {
        seconds = wrap(seconds, 60);
        minutes = oldMinutes;
        if (seconds < 15 && oldSeconds > 45)
            minutes = (minutes + 1) % 60;
        else if (seconds > 45 && oldSeconds < 15)
            minutes = (minutes + 59) % 60;
    }
    // The same rule one level up. Old 11:50:00 (3000 s past the hour) with the minute hand put at
    // 5 gives hours (11 + 1) % 12 = 0, so 00:05:00. The hour hand's reading is dropped here; with
    // only the hour hand and an old time, its reading stands.
    if (aHands.Minute || aHands.Second) {
        // A minute hand on 12 (60 minutes) is the top of the next hour.
        const std::int64_t pastHour = wrap(minutes * 60 + seconds, 3600);
        minutes = pastHour / 60;
        seconds = pastHour % 60;
        hours = old / 3600;
        if (minutes < 15 && oldPastHour > 2700)
            hours = (hours + 1) % 12;
        else if (minutes > 45 && oldPastHour < 900)
            hours = (hours + 11) % 12;
    }
    return WrapTime(hours * 3600 + minutes * 60 + seconds);
}

std::optional<std::array<TRealPoint, 4>> DialPulled(const TGrabRect &aPoints, int aNo, const TRealPoint &aOffset,
                                                    double *aDiameter)
{
    // Only the four dial points (0-3) can be pulled. The point opposite the pulled one stays
    // fixed.
    if (aNo < 0 || aNo > 3 || aPoints.size() < 4 || !usablePoint(aOffset))
        return std::nullopt;
    const TRealPoint anchor = aPoints[std::size_t((aNo + 2) % 4)];
    const TRealPoint pulled = aPoints[std::size_t(aNo)];
    const double length = Distance(anchor, pulled);
    if (!(std::isfinite(length) && length > 0.0))
        return std::nullopt;
    // Along the diameter, from the fixed end to the pulled one.
    const double ux = (pulled.rx - anchor.rx) / length, uy = (pulled.ry - anchor.ry) / length;
    // The pulled point plus the offset is projected onto the diameter, so movement across it is
    // dropped. With the anchor at (0,0), the pulled point at (100,0) and an offset of (20,30), the
    // diameter becomes 120. It can reach zero or below when dragged past the anchor.
    const double diameter = (pulled.rx + aOffset.rx - anchor.rx) * ux + (pulled.ry + aOffset.ry - anchor.ry) * uy;
    if (aDiameter)
        *aDiameter = diameter;
    // Across it, on the side where the next point of the dial lay.
    const TRealPoint next = aPoints[std::size_t((aNo + 1) % 4)], last = aPoints[std::size_t((aNo + 3) % 4)];
    // The normal is turned toward the side where the next point lay, so the points keep their
    // order round the dial.
    double nx = -uy, ny = ux;
    if ((next.rx - last.rx) * nx + (next.ry - last.ry) * ny < 0) {
        nx = -nx;
        ny = -ny;
    }
    const double half = diameter / 2.0;
    // The dial is rebuilt as a square on the new diameter. In the example the centre is (60,0),
    // the pulled point moves to (120,0) and the side points go to (60, ±60).
    const TRealPoint centre{anchor.rx + ux * half, anchor.ry + uy * half};
    std::array<TRealPoint, 4> dial;
    dial[std::size_t(aNo)] = {anchor.rx + ux * diameter, anchor.ry + uy * diameter};
    dial[std::size_t((aNo + 2) % 4)] = anchor;
    dial[std::size_t((aNo + 1) % 4)] = {centre.rx + nx * half, centre.ry + ny * half};
    dial[std::size_t((aNo + 3) % 4)] = {centre.rx - nx * half, centre.ry - ny * half};
    return dial;
}

QString TimeText(int aTime)
{
    const int time = WrapTime(aTime);
    // 3725 seconds gives "01:02:05".
    return QString::asprintf("%02d:%02d:%02d", time / 3600, time / 60 % 60, time % 60);
}

std::optional<int> ParseTime(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // Every numeric type is read as a double: fractions round to the nearest second, and
        // negatives wrap, so -1 becomes the dial's last second.
        const double v = aValue.toDouble();
        // Far beyond any day the reduction would lose whole seconds.
        if (!std::isfinite(v) || std::fabs(v) > 1e15)
            return std::nullopt;
        return WrapTime(std::llround(v));
    }
    default:
        break;
    }
    if (!aValue.canConvert<QString>())
        return std::nullopt;
    // Full-width digits and colons as typed with the input method.
    const QString text = aValue.toString().normalized(QString::NormalizationForm_KC).trimmed();
    // Without a colon the whole text must be a number, which then goes through the numeric path
    // above.
    if (!text.contains(u':')) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? ParseTime(QVariant(v)) : std::nullopt;
    }
    const QStringList fields = text.split(u':');
    // Two fields are hours and minutes; three are hours, minutes and seconds.
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    static constexpr int kLimits[3] = {24, 60, 60};
    std::int64_t parts[3] = {0, 0, 0};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const qlonglong v = fields[i].trimmed().toLongLong(&ok);
        if (!ok || v < 0)
            return std::nullopt;
        // A negative or non-integer field refuses the whole text. Each field is reduced by its own
        // limit before they are summed: "25:61:30" gives 1, 1 and 30, which is 3690 seconds.
        parts[i] = v % kLimits[i];
    }
    return WrapTime(parts[0] * 3600 + parts[1] * 60 + parts[2]);
}

int RunSpeed(std::int64_t aStored)
{
    // A stored 0 reads as 1, so a clock switched to run always moves. Other values are clamped to
    // ±kMaxSpeed.
    if (aStored == 0)
        return 1;
    return int(std::clamp<std::int64_t>(aStored, -kMaxSpeed, kMaxSpeed));
}

int TickInterval(int aSpeed)
{
    // Only the size of the speed counts, so -4 and 4 tick alike. Speed 4 gives 250 ms before the
    // clamp to kShortestTickMs … 1000.
    const int speed = std::max(1, std::abs(RunSpeed(aSpeed)));
    return std::clamp(RoundReal(1000.0 / speed), kShortestTickMs, 1000);
}

std::int64_t RunSeconds(std::int64_t aCount, int aIntervalMs, int aSpeed)
{
    const int speed = RunSpeed(aSpeed);
    // About three thousand years of real time: far more than any lesson.
    const std::int64_t count = std::clamp<std::int64_t>(aCount, 0, std::int64_t(1) << 40);
    const std::int64_t ms = count * std::clamp(aIntervalMs, 1, 1000);
    // Integer division truncates. With a count of 10 at 250 ms and speed 4, that is 2500 * 4 /
    // 1000 = 10 seconds; speed -4 gives -10.
    const std::int64_t seconds = ms * std::abs(speed) / 1000;
    return speed < 0 ? -seconds : seconds;
}

} // namespace mirtas::clocktime
