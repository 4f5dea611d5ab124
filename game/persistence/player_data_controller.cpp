/*
 * Holds the progress record in memory; AddMoney and IncreaseDamage make sure it is loaded, change
 * it, save it and refresh the display. The record and the SaveLoadSystem are both empty until Load
 * fills them, at the first frame or at an earlier call that needs the record. Save, UpdateDamageUI
 * and CalculateIncreaseDamageCost dereference the record unchecked, so they must run after that.
 */
#include "game/persistence/player_data_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/fields.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "game/persistence/damage_upgrade_ui.h"

namespace sniper::Leveling {

void PlayerDataController::SetMoneyTextWriter(MoneyTextWriter writer) {
    // Stored with the world rather than in the controller, so the writer can be installed before a
    // controller or a record exists; Load then shows the money through it.
    engine::World::Current().Statics<Hooks>().moneyTextWriter = std::move(writer);
    PlayerDataController* controller = engine::SingleInstance<PlayerDataController>::Recorded();
    if (controller && controller->_playerData) controller->UpdateDamageUI();
}

void PlayerDataController::OnFirstFrame() {
    if (_playerData) {
        UpdateDamageUI();
        return;
    }
    Load();
}

void PlayerDataController::Load() {
    _saveLoadSystem.emplace();
    std::optional<PlayerData> stored = _saveLoadSystem->Load();
    _playerData = stored ? std::move(*stored) : PlayerData{};
    ClampLoadedRecord();
    UpdateDamageUI();
}

void PlayerDataController::ClampLoadedRecord() {
    DamageStat& stat = _playerData->PlayerStats.DamageStat;
    // A copy, because the clamps below write through the reference and the warning needs the old
    // numbers.
    const DamageStat stored = stat;
    stat.Level = std::clamp(stat.Level, 1, kMaxDamageLevel);
    stat.Damage = std::clamp(stat.Damage, 1, kMaxDamageLevel);
    if (stat.Level != stored.Level || stat.Damage != stored.Damage) {
        engine::Log::Warning(
            "PlayerDataController: stored damage {0} at level {1} is outside 1 to {2}; using damage {3} at "
            "level {4}",
            stored.Damage, stored.Level, kMaxDamageLevel, stat.Damage, stat.Level);
    }
}

void PlayerDataController::EnsureLoaded() {
    // A caller before the first frame gets the stored record rather than a blank one that would
    // overwrite it at the next save.
    if (!_playerData) Load();
}

PlayerData& PlayerDataController::Data() {
    EnsureLoaded();
    return *_playerData;
}

int32_t PlayerDataController::Damage() {
    return Data().PlayerStats.DamageStat.Damage;
}

int32_t PlayerDataController::Money() {
    return Data().Money;
}

void PlayerDataController::Save() {
    _saveLoadSystem->Save(*_playerData);
}

void PlayerDataController::AddMoney(int32_t money) {
    EnsureLoaded();
    // 64 bits hold any sum of two int32: 2,147,483,000 + 1,000 gives 2,147,484,000, which the
    // clamp brings down to 2,147,483,647.
    const int64_t sum = int64_t{_playerData->Money} + money;
    _playerData->Money = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    Save();
    UpdateDamageUI();
}

void PlayerDataController::IncreaseDamage() {
    EnsureLoaded();
    DamageStat& stat = _playerData->PlayerStats.DamageStat;
    if (stat.Level >= kMaxDamageLevel) {
        engine::Log::Warning("PlayerDataController: damage level {0} is the highest; no upgrade is sold",
                             stat.Level);
        return;
    }
    // The price must be taken before the level rises: at level 3 it is 600, afterwards 800.
    AddMoney(-CalculateIncreaseDamageCost());
    stat.Level += 1;
    stat.Damage = stat.Damage < kMaxDamageLevel ? stat.Damage + 1 : kMaxDamageLevel;
    // AddMoney saved and drew the record with the old level; this stores and shows the new one.
    Save();
    UpdateDamageUI();
    if (OnDataChanged.HasHandlers()) OnDataChanged.Raise();
}

int32_t PlayerDataController::CalculateIncreaseDamageCost() {
    // The level is kept in range, but Data() hands out the record: never multiply past int32.
    return std::clamp(_playerData->PlayerStats.DamageStat.Level, 1, kMaxDamageLevel) * kDamageCostPerLevel;
}

void PlayerDataController::UpdateDamageUI() {
    // The money text is written before the button is checked, so it works without one.
    const int32_t money = _playerData->Money;
    if (auto& writer = engine::World::Current().Statics<Hooks>().moneyTextWriter)
        writer(fmt::format("{0}", money));
    const int32_t cost = CalculateIncreaseDamageCost();
    DamageUpgradeUI* ui = _damageUpgradeUI.Get();
    if (!ui) return;
    ui->SetCost(cost);
    ui->SetLevel(_playerData->PlayerStats.DamageStat.Level);
    // Money equal to the cost is enough: at level 1, 200 enables the button and 199 does not.
    if (money < cost || _playerData->PlayerStats.DamageStat.Level >= kMaxDamageLevel) {
        ui->DeactivateButton();
    } else {
        ui->ActivateButton();
    }
}

void PlayerDataController::Reflect(engine::Fields& f) {
    f("_damageUpgradeUI", _damageUpgradeUI);
}

}  // namespace sniper::Leveling
