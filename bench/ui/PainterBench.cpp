// Cost of the 2D painter's fill on outlines that stress it: a comb whose teeth are all under way at
// every height (the count of edges grows, the time should grow as n log n), and a star whose edges
// cross most of the others (time grows with the crossings).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/ui/Painter2D.h"

namespace {

using namespace Engine::UI;
using Engine::Vector2;

// Five vertices per tooth, each at a height of its own.
std::vector<Vector2> Comb(int teeth) {
    std::vector<Vector2> comb{{0, 1000}};
    for (int i = 0; i < teeth; ++i) {
        float x = static_cast<float>(i) * 10.0f, f = static_cast<float>(i) / static_cast<float>(teeth);
        comb.push_back({x + 1, 500 + f * 97});
        comb.push_back({x + 3, 1 + f * 89});
        comb.push_back({x + 5, 400 + f * 83});
        comb.push_back({x + 7, 999 - f * 79});
        comb.push_back({x + 9, 1000});
    }
    return comb;
}

void BM_FillComb(benchmark::State& state) {
    const std::vector<std::vector<Vector2>> outlines{Comb(static_cast<int>(state.range(0)))};
    DrawMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        Painter2D::FillPolygons(mesh, outlines, FillRule::NonZero, Color::White());
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetComplexityN(static_cast<int64_t>(outlines[0].size()));
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(BM_FillComb)
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

// A star of `points` vertices joining each to the one nearly opposite: about points^2 / 4 crossings.
void BM_FillCrossingStar(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<Vector2> star;
    for (int i = 0; i < points; ++i) {
        float a = static_cast<float>(i * (points / 2)) * 2.0f * Engine::Mathf::PI / static_cast<float>(points);
        star.push_back({500 + 400 * std::cos(a), 500 + 400 * std::sin(a)});
    }
    const std::vector<std::vector<Vector2>> outlines{star};
    DrawMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        Painter2D::FillPolygons(mesh, outlines, FillRule::OddEven, Color::White());
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(BM_FillCrossingStar)->Arg(61)->Arg(201)->Unit(benchmark::kMicrosecond);

}  // namespace
