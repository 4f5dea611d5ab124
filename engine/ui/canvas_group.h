#pragma once
// CanvasGroup: settings for a whole UI subtree: a shared alpha, whether its controls are
// interactable, and whether its graphics catch the pointer. Groups nest by multiplying alpha
// and and-ing the two flags; a disabled group has no effect.

#include "engine/core/behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    /// 0 … 1, multiplies the alpha of everything below (hit tests are not affected).
    float alpha = 1.0f;
    bool interactable = true;
    /// False lets the pointer pass through every graphic below.
    bool blocksRaycasts = true;

    void Reflect(Fields& fields) override;
};

}  // namespace engine
