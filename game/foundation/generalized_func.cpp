/*
 * Moves transforms, colours and plain numbers towards a goal with coroutines that make one small
 * step, suspend until the next frame or physics step, and then carry on. The public overloads
 * mostly just choose arguments for a few routines that hold the loops, and the forms ending in
 * "Coroutine" pass the result to StartOnHost, which runs it on the behaviour found by Instance.
 * That host is the one piece of shared state, so a handle obtained this way has to be stopped
 * through the same host. Object references are resolved again after a suspension, because the
 * object may be destroyed in between. What happens then differs by routine: some end silently,
 * some wait, and some still run the callback.
 */
#include "game/foundation/generalized_func.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/debug_draw.h"

namespace sniper {

using engine::Quat;
using engine::Routine;
using engine::RoutineHandle;
using engine::Transform;
using engine::Vec3;

namespace {

using Single = engine::SingleInstance<GeneralizedFunc>;

// The gap at which a move in world space counts as finished. ScaleTo uses it too, although it
// works on the local scale.
constexpr float kWorldTolerance = 0.01f;
constexpr float kSelfTolerance = 0.005f;
// Compared with 1 - |dot| of two unit quaternions, where the dot is the cosine of half the angle
// between them. 1 - cos(a/2) < 0.0002 gives a/2 below about 0.02 radians, so rotations within
// roughly 2.3 degrees count as equal.
constexpr float kRotationTolerance = 0.0002f;

// Reading and writing must use the same space. Under an unrotated, unscaled parent at x = 10, a
// local x of 1 is a world x of 11, so writing the local value back as a world position would make
// the object jump.
Vec3 PositionIn(const Transform& transform, engine::Space space) {
    return space == engine::Space::World ? transform.Position() : transform.LocalPosition();
}

void SetPositionIn(Transform& transform, engine::Space space, Vec3 position) {
    if (space == engine::Space::World) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}

// The rotation counterpart of PositionIn, paired with SetRotationIn in the same way.
Quat RotationIn(const Transform& transform, engine::Space space) {
    return space == engine::Space::World ? transform.Rotation() : transform.LocalRotation();
}

void SetRotationIn(Transform& transform, engine::Space space, Quat rotation) {
    if (space == engine::Space::World) {
        transform.SetRotation(rotation);
    } else {
        transform.SetLocalRotation(rotation);
    }
}

// Builds the tolerance vector that OverlapVectors expects, with the same value on all three axes.
Vec3 Spread(engine::Space space) {
    return Functions::CreateUniformVector(space == engine::Space::World ? kWorldTolerance : kSelfTolerance);
}

// The absolute value matters because q and -q describe the same rotation. Without it, a goal
// stored with the opposite sign would give a dot near -1 and never count as reached.
bool RotationReached(Quat current, Quat goal) {
    return 1.0f - std::fabs(engine::Dot(current, goal)) < kRotationTolerance;
}

// Asks for the current world on each call instead of keeping a reference, so a routine that
// outlives a suspension reads the clock of whichever world is current by then.
const engine::Clock& GameClock() {
    return engine::World::Current().GetClock();
}

// Callbacks are optional, and calling an empty std::function throws, so the routines here go
// through this check.
void Call(const GeneralizedFunc::Action& action) {
    if (action) action();
}

/// The endless colour blends: by frame time at the end of every frame, or by the step length in
/// every physics step.
template <class T>
Routine BlendColorEachFrame(engine::Ref<T> target, engine::Color color, float speed) {
    // The target is resolved on every pass, so the loop ends by itself once the object is gone.
    // There is no test for having arrived: the colour keeps being pulled to the goal, and anything
    // else that sets it meanwhile is overridden gradually.
    while (T* t = target.Get()) {
        t->color = engine::Color::Lerp(t->color, color, GameClock().frameTime * speed);
        co_await engine::WaitEndOfFrame{};
    }
}

template <class T>
Routine BlendColorEachStep(engine::Ref<T> target, engine::Color color, float speed) {
    while (T* t = target.Get()) {
        // Each step covers a fraction of what is left, so the change slows down near the goal.
        // With a step of 0.02 and a speed of 5 the fraction is 0.1, leaving 90%, then 81%, then
        // about 73% of the difference.
        t->color = engine::Color::Lerp(t->color, color, GameClock().physicsStep * speed);
        co_await engine::WaitPhysicsStep{};
    }
}

}  // namespace

// The result can be null, so callers have to test it before use, as Stop, StopAllCoroutine and
// StartOnHost do.
GeneralizedFunc* GeneralizedFunc::Instance() {
    return Single::Get([](GeneralizedFunc&) {});
}

void GeneralizedFunc::OnCreate() {
    // The result is dropped on purpose: the call is made for the lookup it performs.
    Instance();
}

bool GeneralizedFunc::IsPointerOverUIObject() {
    const engine::EventSystem* events = engine::EventSystem::Find();
    // Without an event system there is no UI to hit, so the answer is false.
    return events && !events->ElementsUnderPointer().empty();
}

float GeneralizedFunc::GetUpperDistanceTransformArray(std::span<const TransformRef> array, Vec3 relative) {
    float best = 0.0f;
    bool any = false;
    for (const TransformRef& ref : array) {
        if (!ref) continue;
        const float d = engine::Distance(ref->Position(), relative);
        // The first live transform sets the value and later ones can only raise it. Distances of
        // 3, 7 and 5 give 7.
        best = any ? std::max(best, d) : d;
        any = true;
    }
    return best;
}

// A result of 0 is ambiguous: either no transform was live or one sits exactly at the reference
// point. Callers that care must check the array themselves.
float GeneralizedFunc::GetLowerDistanceTransformArray(std::span<const TransformRef> array, Vec3 relative) {
    float best = 0.0f;
    bool any = false;
    for (const TransformRef& ref : array) {
        if (!ref) continue;
        const float d = engine::Distance(ref->Position(), relative);
        // The flag is essential here. Starting the minimum from 0 would make 0 win against every
        // real distance, whereas distances of 3, 7 and 5 must give 3.
        best = any ? std::min(best, d) : d;
        any = true;
    }
    return best;
}

// Takes the handle by value, so the caller's own copy stays set afterwards. Use it for handles
// returned by the "Coroutine" forms, since those run on the shared host.
void GeneralizedFunc::Stop(RoutineHandle coroutine) {
    if (!coroutine) return;
    if (GeneralizedFunc* host = Instance()) host->StopRoutine(coroutine);
}

// The behaviour must be the one that started the routine. The handle is taken by reference and
// emptied, so a second call does nothing.
void GeneralizedFunc::StopCoroutine(RoutineHandle& coroutine, engine::Behaviour& behaviour) {
    if (!coroutine) return;
    behaviour.StopRoutine(coroutine);
    coroutine = {};
}

// The host is shared, so this also ends routines that unrelated callers started through the
// "Coroutine" forms.
void GeneralizedFunc::StopAllCoroutine() {
    if (GeneralizedFunc* host = Instance()) host->StopAllRoutines();
}

// The operation name is used only in the error text, to show which call found no host. The empty
// handle returned in that case can be passed to Stop without effect.
RoutineHandle GeneralizedFunc::StartOnHost(Routine routine, std::string_view operation) {
    GeneralizedFunc* host = Instance();
    if (!host) {
        engine::Log::Error("GeneralizedFunc: no GeneralizedFunc in the scene for {0}", operation);
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

// ---- MoveTo ----------------------------------------------------------------------------------

Routine GeneralizedFunc::MoveToRoutine(TransformRef transform, TransformRef target, bool hasTarget, Vec3 goal,
                                       Action after, float speed, Space space, Axes axes) {
    // The space does not change during the routine, so the tolerance is worked out once, before
    // the loop.
    const Vec3 spread = Spread(space);
    while (true) {
        Transform* moved = transform.Get();
        Transform* followed = target.Get();
        // The flag separates a move to a fixed point, where the target is null by design, from a
        // followed target that has been destroyed. Either loss ends the routine without running
        // the callback.
        if (!moved || (hasTarget && !followed)) co_return;
        const Vec3 current = PositionIn(*moved, space);
        // Read again every frame, so a moving target is followed. With a target the goal vector is
        // an offset from it, otherwise it is the destination itself.
        const Vec3 destination = hasTarget ? PositionIn(*followed, space) + goal : goal;
        // Tested before moving, so an object that starts close enough is not moved and the
        // callback runs at once. The position is not snapped to the destination, so a small gap
        // within the tolerance can remain.
        if (Functions::OverlapVectors(current, destination, spread, axes)) break;
        // The physics step, not the frame time, although this ticks per frame.
        const float factor = engine::Clamp01(GameClock().physicsStep * speed);
        // Covers a share of the remaining distance. With a physics step of 0.02 and a speed of 5
        // the share is 0.1, so a gap of 10 shrinks to 9, then 8.1. Equate applies the result on
        // the selected axes only.
        SetPositionIn(*moved, space,
                      Functions::Equate(current, current + (destination - current) * factor, axes));
        co_await engine::WaitFrame{};
    }
    Call(after);
}

// Follows the target itself by passing a zero offset and no callback.
Routine GeneralizedFunc::MoveTo(TransformRef transform, TransformRef target, float speed, Space space,
                                Axes axes) {
    return MoveToRoutine(transform, target, true, Vec3{0.0f}, nullptr, speed, space, axes);
}

Routine GeneralizedFunc::MoveTo(TransformRef transform, TransformRef target, Action after, float speed,
                                Space space, Axes axes) {
    return MoveToRoutine(transform, target, true, Vec3{0.0f}, std::move(after), speed, space, axes);
}

Routine GeneralizedFunc::MoveTo(TransformRef transform, TransformRef target, Vec3 offset, float speed,
                                Space space, Axes axes) {
    return MoveToRoutine(transform, target, true, offset, nullptr, speed, space, axes);
}

Routine GeneralizedFunc::MoveTo(TransformRef transform, TransformRef target, Vec3 offset, Action after,
                                float speed, Space space, Axes axes) {
    return MoveToRoutine(transform, target, true, offset, std::move(after), speed, space, axes);
}

Routine GeneralizedFunc::MoveTo(TransformRef transform, Vec3 position, float speed, Space space, Axes axes) {
    // The null target goes together with a false flag; with a true one the routine would take the
    // target as destroyed and end at once.
    return MoveToRoutine(transform, nullptr, false, position, nullptr, speed, space, axes);
}

Routine GeneralizedFunc::MoveTo(TransformRef transform, Vec3 position, Action after, float speed, Space space,
                                Axes axes) {
    return MoveToRoutine(transform, nullptr, false, position, std::move(after), speed, space, axes);
}

// The routine belongs to the shared host and not to the calling behaviour, so the caller has to
// keep the handle if the move may need to be cut short.
RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, TransformRef target, float speed,
                                               Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, target, speed, space, axes), "MoveToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, TransformRef target, Action after,
                                               float speed, Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, target, std::move(after), speed, space, axes), "MoveToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, TransformRef target, Vec3 offset,
                                               float speed, Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, target, offset, speed, space, axes), "MoveToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, TransformRef target, Vec3 offset,
                                               Action after, float speed, Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, target, offset, std::move(after), speed, space, axes),
                       "MoveToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, Vec3 position, float speed,
                                               Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, position, speed, space, axes), "MoveToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveToCoroutine(TransformRef transform, Vec3 position, Action after,
                                               float speed, Space space, Axes axes) {
    return StartOnHost(MoveTo(transform, position, std::move(after), speed, space, axes), "MoveToCoroutine");
}

// ---- MoveToInverseLerp -----------------------------------------------------------------------

Routine GeneralizedFunc::MoveToInverseLerp(TransformRef transform, Vec3 position, Action after, float t,
                                           Space space, Axes axes) {
    float timer = 0.0f;
    Vec3 velocity{0.0f};
    Vec3 acceleration{0.0f};
    if (Transform* moved = transform.Get(); moved && t > 0.0f) {
        // From rest, distance = a * t * t / 2, so a = 2 * distance / (t * t). A distance of 8 in 2
        // seconds needs an acceleration of 4. The check on t avoids a division by zero.
        acceleration = 2.0f * (position - PositionIn(*moved, space)) / (t * t);
    }
    // With t at zero or below the loop is skipped: the transform is not moved and the callback
    // runs straight away.
    while (timer < t) {
        Transform* moved = transform.Get();
        if (!moved) co_return;
        const float dt = GameClock().frameTime;
        // The frame that reaches the end time writes the goal directly, because summing velocity
        // over frames only approximates the curve and would miss it by an amount depending on the
        // frame rate.
        if (timer + dt >= t) {
            SetPositionIn(*moved, space, position);
        } else {
            const Vec3 current = PositionIn(*moved, space);
            SetPositionIn(*moved, space, Functions::Equate(current, current + velocity * dt, axes));
        }
        timer += dt;
        // Updated after the position, so the first frame moves nothing. The start position is read
        // only once, before the loop, and the acceleration stays constant from then on.
        velocity += acceleration * dt;
        co_await engine::WaitFrame{};
    }
    // Reached one frame after landing, since the loop suspends once more after its last write. A
    // transform that disappears on the way returns earlier and skips the callback.
    Call(after);
}

