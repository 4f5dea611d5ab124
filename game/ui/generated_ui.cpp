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
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void ReportMissing(std::string_view fieldName) {
    engine::Log::Warning("Cant init {0}", fieldName);
}

void SetScale(engine::SceneObject* object, float scale) {
    if (object) object->GetTransform().SetLocalScale({scale, scale, scale});
}

engine::SceneObject* FirstChild(engine::SceneObject* object) {
    return object && object->ChildCount() > 0 ? &object->Child(0) : nullptr;
}

}  // namespace

// ---- panel records -----------------------------------------------------------------------------

void GeneratedUI::PanelRecord::LinkRoot(CollectorScript* collector, std::string_view panelName) {
    if (collector) collector->InitProperty(current, panelName);
    if (!current) engine::Log::Warning("Cant init current panel");
    if (collector) collector->InitProperty(currentAnimator, panelName);
    if (!currentAnimator) engine::Log::Info("{0}: No panel animator found", panelName);
}

template <class T>
void GeneratedUI::PanelRecord::LinkElement(CollectorScript* collector, engine::Ref<T>& field,
                                           std::string_view fieldName, std::string_view panelName) {
    if (collector) collector->InitPropertyWhereAnyParentIs(field, ElementName(fieldName), panelName);
    if (!field) ReportMissing(fieldName);
}

void GeneratedUI::PanelRecord::SetActive(bool value, bool isInstant, engine::Image* background) {
    if (engine::Animator* animator = currentAnimator.Get()) {
        if (value) {
            GenericUI::Show(animator);
        } else {
            GenericUI::Hide(animator);
            if (isInstant) animator->Play("Idle");
        }
        return;
    }
    const float scale = value ? 1.0f : 0.0f;
    SetScale(FirstChild(current.Get()), scale);
    if (background) SetScale(&background->Owner(), scale);
}

#define SNIPER_LINK(field) LinkElement(collector, field, #field, kName)

void GeneratedUI::TapToStartPanel::Link() {
    CollectorScript* collector = CollectorScript::Instance();
    LinkRoot(collector, kName);
    SNIPER_LINK(background);
    SNIPER_LINK(tapToPlayButton);
    SNIPER_LINK(tapToPlayText);
}

void GeneratedUI::TapToStartPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, background.Get());
    if (!value) return;
    if (LevelsProgressUI* progress = levelsProgress.Get()) {
        progress->UpdateProgress();
    } else {
        engine::Log::Warning("TapToStartPanel: levelsProgress is not set");
    }
}

void GeneratedUI::TapToStartPanel::Reflect(engine::Fields& f) {
    f("levelsProgress", levelsProgress);
}

void GeneratedUI::LevelRewardPanel::Link() {
    CollectorScript* collector = CollectorScript::Instance();
    LinkRoot(collector, kName);
    SNIPER_LINK(background);
    SNIPER_LINK(mainArea);
    SNIPER_LINK(rewardLevelImage);
    SNIPER_LINK(moneyImage);
    SNIPER_LINK(levelRewardX3Button);
    SNIPER_LINK(levelRewardButton);
    SNIPER_LINK(levelRewardTitleText);
    SNIPER_LINK(levelRewardTitleText_2);
    SNIPER_LINK(levelRewardMoneyText);
    SNIPER_LINK(levelRewardX3Text);
}

void GeneratedUI::LevelRewardPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, background.Get());
}

void GeneratedUI::LevelLosePanel::Link() {
    CollectorScript* collector = CollectorScript::Instance();
    LinkRoot(collector, kName);
    SNIPER_LINK(levelLoseRespawnButton);
    SNIPER_LINK(levelLoseRestartButton);
    SNIPER_LINK(levelLoseTitleText);
    SNIPER_LINK(levelLoseMoneyText);
    SNIPER_LINK(levelLoseRespawnText);
    SNIPER_LINK(levelLoseRestartText);
}

void GeneratedUI::LevelLosePanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, nullptr);
}

void GeneratedUI::PlayerStatusPanel::Link() {
    CollectorScript* collector = CollectorScript::Instance();
    LinkRoot(collector, kName);
    SNIPER_LINK(moneyArea);
    SNIPER_LINK(settingsArea);
    SNIPER_LINK(vibrationParent);
    SNIPER_LINK(healthArea);
    SNIPER_LINK(progressArea);
    SNIPER_LINK(progressCircle);
    SNIPER_LINK(playerDamageImage);
    SNIPER_LINK(moneyIcon);
    SNIPER_LINK(healthIcon);
    SNIPER_LINK(progressBg);
    SNIPER_LINK(progressFill);
    SNIPER_LINK(progressOutline);
    SNIPER_LINK(progressCircleOutline);
    SNIPER_LINK(progressCircleGoal);
    SNIPER_LINK(settingsAnimation);
    SNIPER_LINK(settingsButton);
    SNIPER_LINK(moneyText);
    SNIPER_LINK(healthText);
}

void GeneratedUI::PlayerStatusPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, nullptr);
}

void GeneratedUI::UpgradesPanel::Link() {
    CollectorScript* collector = CollectorScript::Instance();
    LinkRoot(collector, kName);
    SNIPER_LINK(horizontal);
    SNIPER_LINK(amountUpgradePricePanel);
    SNIPER_LINK(moveUpgradePricePanel);
    SNIPER_LINK(earningsUpgradePricePanel);
    SNIPER_LINK(amountUpgradeButton);
    SNIPER_LINK(moveUpgradeButton);
    SNIPER_LINK(earningsUpgradeButton);
    SNIPER_LINK(amountUpgradeCostText);
    SNIPER_LINK(amountUpgradeLevelText);
    SNIPER_LINK(amountUpgradeNameText);
    SNIPER_LINK(moveUpgradeCostText);
    SNIPER_LINK(moveUpgradeLevelText);
    SNIPER_LINK(moveUpgradeNameText);
    SNIPER_LINK(earningsUpgradeCostText);
    SNIPER_LINK(earningsUpgradeLevelText);
    SNIPER_LINK(earningsUpgradeNameText);
}

void GeneratedUI::UpgradesPanel::SetPanelActive(bool value, bool isInstant) {
    SetActive(value, isInstant, nullptr);
}

#undef SNIPER_LINK

// ---- GeneratedUI -------------------------------------------------------------------------------

void GeneratedUI::LinkAll() {
    if (CollectorScript* collector = CollectorScript::Instance())
        collector->InitProperty(canvas, "MainCanvas");
    if (!canvas) engine::Log::Warning("Cant init canvas");
    tapToStartPanel.Link();
    levelRewardPanel.Link();
    levelLosePanel.Link();
    playerStatusPanel.Link();
    upgradesPanel.Link();
}

template <class Visit>
void GeneratedUI::ForEachPanelRoot(Visit&& visit) {
    engine::SceneObject* roots[] = {tapToStartPanel.current.Get(), levelRewardPanel.current.Get(),
                                    levelLosePanel.current.Get(), playerStatusPanel.current.Get(),
                                    upgradesPanel.current.Get()};
    int k = 1;
    for (engine::SceneObject* root : roots) {
        if (root) visit(*root, k);
        ++k;
    }
}

void GeneratedUI::PositionGameReady() {
    ForEachPanelRoot([](engine::SceneObject& root, int) { root.GetTransform().SetLocalPosition({0, 0, 0}); });
}

void GeneratedUI::PositionEditorOnly() {
    const float screenWidth = static_cast<float>(engine::World::Current().GetScreen().width);
    float worldScale = canvas ? canvas->GetTransform().LossyScale().x : 1.0f;
    if (worldScale == 0) worldScale = 1;
    ForEachPanelRoot([&](engine::SceneObject& root, int k) {
        root.GetTransform().SetLocalPosition({static_cast<float>(k) * screenWidth / worldScale, 0, 0});
    });
}

void GeneratedUI::ShowAllUI() {
    ForEachPanelRoot([](engine::SceneObject& root, int) {
        if (root.ChildCount() > 0) root.Child(0).GetTransform().SetLocalScale({1, 1, 1});
    });
}

void GeneratedUI::HideAllUI() {
    ForEachPanelRoot([](engine::SceneObject& root, int) {
        if (root.ChildCount() > 0) root.Child(0).GetTransform().SetLocalScale({0, 0, 1});
    });
}

void GeneratedUI::Reflect(engine::Fields& f) {
    f("tapToStartPanel", tapToStartPanel);
}

}  // namespace sniper
