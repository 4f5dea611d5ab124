#pragma once
// ImageToParentSize: fits the UI image of its scene object into the parent at creation (and on
// request), keeping the sprite's aspect ratio.

#include "engine/core/behaviour.h"

namespace sniper {

class ImageToParentSize : public engine::Behaviour {
public:
    /// Fraction of the parent's size left free (0 = fill).
    float padding = 0;

    void SizeToParent();

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
