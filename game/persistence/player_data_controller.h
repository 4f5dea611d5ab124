#pragma once
// PlayerDataController: owns the player's progress record (money, rifle damage and its upgrade
// level). It loads the record before its first frame, saves it after every change and keeps the
// damage-upgrade button and the status panel's money text up to date.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/persistence/player_data.h"
#include "game/persistence/save_load_system.h"
#include "game/persistence/singleton.h"

namespace sniper::Leveling {

class DamageUpgradeUI;

class PlayerDataController : public Singleton<PlayerDataController> {
public:
    /// Shows the money on the status panel. The UI manager installs it (the panel's money text);
    /// until then the money is shown nowhere.
    using MoneyTextWriter = std::function<void(const std::string& text)>;

    /// Raised after a damage upgrade (not after AddMoney).
    engine::Event<> OnDataChanged;
    /// The upgrade button kept up to date (designer-set, optional).
    engine::Ref<DamageUpgradeUI> _damageUpgradeUI;

    /// Installs the running world's money-text writer and shows the current money through it
    /// when a record is loaded.
    static void SetMoneyTextWriter(MoneyTextWriter writer);

    /// Damage of the next shot.
    int32_t Damage();
    int32_t Money();
    /// Adds `money` (negative to spend), saves and refreshes the upgrade UI. The balance stops at
    /// the ends of int32 instead of wrapping.
    void AddMoney(int32_t money);
    /// Buys one damage upgrade for Level x 200, whether or not the money suffices (the button's
    /// clickable state is the only guard): money may go below 0. At kMaxDamageLevel nothing is
    /// sold and nothing is paid.
    void IncreaseDamage();

    /// The record in memory; loaded on first use if the first frame has not come yet.
    PlayerData& Data();

    void Initialize() override {}
    void OnFirstFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Hooks {
        MoneyTextWriter moneyTextWriter;
    };

    void Load();
    /// Brings a stored record's damage and level into 1..kMaxDamageLevel, so that no cost or
    /// increment on them can overflow.
    void ClampLoadedRecord();
    void EnsureLoaded();
    void Save();
    void UpdateDamageUI();
    int32_t CalculateIncreaseDamageCost();

    std::optional<PlayerData> _playerData;
    std::optional<SaveLoadSystem> _saveLoadSystem;
};

}  // namespace sniper::Leveling
