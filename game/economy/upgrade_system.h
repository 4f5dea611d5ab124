#pragma once
// UpgradeSystem: sells the three upgrades (net, speed, earning) for the main money. The levels
// live in the main data and are stored under one key each; the price grows with the level. While
// its panel is open it refreshes each upgrade button's look (affordable, too expensive, maxed)
// and its price and level texts every frame. A purchase takes the money, raises and stores the
// level and tells the game manager, which gives the haptic.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "game/foundation/d_log.h"
#include "game/ui/button_outlook.h"

namespace sniper {

class UpgradeSystem : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "UpgradeSystem";

    enum class UpgradeType : int32_t { Net = 0, Speed = 1, Earning = 2 };

    engine::Ref<engine::Button> netUpgradeButton;
    engine::Ref<engine::Button> speedUpgradeButton;
    engine::Ref<engine::Button> earningUpgradeButton;
    /// The looks are refreshed every frame while set; only ShowPanel and HidePanel change it.
    bool isPanelOpened = false;
    UpgradeType lastBuyedUpgrade = UpgradeType::Net;
    bool isButtonOutlooksInitialized = false;
    /// The outlook of each button in type order (net, speed, earning).
    std::vector<engine::Ref<ButtonOutlook>> buttonOutlooks;
    /// This object's own debug switch and colour (designer-set, not class-wide). Its lines come
    /// out in "#ffffff": the colour lookup reads class-wide colours only.
    bool isDebug = false;
    engine::Color debugColor{0, 0, 0, 0};

    /// The instance; the first access finds it and runs its set-up. Null when the scene has none.
    static UpgradeSystem* Instance();

    void ShowPanel();
    void HidePanel();
    /// Raised with true when the panel is shown and false when it is hidden.
    engine::Event<bool>& OnSetActiveEvent();

    /// Price of the next level: (level × 0.1 + 1) × (level × 100 + 100), in single precision.
    static double UpgradeCost(int32_t level);

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    static UpgradeSystem* Init();
    void Initialize();
    void InitUI();
    void InitButtonOutlooks();
    void RefreshOutlook(UpgradeType upgradeType);

    int32_t GetLevel(UpgradeType upgradeType) const;
    int32_t GetMaxLevel(UpgradeType upgradeType) const;
    double GetUpgradeCost(UpgradeType upgradeType) const;
    bool IsEnoughMoney(UpgradeType upgradeType) const;
    bool IsMaxLevel(UpgradeType upgradeType) const;
    bool IsCanBuy(UpgradeType upgradeType) const;
    void TakeMoney(UpgradeType upgradeType);
    void AddLevel(UpgradeType upgradeType, int32_t count);
    void Upgrade(UpgradeType upgradeType);
    void OnClick_UpgradeButton(UpgradeType upgradeType);
    void TryBuyUpgrade(UpgradeType upgradeType);

    template <class... Args>
    void Trace(fmt::format_string<Args...> format, Args&&... args) const {
        if (!isDebug) return;
        DLog::D(DLogCaller{kDebugName, nullptr}, fmt::format(format, std::forward<Args>(args)...));
    }

    std::unique_ptr<engine::Event<bool>> onSetActiveEvent_;
};

}  // namespace sniper
