#pragma once
// SphereCollider: a ball of `radius` around the collider's centre. Under a non-uniform scale the
// largest scale axis sets the radius.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    /// Metres in the object's own space (scaled with the object).
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Reflect(Fields& fields) override;

protected:
    void ApplyScale(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(bool convexRequired) const override;
    bool RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const override;
    Vec3 ClosestPointLocal(Vec3 point) const override;
    Bounds LocalBounds() const override;

private:
    float radius_ = 0.5f;
    mutable float scaledRadius_ = 0.5f;
};

}  // namespace engine
