#include "figures/ArcForms.h"

#include "figures/FigureMath.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas {

using namespace fig;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
// Start and end closer than this are refused; so is a radius up to 9.
constexpr double kEndsMin = 5.0;
constexpr double kRadiusMin = 9.0;
// Sample counts stay within this.
constexpr double kMaxSamples = double(1 << 16);

int samples(double n) { return int(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, kMaxSamples)); }

bool validGrab(int aNo, const TGrabRect &aRect)
{
    return aNo >= 0 && aNo < kArcGrabCount && sane(aRect, kArcGrabCount);
}

// Start, middle and end rebuilt at radius r: start and end at the given
// angles from the bearing ref, the middle halfway between them clockwise.
TGrabRect rebuild(TGrabRect r, double ref, double s, double e, double radius)
{
    s = NormalAngle(s);
    e = NormalAngle(e);
    double mid = (s + e) / 2.0;
    if (s > e)
        mid += kPi; // the arc runs on past the reference direction
    r[1] = atBearing(r[0], ref + s, radius);
    r[2] = atBearing(r[0], ref + mid, radius);
    r[3] = atBearing(r[0], ref + e, radius);
    return r;
}

// The two angles the value and the drawing read: how far the start and the
// end must turn clockwise to reach the middle.
void middleAngles(const TGrabRect &r, double &a, double &b)
{
    a = AngleBetween(r[0], r[2], r[1]);
    b = AngleBetween(r[0], r[2], r[3]);
}

double sweepOf(const TGrabRect &r)
{
    double a, b;
    middleAngles(r, a, b);
    if (a <= 0.0 && a == b)
        return 0.0;
    return kTwoPi - (std::max(a, b) - std::min(a, b));
}

} // namespace

TGrabRect ArcDefault()
{
    const TRealPoint c{0, 0};
    return {c, PolarPoint(c, 180, 80), PolarPoint(c, 225, 80), PolarPoint(c, 270, 80)};
}

TArcShape ArcShapeOf(const TGrabRect &aRect)
{
    TArcShape s;
    if (aRect.size() < 4)
        return s;
    s.centre = aRect[0];
    s.radius = Distance(aRect[0], aRect[2]);
    double a, b;
    middleAngles(aRect, a, b);
    // The middle lies clockwise after the start when a < b; otherwise the
    // arc through it runs clockwise from the end.
    s.begin = Bearing(aRect[0], a <= b ? aRect[1] : aRect[3]);
    s.sweep = sweepOf(aRect);
    return s;
}

TGrabRect ArcOutline(const TGrabRect &aRect)
{
    const TArcShape s = ArcShapeOf(aRect);
    int n = samples(RoundReal(2.0 * s.radius * s.sweep * 1.22 / kPi));
    if (s.radius > 90.0)
        n = samples(RoundReal(0.7 * n));
    TGrabRect out;
    out.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        out.push_back(atBearing(s.centre, s.begin + s.sweep * i / n, s.radius));
    return out;
}

TGrabRect SectorOutline(const TGrabRect &aRect)
{
    const TArcShape s = ArcShapeOf(aRect);
    const double r = s.radius;
    const int n = samples(RoundReal(kTwoPi * r / ((0.023 * r + 1.13) * 4.0)));
    const TGrabRect circle = EllipseOutline(s.centre, 0.0, r, r, n);
    // The samples strictly between the two ends, in clockwise order.
    std::vector<std::pair<double, TRealPoint>> inside;
    for (const TRealPoint &p : circle) {
        const double w = NormalAngle(Bearing(s.centre, p) - s.begin);
        if (w > 0.0 && w < s.sweep)
            inside.push_back({w, p});
    }
    std::sort(inside.begin(), inside.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    const TRealPoint first = atBearing(s.centre, s.begin, r);
    const TRealPoint middle = aRect[2];
    const double middleAt = NormalAngle(Bearing(s.centre, middle) - s.begin);
    bool middleDone = !(middleAt > 0.0 && middleAt < s.sweep);
    TGrabRect out{first};
    for (const auto &[w, p] : inside) {
        if (!middleDone && w >= middleAt) {
            out.push_back(middle);
            middleDone = true;
        }
        if (Distance(out.back(), p) >= 1.0)
            out.push_back(p);
    }
    if (!middleDone)
        out.push_back(middle);
    out.push_back(atBearing(s.centre, s.begin + s.sweep, r));
    out.push_back(s.centre);
    return out;
}

int ArcAngleValue(const TGrabRect &aRect)
{
    if (aRect.size() < 4)
        return 0;
    return RoundReal(sweepOf(aRect) / kPi * 180.0);
}

TGrabRect ArcWithAngle(const TGrabRect &aRect, double aDegrees)
{
    if (aRect.size() < 4 || !std::isfinite(aDegrees))
        return aRect;
    double degrees = std::trunc(aDegrees);
    if (std::abs(degrees) > 360.0)
        degrees = std::fmod(degrees, 360.0);
    double w = double(float(degrees * kPi / 180.0));
    if (w < 0.0)
        w += kTwoPi;
    TGrabRect r = aRect;
    r[2] = RotateAbout(aRect[1], aRect[0], w / 2.0);
    r[3] = RotateAbout(aRect[1], aRect[0], w);
    return r;
}

bool ArcCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset, bool aCreating)
{
    if (!validGrab(aNo, aRect) || !std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return false;
    const TRealPoint pos = add(aRect[aNo], aOffset);
    const TRealPoint c = aRect[0];
    const double radius = Distance(c, aRect[2]);
    // After creation the start and the end are put on the circle first.
    const TRealPoint onCircle = aCreating ? pos : atBearing(c, Bearing(c, pos), radius);
    switch (aNo) {
    case 0: return true;
    case 1: return aCreating || Distance(onCircle, aRect[3]) > kEndsMin;
    case 2: return Distance(pos, c) > kRadiusMin;
    case 3: return Distance(onCircle, aRect[1]) > kEndsMin;
    }
    return false;
}

TGrabRect ArcFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect, bool aCreating)
{
    if (!validGrab(aNo, aRect))
        return aRect;
    TGrabRect r = aRect;
    const TRealPoint pos = add(r[aNo], aOffset);
    const TRealPoint c = r[0];
    if (aCreating) {
        r[aNo] = pos;
        if (aNo == 2) // the start goes to the middle's radius on its own bearing
            r[1] = atBearing(c, Bearing(c, r[1]), Distance(c, pos));
        return r;
    }
    if (aNo == 0) {
        for (TRealPoint &p : r)
            p = add(p, aOffset);
        return r;
    }
    const double ref = Bearing(c, r[1]);
    const double endAt = Bearing(c, r[3]) - ref;
    if (aNo == 2)
        return rebuild(r, ref, 0.0, endAt, Distance(c, pos));
    const double radius = Distance(c, r[2]);
    const double posAt = Bearing(c, pos) - ref;
    return aNo == 1 ? rebuild(r, ref, posAt, endAt, radius) : rebuild(r, ref, 0.0, posAt, radius);
}

int ArcAnchorGrab(int aGrab)
{
    if (aGrab >= 1 && aGrab <= 3)
        return 0;
    return aGrab == 0 ? frameAnchor(0) : -1;
}

} // namespace mirtas
