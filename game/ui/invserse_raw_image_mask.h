#pragma once
// InvserseRawImageMask: a raw UI image drawn only outside its mask's shape, like CutoutMaskUI.

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/raw_image.h"

namespace sniper {

class InvserseRawImageMask : public engine::RawImage {
public:
    /// A fresh copy of the element's normal material with "_StencilComp" set to not equal.
    std::shared_ptr<engine::Material> MaterialForRendering() const;
};

}  // namespace sniper
