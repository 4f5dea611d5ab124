// Costs of the spline path: a rocket's path of 1,000 points read 10,000 times a frame, and the arc
// table built again when the points change.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/world.h"
#include "engine/math/random.h"
#include "engine/paths/spline_path.h"

namespace {

std::vector<engine::Vec3> Wander(int count) {
    engine::Random random(7);
    std::vector<engine::Vec3> points;
    engine::Vec3 at(0.0f);
    for (int i = 0; i < count; ++i) {
        // Steps of 0.5 to 20 units, so spans differ in length as a designer's do.
        at += engine::Vec3(random.Range(-20.0f, 20.0f), random.Range(-2.0f, 2.0f), random.Range(0.5f, 20.0f));
        points.push_back(at);
    }
    return points;
}

/// `count` arc distances scattered over the whole path, the same for every run.
std::vector<float> ScatteredDistances(const engine::SplinePath& path, size_t count) {
    std::vector<float> distances(count);
    engine::Random random(11);
    const float length = path.Length();
    for (float& d : distances)
        d = random.Range(0.0f, length);
    return distances;
}

// 10,000 positions at scattered arc distances on a 1,000-point open path: one frame's worth.
void BM_Spline1kPoints_10kEvaluations(benchmark::State& state) {
    engine::World world;
    auto& path = world.GetScene().CreateObject("Path").Add<engine::SplinePath>();
    path.points = Wander(1000);
    const std::vector<float> distances = ScatteredDistances(path, 10000);
    for (auto _ : state) {
        engine::Vec3 sum(0.0f);
        for (float d : distances)
            sum += path.PositionAt(d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(distances.size()));
}
BENCHMARK(BM_Spline1kPoints_10kEvaluations)->Unit(benchmark::kMicrosecond);

// The same frame with the direction of travel too, as a mover that faces its path reads both.
void BM_Spline1kPoints_10kPositionsAndTangents(benchmark::State& state) {
    engine::World world;
    auto& path = world.GetScene().CreateObject("Path").Add<engine::SplinePath>();
    path.points = Wander(1000);
    const std::vector<float> distances = ScatteredDistances(path, 10000);
    for (auto _ : state) {
        engine::Vec3 sum(0.0f);
        for (float d : distances)
            sum += path.PositionAt(d) + path.TangentAt(d);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Spline1kPoints_10kPositionsAndTangents)->Unit(benchmark::kMicrosecond);

// Building the arc table of 1,000 points, as after an edit or a move of the path's object.
void BM_Spline1kPoints_Rebuild(benchmark::State& state) {
    engine::World world;
    auto& path = world.GetScene().CreateObject("Path").Add<engine::SplinePath>();
    path.points = Wander(1000);
    for (auto _ : state) {
        path.MarkPointsChanged();
        benchmark::DoNotOptimize(path.Length());
    }
}
BENCHMARK(BM_Spline1kPoints_Rebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
