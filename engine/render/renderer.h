#pragma once
// Renderer: the base of components that draw something with materials. Its materials are
// shared assets until someone asks for them: GetMaterial()/GetMaterials() then copy each shared
// material once, put the copies in place of the shared ones and keep them, so that changing one
// renderer's material changes neither the asset nor other renderers that use it.
//
// Each kind of renderer says what it draws through a camera (PrepareDraw): a mesh asset placed by
// a model matrix, or a mesh it bakes for that camera and frame. A backend only puts that on the GPU.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/types.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
class Mesh;

/// What a renderer draws through one camera in one frame.
struct RenderDraw {
    /// A mesh asset, which a backend may keep on the GPU for as long as its version holds ...
    std::shared_ptr<Mesh> sharedMesh;
    /// ... or a mesh baked for this camera and frame (the scratch mesh PrepareDraw was given).
    const Mesh* bakedMesh = nullptr;
    /// Places the mesh in the world; identity for a mesh baked in world space.
    Mat4 model{1.0f};
    /// Triangles seen from behind are skipped (closed meshes); strips and quads show both sides.
    bool cullBackFaces = true;
    /// Shaded by the scene's light where the material's shader is a lit one.
    bool lit = true;
    /// Blended in the transparent pass whatever the material says (alpha unless it adds).
    bool blended = false;
    /// Without a main texture, the soft round spot of particles instead of plain white.
    bool softSpot = false;
    /// Drawn in place of the material's main texture (a sprite's sheet); none keeps the material's.
    std::shared_ptr<Texture2D> texture;
};

class Renderer : public Behaviour {
public:
    /// What is drawn, one material per sub-mesh (own copies once GetMaterials() was called).
    std::vector<AssetRef<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Order among renderers of the same render queue; higher draws later.
    int32_t sortingOrder = 0;

    /// This renderer's own copy of its first material (made on first use); null without one.
    Material* GetMaterial();
    /// This renderer's own copies of all its materials (made on first use, then kept; an empty
    /// slot stays null). A slot given a new shared material is copied again on the next call.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    /// The first material as drawn, without making a copy.
    AssetRef<Material> SharedMaterial() const;
    /// Replaces the first material (adds it when there is none).
    void SetSharedMaterial(AssetRef<Material> material);

    /// The object's layer.
    int Layer() const;
    /// World-space box around what is drawn.
    virtual Bounds GetBounds() const;
    /// What to draw through `camera` now: fills `draw` and returns true, or returns false when
    /// there is nothing to draw. A renderer that bakes its mesh bakes it into `scratch`, which
    /// the caller reuses from draw to draw. The base class draws nothing.
    virtual bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw);

    void Reflect(Fields& fields) override;
    /// Renderers list themselves in the world's render lists while active and enabled; a class
    /// that overrides these must call them.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    std::vector<std::shared_ptr<Material>> ownMaterials_;
    int listSlot_ = -1;  // place in the world's render list, -1 while not listed
};

/// The world-space box around a local box placed by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
