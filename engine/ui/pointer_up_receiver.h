#pragma once
// PointerUpReceiver: a component that is told when a pointer that went down on its element is
// released, wherever the release happens.

#include "engine/ui/pointer_event.h"

namespace engine {

class PointerUpReceiver {
public:
    virtual ~PointerUpReceiver() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace engine
