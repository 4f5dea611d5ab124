#pragma once
// Font: the typeface files a text is drawn with. The shipped font is DejaVu Sans (regular and
// bold) from the system's font folder; a text without a font uses it.

#include <memory>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class Font : public Asset {
public:
    /// Absolute paths of the TrueType files.
    std::string regularFile;
    std::string boldFile;

    /// DejaVu Sans, shared by every text without a font.
    static std::shared_ptr<Font> Default();
};

}  // namespace engine
