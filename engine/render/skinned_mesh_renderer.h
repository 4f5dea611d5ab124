#pragma once
// SkinnedMeshRenderer: draws a mesh whose vertices follow a list of bone transforms, by the
// mesh's bone weights and bind poses.
//
// Content has no mesh files, so a designer can instead name a primitive and list bones: the
// renderer then skins its own copy of the primitive to the bones as they stand when it binds
// (at creation, or at its first bake if the bones were not there yet). Each vertex follows its
// two nearest bones, weighted by inverse distance; a parachute canopy made of a scaled sphere
// with bones on its rim bends where a clip moves those bones.

#include <memory>
#include <string>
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
    /// Used when `mesh` is empty and at least one bone is set: "cube", "sphere", "capsule",
    /// "cylinder", "plane" or "quad", skinned to the bones' poses at bind time.
    std::string primitive;
    /// The transforms that BoneWeight::bone indexes, in the mesh's bone order.
    std::vector<Ref<Transform>> bones;
    /// Top of the skeleton (tools map bones from it).
    Ref<Transform> rootBone;

    /// Per bone, the renderer's space to the bone's space for the bones' current poses; what a
    /// tool stores as the mesh's bind poses when it binds a mesh to a skeleton.
    std::vector<Mat4> ComputeBindPoses() const;
    /// The mesh that is skinned: `mesh`, else the renderer's own skinned copy of `primitive`
    /// (bound on the first call that finds a bone); null when there is neither.
    std::shared_ptr<Mesh> SkinnedMesh() const;
    /// Binds the primitive again to the bones' current poses (after the bones were set up anew).
    void BindPrimitive();

    /// The mesh as the bones pose it now, in this renderer's local space: positions and normals
    /// skinned, everything else copied. Vertices whose bones are missing or destroyed keep their
    /// mesh position for those shares. With nothing to skin (see SkinnedMesh), `out` is emptied.
    void BakeMesh(Mesh& out) const;

    Bounds GetBounds() const override;
    /// The mesh baked as the bones pose it now, placed by the object's transform.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;
    void Reflect(Fields& fields) override;
    void OnCreate() override;

private:
    mutable std::shared_ptr<Mesh> generated_;
    mutable std::string generatedName_;  // the primitive `generated_` was made from
};

}  // namespace engine
