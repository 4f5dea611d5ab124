#include "engine/loop/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

size_t World::NextStaticsId() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::World(WorldOptions options) : options_(std::move(options)) {
    ENGINE_CHECK(!current_, "two worlds never run at once");
    current_ = this;
    Object::ResetInstanceIds();
    random_.Seed(options_.seed);
    routines_ = std::make_unique<RoutineScheduler>(clock_);
    scene_ = std::make_unique<Scene>(this);
}

World::~World() {
    // The scene goes first: its behaviours' last messages may still use the world.
    scene_->Clear();
    scene_.reset();
    routines_.reset();
    modules_.clear();
    statics_.clear();
    if (current_ == this) current_ = nullptr;
}

void World::RunPhysicsStep(float step) {
    Scene& scene = *scene_;
    clock_.inPhysicsStep = true;
    clock_.frameTime = step;
    ++clock_.physicsStepNumber;
    scene.RunPendingFirstFrames();
    scene.Broadcast(Scene::Message::PhysicsStep);
    routines_->ResumePhysicsStep();
    for (auto& module : modules_)
        module->OnPhysicsStep(*this, step);
    for (auto& module : modules_)
        module->OnAfterPhysicsStep(*this);
    clock_.inPhysicsStep = false;
}

void World::RunFrame(double realSeconds) {
    Scene& scene = *scene_;
    clock_.inFrame = true;

    // 1. input
    for (auto& module : modules_)
        module->OnFrameStart(*this);

    // 2. time
    float real = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(clock_.maxFrameTime)));
    float scale = std::max(0.0f, clock_.timeScale);
    float game = real * scale;
    clock_.realFrameTime = real;
    clock_.realTime += real;
    clock_.gameTime += game;

    // 3. physics steps. Counting in units of the step keeps 50 steps per real second when the
    // game scales the step with the time scale, and a step change mid-frame causes no burst.
    float step = std::max(clock_.physicsStep, Clock::kMinPhysicsStep);
    physicsSteps_ += game / step;
    constexpr int kMaxStepsPerFrame = 64;
    int steps = 0;
    while (physicsSteps_ >= 1.0 - 1e-6 && steps < kMaxStepsPerFrame) {
        physicsSteps_ -= 1.0;
        RunPhysicsStep(step);
        ++steps;
        float newStep = std::max(clock_.physicsStep, Clock::kMinPhysicsStep);
        if (newStep != step) {
            physicsSteps_ *= step / newStep;
            step = newStep;
        }
    }
    if (steps == kMaxStepsPerFrame) physicsSteps_ = std::min(physicsSteps_, 1.0);
    physicsSteps_ = std::max(physicsSteps_, 0.0);
    clock_.frameTime = game;

    // 4. first frames, then the per-frame update
    scene.RunPendingFirstFrames();
    scene.Broadcast(Scene::Message::Frame);

    // 5. routines waiting for a frame or for seconds
    routines_->ResumeFrameAndTimers();

    // 6. animation, then the late update
    for (auto& module : modules_)
        module->OnAnimate(*this, game);
    scene.Broadcast(Scene::Message::AfterFrame);

    // 7. render
    for (auto& module : modules_)
        module->OnRender(*this);
    scene.Broadcast(Scene::Message::AfterRender);

    // 8. end of frame
    routines_->ResumeEndOfFrame();

    // 9. deferred destruction; the frame is complete
    scene.ProcessDestroyQueue(clock_.gameTime);
    ++clock_.frameNumber;
    clock_.inFrame = false;
    for (auto& module : modules_)
        module->OnFrameEnd(*this);
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrame(options_.fixedFrameSeconds);
}

void World::RunSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / options_.fixedFrameSeconds - 1e-9));
    RunFrames(frames);
}

}  // namespace engine
