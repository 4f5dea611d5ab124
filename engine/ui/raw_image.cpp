/*
 * Exposes the texture settings after those shared by graphics.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/fields.h"

namespace engine {

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("texture", texture);
    f("uvRect", uvRect);
}

}  // namespace engine
