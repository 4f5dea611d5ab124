#pragma once
// GeneralizedFunc: timed routines that move a value step by step towards a goal (position,
// rotation, scale, velocity, colour, a float), each ending when the value is close enough (or
// running until stopped) and optionally calling a callback at the end. A name ending in
// "Coroutine" starts the routine on the shared host (the scene's GeneralizedFunc) and returns its
// handle; the plain name returns the routine for the caller to run on a host of its own.
//
// Position tolerances: 0.01 in world space, 0.005 in the parent's space. Routines whose
// transform is gone idle or end as each form says; none touches a destroyed object.

#include <functional>
#include <span>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "engine/loop/world.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "game/foundation/axes.h"
#include "game/foundation/functions.h"

namespace engine {
class Image;
class Light;
class SpriteRenderer;
class Text;
class TextRenderer3D;
}  // namespace engine

namespace sniper {

class GeneralizedFunc : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;
    using TransformRef = engine::Ref<engine::Transform>;
    using Space = engine::Space;

    /// The shared host: the first active GeneralizedFunc, looked up whenever none is recorded.
    static GeneralizedFunc* Instance();

    /// Whether any UI element is under the pointer (the mouse, or the first touch).
    static bool IsPointerOverUIObject();
    /// Largest / smallest distance from `relative` to the world positions of the live transforms
    /// (0 when none is live).
    static float GetUpperDistanceTransformArray(std::span<const TransformRef> array, engine::Vec3 relative);
    static float GetLowerDistanceTransformArray(std::span<const TransformRef> array, engine::Vec3 relative);

    /// Stops a routine of the shared host; harmless for an empty handle.
    static void Stop(engine::RoutineHandle coroutine);
    /// Stops a routine of `behaviour` and clears the handle, when the handle is set.
    static void StopCoroutine(engine::RoutineHandle& coroutine, engine::Behaviour& behaviour);
    /// Stops every routine of the shared host.
    static void StopAllCoroutine();

