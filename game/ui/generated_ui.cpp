/*
 * Connects the canvas panels to scene objects by name, then opens, closes, places or scales them
 * through those references. LinkAll looks up the canvas and calls each panel's Link, which sends
 * the panel's Elements list through a binder that asks the collector for one object per entry. A
 * failed lookup is logged and the linking goes on. The other methods skip panel roots that are
 * empty, so they have an effect only on panels linked beforehand.
 */
#include "game/ui/generated_ui.h"

#include <cctype>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "game/foundation/collector_script.h"
#include "game/ui/generic_ui.h"
#include "game/ui/levels_progress_ui.h"

namespace sniper {

namespace {

std::string ElementName(std::string_view fieldName) {
    std::string name(fieldName);
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void ReportMissing(std::string_view fieldName) {
    engine::Log::Warning("Cant init {0}", fieldName);
}

void SetScale(engine::SceneObject* object, float scale) {
    if (object) object->GetTransform().SetLocalScale({scale, scale, scale});
}

// Gives null for a missing object as well as for one without children; SetScale accepts null, so
// the two can be chained without checks.
engine::SceneObject* FirstChild(engine::SceneObject* object) {
    return object && object->ChildCount() > 0 ? &object->Child(0) : nullptr;
}

}  // namespace

// ---- panel records -----------------------------------------------------------------------------

namespace {

// Fills every listed reference that is still empty from the object below the panel named like
// the field, with its first letter in upper case.
class ElementBinder : public engine::Fields {
public:
    ElementBinder(CollectorScript* collector, std::string_view panelName)
        : collector_(collector), panelName_(panelName) {}
    void Field(std::string_view name, engine::FieldRef field) override {
        // Without a collector each listed field is reported, one warning apiece. The warning shows
        // the field's name, not the capitalised name that was searched for.
        if (!collector_ || !collector_->InitFieldWhereAnyParentIs(field, ElementName(name), panelName_))
            ReportMissing(name);
    }

private:
    CollectorScript* collector_;
    // A view that owns no text: LinkPanel passes Panel::kName, a static constant that outlives the
    // binder.
    std::string_view panelName_;
};

}  // namespace

// A template because it needs the concrete panel's kName and Elements list, which PanelRecord does
// not have. A missing root is a warning, but a missing animator is only information, since
// SetActive can work without one. Neither stops the elements from being bound.
template <class Panel>
void GeneratedUI::PanelRecord::LinkPanel(Panel& panel) {
    CollectorScript* collector = CollectorScript::Instance();
    if (collector) collector->InitProperty(panel.current, Panel::kName);
    if (!panel.current) engine::Log::Warning("Cant init current panel");
    if (collector) collector->InitProperty(panel.currentAnimator, Panel::kName);
    if (!panel.currentAnimator) engine::Log::Info("{0}: No panel animator found", Panel::kName);
    ElementBinder binder(collector, Panel::kName);
    panel.Elements(binder);
}

// With an animator only its switch is changed, and neither the first child's scale nor
// `background` is touched. Without one the scale is set at once, so `isInstant` makes no
// difference there.
void GeneratedUI::PanelRecord::SetActive(bool value, bool isInstant, engine::Image* background) {
    if (engine::Animator* animator = currentAnimator.Get()) {
        if (value) {
            GenericUI::Show(animator);
        } else {
            GenericUI::Hide(animator);
            // An instant close also plays "Idle" directly, after the switch is cleared. Opening
            // has no such step and ignores `isInstant`.
            if (isInstant) animator->Play("Idle");
        }
        return;
    }
    const float scale = value ? 1.0f : 0.0f;
    SetScale(FirstChild(current.Get()), scale);
    if (background) SetScale(&background->Owner(), scale);
}

void GeneratedUI::TapToStartPanel::Link() {
    LinkPanel(*this);
}

// The strings are search keys as well as field names: "tapToPlayText" is looked up as
// "TapToPlayText", so changing one means renaming the scene object too.
void GeneratedUI::TapToStartPanel::Elements(engine::Fields& f) {
    f("background", background);
    f("tapToPlayButton", tapToPlayButton);
    f("tapToPlayText", tapToPlayText);
}

void GeneratedUI::TapToStartPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, background.Get());
    // Closing ends here; the progress display is refreshed only on opening. If its reference is
    // empty, the panel still opens and a warning is logged.
    if (!value) return;
    if (LevelsProgressUI* progress = levelsProgress.Get()) {
        progress->UpdateProgress();
    } else {
        engine::Log::Warning("TapToStartPanel: levelsProgress is not set");
    }
}

