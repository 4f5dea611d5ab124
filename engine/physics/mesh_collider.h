#pragma once
// MeshCollider: a collider with the triangles of a mesh. Non-convex ones are for static
// colliders and kinematic bodies; on a dynamic body a mesh collider acts as its convex hull.
// Ray hits report the texture coordinate from the mesh's uvs; rays pass through back faces, so a
// ray from inside a closed mesh does not hit it.

#include "engine/core/asset.h"
#include "engine/physics/collider.h"

namespace engine {

class Mesh;
class MeshShape;

class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// The mesh whose triangles it uses (shared with renderers).
    const AssetRef<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(AssetRef<Mesh> mesh);
    /// Collide as the convex hull of the vertices.
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    void Reflect(Fields& fields) override;

protected:
    void ApplyScale(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(bool convexRequired) const override;
    bool RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const override;
    Vec3 ClosestPointLocal(Vec3 point) const override;
    Bounds LocalBounds() const override;
    bool IsConcave() const override { return !convex_; }
    Vec3 ShapeOffset() const override { return Vec3{0.0f}; }
    bool ShapeOutdated() const override;
    bool HasOutsideShapeData() const override { return true; }

private:
    const MeshShape* Data() const;

    AssetRef<Mesh> mesh_;
    bool convex_ = false;
    mutable Vec3 scale_{1.0f};
    mutable std::shared_ptr<MeshShape> data_;
    mutable uint64_t dataVersion_ = 0;
    mutable const Mesh* dataMesh_ = nullptr;
    mutable const Mesh* builtMesh_ = nullptr;  // what the last Bullet shape was made from
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace engine
