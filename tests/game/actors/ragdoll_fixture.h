#pragma once
// Builders for people with ragdolls, shared by the ragdoll, terrorist and citizen tests.

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"

namespace sniper::testing {

/// A body part under `parent` at `localPosition`: a box with its own rigid body, held kinematic
/// and with its collider switched off, as an animated person carries it. No gravity, so that
/// only the ragdoll's push moves it.
inline engine::RigidBody& AddBodyPart(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec3 localPosition, bool withCollider = true,
                                      engine::Vec3 size = {0.2f, 0.2f, 0.2f}) {
    engine::SceneObject& part = parent.GetScene()->CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(localPosition);
    if (withCollider) {
        auto& box = part.Add<engine::BoxCollider>();
        box.SetSize(size);
        box.SetEnabled(false);
    }
    auto& body = part.Add<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

}  // namespace sniper::testing