void GeneratedUI::TapToStartPanel::Reflect(engine::Fields& f) {
    Elements(f);
    // Kept out of Elements so that LinkPanel does not search the scene for an object called
    // "LevelsProgress".
    f("levelsProgress", levelsProgress);
}

void GeneratedUI::LevelRewardPanel::Link() {
    LinkPanel(*this);
}

void GeneratedUI::LevelRewardPanel::Elements(engine::Fields& f) {
    // TapToStartPanel lists a "background" too; the panel name given to the lookup keeps the two
    // apart.
    f("background", background);
    f("mainArea", mainArea);
    f("rewardLevelImage", rewardLevelImage);
    f("moneyImage", moneyImage);
    f("levelRewardX3Button", levelRewardX3Button);
    f("levelRewardButton", levelRewardButton);
    f("levelRewardTitleText", levelRewardTitleText);
    // Only the first letter changes, so the scene object is "LevelRewardTitleText_2", underscore
    // included.
    f("levelRewardTitleText_2", levelRewardTitleText_2);
    f("levelRewardMoneyText", levelRewardMoneyText);
    f("levelRewardX3Text", levelRewardX3Text);
}

void GeneratedUI::LevelRewardPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, background.Get());
}

void GeneratedUI::LevelLosePanel::Link() {
    LinkPanel(*this);
}

void GeneratedUI::LevelLosePanel::Elements(engine::Fields& f) {
    f("levelLoseRespawnButton", levelLoseRespawnButton);
    f("levelLoseRestartButton", levelLoseRestartButton);
    f("levelLoseTitleText", levelLoseTitleText);
    f("levelLoseMoneyText", levelLoseMoneyText);
    f("levelLoseRespawnText", levelLoseRespawnText);
    f("levelLoseRestartText", levelLoseRestartText);
}

void GeneratedUI::LevelLosePanel::SetPanelActive(bool value, bool isInstant) {
    // This record has no background reference, so without an animator only the first child is
    // scaled.
    SetActive(value, isInstant, nullptr);
}

void GeneratedUI::PlayerStatusPanel::Link() {
    LinkPanel(*this);
}

void GeneratedUI::PlayerStatusPanel::Elements(engine::Fields& f) {
    f("moneyArea", moneyArea);
    f("settingsArea", settingsArea);
    f("vibrationParent", vibrationParent);
    f("healthArea", healthArea);
    f("progressArea", progressArea);
    f("progressCircle", progressCircle);
    f("playerDamageImage", playerDamageImage);
    f("moneyIcon", moneyIcon);
    f("healthIcon", healthIcon);
    f("progressBg", progressBg);
    f("progressFill", progressFill);
    f("progressOutline", progressOutline);
    f("progressCircleOutline", progressCircleOutline);
    f("progressCircleGoal", progressCircleGoal);
    f("settingsAnimation", settingsAnimation);
    f("settingsButton", settingsButton);
    f("moneyText", moneyText);
    f("healthText", healthText);
}

void GeneratedUI::PlayerStatusPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, nullptr);
}

void GeneratedUI::UpgradesPanel::Link() {
    LinkPanel(*this);
}

