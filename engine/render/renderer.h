#pragma once
// Renderer: the base of components that draw something with materials. Its materials are
// shared assets until someone asks for them: GetMaterial()/GetMaterials() then copy each shared
// material once, put the copies in place of the shared ones and keep them, so that changing one
// renderer's material changes neither the asset nor other renderers that use it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"

namespace engine {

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
