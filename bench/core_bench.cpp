// Frame-loop, routine and copy costs of the runtime core.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/data/component_registry.h"
#include "engine/data/copy.h"
#include "engine/data/template.h"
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
        for (int j = 0; j < 100; ++j)
            world.GetScene().CreateObject("Spinner", &group).Add<Spinner>();
    }
    world.RunFrames(2);
    for (auto _ : state)
        world.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop_10kBehaviours)->Unit(benchmark::kMillisecond);

struct Debris : engine::Behaviour {
    float age = 0;
    void OnFrame() override { age += 1.0f; }
};

// Replaces last frame's debris with new pieces, half of them as roots and half under a holder
// in the middle of the scene, the way effects and debris are spawned during play.
struct DebrisSpawner : engine::Behaviour {
    engine::SceneObject* holder = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    int perFrame = 0;
    void OnFrame() override {
        engine::Scene& scene = *Owner().GetScene();
        for (const auto& piece : pieces) {
            if (piece) engine::Destroy(*piece);
        }
        pieces.clear();
        for (int i = 0; i < perFrame; ++i) {
            auto& piece = scene.CreateObject("Debris", i % 2 ? holder : nullptr);
            piece.Add<Debris>();
            pieces.emplace_back(piece);
        }
    }
};

// One frame that creates 1,000 objects and destroys the 1,000 of the frame before, in a scene of
// 50,000 objects of which 10,000 have an OnFrame.
void BM_Churn_1kObjectsPerFrameIn50k(benchmark::State& state) {
    engine::World world;
    engine::Scene& scene = world.GetScene();
    engine::SceneObject* holder = nullptr;
    for (int i = 0; i < 50; ++i) {
        auto& group = scene.CreateObject("Group");
        if (i == 25) holder = &group;
        for (int j = 0; j < 999; ++j) {
            auto& object = scene.CreateObject("Prop", &group);
            if (j % 5 == 0) object.Add<Spinner>();
        }
    }
    auto& spawner = scene.CreateObject("Spawner").Add<DebrisSpawner>();
    spawner.holder = holder;
    spawner.perFrame = 1000;
    world.RunFrames(2);
    for (auto _ : state)
        world.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Churn_1kObjectsPerFrameIn50k)->Unit(benchmark::kMillisecond);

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
    for (int i = 0; i < 100000; ++i)
        host.StartRoutine(EveryFrame(&counter));
    world.RunFrames(2);
    for (auto _ : state)
        world.RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Routines_100kWaitFrame)->Unit(benchmark::kMillisecond);

struct Linked : engine::Behaviour {
    engine::Ref<engine::SceneObject> target;
    float speed = 1;
    int count = 3;
    void Reflect(engine::Fields& f) override {
        f("target", target);
        f("speed", speed);
        f("count", count);
    }
};
struct Tinted : engine::Behaviour {
    engine::Color color{1, 0.5f, 0.25f, 1};
    engine::Vec3 offset{1, 2, 3};
    void Reflect(engine::Fields& f) override {
        f("color", color);
        f("offset", offset);
    }
};
struct Named : engine::Behaviour {
    std::string label = "robot part";
    bool flag = true;
    void Reflect(engine::Fields& f) override {
        f("label", label);
        f("flag", flag);
    }
};

// Copy of a template of 1,000 objects with 3 components each and 1,000 references inside it.
void BM_CreateCopy_1kObjects(benchmark::State& state) {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Add<Linked>("Bench.Linked");
    registry.Add<Tinted>("Bench.Tinted");
    registry.Add<Named>("Bench.Named");
    engine::World world;

    auto root = engine::SceneObject::Create("Robots");
    std::vector<engine::SceneObject*> objects{root.get()};
    for (int i = 1; i < 1000; ++i) {
        engine::SceneObject* parent = objects[(i - 1) / 10];  // ten children per object
        auto child = engine::SceneObject::Create("Part");
        objects.push_back(&parent->AdoptChild(std::move(child)));
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        // Transform + 3 components; one inner reference per object.
        objects[i]->Add<Linked>().target = objects[(i * 7 + 3) % objects.size()];
        objects[i]->Add<Tinted>();
        objects[i]->Add<Named>();
    }
    auto source = std::make_shared<engine::Template>(std::move(root));
    for (auto _ : state) {
        engine::SceneObject& copy = engine::CreateCopy(*source, nullptr, {0, 0, 0}, engine::kIdentity);
        state.PauseTiming();
        engine::DestroyNow(copy);
        world.RunFrame(0);  // frees the destroyed copy
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateCopy_1kObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