// The three upgrades (amount, move, earnings) each have the same five entries: price panel,
// button, and cost, level and name texts.
void GeneratedUI::UpgradesPanel::Elements(engine::Fields& f) {
    f("horizontal", horizontal);
    f("amountUpgradePricePanel", amountUpgradePricePanel);
    f("moveUpgradePricePanel", moveUpgradePricePanel);
    f("earningsUpgradePricePanel", earningsUpgradePricePanel);
    f("amountUpgradeButton", amountUpgradeButton);
    f("moveUpgradeButton", moveUpgradeButton);
    f("earningsUpgradeButton", earningsUpgradeButton);
    f("amountUpgradeCostText", amountUpgradeCostText);
    f("amountUpgradeLevelText", amountUpgradeLevelText);
    f("amountUpgradeNameText", amountUpgradeNameText);
    f("moveUpgradeCostText", moveUpgradeCostText);
    f("moveUpgradeLevelText", moveUpgradeLevelText);
    f("moveUpgradeNameText", moveUpgradeNameText);
    f("earningsUpgradeCostText", earningsUpgradeCostText);
    f("earningsUpgradeLevelText", earningsUpgradeLevelText);
    f("earningsUpgradeNameText", earningsUpgradeNameText);
}

void GeneratedUI::UpgradesPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, nullptr);
}

// ---- GeneratedUI -------------------------------------------------------------------------------

void GeneratedUI::LinkAll() {
    if (CollectorScript* collector = CollectorScript::Instance())
        collector->InitProperty(canvas, "MainCanvas");
    // The panels are looked up by their own names, so linking goes on without the canvas.
    if (!canvas) engine::Log::Warning("Cant init canvas");
    tapToStartPanel.Link();
    levelRewardPanel.Link();
    levelLosePanel.Link();
    playerStatusPanel.Link();
    upgradesPanel.Link();
}

// Visits the panel roots in a fixed order with a number starting at 1.
template <class Visit>
void GeneratedUI::ForEachPanelRoot(Visit&& visit) {
    engine::SceneObject* roots[] = {tapToStartPanel.current.Get(), levelRewardPanel.current.Get(),
                                    levelLosePanel.current.Get(), playerStatusPanel.current.Get(),
                                    upgradesPanel.current.Get()};
    int k = 1;
    for (engine::SceneObject* root : roots) {
        if (root) visit(*root, k);
        // Counted even when a root is missing, so each panel keeps its place: without a
        // LevelLosePanel root, PlayerStatusPanel still gets 4.
        ++k;
    }
}

void GeneratedUI::PositionGameReady() {
    ForEachPanelRoot([](engine::SceneObject& root, int) { root.GetTransform().SetLocalPosition({0, 0, 0}); });
}

// Dividing by the canvas's world scale turns screen widths into local units. At a width of 1080
// and a scale of 0.5 one step is 2160, so the third panel stands at 6480. Numbering starts at 1,
// which leaves the place at 0 empty.
void GeneratedUI::PositionEditorOnly() {
    const float screenWidth = static_cast<float>(engine::World::Current().GetScreen().width);
    float worldScale = canvas ? canvas->GetTransform().LossyScale().x : 1.0f;
    // A canvas scaled to zero would make the division below fail to give a usable position; 1 is
    // also the value used when there is no canvas.
    if (worldScale == 0) worldScale = 1;
    ForEachPanelRoot([&](engine::SceneObject& root, int k) {
        root.GetTransform().SetLocalPosition({static_cast<float>(k) * screenWidth / worldScale, 0, 0});
    });
}

// Sets the scale directly, without the animators' "IsShow" switch or the separate background
// scaling that SetActive does.
void GeneratedUI::ShowAllUI() {
    ForEachPanelRoot([](engine::SceneObject& root, int) {
        if (root.ChildCount() > 0) root.Child(0).GetTransform().SetLocalScale({1, 1, 1});
    });
}

// Collapses only x and y of the content; the roots keep their own scale, so ShowAllUI can bring
// the content back.
void GeneratedUI::HideAllUI() {
    ForEachPanelRoot([](engine::SceneObject& root, int) {
        if (root.ChildCount() > 0) root.Child(0).GetTransform().SetLocalScale({0, 0, 1});
    });
}

void GeneratedUI::Reflect(engine::Fields& f) {
    f("tapToStartPanel", tapToStartPanel);
}

}  // namespace sniper
