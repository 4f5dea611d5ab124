/*
 * Fits an Image into its parent by handing the component's own Image and the padding to
 * CanvasExtension, once at creation and again whenever SizeToParent() is called.
 */
#include "game/ui/image_to_parent_size.h"

#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "game/ui/canvas_extension.h"

namespace sniper {

void ImageToParentSize::SizeToParent() {
    CanvasExtension::SizeToParent(Get<engine::Image>(), padding);
}

void ImageToParentSize::OnCreate() {
    SizeToParent();
}

void ImageToParentSize::Reflect(engine::Fields& f) {
    f("padding", padding);
}

}  // namespace sniper
