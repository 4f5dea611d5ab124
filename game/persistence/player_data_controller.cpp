#include "game/persistence/player_data_controller.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "game/persistence/damage_upgrade_ui.h"

namespace sniper::Leveling {

void PlayerDataController::SetMoneyTextWriter(MoneyTextWriter writer) {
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
    UpdateDamageUI();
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
    _playerData->Money += money;
    Save();
    UpdateDamageUI();
}

void PlayerDataController::IncreaseDamage() {
    EnsureLoaded();
    AddMoney(-CalculateIncreaseDamageCost());
    DamageStat& stat = _playerData->PlayerStats.DamageStat;
    stat.Level += 1;
    stat.Damage += 1;
    Save();
    UpdateDamageUI();
    if (OnDataChanged.HasHandlers()) OnDataChanged.Raise();
}

int32_t PlayerDataController::CalculateIncreaseDamageCost() {
    return _playerData->PlayerStats.DamageStat.Level * 200;
}

void PlayerDataController::UpdateDamageUI() {
    const int32_t money = _playerData->Money;
    if (auto& writer = engine::World::Current().Statics<Hooks>().moneyTextWriter)
        writer(fmt::format("{0}", money));
    const int32_t cost = CalculateIncreaseDamageCost();
    DamageUpgradeUI* ui = _damageUpgradeUI.Get();
    if (!ui) return;
    ui->SetCost(cost);
    ui->SetLevel(_playerData->PlayerStats.DamageStat.Level);
    if (money < cost) {
        ui->DeactivateButton();
    } else {
        ui->ActivateButton();
    }
}

void PlayerDataController::Reflect(engine::Fields& f) {
    f("_damageUpgradeUI", _damageUpgradeUI);
}

}  // namespace sniper::Leveling
