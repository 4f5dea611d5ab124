#pragma once
// ButtonOutlook: a list of looks for a button (sprite, tint, clickability, which child objects
// show, which texts belong to the look) and the switch between them by index. The upgrade buttons
// use it for "affordable", "too expensive" and "maxed".

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace sniper {

class ButtonOutlook : public engine::Behaviour {
public:
    /// One look of the button.
    struct Outlook {
        bool isInteractable = false;
        engine::AssetRef<engine::Sprite> sprite;
        engine::Color color = engine::Color::White;
        /// Shown in this look; every other child that was active at first use is hidden.
        std::vector<engine::Ref<engine::SceneObject>> gosToActivate;
        /// Addressed by index through ChangeCurrentOutlookText.
        std::vector<engine::Ref<engine::Text>> texts;

        void Reflect(engine::Fields& f);
    };

    std::vector<Outlook> outlooks;
    /// The look applied at creation (clamped to the list).
    int32_t defaultOutlookId = 0;
    /// Replaced on first use by the button on the same object.
    engine::Ref<engine::Button> button;
    int32_t currentOutlookId = 0;
    bool isButtonAttached = false;
    /// The descendants that were active at first use; each look hides them all first.
    std::vector<engine::Ref<engine::SceneObject>> childObjects;
    bool isCheckedOutlookInitialization = false;

    /// Applies look `id` (clamped to the list); without `forced` a look that is already current
    /// is left alone.
    void SetOutlook(int32_t id, bool forced);
    /// Sets text `textId` of the current look; nothing when the look or that text is missing.
    void ChangeCurrentOutlookText(int32_t textId, std::string_view text);
    /// The look applied last, or null before any was applied.
    const Outlook* CurrentOutlook() const;

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    bool CheckInitialization();
    bool AttachButton();
    int32_t ClampId(int32_t id) const;

    /// Index into outlooks of the look applied last; -1 before the first.
    int32_t appliedOutlook_ = -1;
};

}  // namespace sniper
