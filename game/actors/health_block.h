#pragma once
// HealthBlock: one health point of a block health bar, with a full and an empty look.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace sniper {

class HealthBlock : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// The empty look (an image object).
    engine::Ref<engine::SceneObject> _deactivateImage;
    /// The full look (an image object).
    engine::Ref<engine::SceneObject> _activateImage;

    /// Shows the full look.
    void Activate();
    /// Shows the empty look.
    void Deactivate();
    /// True while the full look is shown.
    bool IsActivated() const;

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
