#pragma once
// RagdollController: sits on a person's root and switches the person from animation to physics.
// At creation it collects the body parts of its sub-tree; activated, it stops the animator, lets
// every part fall freely and gives them (and once more the head) a push.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"

namespace engine {
class Animator;
class Collider;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace sniper::Actor {

class RagdollController : public engine::Behaviour {
public:
    /// What a ragdoll on `root` takes over: the first body and collider on `root` itself are its
    /// base; every other body and collider of the active sub-tree, in scene order, is a part.
    struct BodyParts {
        engine::RigidBody* baseBody = nullptr;
        engine::Collider* baseCollider = nullptr;
        std::vector<engine::RigidBody*> bodies;
        std::vector<engine::Collider*> colliders;
    };
    static BodyParts FindBodyParts(const engine::SceneObject& root);

    // ---- designer-set ----
    /// New parent of the person when the ragdoll takes over (optional).
    engine::Ref<engine::Transform> _ragdollParent;
    /// The head bone's body.
    engine::Ref<engine::RigidBody> _head;
    /// Strength of the push given on activation.
    float _headForce = 0;
    /// Direction of that push; normalised at creation.
    engine::Vec3 _rigidbodiesForceDirection{0.0f};

    /// Pushes every part and the head along the designer's direction with `_headForce`.
    void ActivateRagdoll();
    /// Pushes every part and the head with `force`.
    void ActivateRagdoll(engine::Vec3 force);
    /// Throws every part and the head away from an explosion of that strength, centre and radius.
    void ActivateRagdoll(float force, engine::Vec3 explosionPosition, float explosionRadius);

    /// The body parts, then the base body (when there is one).
    const std::vector<engine::Ref<engine::RigidBody>>& GetAllRb() const { return _allRigidbodies; }
    /// The body parts without the base body, in scene order.
    const std::vector<engine::Ref<engine::RigidBody>>& RigidBodies() const { return _rigidbodies; }
    /// One collider per body part, in the parts' order.
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    template <class Push>
    void Activate(Push push);

    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::RigidBody>> _rigidbodies;
    std::vector<engine::Ref<engine::RigidBody>> _allRigidbodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<engine::Collider> _baseCollider;
    engine::Ref<engine::RigidBody> _baseRigidbody;
};

}  // namespace sniper::Actor
