/*
 * Answers whether a straight ray from the scope reaches a weak point, and if not, what stops it.
 * The constructor copies the scope's position, the turn limits and a list of the level's colliders
 * outside actors, so later changes to those are not picked up. Look then works from the cheapest
 * question to the dearest: the turn limits, the listed colliders, and last the actor's own
 * colliders where they stand at that moment. It changes nothing in the object, so one view can
 * serve many samples of a walk.
 */
#include "game/checks/scope_view.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "game/actors/actor.h"
#include "game/checks/level_colliders.h"
#include "game/checks/level_report.h"
#include "game/combat/building.h"
#include "game/combat/camera_controller.h"

namespace sniper::checks {

namespace {

// The camera controller reads its angles in 0 … 360 and folds them the same way.
float Folded(float degrees) {
    // An angle of 350 becomes -10, so it can be compared with limits such as -20 to 30; exactly
    // 180 stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// Distance from value to the range, 0 inside it: for limits -20 to 30, a value of -25 gives 5 and
// 42 gives 12.
float Outside(float value, float min, float max) {
    return std::max({0.0f, min - value, value - max});
}

}  // namespace

ScopeView::ScopeView(const CameraController& controller, const engine::SceneObject& scope,
                     const engine::SceneObject& levelRoot, const LevelReport& report)
    : origin_(scope.GetTransform().Position()),
      limited_(controller._limitAngles),
      pitchMin_(controller._xMinAngle),
      pitchMax_(controller._xMaxAngle),
      yawMin_(controller._yMinAngle),
      yawMax_(controller._yMaxAngle) {
    for (const engine::Collider* collider : CollidersBelow(levelRoot)) {
        const engine::SceneObject& owner = collider->Owner();
        // Actors move during a walk, so bounds stored here would go stale for them; Look takes
        // their colliders as an argument instead.
        if (!AimMeets(*collider) || owner.GetInParent<Actor::Actor>()) continue;
        const Building* building = owner.GetInParent<Building>();
        // The bounds are stored for the quick test in Look. A collider that is part of a building
        // carries the building's name, so a report names the whole building and not one wall of
        // it.
        standing_.push_back(
            {collider, collider->GetBounds(), building, report.Quoted(building ? building->Owner() : owner)});
    }
}

float ScopeView::BeyondLimits(engine::Vec3 direction) const {
    if (!limited_) return 0;
    const engine::Vec3 angles = engine::EulerAngles(engine::LookRotation(direction));
    // The two excesses are added, not combined as one angle: 3° too much pitch and 4° too much yaw
    // give 7.
    return Outside(Folded(angles.x), pitchMin_, pitchMax_) + Outside(Folded(angles.y), yawMin_, yawMax_);
}

Sight ScopeView::Look(const std::vector<const engine::Collider*>& targets,
                      const std::vector<const engine::Collider*>& actorColliders,
                      const std::set<const Building*>& fallen) const {
    Sight sight;
    if (targets.empty()) return sight;
    // The ray goes to the centre of the first target's bounds, so the order of targets matters;
    // the limits are tested for this one direction.
    const engine::Vec3 aim = targets.front()->GetBounds().center - origin_;
    if (float beyond = BeyondLimits(aim); beyond > 0) {
        sight.kind = Sight::Kind::OutsideLimits;
        sight.beyondLimits = beyond;
        return sight;
    }
    const engine::Ray ray = engine::Ray::Make(origin_, aim);
    // Starts at the distance to the aimed centre, which stays the limit if the ray hits none of
    // the targets, and shrinks to the nearest target surface hit. Whatever lies behind that cannot
    // hide the weak point.
    float reach = engine::Magnitude(aim);
    for (const engine::Collider* target : targets) {
        if (auto hit = target->Raycast(ray)) reach = std::min(reach, hit->distance);
    }
    const auto isTarget = [&](const engine::Collider* c) {
        return std::find(targets.begin(), targets.end(), c) != targets.end();
    };
    float nearest = reach;
    for (const Standing& s : standing_) {
        if (s.building && fallen.contains(s.building)) continue;
        float entry = 0;
        // Skips the exact raycast when the bounds are missed or entered no nearer than the closest
        // hit so far.
        if (!s.bounds.IntersectRay(ray, &entry) || entry >= nearest) continue;
        // Each nearer hit replaces the blocker, so the one left at the end is the first the ray
        // meets, whatever the list order. A tie with the target's surface does not hide it.
        if (auto hit = s.collider->Raycast(ray, nearest); hit && hit->distance < nearest) {
            nearest = hit->distance;
            sight.kind = Sight::Kind::Hidden;
            sight.blocker = s.name;
        }
    }
    // Carries on with the same nearest distance, so an own part takes over as blocker only when it
    // is in front of the standing one.
    for (const engine::Collider* own : actorColliders) {
        if (isTarget(own) || !AimMeets(*own)) continue;
        if (auto hit = own->Raycast(ray, nearest); hit && hit->distance < nearest) {
            nearest = hit->distance;
            sight.kind = Sight::Kind::Hidden;
            sight.blocker = fmt::format("its own \"{}\"", own->Owner().Name());
        }
    }
    return sight;
}

std::string ScopeView::LimitsText() const {
    return fmt::format("pitch {:g}° to {:g}°, yaw {:g}° to {:g}°", pitchMin_, pitchMax_, yawMin_, yawMax_);
}

}  // namespace sniper::checks
