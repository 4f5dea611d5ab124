/*
 * Ties each UI component type to the name under which content files refer to it, and registers the
 * loader of the level progress data. It has to run before content that uses these names is loaded.
 */
#include "game/ui/register_ui.h"

#include "engine/data/component_registry.h"
#include "game/ui/button_outlook.h"
#include "game/ui/cutout_mask_ui.h"
#include "game/ui/generated_ui.h"
#include "game/ui/image_to_parent_size.h"
#include "game/ui/inverse_mask.h"
#include "game/ui/invserse_raw_image_mask.h"
#include "game/ui/levels_progress_data.h"
#include "game/ui/levels_progress_ui.h"
#include "game/ui/lose_reason.h"
#include "game/ui/panel_base.h"
#include "game/ui/raw_image_to_parent_size.h"
#include "game/ui/set_value_with_anim.h"
#include "game/ui/ui_color_invert.h"
#include "game/ui/ui_manager.h"
#include "game/ui/vibration_button.h"

namespace sniper {

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    registry.Add<GeneratedUI>("GeneratedUI");
    registry.Add<UIManager>("UIManager");
    registry.Add<PanelBase>("PanelBase");
    registry.Add<LoseReason>("LoseReason");
    registry.Add<LevelsProgressUI>("LevelsProgressUI");
    registry.Add<ImageToParentSize>("ImageToParentSize");
    registry.Add<RawImageToParentSize>("RawImageToParentSize");
    registry.Add<InverseMask>("InverseMask");
    registry.Add<CutoutMaskUI>("CutoutMaskUI");
    // The string must match the content files letter for letter, so correcting the spelling here
    // alone would break the files that use it.
    registry.Add<InvserseRawImageMask>("InvserseRawImageMask");
    registry.Add<ButtonOutlook>("ButtonOutlook");
    registry.Add<VibrationButton>("VibrationButton");
    registry.Add<UIColorInvert>("UIColorInvert");
    registry.Add<SetValueWithAnim>("SetValueWithAnim");
    // This type is an asset, not a component, so it registers its own loader and content folder
    // instead of being added to `registry`.
    LevelsProgressData::RegisterAsset();
}

}  // namespace sniper
