#pragma once
// HoverReceiver: a component that is told when the mouse pointer comes over its element and
// when it leaves.

#include "engine/ui/pointer_event.h"

namespace engine {

class HoverReceiver {
public:
    virtual ~HoverReceiver() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

}  // namespace engine
