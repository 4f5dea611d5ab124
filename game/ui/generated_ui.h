#pragma once
// GeneratedUI: the five panels of the main canvas as typed records, each with a reference to
// every named element of its panel. The records bind by scene-object name through the
// CollectorScript: a panel's root carries the panel's name, and each element is an object below
// that root named like its field with the first letter in upper case ("tapToPlayButton" ->
// "TapToPlayButton"). A panel opens and closes through its animator ("IsShow") or, without
// one, by scaling its first child.

#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class CollectorScript;
class LevelsProgressUI;

class GeneratedUI : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "GeneratedUI";
    using Debug = DebugLog<GeneratedUI>;

    /// What every panel record starts with.
    struct PanelRecord {
        /// The panel's root object.
        engine::Ref<engine::SceneObject> current;
        /// The animator on the root (optional).
        engine::Ref<engine::Animator> currentAnimator;

    protected:
        /// Binds current and currentAnimator to the object named after the panel, then every
        /// element that the panel's `Elements` list names.
        template <class Panel>
        static void LinkPanel(Panel& panel);
        /// Opens or closes through the animator, or by the scale of the first child (and of
        /// `background` when given).
        void SetActive(bool value, bool isInstant, engine::Image* background);
    };

    struct TapToStartPanel : PanelRecord {
        static constexpr std::string_view kName = "TapToStartPanel";
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Button> tapToPlayButton;
        engine::Ref<engine::Text> tapToPlayText;
        /// Set in the scene, not bound by name; refreshed whenever the panel opens.
        engine::Ref<LevelsProgressUI> levelsProgress;

        void Link();
        void SetPanelActive(bool value, bool isInstant);
        /// The elements bound by name.
        void Elements(engine::Fields& f);
        /// The elements and the designer-set fields.
        void Reflect(engine::Fields& f);
    };

    struct LevelRewardPanel : PanelRecord {
        static constexpr std::string_view kName = "LevelRewardPanel";
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Image> mainArea;
        engine::Ref<engine::Image> rewardLevelImage;
        engine::Ref<engine::Image> moneyImage;
        engine::Ref<engine::Button> levelRewardX3Button;
        /// The plain "take" button, shown after the no-thanks delay.
        engine::Ref<engine::Button> levelRewardButton;
        engine::Ref<engine::Text> levelRewardTitleText;
        engine::Ref<engine::Text> levelRewardTitleText_2;
        engine::Ref<engine::Text> levelRewardMoneyText;
        engine::Ref<engine::Text> levelRewardX3Text;

        void Link();
        void SetPanelActive(bool value, bool isInstant);
        /// The elements bound by name (and all the record's fields).
        void Elements(engine::Fields& f);
        void Reflect(engine::Fields& f) { Elements(f); }
    };

    struct LevelLosePanel : PanelRecord {
        static constexpr std::string_view kName = "LevelLosePanel";
        engine::Ref<engine::Button> levelLoseRespawnButton;
        engine::Ref<engine::Button> levelLoseRestartButton;
        engine::Ref<engine::Text> levelLoseTitleText;
        engine::Ref<engine::Text> levelLoseMoneyText;
        engine::Ref<engine::Text> levelLoseRespawnText;
        engine::Ref<engine::Text> levelLoseRestartText;

        void Link();
        void SetPanelActive(bool value, bool isInstant);
        /// The elements bound by name (and all the record's fields).
        void Elements(engine::Fields& f);
        void Reflect(engine::Fields& f) { Elements(f); }
    };

    struct PlayerStatusPanel : PanelRecord {
        static constexpr std::string_view kName = "PlayerStatusPanel";
        engine::Ref<engine::SceneObject> moneyArea;
        engine::Ref<engine::SceneObject> settingsArea;
        engine::Ref<engine::SceneObject> vibrationParent;
        engine::Ref<engine::SceneObject> healthArea;
        engine::Ref<engine::SceneObject> progressArea;
        engine::Ref<engine::SceneObject> progressCircle;
        engine::Ref<engine::Image> playerDamageImage;
        engine::Ref<engine::Image> moneyIcon;
        engine::Ref<engine::Image> healthIcon;
        engine::Ref<engine::Image> progressBg;
        engine::Ref<engine::Image> progressFill;
        engine::Ref<engine::Image> progressOutline;
        engine::Ref<engine::Image> progressCircleOutline;
        engine::Ref<engine::Image> progressCircleGoal;
        engine::Ref<engine::Button> settingsAnimation;
        engine::Ref<engine::Button> settingsButton;
        engine::Ref<engine::Text> moneyText;
        engine::Ref<engine::Text> healthText;

        void Link();
        void SetPanelActive(bool value, bool isInstant);
        /// The elements bound by name (and all the record's fields).
        void Elements(engine::Fields& f);
        void Reflect(engine::Fields& f) { Elements(f); }
    };

    struct UpgradesPanel : PanelRecord {
        static constexpr std::string_view kName = "UpgradesPanel";
        engine::Ref<engine::SceneObject> horizontal;
        engine::Ref<engine::Image> amountUpgradePricePanel;
        engine::Ref<engine::Image> moveUpgradePricePanel;
        engine::Ref<engine::Image> earningsUpgradePricePanel;
        engine::Ref<engine::Button> amountUpgradeButton;
        engine::Ref<engine::Button> moveUpgradeButton;
        engine::Ref<engine::Button> earningsUpgradeButton;
        engine::Ref<engine::Text> amountUpgradeCostText;
        engine::Ref<engine::Text> amountUpgradeLevelText;
        engine::Ref<engine::Text> amountUpgradeNameText;
        engine::Ref<engine::Text> moveUpgradeCostText;
        engine::Ref<engine::Text> moveUpgradeLevelText;
        engine::Ref<engine::Text> moveUpgradeNameText;
        engine::Ref<engine::Text> earningsUpgradeCostText;
        engine::Ref<engine::Text> earningsUpgradeLevelText;
        engine::Ref<engine::Text> earningsUpgradeNameText;

        void Link();
        void SetPanelActive(bool value, bool isInstant);
        /// The elements bound by name (and all the record's fields).
        void Elements(engine::Fields& f);
        void Reflect(engine::Fields& f) { Elements(f); }
    };

    /// The object "MainCanvas".
    engine::Ref<engine::SceneObject> canvas;
    TapToStartPanel tapToStartPanel;
    LevelRewardPanel levelRewardPanel;
    LevelLosePanel levelLosePanel;
    PlayerStatusPanel playerStatusPanel;
    UpgradesPanel upgradesPanel;

    /// Binds canvas and every panel; bindings already made stay, so it may run again.
    void LinkAll();
    /// Each panel root at local position (0, 0, 0).
    void PositionGameReady();
    /// The panels side by side, one screen width apart, for editing.
    void PositionEditorOnly();
    /// Each panel root's first child at scale (1, 1, 1).
    void ShowAllUI();
    /// Each panel root's first child at scale (0, 0, 1).
    void HideAllUI();

    void Reflect(engine::Fields& f) override;

protected:
    void Initialize() { SetEnabled(true); }

private:
    template <class Visit>
    void ForEachPanelRoot(Visit&& visit);
};

}  // namespace sniper
