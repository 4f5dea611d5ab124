/*
 * Builds a changed copy of a graphic's material on each call, so a material shared with other
 * graphics keeps its own stencil comparison.
 */
#include "game/ui/cutout_mask_ui.h"

namespace sniper {

std::shared_ptr<engine::Material> CutoutMaskUI::MaterialForRendering() const {
    return CutoutMaterial(*this);
}

std::shared_ptr<engine::Material> CutoutMaskUI::CutoutMaterial(const engine::Graphic& graphic) {
    auto copy = graphic.material ? graphic.material->Clone() : std::make_shared<engine::Material>("ui");
    copy->SetFloat("_StencilComp", kStencilNotEqual);
    return copy;
}

}  // namespace sniper
