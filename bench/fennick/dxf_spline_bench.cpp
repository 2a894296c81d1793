// Spline flattening: one cubic of 5,000 control points, and 1,000 cubics of
// 200 control points, each flattened to 0.00055 drawing units.
#include "dxf_spline.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

fennick::SplineData Wave(int count, double phase)
{
    fennick::SplineData s;
    s.degree = 3;
    for (int i = 0; i < count; ++i)
        s.control.push_back({i * 2.0, 10.0 * std::sin(i * 0.7 + phase)});
    fennick::PrepareSpline(s); // a clamped uniform knot vector
    return s;
}

// Argument: control points per spline: one spline of 5,000, or 1,000 of 200.
void BM_DxfSplineFlatten(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const int splines = points == 5000 ? 1 : 1000;
    std::vector<fennick::SplineData> data;
    for (int i = 0; i < splines; ++i)
        data.push_back(Wave(points, i * 0.01));
    std::size_t out = 0;
    for (auto _ : state) {
        out = 0;
        for (const fennick::SplineData& s : data)
            out += fennick::FlattenSpline(s, 0.00055, std::size_t{1} << 24).size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["splines"] = splines;
    state.counters["points_out"] = static_cast<double>(out);
}

BENCHMARK(BM_DxfSplineFlatten)->ArgName("control_points")->Arg(5000)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