    // ---- MoveTo: exponential approach, clamp01(physics step × speed) of the way each frame ----
    static engine::Routine MoveTo(TransformRef transform, TransformRef target, float speed,
                                  Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::Routine MoveTo(TransformRef transform, TransformRef target, Action after, float speed,
                                  Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::Routine MoveTo(TransformRef transform, TransformRef target, engine::Vec3 offset,
                                  float speed, Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::Routine MoveTo(TransformRef transform, TransformRef target, engine::Vec3 offset,
                                  Action after, float speed, Space space = Space::World,
                                  Axes axes = Axes::XYZ);
    static engine::Routine MoveTo(TransformRef transform, engine::Vec3 position, float speed,
                                  Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::Routine MoveTo(TransformRef transform, engine::Vec3 position, Action after, float speed,
                                  Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, TransformRef target, float speed,
                                                 Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, TransformRef target, Action after,
                                                 float speed, Space space = Space::World,
                                                 Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, TransformRef target,
                                                 engine::Vec3 offset, float speed, Space space = Space::World,
                                                 Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, TransformRef target,
                                                 engine::Vec3 offset, Action after, float speed,
                                                 Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, engine::Vec3 position, float speed,
                                                 Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToCoroutine(TransformRef transform, engine::Vec3 position, Action after,
                                                 float speed, Space space = Space::World,
                                                 Axes axes = Axes::XYZ);

    /// Constant acceleration from rest, landing on `position` after `t` seconds of game time.
    static engine::Routine MoveToInverseLerp(TransformRef transform, engine::Vec3 position, Action after,
                                             float t, Space space = Space::World, Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveToInverseLerpCoroutine(TransformRef transform, engine::Vec3 position,
                                                            Action after, float t, Space space = Space::World,
                                                            Axes axes = Axes::XYZ);

    /// Straight steps of at most `speed` units per frame (not scaled by time).
    static engine::Routine MoveTowardsTo(TransformRef transform, engine::Vec3 position, Action after,
                                         float speed, Space space = Space::World, Axes axes = Axes::XYZ);
    /// Straight steps of at most speed × the physics step (fixed at the start) towards the
    /// target + offset, until within `close` on the selected axes.
    static engine::Routine MoveTowardsTo(TransformRef transform, TransformRef target, engine::Vec3 offset,
                                         Action after, float speed, float close, Space space = Space::World,
                                         Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveTowardsToCoroutine(TransformRef transform, engine::Vec3 position,
                                                        Action after, float speed, Space space = Space::World,
                                                        Axes axes = Axes::XYZ);
    static engine::RoutineHandle MoveTowardsToCoroutine(TransformRef transform, TransformRef target,
                                                        engine::Vec3 offset, Action after, float speed,
                                                        float close, Space space = Space::World,
                                                        Axes axes = Axes::XYZ);

    /// Normalised blend towards `rotation` with the factor clamp01(speed) per frame.
    static engine::Routine RotateTo(TransformRef transform, engine::Quat rotation, float speed,
                                    Space space = Space::World);
    static engine::Routine RotateTo(TransformRef transform, engine::Quat rotation, Action after, float speed,
                                    Space space = Space::World);
    /// Turns by speed × dir degrees (Euler) every frame, until stopped.
    static engine::Routine RotateTo(TransformRef transform, engine::Vec3 dir, float speed,
                                    Space space = Space::World);
    static engine::RoutineHandle RotateToCoroutine(TransformRef transform, engine::Quat rotation, float speed,
                                                   Space space = Space::World);
    static engine::RoutineHandle RotateToCoroutine(TransformRef transform, engine::Quat rotation,
                                                   Action after, float speed, Space space = Space::World);
    static engine::RoutineHandle RotateToCoroutine(TransformRef transform, engine::Vec3 dir, float speed,
                                                   Space space = Space::World);
    /// World rotation turned towards `rotation` by at most `speed` degrees per frame.
    static engine::Routine RotateTowardsTo(TransformRef transform, engine::Quat rotation, float speed);

    /// Local scale approaches `scale` by clamp01(physics step × speed) every physics step.
    static engine::Routine ScaleTo(TransformRef transform, engine::Vec3 scale, Action actionAfter,
                                   float speed);
    static engine::RoutineHandle ScaleToCoroutine(TransformRef transform, engine::Vec3 scale,
                                                  Action actionAfter, float speed);

    /// A body's velocity approaches `velocity` on the selected axes, every frame, until within
    /// 0.01 there. `Body` has Velocity() and SetVelocity() (the physics rigid body).
    template <class Body>
    static engine::Routine SpeedTo(engine::Ref<Body> rb, engine::Vec3 velocity, float speed, Axes axes) {
        const engine::Vec3 spread = Functions::CreateUniformVector(0.01f);
        while (Body* body = rb.Get()) {
            const engine::Vec3 v = body->Velocity();
            if (Functions::OverlapVectors(v, velocity, spread, axes)) break;
            const float factor = engine::Clamp01(engine::World::Current().GetClock().physicsStep * speed);
            body->SetVelocity(Functions::Equate(v, v + (velocity - v) * factor, axes));
            co_await engine::WaitFrame{};
        }
    }

    /// Counts from `from` towards `to` by clamp01(frame time × speed) of the rest per frame,
    /// calling back each value; ends within 0.02 of `to` with callback(to).
    static engine::Routine FloatTo(FloatAction callback, float from, float to, float speed);
    static engine::RoutineHandle FloatToCoroutine(FloatAction callback, float from, float to, float speed);

    /// Blends the colour by clamp01(frame time × speed) at the end of every frame, until stopped.
    static engine::Routine ColorTo(engine::Ref<engine::Image> image, engine::Color color, float speed);
    static engine::Routine ColorTo(engine::Ref<engine::Text> text, engine::Color color, float speed);
    static engine::Routine ColorTo(engine::Ref<engine::TextRenderer3D> text, engine::Color color,
                                   float speed);
    /// Sprites and lights blend by the physics step length × speed in every physics step, until
    /// stopped.
    static engine::Routine ColorTo(engine::Ref<engine::SpriteRenderer> sprite, engine::Color color,
                                   float speed);
    static engine::Routine ColorTo(engine::Ref<engine::Light> light, engine::Color color, float speed);
    /// The material's base colour, the same blend, until within 0.01 (as a 4-vector); then `after`.
    static engine::Routine ColorTo(engine::AssetRef<engine::Material> material, engine::Color color,
                                   Action after, float speed);
    static engine::RoutineHandle ColorToCoroutine(engine::AssetRef<engine::Material> material,
                                                  engine::Color color, Action after, float speed);

    /// Runs `coroutine` as a nested routine to its end, then `action`.
    static engine::Routine WaitCoroutineAndDo(engine::Routine coroutine, Action action);

    void OnCreate() override;

private:
    /// Starts `routine` on the shared host; an empty handle (and an error) without one.
    static engine::RoutineHandle StartOnHost(engine::Routine routine, std::string_view operation);
    static engine::Routine MoveToRoutine(TransformRef transform, TransformRef target, bool hasTarget,
                                         engine::Vec3 goal, Action after, float speed, Space space,
                                         Axes axes);
    static engine::Routine RotateToRoutine(TransformRef transform, engine::Quat rotation, Action after,
                                           float speed, Space space);
};

}  // namespace sniper
