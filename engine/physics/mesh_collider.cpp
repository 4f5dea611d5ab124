/*
 * Offers a mesh to physics as a scaled triangle tree or as a convex hull, and answers local
 * queries from the same MeshShape data. Data() fetches that data again when the mesh or its
 * version changes, while scale_ is applied at each use, so a new scale needs no new MeshShape.
 * CreateShape separately notes which mesh and version it built from, and ShapeOutdated compares
 * against that note.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/fields.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/mesh_shape.h"
#include "engine/geometry/mesh.h"

namespace engine {

namespace {
// Convex hulls round their corners by this much outside the vertices.
constexpr float kHullMargin = 0.01f;
// An unlimited ray still needs a finite end point: infinity times a zero direction component would
// be NaN. Triangles farther away than this are not hit.
constexpr float kRayLengthCap = 1e5f;

// The scaled triangle shape keeps the tree it points at alive, even after the mesh changes.
class ScaledMeshShape final : public btScaledBvhTriangleMeshShape {
public:
    // The base is built before data_, so Tree() is read before the move empties the pointer.
    ScaledMeshShape(std::shared_ptr<MeshShape> data, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(data->Tree(), scale), data_(std::move(data)) {}

private:
    std::shared_ptr<MeshShape> data_;
};
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(AssetRef<Mesh> mesh) {
    if (mesh_ == mesh) return;
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("mesh", mesh_);
    fields("convex", convex_);
}

const MeshShape* MeshCollider::Data() const {
    const Mesh* mesh = mesh_.Get();
    if (!mesh) {
        data_.reset();
        dataMesh_ = nullptr;
        return nullptr;
    }
    // The version catches edits made in place, which leave the mesh's address the same.
    if (!data_ || dataMesh_ != mesh || dataVersion_ != mesh->Version()) {
        data_ = MeshShape::For(mesh_.Shared());
        dataMesh_ = mesh;
        dataVersion_ = mesh->Version();
    }
    return data_.get();
}

void MeshCollider::ApplyScale(Vec3 scale) const {
    scale_ = scale;
}

bool MeshCollider::ShapeOutdated() const {
    const Mesh* mesh = mesh_.Get();
    return mesh != builtMesh_ || (mesh && mesh->Version() != builtVersion_);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(bool convexRequired) const {
    const Mesh* mesh = mesh_.Get();
    // Noted even when no shape comes out, so that ShapeOutdated stays false until the mesh really
    // changes.
    builtMesh_ = mesh;
    builtVersion_ = mesh ? mesh->Version() : 0;
    const MeshShape* data = Data();
    if (!data) return nullptr;
    if (convex_ || convexRequired) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The points go in unscaled and without a bounds update each; one recalculation follows
        // the loop.
        for (const Vec3& v : data->Vertices())
            hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale_));
        hull->setMargin(kHullMargin);
        return hull;
    }
    return std::make_unique<ScaledMeshShape>(data_, ToBt(scale_));
}

bool MeshCollider::RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const {
    const MeshShape* data = Data();
    // The divisions by the scale below need it to be above zero.
    if (!data || scale_.x <= 0 || scale_.y <= 0 || scale_.z <= 0) return false;
    // Mesh space is the shape frame divided by the scale; distances along the ray carry over.
    float length = std::min(maxDistance, kRayLengthCap);
    Vec3 from = origin / scale_;
    Vec3 to = (origin + direction * length) / scale_;
    MeshShape::Hit meshHit;
    if (!data->Raycast(from, to, meshHit)) return false;
    // Scaling keeps fractions along a line. At scale 2 a ray of length 10 spans 5 in mesh space; a
    // hit at 1.25 there is fraction 0.25, so the distance is 2.5.
    hit.distance = meshHit.fraction * length;
    // Normals take the inverse of the scale to stay perpendicular to the surface: at scale (2, 1,
    // 1) a normal along (1, 1, 0) turns to (0.5, 1, 0).
    hit.normal = glm::normalize(meshHit.normal / scale_);
    hit.triangle = meshHit.triangle;
    hit.uv = meshHit.uv;
    return true;
}

Vec3 MeshCollider::ClosestPointLocal(Vec3 point) const {
    const MeshShape* data = Data();
    if (!data) return point;
    if (convex_ && data->IsInside(point, scale_)) return point;
    return data->ClosestPoint(point, scale_);
}

Bounds MeshCollider::LocalBounds() const {
    const MeshShape* data = Data();
    if (!data) return {};
    Bounds bounds = data->GetBounds();
    return {bounds.center * scale_, bounds.extents * scale_};
}

}  // namespace engine
