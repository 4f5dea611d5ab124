/*
 * Hands the group's three settings, each under its name, to the Fields visitor.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/fields.h"

namespace engine {

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
