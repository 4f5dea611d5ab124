#pragma once
// CutoutMaskUI: a UI image drawn only where the stencil differs from its mask's value, so it
// shows outside the mask's shape (a hole cut out of it).

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace sniper {

class CutoutMaskUI : public engine::Image {
public:
    /// Stencil comparison "not equal" of the UI renderer.
    static constexpr float kStencilNotEqual = 6.0f;

    /// A fresh copy of the element's normal material with "_StencilComp" set to not equal.
    std::shared_ptr<engine::Material> MaterialForRendering() const;

    /// The copy for any graphic: its material, or the default UI material when it has none.
    static std::shared_ptr<engine::Material> CutoutMaterial(const engine::Graphic& graphic);
};

}  // namespace sniper
