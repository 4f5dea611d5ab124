/*
 * Hands out per-renderer material copies on demand, keeps the component listed for drawing between
 * activation and deactivation, and supplies defaults for subclasses that draw nothing. The
 * sharedMaterials list holds what is drawn; ownMaterials_ runs parallel to it and remembers the
 * copies made here. Each copy is also written back into its shared slot, so comparing the two
 * pointers shows whether the slot was replaced since.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/render/render_lists.h"

namespace engine {

Material* Renderer::GetMaterial() {
    const auto& materials = GetMaterials();
    return materials.empty() ? nullptr : materials.front().get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    // Keeps both lists index for index. Erasing a middle slot shifts the later ones, whose
    // pointers then no longer match, so they are cloned again.
    ownMaterials_.resize(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        AssetRef<Material>& slot = sharedMaterials[i];
        std::shared_ptr<Material>& own = ownMaterials_[i];
        if (!slot) {
            own = nullptr;
            continue;
        }
        // Equal pointers mean the slot still holds the copy made earlier; a material assigned
        // since then differs and is cloned below.
        if (own && slot.Get() == own.get()) continue;
        own = slot->Clone();
        slot = AssetRef<Material>(own);
    }
    return ownMaterials_;
}

AssetRef<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? AssetRef<Material>() : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
}

int Renderer::Layer() const {
    return Owner().Layer();
}

Bounds Renderer::GetBounds() const {
    return Bounds{GetTransform().Position(), Vec3(0.0f)};
}

bool Renderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    (void)camera;
    (void)scratch;
    (void)draw;
    return false;
}

void Renderer::Reflect(Fields& f) {
    f("materials", sharedMaterials);
    f("castShadows", castShadows);
    f("receiveShadows", receiveShadows);
    f("sortingOrder", sortingOrder);
}

void Renderer::OnActivate() {
    if (RenderLists* lists = RenderLists::Of(GetWorld())) lists->renderers.Add(*this, listSlot_);
}

void Renderer::OnDeactivate() {
    if (RenderLists* lists = RenderLists::Of(GetWorld())) lists->renderers.Remove(listSlot_);
}

Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld) {
    // The centre moves like a point; each world half-extent sums the absolute matrix entries.
    Vec3 center = TransformPoint(localToWorld, local.center);
    Vec3 extents(0.0f);
    // A quarter turn about z has entries of 1 and -1 off the diagonal: half-extents (2, 1, 0)
    // become (1, 2, 0). Without fabs the -1 would give a negative extent.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            extents[row] += std::fabs(localToWorld[column][row]) * local.extents[column];
        }
    }
    return Bounds{center, extents};
}

}  // namespace engine
