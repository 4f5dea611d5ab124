/*
 * Takes its rendering material from CutoutMaskUI's shared helper, passing itself as the element.
 */
#include "game/ui/invserse_raw_image_mask.h"

#include "game/ui/cutout_mask_ui.h"

namespace sniper {

std::shared_ptr<engine::Material> InvserseRawImageMask::MaterialForRendering() const {
    return CutoutMaskUI::CutoutMaterial(*this);
}

}  // namespace sniper
