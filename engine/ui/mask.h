#pragma once
// Mask: limits the element's children to the element's shape. Children outside it are neither
// drawn nor hit. The shape is the mask object's graphic (drawn into the stencil by the
// renderer) or, for hit tests, its rectangle.

#include "engine/core/behaviour.h"

namespace engine {

class Mask : public Behaviour {
public:
    /// Whether the mask's own graphic is drawn too, or only used as the shape.
    bool showMaskGraphic = true;

    void Reflect(Fields& fields) override;
};

}  // namespace engine
