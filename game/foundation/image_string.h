#pragma once
// ImageString: a binding to an image by its object's name.

#include <string_view>

#include "engine/ui/image.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class ImageString : public ObjectBinding<engine::Image> {
public:
    std::string_view KindName() const override { return "ImageString"; }

    /// The image's fill amount, 0 ... 1 (0 when unbound).
    float fillAmount() const;
    void SetFillAmount(float amount);
};

}  // namespace sniper
