/*
 * Answers questions about colliders by reading flags and climbing the parent chain, for the other
 * checks to share. CollidersBelow filters with ActiveInLevel, while BodyOf and AimMeets judge the
 * collider they are given without asking whether it is active.
 */
#include "game/checks/level_colliders.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigid_body.h"

namespace sniper::checks {

bool ActiveInLevel(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
    }
    return true;
}

std::vector<const engine::Collider*> CollidersBelow(const engine::SceneObject& object) {
    std::vector<const engine::Collider*> found;
    // A switched-off ancestor rules out everything below, so the search is spared.
    if (!ActiveInLevel(object)) return found;
    for (const engine::Collider* collider : object.GetAllInChildren<engine::Collider>()) {
        if (collider->Enabled() && ActiveInLevel(collider->Owner())) found.push_back(collider);
    }
    return found;
}

const engine::RigidBody* BodyOf(const engine::Collider& collider) {
    for (const engine::SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        for (const engine::RigidBody* body : o->GetAll<engine::RigidBody>()) {
            // A disabled body is passed over and the climb goes on to the next one up.
            if (body->Enabled()) return body;
        }
    }
    return nullptr;
}

bool AimMeets(const engine::Collider& collider) {
    return !collider.IsTrigger() && engine::LayerMask::DefaultRaycast.Contains(collider.Layer());
}

}  // namespace sniper::checks
