/*
 * Slides an object after a target at a fixed horizontal offset, measured once before the first
 * frame and added to the target's position in each frame's goal.
 */
#include "game/combat/camera_follow.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"

namespace sniper {

namespace {
constexpr float kFollowRate = 20.0f;  // share of the way per second
}

void CameraFollow::OnFirstFrame() {
    if (!target) return;
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 followed = target->Position();
    XOffset = own.x - followed.x;
    ZOffset = own.z - followed.z;
}

void CameraFollow::OnFrame() {
    if (!target) return;
    engine::Transform& self = GetTransform();
    const engine::Vec3 own = self.Position();
    const engine::Vec3 followed = target->Position();
    const engine::Vec3 goal{followed.x + XOffset, own.y, followed.z + ZOffset};
    // A frame of 0.02 s covers 0.4 of the remaining way; from 0.05 s on the share is capped at 1,
    // so long frames land on the goal without overshooting.
    const float t = engine::Clamp01(engine::World::Current().GetClock().frameTime * kFollowRate);
    self.SetPosition(own + (goal - own) * t);
}

void CameraFollow::Reflect(engine::Fields& f) {
    f("target", target);
    f("XOffset", XOffset);
    f("ZOffset", ZOffset);
    f("rot", rot);
}

}  // namespace sniper
