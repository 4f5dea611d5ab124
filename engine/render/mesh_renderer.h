#pragma once
// MeshRenderer: draws a mesh asset, or a named primitive when no mesh is set, with its object's
// transform.

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/geometry/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    AssetRef<Mesh> mesh;
    /// Used when `mesh` is empty: "cube", "sphere", "capsule", "cylinder", "plane" or "quad".
    std::string primitive;

    /// The mesh that is drawn: `mesh`, else the world's shared copy of `primitive`; null when
    /// neither names one (an unknown primitive is logged once).
    std::shared_ptr<Mesh> DrawnMesh() const;
    Bounds GetBounds() const override;
    /// The drawn mesh, placed by the object's transform.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;

    void Reflect(Fields& fields) override;

private:
    mutable std::string resolvedName_;
    mutable std::shared_ptr<Mesh> resolved_;
};

}  // namespace engine
