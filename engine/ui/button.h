#pragma once
// Button: raises onClick when the pointer goes down and up on it while it is interactable.

#include "engine/core/event.h"
#include "engine/ui/ui_control.h"

namespace engine {

class Button : public UiControl {
public:
    Event<> onClick;

protected:
    void Clicked(const PointerEvent& event) override;
};

}  // namespace engine
