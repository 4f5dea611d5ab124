#pragma once
// SkinnedMeshRenderer: draws a mesh whose vertices follow a list of bone transforms, by the
// mesh's bone weights and bind poses.

#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/geometry/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    AssetRef<Mesh> mesh;
    /// The transforms that BoneWeight::bone indexes, in the mesh's bone order.
    std::vector<Ref<Transform>> bones;
    /// Top of the skeleton (tools map bones from it).
    Ref<Transform> rootBone;

    /// Per bone, the renderer's space to the bone's space for the bones' current poses; what a
    /// tool stores as the mesh's bind poses when it binds a mesh to a skeleton.
    std::vector<Mat4> ComputeBindPoses() const;
    /// The mesh as the bones pose it now, in this renderer's local space: positions and normals
    /// skinned, everything else copied. Vertices whose bones are missing or destroyed keep their
    /// mesh position for those shares. Without a mesh, `out` is emptied.
    void BakeMesh(Mesh& out) const;

    Bounds GetBounds() const override;
    /// The mesh baked as the bones pose it now, placed by the object's transform.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;
    void Reflect(Fields& fields) override;
};

}  // namespace engine
