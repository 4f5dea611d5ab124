#pragma once
// AnimatorString: a binding to an animation controller component by its object's name.

#include <string_view>

#include "engine/animation/animator.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class AnimatorString : public ObjectBinding<engine::Animator> {
public:
    std::string_view KindName() const override { return "AnimatorString"; }
};

}  // namespace sniper