RoutineHandle GeneralizedFunc::MoveToInverseLerpCoroutine(TransformRef transform, Vec3 position, Action after,
                                                          float t, Space space, Axes axes) {
    return StartOnHost(MoveToInverseLerp(transform, position, std::move(after), t, space, axes),
                       "MoveToInverseLerpCoroutine");
}

// ---- MoveTowardsTo ---------------------------------------------------------------------------

Routine GeneralizedFunc::MoveTowardsTo(TransformRef transform, Vec3 position, Action after, float speed,
                                       Space space, Axes axes) {
    const Vec3 spread = Spread(space);
    while (true) {
        Transform* moved = transform.Get();
        if (!moved) {
            // A missing transform makes the routine wait instead of ending, so it stays alive
            // without calling back until it is stopped.
            co_await engine::WaitFrame{};
            continue;
        }
        const Vec3 current = PositionIn(*moved, space);
        if (Functions::OverlapVectors(current, position, spread, axes)) break;
        // Keeps the current values on the axes that are not selected, so the whole step is spent
        // on the others. Going from (0, 5, 0) to (3, 9, 0) on x alone gives the goal (3, 5, 0).
        const Vec3 goal = Functions::Equate(current, position, axes);
        // The step is a distance per frame, so the pace follows the frame rate: 0.1 covers 6 units
        // a second at 60 frames and 3 at 30.
        SetPositionIn(*moved, space, engine::MoveTowards(current, goal, speed));
        co_await engine::WaitFrame{};
    }
    Call(after);
}

