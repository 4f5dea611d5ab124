/*
 * Carries world-space queries into the shape frame of a derived collider and brings the answers
 * back, and reports changes to the physics world. GetBounds, ClosestPoint and Raycast call
 * ShapePose before any Local method, because those work in its frame and with the scaled
 * dimensions. A set world_ means the collider is registered; without it changes are only stored
 * and queries fall back on the transform.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger lives in its own Bullet object; a solid one may join its body's shape.
    if (world_) world_->Replace(*this);
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

int Collider::Layer() const {
    return Owner().Layer();
}

void Collider::ShapeChanged() {
    // Set even while unregistered, when there is no world to tell.
    shapeDirty_ = true;
    if (world_) world_->MarkShapeDirty(*this);
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
    // Physics may also decline to give a pose; the transform then serves as for an unregistered
    // collider.
    if (world_ && world_->PhysicsPose(*this, position, rotation)) return;
    const Transform& transform = GetTransform();
    Vec3 scale = transform.LossyScale();
    // Mirrored objects have negative scale, but dimensions must not be negative.
    ApplyScale({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    position = transform.TransformPoint(ShapeOffset());
    rotation = transform.Rotation();
}

Bounds Collider::GetBounds() const {
    Vec3 position;
    Quat rotation;
    ShapePose(position, rotation);
    Bounds local = LocalBounds();
    Mat3 basis = glm::mat3_cast(rotation);
    Vec3 extents{0.0f};
    // Each local axis adds its absolute world direction times its half size. Half sizes (2, 1, 1)
    // turned 90 degrees about Z become (1, 2, 1).
    for (int column = 0; column < 3; ++column)
        extents += glm::abs(basis[column]) * local.extents[column];
    return {position + rotation * local.center, extents};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    Vec3 position;
    Quat rotation;
    ShapePose(position, rotation);
    Quat inverse = glm::conjugate(rotation);
    return position + rotation * ClosestPointLocal(inverse * (point - position));
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // negative distance.
    if (!(length > 0) || !(maxDistance >= 0)) return std::nullopt;
    Vec3 direction = ray.direction / length;
    Vec3 position;
    Quat rotation;
    ShapePose(position, rotation);
    Quat inverse = glm::conjugate(rotation);
    LocalHit local;
    if (!RaycastLocal(inverse * (ray.origin - position), inverse * direction, maxDistance, local))
        return std::nullopt;
    RaycastHit hit;
    hit.distance = local.distance;
    // The shape frame is only moved and turned against the world, never scaled, so the local
    // distance holds here unchanged.
    hit.point = ray.origin + direction * local.distance;
    hit.normal = glm::normalize(rotation * local.normal);
    hit.collider = const_cast<Collider*>(this);
    hit.rigidBody = body_;
    hit.textureCoord = local.uv;
    hit.triangleIndex = local.triangle;
    return hit;
}

void Collider::Reflect(Fields& fields) {
    fields("isTrigger", isTrigger_);
}

void Collider::OnActivate() {
    World* world = GetWorld();
    // Without a world or a PhysicsWorld module the collider stays unregistered.
    if (PhysicsWorld* physics = world ? world->FindModule<PhysicsWorld>() : nullptr) physics->Register(*this);
}

void Collider::OnDeactivate() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
