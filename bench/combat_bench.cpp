// Combat-side costs: ray casts, the peer "robots" scene, and whole level frames.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/peer_robots.h"
#include "engine/core/scene.h"
#include "engine/math/ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

// One ray cast into a world of 1,000 colliders (boxes and spheres on a grid).
void BM_CastRay_1kColliders(benchmark::State& state) {
    engine::World world;
    world.AddModule<engine::PhysicsWorld>();
    engine::Scene& scene = world.GetScene();
    for (int i = 0; i < 1000; ++i) {
        auto& object = scene.CreateObject("Collider");
        object.GetTransform().SetPosition({(i % 32) * 6.0f - 96, (i / 32 % 4) * 6.0f, (i / 128) * 6.0f + 10});
        if (i % 2) {
            object.Add<engine::BoxCollider>().SetSize({2, 2, 2});
        } else {
            object.Add<engine::SphereCollider>();
        }
    }
    world.RunFrames(2);
    engine::Random& random = world.GetRandom();
    int hits = 0;
    for (auto _ : state) {
        engine::Vec3 target(random.Range(-96.0f, 96.0f), random.Range(0.0f, 18.0f), random.Range(10.0f, 60.0f));
        engine::Vec3 origin(0, 10, -50);
        auto hit = engine::Physics::CastRay(engine::Ray::Make(origin, target - origin));
        hits += hit ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_CastRay_1kColliders)->Unit(benchmark::kMicrosecond);

// The peer scene: 60 warm-up frames, then one iteration per frame over 600 frames.
void BM_PeerRobots(benchmark::State& state) {
    const int robots = static_cast<int>(state.range(0));
    sniper::bench::PeerRobotsScene scene(robots);
    for (int i = 0; i < 60; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    auto checks = scene.Checks();
    state.counters["moved"] = checks.robotsMoved;
    state.counters["flips"] = static_cast<double>(checks.colourFlips);
    state.counters["rays"] = static_cast<double>(checks.raysCast);
    state.counters["rayHits"] = static_cast<double>(checks.raysHitRobot);
    std::fprintf(stderr, "robots=%d moved=%d checksum=%.3f flips=%lld rays=%lld rayHitsRobot=%lld\n", robots,
                 checks.robotsMoved, checks.positionChecksum, static_cast<long long>(checks.colourFlips),
                 static_cast<long long>(checks.raysCast), static_cast<long long>(checks.raysHitRobot));
}
BENCHMARK(BM_PeerRobots)->Arg(50)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
