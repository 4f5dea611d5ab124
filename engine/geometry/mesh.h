#pragma once
// Mesh: triangle geometry kept on the CPU (drawn by the renderer, used by mesh colliders).

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

/// Up to four bones that move one vertex; unused slots have weight 0.
struct BoneWeight {
    std::array<uint32_t, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

class Mesh : public Asset {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    /// Per-vertex tint, or empty for white.
    std::vector<Color> colors;
    /// Three indices per triangle, clockwise seen from the front (left-handed).
    std::vector<uint32_t> indices;
    /// Skinning: one entry per vertex, or empty for a rigid mesh.
    std::vector<BoneWeight> boneWeights;
    /// Skinning: per bone, mesh space to the bone's own space at bind time.
    std::vector<Mat4> bindPoses;

    /// Empties every list (the bounds and version stay until the caller recalculates or marks).
    void ClearGeometry();
    Bounds GetBounds() const { return bounds_; }
    void RecalculateBounds();
    /// Flat normals per vertex from the triangles (low-poly look: split vertices first).
    void RecalculateNormals();
    /// Bumps whenever geometry changes, so GPU copies and colliders can refresh.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

    /// Unit primitives centred on the origin; no vertex is shared between facets (flat shading).
    static std::shared_ptr<Mesh> Cube();                       // 1 x 1 x 1
    static std::shared_ptr<Mesh> Sphere(int segments = 12);    // radius 0.5
    static std::shared_ptr<Mesh> Capsule(int segments = 12);   // radius 0.5, height 2, along Y
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);  // radius 0.5, height 2, along Y
    static std::shared_ptr<Mesh> Plane();                      // 10 x 10 in XZ, facing +Y
    static std::shared_ptr<Mesh> Quad();  // 1 x 1 in XY, facing -Z (towards a default camera)
    /// The primitive of that name ("cube", "sphere", "capsule", "cylinder", "plane", "quad", any
    /// case), a new mesh on every call, or null for an unknown name.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
