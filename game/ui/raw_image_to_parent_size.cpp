/*
 * Fits a RawImage into its parent by passing it and the padding to CanvasExtension, at creation
 * and on each later SizeToParent() call.
 */
#include "game/ui/raw_image_to_parent_size.h"

#include "engine/core/fields.h"
#include "engine/ui/raw_image.h"
#include "game/ui/canvas_extension.h"

namespace sniper {

void RawImageToParentSize::SizeToParent() {
    CanvasExtension::SizeToParent(Get<engine::RawImage>(), padding);
}

void RawImageToParentSize::OnCreate() {
    SizeToParent();
}

void RawImageToParentSize::Reflect(engine::Fields& f) {
    f("padding", padding);
}

}  // namespace sniper
