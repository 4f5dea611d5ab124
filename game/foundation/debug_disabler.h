#pragma once
// DebugDisabler: switches a designer-chosen list of scene objects off and on again (developer
// buttons in edit mode).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace sniper {

class DebugDisabler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> m_activePlayModeGOList;

    /// Deactivates every listed object, in list order (empty entries are skipped).
    void DisableAllObjects();
    /// Activates every listed object.
    void EnableAllObjects();

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
