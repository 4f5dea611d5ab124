#pragma once
// A platform part that takes part in the frame (physics, input, animation, rendering, ...).
// Modules are called in the order they were added to the world.

namespace engine {

class World;

class WorldModule {
public:
    virtual ~WorldModule() = default;
    /// Phase 1: read platform events, fix this frame's input state.
    virtual void OnFrameStart(World&) {}
    /// Phase 3, per physics step, after OnPhysicsStep and the physics-step routines.
    virtual void OnPhysicsStep(World&, float stepSeconds) { (void)stepSeconds; }
    /// Phase 3, per physics step: deliver trigger and collision messages.
    virtual void OnAfterPhysicsStep(World&) {}
    /// Phase 6, before OnAfterFrame: animation controllers, clip players, particles.
    virtual void OnAnimate(World&, float frameSeconds) { (void)frameSeconds; }
    /// Phase 7: draw cameras and canvases.
    virtual void OnRender(World&) {}
    /// After phase 9, once the frame is complete.
    virtual void OnFrameEnd(World&) {}
};

}  // namespace engine
