#pragma once
// MeshShape: the physics side of a mesh, shared by every mesh collider of that mesh (version):
// a copy of its triangles, their bounding-volume tree, and the geometric queries on them.
// Built once per mesh version and kept in the running world while colliders use it.

#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/types.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class Mesh;

class MeshShape {
public:
    /// The shape of the mesh as it is now; null for a mesh without (valid) triangles.
    static std::shared_ptr<MeshShape> For(const std::shared_ptr<Mesh>& mesh);

    explicit MeshShape(const Mesh& mesh);
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    bool Empty() const { return indices_.empty(); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    /// The tree of the unscaled triangles, for Bullet.
    btBvhTriangleMeshShape* Tree() const { return tree_.get(); }
    /// Mesh-space box around the vertices.
    Bounds GetBounds() const { return bounds_; }

    struct Hit {
        float fraction = 0;  // along the tested segment
        int triangle = -1;
        Vec3 normal{0.0f};  // front normal of the triangle, mesh space, unit length
        Vec2 uv{0.0f};
    };
    /// First front face met on the mesh-space segment from → to; back faces are passed through.
    bool Raycast(Vec3 from, Vec3 to, Hit& hit) const;
    /// Nearest point of the triangles, scaled by `scale`, to `point` (in scaled space).
    Vec3 ClosestPoint(Vec3 point, Vec3 scale) const;
    /// True when `point` (scaled space) is behind every face: inside a closed convex mesh.
    bool IsInside(Vec3 point, Vec3 scale) const;

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uvs_;
    std::vector<int> indices_;
    Bounds bounds_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine
