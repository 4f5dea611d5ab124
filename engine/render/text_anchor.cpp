/*
 * Registers a text name for each TextAnchor value in the enum name table, so that data can refer
 * to anchors by word.
 */
#include "engine/render/text_anchor.h"

#include "engine/data/enum_names.h"

namespace engine {

void RegisterTextAnchorNames() {
    // Content files spell these strings, so renaming one breaks files that use it.
    RegisterEnumNames<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                   {"UpperCenter", TextAnchor::UpperCenter},
                                   {"UpperRight", TextAnchor::UpperRight},
                                   {"MiddleLeft", TextAnchor::MiddleLeft},
                                   {"MiddleCenter", TextAnchor::MiddleCenter},
                                   {"MiddleRight", TextAnchor::MiddleRight},
                                   {"LowerLeft", TextAnchor::LowerLeft},
                                   {"LowerCenter", TextAnchor::LowerCenter},
                                   {"LowerRight", TextAnchor::LowerRight}});
}

}  // namespace engine
