#pragma once
// PanelBase: a separate panel that opens and closes through the "IsOpen" switch of its
// animator, with an optional close button.

#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace sniper {

class PanelBase : public engine::Behaviour {
public:
    engine::Ref<engine::Button> closePanelButton;
    engine::Ref<engine::Animator> panelAnimator;
    bool panelIsOpen = false;

    /// Medium haptic, then opens the panel. `memberName` is not used.
    void OpenPanel(std::string_view memberName);
    void ClosePanel();
    /// Closes the panel, then a medium haptic.
    void GetReward();
    /// A medium haptic only.
    void GetDoubleReward();

    /// Makes the close button close this panel (and nothing else).
    void OnFirstFrame() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
