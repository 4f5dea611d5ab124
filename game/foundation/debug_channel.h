#pragma once
// The debug switch and colour of one class. Classes whose switch is class-wide keep theirs in the
// running world (DebugLog<Owner>::Channel()); classes with a per-object switch hold one as a field.

#include "engine/math/color.h"

namespace sniper {

struct DebugChannel {
    /// Off in the shipped game; a developer turns it on to trace one class.
    bool isDebug = false;
    /// Colour of the class's lines; alpha is not used. All zero until a developer sets it.
    engine::Color debugColor{0, 0, 0, 0};
};

}  // namespace sniper
