/*
 * Builds the shared default font on the first call and returns that same object from then on; its
 * file paths are for Linux.
 */
#include "engine/ui/font.h"

namespace engine {

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        f->regularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        f->boldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        f->SetAssetPath("fonts/dejavu_sans");
        return f;
    }();
    return font;
}

}  // namespace engine
