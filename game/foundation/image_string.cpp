/*
 * Passes fill amounts straight to the bound image with no clamping here; without an image, a write
 * is dropped.
 */
#include "game/foundation/image_string.h"

namespace sniper {

float ImageString::fillAmount() const {
    engine::Image* image = Value.Get();
    return image ? image->FillAmount() : 0.0f;
}

void ImageString::SetFillAmount(float amount) {
    if (engine::Image* image = Value.Get()) image->SetFillAmount(amount);
}

}  // namespace sniper
