/*
 * Shakes its targets with a routine that sets each one, frame by frame, to its recorded rest
 * position plus a random offset, and puts the rest positions back at the end. Because offsets
 * start from the rest position and not the current one, they do not add up. isShaking keeps a
 * second shake out and tells OnDeactivate whether there is anything to put back.
 */
#include "game/actors/camera_shake.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "game/combat/camera_controller.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<CameraShake>;
}

CameraShake* CameraShake::Instance() {
    return Single::Get([](CameraShake& shake) { shake.SetEnabled(true); });
}

void CameraShake::OnCreate() {
    CameraShake* current = Single::Recorded();
    if (!current) current = Instance();
    if (!current || current == this) return;
    engine::Log::Info("Destroying {0}, caused by one singleton instance", Owner().Name());
    // The newer shake stays: the older one's object goes at the end of the frame, so a look-up
    // now would still find it.
    engine::Destroy(current->Owner());
    Single::Record().instance = this;
}

void CameraShake::OnFirstFrame() {
    if (const CameraController* controller = Get<CameraController>()) {
        targets.clear();
        // A missing camera gets no entry, so the scope camera comes first in the list when there
        // is no main one.
        if (engine::Camera* main = controller->MainCamera()) targets.emplace_back(&main->GetTransform());
        if (engine::Camera* scope = controller->ScopeCamera()) targets.emplace_back(&scope->GetTransform());
    }
    RecordRestPositions();
}

void CameraShake::RecordRestPositions() {
    origPositions.clear();
    for (const auto& target : targets) {
        // A missing target still takes a slot, which keeps both lists matched by index.
        origPositions.push_back(target ? target->LocalPosition() : engine::Vec3{0.0f});
    }
}

void CameraShake::Shake(float shakeDuration, float shakeMagnitude) {
    StartRoutine(ShakeRoutine(shakeDuration, shakeMagnitude));
}

engine::Routine CameraShake::ShakeRoutine(float shakeDuration, float shakeMagnitude) {
    // There is no wait between this test and setting the flag, so two shakes cannot both get past
    // it. The refused one is dropped, not queued.
    if (isShaking) co_return;
    const float length = shakeDuration > 0 ? shakeDuration : duration;
    const float amplitude = shakeMagnitude > 0 ? shakeMagnitude : magnitude;
    // Must come after the test above: during a shake the current positions are displaced and would
    // be recorded as rest positions.
    if (!isDoingConstantShake) RecordRestPositions();
    isShaking = true;
    float elapsed = 0;
    engine::World& world = engine::World::Current();
    // A length of 0 skips the loop, so the division by length below never divides by zero.
    while (elapsed < length) {
        // One offset per frame is shared by all targets, so they are jolted in the same direction.
        const engine::Vec2 r = world.GetRandom().InsideUnitCircle();
        // With a length of 2 s and 0.5 s elapsed this is 0.75, so an amplitude of 0.4 allows
        // offsets up to 0.3.
        const float falloff = (length - elapsed) / length;
        // Targets beyond the recorded rest positions have nothing to return to; leave them be.
        const size_t count = std::min(targets.size(), origPositions.size());
        for (size_t i = 0; i < count; ++i) {
            engine::Transform* target = targets[i].Get();
            if (!target) continue;
            const engine::Vec3 orig = origPositions[i];
            target->SetLocalPosition(
                {orig.x + r.x * amplitude * falloff, orig.y + r.y * amplitude * falloff, orig.z});
        }
        elapsed += world.GetClock().frameTime;
        co_await engine::WaitFrame{};
    }
    Restore();
}

void CameraShake::Restore() {
    const size_t count = std::min(targets.size(), origPositions.size());
    for (size_t i = 0; i < count; ++i) {
        if (engine::Transform* target = targets[i].Get()) target->SetLocalPosition(origPositions[i]);
    }
    isShaking = false;
}

void CameraShake::OnDeactivate() {
    // Deactivation stops the routine mid-shake: put the cameras back and allow later shakes.
    // (Disabling alone keeps the routine running; it restores by itself.)
    if (isShaking && !Owner().IsActiveInScene()) Restore();
}

void CameraShake::Reflect(engine::Fields& f) {
    f("targets", targets);
    f("duration", duration);
    f("magnitude", magnitude);
    f("constantMagnitude", constantMagnitude);
    f("isDoingConstantShake", isDoingConstantShake);
    f("constantPercentAmplitude", constantPercentAmplitude);
}

}  // namespace sniper
