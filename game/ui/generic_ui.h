#pragma once
// GenericUI: the small helpers the panels use for their animation switches and texts. Every
// helper does nothing when its target is missing.

#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/asset.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace sniper {

class GenericUI {
public:
    /// The animation switch that opens a panel.
    static constexpr std::string_view kIsShow = "IsShow";

    static void Show(engine::Animator* animator) { PlayAnim(animator, kIsShow, true); }
    static void Hide(engine::Animator* animator) { PlayAnim(animator, kIsShow, false); }
    /// Inverts "IsShow".
    static void ShowToggle(engine::Animator* animator) { NameToggle(animator, kIsShow); }
    static void PlayAnim(engine::Animator* animator, std::string_view animName) {
        PlayAnim(animator, animName, true);
    }
    static void StopAnim(engine::Animator* animator, std::string_view animName) {
        PlayAnim(animator, animName, false);
    }
    static void PlayAnim(engine::Animator* animator, std::string_view animName, bool _value);
    /// Inverts the switch named `name`.
    static void NameToggle(engine::Animator* animator, std::string_view name);
    static void TriggerAnim(engine::Animator* animator, std::string_view animName);

    static void ChangeText(engine::Text* text, std::string_view value);
    /// `value` read as a number ("1500", or grouped by thousands as "1,500"), in the short money
    /// format, followed by `additional`. A value that is no number leaves the text as it was.
    static void ChangeTextFormat(engine::Text* text, std::string_view value, std::string_view additional);
    static void ChangeTextFormat(engine::Text* text, std::string_view value, std::string_view perfix,
                                 std::string_view posfix);
    /// The short money format of `value` ("999", "1.50k", "1.23M"); empty beyond its range.
    static std::string ShortMoney(double value);

    /// Fill amount 0 … 1.
    static void UpdateFillAmount(engine::Image* fill, float _procent);
    static void SetSprite(engine::Image* image, engine::AssetRef<engine::Sprite> sprite);
};

}  // namespace sniper
