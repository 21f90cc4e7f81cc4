#include "figures/CurveSampling.h"
#include "figures/CyclicSpline.h"
#include "figures/LineEdit.h"
#include "platform/GeomFunc.h"
#include "figures/Spline.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace mirtas;

namespace {

// A wavy outline of n points round a page-sized loop.
TGrabRect loop(int n)
{
    TGrabRect pts;
    for (int i = 0; i < n; ++i) {
        const double w = 2 * 3.141592653589793 * i / n;
        const double r = 300 + 40 * std::sin(5 * w);
        pts.push_back({400 + r * std::cos(w), 400 + r * std::sin(w)});
    }
    return pts;
}

} // namespace

// Drawing an open curve: build the engine, take the samples at spacing 9.
static void BM_OpenCurveDraw(benchmark::State &state)
{
    TGrabRect pts = loop(int(state.range(0)));
    pts.pop_back(); // open
    for (auto _ : state)
        benchmark::DoNotOptimize(TSpline(pts, kDrawSpacing).Samples());
}
BENCHMARK(BM_OpenCurveDraw)->Arg(8)->Arg(64);

// One drag frame of a closed curve: the shape check at spacing 41.
static void BM_ClosedCurveShapeCheck(benchmark::State &state)
{
    const TGrabRect pts = loop(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IsSimplePolygon(TCyclicSpline(pts, kShapeCheckSpacing).Samples()));
}
BENCHMARK(BM_ClosedCurveShapeCheck)->Arg(8)->Arg(64);

// One handle drag step of a closed curve (the shape check, then the moved
// point), at page size and scaled up until its length would give 100,000
// samples at the check's spacing. Arguments: points, scale in per cent.
static void BM_ClosedCurveDragStep(benchmark::State &state)
{
    TGrabRect pts = loop(int(state.range(0)));
    const double k = double(state.range(1)) / 100.0;
    for (TRealPoint &p : pts)
        p = {p.rx * k, p.ry * k};
    const TRealPoint offset{3 * k / 100, -2 * k / 100};
    int no = 0;
    for (auto _ : state) {
        if (ClosedCurveCheckForm(pts, no, offset, false))
            benchmark::DoNotOptimize(MovePoint(pts, no, offset));
        no = (no + 1) % int(pts.size());
    }
}
BENCHMARK(BM_ClosedCurveDragStep)
    ->Args({16, 100})
    ->Args({16, 200000})
    ->Args({1000, 200000})
    ->Unit(benchmark::kMicrosecond);

// Hit testing a painted closed curve sampled at spacing 14.
static void BM_ClosedCurveHit(benchmark::State &state)
{
    const TGrabRect outline = TCyclicSpline(loop(16), kClosedHitSpacing).Samples();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PointInPolygon(outline, {400, 400}));
        benchmark::DoNotOptimize(PointInPolygon(outline, {760, 400}));
    }
}
BENCHMARK(BM_ClosedCurveHit);

// The outline of a large ellipse.
static void BM_EllipseOutline(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EllipseOutline({400, 300}, 0.3, 200, 120, RoundReal(200 * 3 * 2 / 5.0)));
}
BENCHMARK(BM_EllipseOutline);

BENCHMARK_MAIN();
