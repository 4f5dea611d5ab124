#pragma once
// BoxCollider: a box of `size` around the collider's centre, in the object's axes.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Edge lengths in the object's own space (scaled with the object).
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    void Reflect(Fields& fields) override;

protected:
    void ApplyScale(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(bool convexRequired) const override;
    bool RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const override;
    Vec3 ClosestPointLocal(Vec3 point) const override;
    Bounds LocalBounds() const override;

private:
    Vec3 size_{1.0f};
    mutable Vec3 halfExtents_{0.5f};
};

}  // namespace engine