Routine GeneralizedFunc::MoveTowardsTo(TransformRef transform, TransformRef target, Vec3 offset, Action after,
                                       float speed, float close, Space space, Axes axes) {
    // Computed once, so later changes to the physics step do not affect a running move. A speed of
    // 3 with a physics step of 0.02 gives 0.06 units per frame.
    const float step = speed * GameClock().physicsStep;
    const Vec3 spread = Functions::CreateUniformVector(close);
    while (true) {
        Transform* moved = transform.Get();
        Transform* followed = target.Get();
        if (!moved || !followed) {
            // Losing either object has two outcomes: in world space the loop ends and the callback
            // still runs, while in the parent's space the routine idles until it is stopped.
            if (space == Space::World) break;
            co_await engine::WaitFrame{};
            continue;
        }
        const Vec3 current = PositionIn(*moved, space);
        const Vec3 goal = PositionIn(*followed, space) + offset;
        // Drawn in world space only, as local coordinates would put the line in the wrong place.
        if (space == Space::World) DebugDraw::Line(current, goal, engine::Color::Red, 0.0f);
        if (Functions::OverlapVectors(current, goal, spread, axes)) break;
        SetPositionIn(*moved, space,
                      engine::MoveTowards(current, Functions::Equate(current, goal, axes), step));
        co_await engine::WaitFrame{};
    }
    Call(after);
}

