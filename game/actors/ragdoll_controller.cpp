/*
 * Gathers the bodies and colliders of a person once, in OnCreate, and later hands them over from
 * the animator to physics. The public ActivateRagdoll overloads differ only in the push: each
 * wraps its own in a lambda and passes it to Activate, which holds the one shared switching
 * sequence. OnCreate has to come first, since the lists and the normalised direction are filled
 * there.
 */
#include "game/actors/ragdoll_controller.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace sniper::Actor {

namespace {

/// Every T of the sub-tree on and below `root` except `own`, in scene order.
template <class T>
std::vector<T*> AllExcept(const engine::SceneObject& root, const T* own) {
    std::vector<T*> found = root.GetAllInChildren<T>();
    std::erase(found, own);
    return found;
}

}  // namespace

RagdollController::BodyParts RagdollController::FindBodyParts(const engine::SceneObject& root) {
    BodyParts parts;
    parts.baseBody = root.Get<engine::RigidBody>();
    parts.baseCollider = root.Get<engine::Collider>();
    parts.bodies = AllExcept<engine::RigidBody>(root, parts.baseBody);
    parts.colliders = AllExcept<engine::Collider>(root, parts.baseCollider);
    return parts;
}

void RagdollController::OnCreate() {
    engine::SceneObject& owner = Owner();
    const BodyParts parts = FindBodyParts(owner);
    _animator = owner.Get<engine::Animator>();
    _baseCollider = parts.baseCollider;
    _baseRigidbody = parts.baseBody;
    _rigidbodies.assign(parts.bodies.begin(), parts.bodies.end());
    // Copied before the base body is appended, so `_rigidbodies` holds parts alone and its indexes
    // stay in step with `_colliders`.
    _allRigidbodies = _rigidbodies;
    if (_baseRigidbody) _allRigidbodies.push_back(_baseRigidbody);
    _colliders.assign(parts.colliders.begin(), parts.colliders.end());
    // Activate pairs part and collider by index alone. With 11 bodies and 9 colliders, parts 9 and
    // 10 get none.
    if (_colliders.size() < _rigidbodies.size()) {
        engine::Log::Warning(
            "RagdollController on '{0}': {1} body parts but only {2} colliders; the parts past the last "
            "collider fall without one",
            owner.Path(), _rigidbodies.size(), _colliders.size());
    }
    // Leaves the strength to `_headForce` alone: (0, 3, 4) becomes (0, 0.6, 0.8), and a force of
    // 50 then pushes with (0, 30, 40).
    _rigidbodiesForceDirection = engine::Normalized(_rigidbodiesForceDirection);
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(true);
}

template <class Push>
void RagdollController::Activate(Push push) {
    if (engine::Transform* parent = _ragdollParent.Get()) GetTransform().SetParent(parent, true);
    if (engine::Collider* collider = _baseCollider.Get()) collider->SetEnabled(false);
    // A kinematic body ignores forces, so the root stays put while its parts fall.
    if (engine::RigidBody* body = _baseRigidbody.Get()) body->SetKinematic(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        engine::RigidBody* body = _rigidbodies[i].Get();
        if (!body) continue;
        // The part has to leave kinematic mode before the push below, which would otherwise have
        // no effect on it.
        body->SetKinematic(false);
        if (i < _colliders.size()) {
            if (engine::Collider* collider = _colliders[i].Get()) collider->SetEnabled(true);
        }
        push(*body);
    }
    if (engine::RigidBody* head = _head.Get()) push(*head);
}

void RagdollController::ActivateRagdoll() {
    ActivateRagdoll(_headForce * _rigidbodiesForceDirection);
}

void RagdollController::ActivateRagdoll(engine::Vec3 force) {
    Activate([force](engine::RigidBody& body) { body.AddForce(force); });
}

void RagdollController::ActivateRagdoll(float force, engine::Vec3 explosionPosition, float explosionRadius) {
    Activate(
        [=](engine::RigidBody& body) { body.AddExplosionForce(force, explosionPosition, explosionRadius); });
}

void RagdollController::Reflect(engine::Fields& f) {
    f("_ragdollParent", _ragdollParent);
    f("_head", _head);
    f("_headForce", _headForce);
    f("_rigidbodiesForceDirection", _rigidbodiesForceDirection);
}

}  // namespace sniper::Actor
