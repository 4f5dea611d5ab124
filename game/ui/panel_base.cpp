/*
 * Keeps the animator's "IsOpen" switch and the panelIsOpen flag in step, so both must be changed
 * through OpenPanel() and ClosePanel(). The reward methods add haptics, and only GetReward() also
 * closes the panel.
 */
#include "game/ui/panel_base.h"

#include "engine/core/fields.h"
#include "engine/services/haptics.h"
#include "game/ui/generic_ui.h"

namespace sniper {

namespace {
constexpr std::string_view kIsOpen = "IsOpen";
}

void PanelBase::OpenPanel(std::string_view memberName) {
    (void)memberName;
    engine::Haptics::Get().MediumImpact();
    GenericUI::PlayAnim(panelAnimator.Get(), kIsOpen, true);
    panelIsOpen = true;
}

void PanelBase::ClosePanel() {
    GenericUI::PlayAnim(panelAnimator.Get(), kIsOpen, false);
    panelIsOpen = false;
}

void PanelBase::GetReward() {
    ClosePanel();
    engine::Haptics::Get().MediumImpact();
}

void PanelBase::GetDoubleReward() {
    engine::Haptics::Get().MediumImpact();
}

void PanelBase::OnFirstFrame() {
    engine::Button* button = closePanelButton.Get();
    if (!button) return;
    // Clearing first drops handlers added earlier, so other code must add its own after the first
    // frame.
    button->onClick.Clear();
    button->onClick.Add(*this, [this] { ClosePanel(); });
}

void PanelBase::Reflect(engine::Fields& f) {
    f("closePanelButton", closePanelButton);
    f("panelAnimator", panelAnimator);
    f("panelIsOpen", panelIsOpen);
}

}  // namespace sniper