RoutineHandle GeneralizedFunc::MoveTowardsToCoroutine(TransformRef transform, Vec3 position, Action after,
                                                      float speed, Space space, Axes axes) {
    return StartOnHost(MoveTowardsTo(transform, position, std::move(after), speed, space, axes),
                       "MoveTowardsToCoroutine");
}

RoutineHandle GeneralizedFunc::MoveTowardsToCoroutine(TransformRef transform, TransformRef target,
                                                      Vec3 offset, Action after, float speed, float close,
                                                      Space space, Axes axes) {
    return StartOnHost(MoveTowardsTo(transform, target, offset, std::move(after), speed, close, space, axes),
                       "MoveTowardsToCoroutine");
}

// ---- rotation and scale ----------------------------------------------------------------------

Routine GeneralizedFunc::RotateToRoutine(TransformRef transform, Quat rotation, Action after, float speed,
                                         Space space) {
    // If the transform disappears the loop falls through to the end without the callback, which
    // runs only when the goal is reached.
    while (Transform* turned = transform.Get()) {
        const Quat current = RotationIn(*turned, space);
        if (RotationReached(current, rotation)) {
            Call(after);
            co_return;
        }
        // The factor is applied per frame without any time scaling. A speed of 0.1 closes about a
        // tenth of the remaining turn each frame, and 1 or more lands on the goal in a single
        // step.
        SetRotationIn(*turned, space, engine::Lerp(current, rotation, engine::Clamp01(speed)));
        co_await engine::WaitFrame{};
    }
}

Routine GeneralizedFunc::RotateTo(TransformRef transform, Quat rotation, float speed, Space space) {
    return RotateToRoutine(transform, rotation, nullptr, speed, space);
}

Routine GeneralizedFunc::RotateTo(TransformRef transform, Quat rotation, Action after, float speed,
                                  Space space) {
    return RotateToRoutine(transform, rotation, std::move(after), speed, space);
}

// Unlike the quaternion overloads this has no goal, so it spins until it is stopped or the
// transform is gone, and it takes no callback.
Routine GeneralizedFunc::RotateTo(TransformRef transform, Vec3 dir, float speed, Space space) {
    while (Transform* turned = transform.Get()) {
        turned->Rotate(dir * speed, space);
        co_await engine::WaitFrame{};
    }
}

RoutineHandle GeneralizedFunc::RotateToCoroutine(TransformRef transform, Quat rotation, float speed,
                                                 Space space) {
    return StartOnHost(RotateTo(transform, rotation, speed, space), "RotateToCoroutine");
}

RoutineHandle GeneralizedFunc::RotateToCoroutine(TransformRef transform, Quat rotation, Action after,
                                                 float speed, Space space) {
    return StartOnHost(RotateTo(transform, rotation, std::move(after), speed, space), "RotateToCoroutine");
}

RoutineHandle GeneralizedFunc::RotateToCoroutine(TransformRef transform, Vec3 dir, float speed, Space space) {
    return StartOnHost(RotateTo(transform, dir, speed, space), "RotateToCoroutine");
}

Routine GeneralizedFunc::RotateTowardsTo(TransformRef transform, Quat rotation, float speed) {
    while (Transform* turned = transform.Get()) {
        const Quat current = turned->Rotation();
        // Ends within the rotation tolerance without writing the exact goal, so a difference of up
        // to about 2.3 degrees can remain.
        if (RotationReached(current, rotation)) co_return;
        turned->SetRotation(engine::RotateTowards(current, rotation, speed));
        co_await engine::WaitFrame{};
    }
}

Routine GeneralizedFunc::ScaleTo(TransformRef transform, Vec3 scale, Action actionAfter, float speed) {
    while (Transform* scaled = transform.Get()) {
        const Vec3 current = scaled->LocalScale();
        if (Functions::OverlapVectors(current, scale, Functions::CreateUniformVector(kWorldTolerance),
                                      Axes::XYZ)) {
            break;
        }
        const float factor = engine::Clamp01(GameClock().physicsStep * speed);
        scaled->SetLocalScale(current + (scale - current) * factor);
        // Waits for the physics step, so the pace of scaling does not depend on the frame rate,
        // unlike MoveTo, which uses the same factor once per frame.
        co_await engine::WaitPhysicsStep{};
    }
    // Both ways out of the loop lead here, so the callback also runs when the transform has been
    // destroyed. It must not assume that the object still exists.
    Call(actionAfter);
}

