/*
 * Passes a click that reached the control on to onClick's listeners.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Clicked(const PointerEvent&) {
    onClick.Raise();
}

}  // namespace engine
