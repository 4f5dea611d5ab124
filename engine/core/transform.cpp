/*
 * Keeps an object's local pose as the source of truth and derives its world pose from the parent
 * chain on demand. Local setters store a value and mark the subtree dirty; world setters first
 * convert their argument into the parent's space and then go through the local setters. World
 * getters pass through UpdateWorld, which refreshes ancestors before the transform itself and
 * caches the matrix, position and rotation. Hierarchy calls are forwarded to the owning scene
 * object, which holds the parent and child links.
 */
#include "engine/core/transform.h"


#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"

namespace engine {

namespace {
// Builds translation * rotation * scale by scaling the rotation's columns, so a point is scaled
// first, then turned, then moved. With no rotation, scale (2, 1, 1) and position (5, 0, 0), the
// point (1, 0, 0) lands on (7, 0, 0).
Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}
}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
    // Unit length is kept here because Rotate feeds products of earlier rotations back in, and
    // rounding errors would otherwise build up.
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkWorldDirty();
}

// Stores both parts before a single dirty walk over the subtree.
void Transform::SetLocalPose(Vec3 position, Quat rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

Vec3 Transform::LocalEulerAngles() const {
    return engine::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}

void Transform::MarkWorldDirty() {
    // A dirty transform always has a dirty subtree, so the walk can stop there.
    if (worldDirty_) return;
    // Set before descending, and cleared only in UpdateWorld after the parent has been refreshed.
    // A clean transform therefore has clean ancestors, which is the rule the early return above
    // relies on.
    worldDirty_ = true;
    for (const auto& child : Owner().children_)
        child->transform_->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Mat4 local = Trs(localPosition_, localRotation_, localScale_);
    if (const Transform* parent = Parent()) {
        // This call refreshes the parent, and through it every ancestor, so it must come before
        // parent->worldRotation_ is read directly below.
        const Mat4& parentMatrix = parent->LocalToWorld();
        localToWorld_ = parentMatrix * local;
        // Composed from quaternions instead of being read out of the matrix, so scale in the
        // parent chain does not enter the rotation.
        worldRotation_ = glm::normalize(parent->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(localToWorld_[3]);
    worldDirty_ = false;
}

// The reference is to the cache itself and shows new values after a later refresh; copy the matrix
// to keep a pose.
const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// Multiplies local scales component by component up to the root, walking the chain on each call. A
// parent scale of (2, 2, 2) and a local scale of (1, 3, 1) give (2, 6, 2).
Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the local part is inverse(parent) * world. Under a
    // parent turned 90 degrees about an axis, asking for 120 about that axis stores 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    const Transform* parent = Parent();
    if (!parent) {
        SetLocalPose(position, rotation);
        return;
    }
    SetLocalPose(parent->InverseTransformPoint(position), glm::inverse(parent->Rotation()) * rotation);
}

Vec3 Transform::EulerAngles() const {
    return engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(Euler(degrees));
}

Vec3 Transform::Forward() const {
    return Rotation() * axis::Forward;
}
Vec3 Transform::Right() const {
    return Rotation() * axis::Right;
}
Vec3 Transform::Up() const {
    return Rotation() * axis::Up;
}
void Transform::SetForward(Vec3 forward) {
    SetRotation(LookRotation(forward, axis::Up));
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return Vec3(LocalToWorld() * Vec4(localPoint, 1));
}
Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    return Vec3(WorldToLocal() * Vec4(worldPoint, 1));
}
// Turns only: scale is ignored and length is kept, unlike TransformVector, which goes through the
// matrix.
Vec3 Transform::TransformDirection(Vec3 localDirection) const {
    return Rotation() * localDirection;
}
Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}
Vec3 Transform::TransformVector(Vec3 localVector) const {
    // A w of 0 drops the matrix's translation column while keeping rotation and scale.
    return Vec3(LocalToWorld() * Vec4(localVector, 0));
}

void Transform::Translate(Vec3 delta, Space space) {
    // Self space means along the object's own axes but still in world units. Under a parent scaled
    // by 2, a delta of length 1 moves the object one world unit and changes its local position by
    // half a unit.
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(Position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat delta = Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's axes.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(Vec3 axisVector, float degrees, Space space) {
    Quat delta = AngleAxis(degrees, axisVector);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axisVector, float degrees) {
    Quat delta = AngleAxis(degrees, axisVector);
    // Both arguments are computed from the old pose before SetPose changes anything. Half a turn
    // about the up axis through the origin takes (1, 0, 0) to (-1, 0, 0), and the object turns by
    // the same amount.
    SetPose(point + delta * (Position() - point), delta * Rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 direction = worldTarget - Position();
    // A target within about 1e-6 units gives no usable direction, so the current rotation stays.
    // The comparison is on the squared length.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Transform* Transform::Parent() const {
    SceneObject* parent = Owner().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    Owner().SetParent(parent ? &parent->Owner() : nullptr, keepWorldPose);
}

int Transform::ChildCount() const {
    return Owner().ChildCount();
}
Transform& Transform::Child(int index) const {
    return Owner().Child(index).GetTransform();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* parent = t->Parent())
        t = parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    return Owner().IsDescendantOf(other.Owner());
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = Owner().Find(path);
    return found ? &found->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const {
    return Owner().SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    Owner().SetSiblingIndex(index);
}

void Transform::Reflect(Fields& fields) {
    fields("position", localPosition_);
    fields("rotation", localRotation_);
    fields("scale", localScale_);
    MarkWorldDirty();  // a loader may have written the local pose
}

}  // namespace engine
