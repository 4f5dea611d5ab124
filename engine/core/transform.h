#pragma once
// Transform: the pose of a scene object, local to its parent, with the world pose derived and
// cached. Every scene object has exactly one, as its first component.

#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalPose(Vec3 position, Quat rotation);
    /// Local Euler angles in degrees, each in [0, 360).
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    /// World scale as far as a scale can be read from the parent chain (exact without skew).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPose(Vec3 position, Quat rotation);
    /// World Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    /// Turns the object so that +Z points along `forward`.
    void SetForward(Vec3 forward);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const;
    Vec3 InverseTransformDirection(Vec3 worldDirection) const;
    /// Scaled like a point but without translation.
    Vec3 TransformVector(Vec3 localVector) const;

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = axis::Up);

    /// Parent's transform, null for a root.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int ChildCount() const;
    Transform& Child(int index) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    /// Descendant by a "a/b/c" path of names below this transform, or null.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    void Reflect(Fields& fields) override;

private:
    friend class SceneObject;
    friend class Scene;
    void MarkWorldDirty();
    /// Marks this subtree dirty even if this transform already is (after a reparent).
    void ForceWorldDirty() {
        worldDirty_ = false;
        MarkWorldDirty();
    }
    void UpdateWorld() const;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};

    mutable bool worldDirty_ = true;
    mutable Mat4 localToWorld_{1};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace engine
