#pragma once
// PointerDownReceiver: a component that is told when a pointer goes down on its element.

#include "engine/ui/pointer_event.h"

namespace engine {

class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

}  // namespace engine
