#pragma once
// ClickReceiver: a component that is told of a click: a pointer went down and up on its
// element.

#include "engine/ui/pointer_event.h"

namespace engine {

class ClickReceiver {
public:
    virtual ~ClickReceiver() = default;
    virtual void OnClick(const PointerEvent& event) = 0;
};

}  // namespace engine
