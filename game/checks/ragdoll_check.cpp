/*
 * Has the controller's own FindBodyParts gather the bodies and colliders below each ragdoll's
 * object and reports the object when the colliders are fewer.
 */
#include "game/checks/ragdoll_check.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "game/actors/ragdoll_controller.h"
#include "game/checks/level_report.h"

namespace sniper::checks {

void CheckRagdolls(const engine::SceneObject& root, LevelReport& report) {
    for (const Actor::RagdollController* ragdoll : root.GetAllInChildren<Actor::RagdollController>()) {
        const engine::SceneObject& person = ragdoll->Owner();
        const Actor::RagdollController::BodyParts parts = Actor::RagdollController::FindBodyParts(person);
        // Equal counts or spare colliders pass: 11 bodies with 11 or 12 colliders are fine, while
        // 11 with 10 are reported. A ragdoll with neither passes too, as 0 is not less than 0.
        if (parts.colliders.size() >= parts.bodies.size()) continue;
        const size_t colliders = parts.colliders.size();
        report.Add(person,
                   fmt::format("the ragdoll has {} body parts with a rigid body but only {} {} besides "
                               "its own: expected at least one collider per body part, paired in order, "
                               "or the parts past the last collider fall through the ground",
                               parts.bodies.size(), colliders, colliders == 1 ? "collider" : "colliders"));
    }
}

}  // namespace sniper::checks