RoutineHandle GeneralizedFunc::ScaleToCoroutine(TransformRef transform, Vec3 scale, Action actionAfter,
                                                float speed) {
    return StartOnHost(ScaleTo(transform, scale, std::move(actionAfter), speed), "ScaleToCoroutine");
}

// ---- values and colours ----------------------------------------------------------------------

Routine GeneralizedFunc::FloatTo(FloatAction callback, float from, float to, float speed) {
    float value = from;
    while (std::fabs(to - value) > 0.02f) {
        // The first value reported is already one step past the start. From 0 to 1 with a frame
        // time of 0.02 and a speed of 5, the callback gets 0.1, then 0.19.
        value = engine::Lerp(value, to, GameClock().frameTime * speed);
        if (callback) callback(value);
        co_await engine::WaitFrame{};
    }
    // The loop stops just short of the goal, so the exact value is delivered here. If the start is
    // already within 0.02, this is the only call.
    if (callback) callback(to);
}

RoutineHandle GeneralizedFunc::FloatToCoroutine(FloatAction callback, float from, float to, float speed) {
    return StartOnHost(FloatTo(std::move(callback), from, to, speed), "FloatToCoroutine");
}

Routine GeneralizedFunc::ColorTo(engine::Ref<engine::Image> image, engine::Color color, float speed) {
    // The explicit Graphic argument converts the reference to the base type, so images and texts
    // share one version of the loop.
    return BlendColorEachFrame<engine::Graphic>(image, color, speed);
}

Routine GeneralizedFunc::ColorTo(engine::Ref<engine::Text> text, engine::Color color, float speed) {
    return BlendColorEachFrame<engine::Graphic>(text, color, speed);
}

Routine GeneralizedFunc::ColorTo(engine::Ref<engine::TextRenderer3D> text, engine::Color color, float speed) {
    return BlendColorEachFrame(text, color, speed);
}

Routine GeneralizedFunc::ColorTo(engine::Ref<engine::SpriteRenderer> sprite, engine::Color color,
                                 float speed) {
    // Sprites and lights use the physics-step loop, so their blend does not vary with the frame
    // rate.
    return BlendColorEachStep(sprite, color, speed);
}

Routine GeneralizedFunc::ColorTo(engine::Ref<engine::Light> light, engine::Color color, float speed) {
    return BlendColorEachStep(light, color, speed);
}

Routine GeneralizedFunc::ColorTo(engine::AssetRef<engine::Material> material, engine::Color color,
                                 Action after, float speed) {
    // Without a material the routine ends at once and the callback is not run.
    if (!material) co_return;
    // The length covers all four channels together, alpha included. A difference of 0.006 in each
    // gives 0.012 and continues, while 0.004 in each gives 0.008 and ends.
    while (glm::length(material->color().ToVec4() - color.ToVec4()) > 0.01f) {
        material->SetColor(engine::Color::Lerp(material->color(), color, GameClock().frameTime * speed));
        co_await engine::WaitEndOfFrame{};
    }
    Call(after);
}

RoutineHandle GeneralizedFunc::ColorToCoroutine(engine::AssetRef<engine::Material> material,
                                                engine::Color color, Action after, float speed) {
    return StartOnHost(ColorTo(std::move(material), color, std::move(after), speed), "ColorToCoroutine");
}

Routine GeneralizedFunc::WaitCoroutineAndDo(Routine coroutine, Action action) {
    // The action follows however the nested routine ends, including an early return because its
    // transform vanished. After an endless routine, such as a colour blend on a live sprite, it is
    // not reached.
    co_await std::move(coroutine);
    Call(action);
}

}  // namespace sniper
