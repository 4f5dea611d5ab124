#pragma once
// CapsuleCollider: a cylinder with round ends along one of the object's axes. `height` is the
// whole length, ends included; it is never shorter than the diameter.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    /// Metres in the object's own space (scaled with the object).
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Whole length in metres, round ends included.
    float Height() const { return height_; }
    void SetHeight(float height);
    /// The object axis it lies along: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    void Reflect(Fields& fields) override;

protected:
    void ApplyScale(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(bool convexRequired) const override;
    bool RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const override;
    Vec3 ClosestPointLocal(Vec3 point) const override;
    Bounds LocalBounds() const override;

private:
    int Axis() const { return direction_ >= 0 && direction_ <= 2 ? direction_ : 1; }

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    mutable float scaledRadius_ = 0.5f;
    mutable float halfSegment_ = 0.5f;  // half the distance between the centres of the round ends
};

}  // namespace engine
