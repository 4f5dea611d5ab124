// Frame-loop, routine and copy costs of the runtime core.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/loop/routine.h"
#include "engine/loop/world.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0;
    void OnFrame() override { angle += 1.0f; }
};

// One frame with 10,000 behaviours that have an OnFrame.
void BM_FrameLoop_10kBehaviours(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 100; ++i) {
        auto& group = world.GetScene().CreateObject("Group");
        for (int j = 0; j < 100; ++j) world.GetScene().CreateObject("Spinner", &group).Add<Spinner>();
    }
    world.RunFrames(2);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop_10kBehaviours)->Unit(benchmark::kMillisecond);

engine::Routine EveryFrame(int* counter) {
    for (;;) {
        co_await engine::WaitFrame{};
        ++*counter;
    }
}

struct Host : engine::Behaviour {};

// One frame resuming 100,000 routines that each wait for the next frame.
void BM_Routines_100kWaitFrame(benchmark::State& state) {
    engine::World world;
    int counter = 0;
    auto& host = world.GetScene().CreateObject("Host").Add<Host>();
    for (int i = 0; i < 100000; ++i) host.StartRoutine(EveryFrame(&counter));
    world.RunFrames(2);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Routines_100kWaitFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
