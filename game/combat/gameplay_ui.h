#pragma once
// GameplayUI: the in-level overlay of a sniper level — the scope button, the scope overlay with
// its shoot button, the level goal and the short hit text. It turns the two buttons into three
// events for the level controller and holds no game state of its own.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace sniper {

class GameplayUI : public engine::Behaviour {
public:
    /// The whole HUD panel.
    engine::Ref<engine::SceneObject> _mainPanel;
    /// The scope overlay's animation controller; its scene object is the overlay.
    engine::Ref<engine::Animator> _scope;
    /// The overlay's shot animation (optional): its name is the state played, its length the
    /// shot delay in seconds of game time.
    engine::AssetRef<engine::AnimationClip> _shoot;
    engine::Ref<engine::Button> _scopeButton;
    engine::Ref<engine::Button> _shootButton;
    engine::Ref<engine::Image> _levelGoalBackground;
    engine::Ref<engine::Text> _levelGoal;
    /// Hidden at creation and not used otherwise.
    engine::Ref<engine::Text> _levelIndex;
    /// Faded in from transparent when the scope opens (their objects are activated then).
    std::vector<engine::Ref<engine::Image>> _imagesForScope;
    engine::Ref<engine::Text> _textHit;
    engine::Color _goodShootColor{0, 1, 0, 1};
    engine::Color _badShootColor{1, 0, 0, 1};
    /// Capitalise each word of the goal text.
    bool _useFirstWordsUpperCase = true;

    /// The scope button was clicked.
    engine::Event<> ScopeEnabled;
    /// The shoot button was clicked (raised inside the click).
    engine::Event<> StartShot;
    /// The shot animation has finished.
    engine::Event<> Shot;

    void HideMainUI();
    void ShowMainUI();
    /// Shows "<b> Level n</b>\n" (n = level counter + 1) followed by the goal text.
    void SetLevelGoal(std::string_view text);
    void ShowScopeButton();
    void HideScopeButton();
    /// Shows `text` in the good or bad colour and plays the hit text's "Show" animation.
    void ShowTextHit(std::string_view text, bool IsGood);

    /// Lower-cases the text, then upper-cases the first letter of every space-separated word
    /// (one-letter words entirely); runs of spaces are kept.
    static std::string CapitaliseWords(std::string_view text);

    void OnCreate() override;
    void OnDestroyed() override;
    void Reflect(engine::Fields& f) override;

private:
    struct ScopeFade {
        engine::Ref<engine::Image> image;
        engine::Color target;
        engine::RoutineHandle routine;
    };

    void OnScopeButtonClicked();
    void OnShootButtonClicked();
    void FadeInScopeImages();
    void EndShot();

    engine::Ref<engine::Animator> _textHitAnimator;
    /// The image on the scope overlay's object; kept for the template, not used.
    engine::Ref<engine::Image> _scopeBackImage;
    std::vector<ScopeFade> _fades;
};

}  // namespace sniper
