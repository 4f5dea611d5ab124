/*
 * Exposes the mask's own setting under its field name.
 */
#include "engine/ui/mask.h"

#include "engine/core/fields.h"

namespace engine {

void Mask::Reflect(Fields& f) {
    f("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine
