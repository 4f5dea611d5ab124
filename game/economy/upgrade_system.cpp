/*
 * Sells levels of three upgrades and keeps the shop's buttons in step with money and level.
 * Initialize wires the panel event and the button clicks; ShowPanel and HidePanel then flip
 * isPanelOpened and raise that event, and OnFrame repaints the looks while the flag is set. A
 * click runs through OnClick_UpgradeButton to TryBuyUpgrade, which checks, takes the money and
 * only then raises the level. The field table and the outlook vector are indexed by the enum's
 * value, so their order must match it.
 */
#include "game/economy/upgrade_system.h"

#include <iterator>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_data.h"
#include "game/persistence/cache_util.h"
#include "game/ui/generic_ui.h"
#include "game/ui/ui_manager.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<UpgradeSystem>;
using UpgradeType = UpgradeSystem::UpgradeType;

// InitUI pairs this list by position with its array of buttons, so both must keep the same order.
constexpr UpgradeType kTypes[] = {UpgradeType::Net, UpgradeType::Speed, UpgradeType::Earning};

/// The outlooks of the upgrade buttons: one per state of the upgrade.
constexpr int32_t kOutlookAffordable = 0;
constexpr int32_t kOutlookTooExpensive = 1;
constexpr int32_t kOutlookMaxed = 2;
/// Texts of each outlook: the price and the level.
constexpr int32_t kCostText = 0;
constexpr int32_t kLevelText = 1;

/// Where each upgrade keeps its level, its highest level and its stored copy.
struct UpgradeFields {
    // Pointers to members: the level is read from and written to the live MainData through them,
    // so no second copy is held here.
    int32_t MainData::*level;
    int32_t MainData::*maxLevel;
    std::string_view key;
    std::string_view name;
};

// Net = 0 must stay first, Speed second and Earning third, because FieldsOf uses the enum's value
// as the index.
constexpr UpgradeFields kFields[] = {
    {&MainData::netUpgradeLevel, &MainData::maxNetUpgradeLevel, "netUpgradeLevel", "Net"},
    {&MainData::speedUpgradeLevel, &MainData::maxSpeedUpgradeLevel, "speedUpgradeLevel", "Speed"},
    {&MainData::earningUpgradeLevel, &MainData::maxEarningUpgradeLevel, "earningUpgradeLevel", "Earning"},
};

/// Null for a value outside the enumeration.
const UpgradeFields* FieldsOf(UpgradeType upgradeType) {
    // A negative value becomes a huge size_t, so the one upper-bound test rejects it too.
    const auto index = static_cast<size_t>(upgradeType);
    return index < std::size(kFields) ? &kFields[index] : nullptr;
}

}  // namespace

UpgradeSystem* UpgradeSystem::Instance() {
    if (UpgradeSystem* instance = Single::Recorded()) return instance;
    return Init();
}

UpgradeSystem* UpgradeSystem::Init() {
    return Single::Get([](UpgradeSystem& upgrades) { upgrades.Initialize(); });
}

// With nothing recorded yet, Init looks for an instance, which may be this very object; only an
// object that finds another one in place destroys its owner.
void UpgradeSystem::OnCreate() {
    UpgradeSystem* current = Single::Recorded();
    if (!current) current = Init();
    if (!current || current == this) return;
    engine::Log::Info("Destroying " + Owner().Name() + ", caused by one singleton instance");
    engine::Destroy(Owner());
}

void UpgradeSystem::Initialize() {
    Trace("UpgradeSystem.DebugEnabled");
    InitUI();
}

void UpgradeSystem::InitUI() {
    Trace("InitUI");
    if (UIManager* ui = UIManager::Instance()) {
        netUpgradeButton = ui->upgradesPanel.amountUpgradeButton;
        speedUpgradeButton = ui->upgradesPanel.moveUpgradeButton;
        earningUpgradeButton = ui->upgradesPanel.earningsUpgradeButton;
    }
    // The UI manager is looked up at each raise instead of being captured, so the handler does
    // nothing when there is none at that moment.
    OnSetActiveEvent().Add(*this, [](bool isShown) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        if (isShown) {
            ui->ShowUpgradePanel();
        } else {
            ui->HideUpgradePanel(false);
        }
    });
    const engine::Ref<engine::Button>* buttons[] = {&netUpgradeButton, &speedUpgradeButton,
                                                    &earningUpgradeButton};
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        engine::Button* button = buttons[i]->Get();
        if (!button) continue;
        // Captured by value, so each handler keeps the type of its own loop pass.
        const UpgradeType upgradeType = kTypes[i];
        button->onClick.Add(*this, [this, upgradeType] { OnClick_UpgradeButton(upgradeType); });
    }
    SetEnabled(true);
}

engine::Event<bool>& UpgradeSystem::OnSetActiveEvent() {
    // The event is made on first access; each later access, a raise included, takes the other
    // branch and traces.
    if (!onSetActiveEvent_) {
        onSetActiveEvent_ = std::make_unique<engine::Event<bool>>();
    } else {
        Trace("Event OnSetActiveEvent is called");
    }
    return *onSetActiveEvent_;
}

void UpgradeSystem::ShowPanel() {
    Trace("Show panel");
    // Set before the event is raised, so a handler that reads the flag sees the new state.
    isPanelOpened = true;
    OnSetActiveEvent().Raise(true);
}

void UpgradeSystem::HidePanel() {
    Trace("Hide panel");
    isPanelOpened = false;
    OnSetActiveEvent().Raise(false);
}

void UpgradeSystem::OnFrame() {
    if (!isPanelOpened) return;
    // The outlooks are gathered on the first frame with the panel open and then kept; buttons
    // swapped later are picked up only after the flag is cleared.
    if (!isButtonOutlooksInitialized) InitButtonOutlooks();
    for (UpgradeType upgradeType : kTypes)
        RefreshOutlook(upgradeType);
}

void UpgradeSystem::InitButtonOutlooks() {
    buttonOutlooks.clear();
    for (const engine::Ref<engine::Button>* button :
         {&netUpgradeButton, &speedUpgradeButton, &earningUpgradeButton}) {
        engine::Button* target = button->Get();
        // A missing button still gets a null entry, so the entries after it keep their enum index.
        buttonOutlooks.emplace_back(target ? target->Get<ButtonOutlook>() : nullptr);
    }
    isButtonOutlooksInitialized = true;
}

void UpgradeSystem::RefreshOutlook(UpgradeType upgradeType) {
    const size_t index = static_cast<size_t>(upgradeType);
    ButtonOutlook* outlook = index < buttonOutlooks.size() ? buttonOutlooks[index].Get() : nullptr;
    if (!outlook) return;
    // The texts go to the look that is current before the switch; a switched-to look shows its
    // texts from the next frame on.
    if (!IsMaxLevel(upgradeType)) {
        outlook->ChangeCurrentOutlookText(kCostText, GenericUI::ShortMoney(GetUpgradeCost(upgradeType)));
        // Stored levels count from 0 and the player sees them from 1. Widening to int64_t keeps
        // the + 1 from overflowing at the largest int32_t.
        outlook->ChangeCurrentOutlookText(kLevelText,
                                          fmt::format("LEVEL {0}", int64_t{GetLevel(upgradeType)} + 1));
        outlook->SetOutlook(IsEnoughMoney(upgradeType) ? kOutlookAffordable : kOutlookTooExpensive, false);
    } else {
        outlook->ChangeCurrentOutlookText(kLevelText, fmt::format("MAX {0}", GetMaxLevel(upgradeType)));
        outlook->SetOutlook(kOutlookMaxed, false);
    }
}

// Level 0 costs 1.0 × 100 = 100, level 1 about 1.1 × 200 = 220, and level 10 about 2.0 × 1100 =
// 2200.
double UpgradeSystem::UpgradeCost(int32_t level) {
    const float l = static_cast<float>(level);
    const float cost = (l * 0.1f + 1.0f) * (l * 100.0f + 100.0f);
    return static_cast<double>(cost);
}

// Gives 0 without main data or for an unknown type. GetMaxLevel does the same, so IsMaxLevel then
// holds (0 + 1 >= 0) and nothing can be bought.
int32_t UpgradeSystem::GetLevel(UpgradeType upgradeType) const {
    const MainData* data = MainData::Instance();
    const UpgradeFields* fields = FieldsOf(upgradeType);
    return data && fields ? data->*fields->level : 0;
}

int32_t UpgradeSystem::GetMaxLevel(UpgradeType upgradeType) const {
    const MainData* data = MainData::Instance();
    const UpgradeFields* fields = FieldsOf(upgradeType);
    return data && fields ? data->*fields->maxLevel : 0;
}

double UpgradeSystem::GetUpgradeCost(UpgradeType upgradeType) const {
    return UpgradeCost(GetLevel(upgradeType));
}

bool UpgradeSystem::IsEnoughMoney(UpgradeType upgradeType) const {
    const MainData* data = MainData::Instance();
    // A price equal to the money held is still affordable.
    return data && GetUpgradeCost(upgradeType) <= data->money;
}

bool UpgradeSystem::IsMaxLevel(UpgradeType upgradeType) const {
    // Levels count from 0, so the top one is the maximum minus 1: with a maximum of 10, level 8
    // can still be raised (9 < 10) and level 9 is maxed (10 >= 10).
    return int64_t{GetLevel(upgradeType)} + 1 >= GetMaxLevel(upgradeType);
}

bool UpgradeSystem::IsCanBuy(UpgradeType upgradeType) const {
    return IsEnoughMoney(upgradeType) && int64_t{GetLevel(upgradeType)} + 1 < GetMaxLevel(upgradeType);
}

// The price is worked out from the current level, so this must run before AddLevel: a purchase at
// level 0 takes 100, but after the raise it would take about 220.
void UpgradeSystem::TakeMoney(UpgradeType upgradeType) {
    if (MainData* data = MainData::Instance()) data->AddMoney(-GetUpgradeCost(upgradeType));
}

void UpgradeSystem::AddLevel(UpgradeType upgradeType, int32_t count) {
    MainData* data = MainData::Instance();
    const UpgradeFields* fields = FieldsOf(upgradeType);
    if (!data || !fields) return;
    // A reference into the main data, so the sum changes the live level before it is stored. There
    // is no cap here; IsCanBuy keeps purchases below the maximum.
    int32_t& level = data->*fields->level;
    level += count;
    CacheUtil::Set(fields->key, level);
}

void UpgradeSystem::Upgrade(UpgradeType upgradeType) {
    AddLevel(upgradeType, 1);
}

void UpgradeSystem::OnClick_UpgradeButton(UpgradeType upgradeType) {
    const UpgradeFields* fields = FieldsOf(upgradeType);
    Trace("OnClick_UpgradeButton {0}", fields ? fields->name : std::string_view());
    TryBuyUpgrade(upgradeType);
}

void UpgradeSystem::TryBuyUpgrade(UpgradeType upgradeType) {
    // Checked at the click itself, because the look on the button is only as fresh as the last
    // OnFrame.
    if (!IsCanBuy(upgradeType)) return;
    TakeMoney(upgradeType);
    Upgrade(upgradeType);
    // Set before the game manager is told, so its handler can already see which upgrade was
    // bought.
    lastBuyedUpgrade = upgradeType;
    if (GameManager* game = GameManager::Instance()) game->OnEvent_UpgradeBuyed();
}

// Only the debug settings are exposed; the buttons are taken from the UI manager in InitUI.
void UpgradeSystem::Reflect(engine::Fields& f) {
    f("isDebug", isDebug);
    f("debugColor", debugColor);
}

}  // namespace sniper
