/*
 * Loads the player's progress, changes it and stores each change at once. Rewards of every kind
 * end in AddMoney, which saves the balance and sets a flag; OnFrame later turns that flag into one
 * event. The offline reward takes two steps: OfflineCheck measures the absence and the income
 * rate, and GetOfflineRewardValue computes the amount from them, so the check has to run first.
 * Other managers are looked up at the moment of use and skipped when absent.
 */
#include "game/flow/main_data.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "game/economy/show_ads.h"
#include "game/flow/game_manager.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/damaged_value.h"
#include "game/persistence/player_prefs.h"
#include "game/ui/ui_manager.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<MainData>;

constexpr std::string_view kMoneyKey = "money";
constexpr std::string_view kCurrentLevelKey = "currentLevel";
constexpr std::string_view kCloseTimeKey = "CloseTime";
constexpr double kFirstRunMoney = 200;
constexpr double kFirstRunMoneyRich = 8000;
constexpr int32_t kOfflinePanelMinSeconds = 120;
constexpr int32_t kOfflineRewardMaxSeconds = 18000;  // five hours
constexpr float kOfflineCheckDelay = 0.4f;
constexpr std::string_view kRewardPlacement = "level_reward_x3";

int32_t UnixSeconds() {
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

MainData* MainData::Instance() {
    if (MainData* instance = Single::Recorded()) return instance;
    return Init();
}

bool MainData::IsInitialized() {
    return Single::Record().isInitialized;
}

MainData* MainData::Init() {
    return Single::Get([](MainData& data) { data.Initialize(); });
}

void MainData::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

void MainData::Initialize() {
    Debug::D("MainData.DebugEnabled");
    // Has to run before the reads below: deleting a key does not remove a value the cache has
    // already read.
    if (clearPlayerPrefsOnStart) {
        engine::Log::Error("Caution! Player Prefs Cleared!");
        ClearGamePP();
    }
    if (PlayerPrefs::IsShowPlayerPrefs()) {
        DLog::D(Debug::Caller(), "PlayerPrefs.DebugEnabled", engine::Color::Red);
    }
    // The start sum is a fallback for when no money is stored, so switching startWithMoney does
    // not change an existing balance.
    money = CacheUtil::Get(kMoneyKey, startWithMoney ? kFirstRunMoneyRich : kFirstRunMoney);
    LoadLevelCounter();
    netUpgradeLevel = CacheUtil::Get("netUpgradeLevel", int32_t{0});
    earningUpgradeLevel = CacheUtil::Get("earningUpgradeLevel", int32_t{0});
    speedUpgradeLevel = CacheUtil::Get("speedUpgradeLevel", int32_t{0});
}

void MainData::LoadLevelCounter() {
    const int32_t stored = CacheUtil::Get(kCurrentLevelKey, int32_t{0});
    // Both ends are valid: 999999 is accepted and shown as level 1000000, while a stored 1000000
    // is reset.
    if (stored >= 0 && stored <= kLastLevelCounter) {
        currentLevel = stored;
        return;
    }
    // A negative counter builds no level and one past the last overflows what is shown: either
    // would lock the player out on every start, so start again from the first level.
    const std::string backup = KeepDamagedValue(kCurrentLevelKey);
    engine::Log::Error(
        "MainData: stored \"{0}\" {1} is not a level counter (0 to {2}); {3} and started again from level 1",
        kCurrentLevelKey, stored, kLastLevelCounter,
        backup.empty() ? "could not keep it" : "kept it as \"" + backup + "\"");
    currentLevel = 0;
    // Overwrites the stored counter, so the backup above has to be taken first. Writing 0 back
    // also keeps the next start from reporting the same value again.
    CacheUtil::Set(kCurrentLevelKey, currentLevel);
}

int32_t MainData::LevelNumber() const {
    // Clamping before adding keeps the result in range even if the public field was set to
    // something odd: -5 gives 1, and the highest int32 gives 1000000 without overflowing.
    return std::clamp(currentLevel, 0, kLastLevelCounter) + 1;
}

void MainData::OnFrame() {
    if (!isMoneyChanged) return;
    // Cleared before the event is raised, so a listener that changes the money sets it again and
    // gets another event next frame. Several changes within one frame share a single event.
    isMoneyChanged = false;
    OnMoneyChangeEvent.Raise();
}

void MainData::AddMoney(double value) {
    // The sum is checked before anything is assigned, so a refused change leaves balance, store
    // and flag alone. There is no floor at zero: a caller that spends must check the balance
    // itself.
    const double sum = money + value;
    if (!std::isfinite(sum)) {
        engine::Log::Error("MainData: money {0} + {1} is not a number; the money stays {0}", money, value);
        return;
    }
    money = sum;
    CacheUtil::Set(kMoneyKey, money);
    isMoneyChanged = true;
}

void MainData::AddEarnings() {
    AddMoney(GetEarningsValue());
}

float MainData::GetEarningsValue() const {
    // Widened to 64 bits before the arithmetic so that a very high upgrade level cannot overflow.
    // Level 4 gives (4 + 1) * 30 = 150.
    return static_cast<float>((int64_t{earningUpgradeLevel} + 1) * 30);
}

void MainData::IncreaceLevel() {
    if (currentLevel < kLastLevelCounter) {
        // A counter below zero counts as -1 and so moves to 0, the first level; otherwise 5 simply
        // becomes 6.
        currentLevel = std::max(currentLevel, -1) + 1;
    } else {
        currentLevel = kLastLevelCounter;
        engine::Log::Info("MainData: level {0} is the last one; the player stays on it", kMaxLevelNumber);
    }
    CacheUtil::Set(kCurrentLevelKey, currentLevel);
    // The UI gets the zero-based counter, not the number shown to the player.
    if (UIManager* ui = UIManager::Instance()) ui->UpdateCurrentLevel(currentLevel);
}

void MainData::TryAddLevelReward(bool isX3) {
    Debug::D("TryAddLevelReward {0}", isX3);
    if (isX3) {
        ShowAds* ads = ShowAds::Instance();
        if (!ads) return;  // no gateway: the same as an ad that never answers
        ads->ShowRewardAd(
            [] {
                // Looked up again instead of captured, because the component may be gone by the
                // time the ad finishes.
                MainData* data = MainData::Instance();
                if (!data) return;
                Debug::D("RewardRecieved {0}", true);
                // Pays 50 * 3 = 150. The game manager hears of it afterwards, when the balance
                // already includes the reward.
                data->AddReward(RewardType::Level, 3);
                if (GameManager* game = GameManager::Instance()) game->OnEvent_LevelRewardRecieved();
            },
            kRewardPlacement, nullptr);
        return;
    }
    Debug::D("RewardRecieved {0}", isX3);
    AddReward(RewardType::Level, 1);
    if (GameManager* game = GameManager::Instance()) game->OnEvent_LevelRewardRecieved();
}

// Works like TryAddLevelReward, with the multiplied reward waiting for the ad, but the game
// manager is not notified.
void MainData::TryAddMinigameReward(bool isX3) {
    Debug::D("TryAddMinigameReward {0}", isX3);
    if (isX3) {
        ShowAds* ads = ShowAds::Instance();
        if (!ads) return;
        ads->ShowRewardAd(
            [] {
                MainData* data = MainData::Instance();
                if (!data) return;
                Debug::D("RewardRecieved {0}", true);
                data->AddReward(RewardType::MiniGame, 3);
            },
            kRewardPlacement, nullptr);
        return;
    }
    Debug::D("RewardRecieved {0}", isX3);
    AddReward(RewardType::MiniGame, 1);
}

double MainData::GetMiniGameRewardValue() const {
    // Single precision on purpose: the tuning values are floats and the reward is read as such.
    return static_cast<double>(baseMiniGameReward *
                               (nextMiniGameRewardPercent * static_cast<float>(currentLevel) + 1.0f));
}

// Not a plain read for the offline kind, which resets the stored close time through
// GetOfflineRewardValue.
double MainData::GetRewardText(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::Level:
            return GetLevelRewardValue();
        case RewardType::MiniGame:
            return GetMiniGameRewardValue();
        case RewardType::Offline:
            return GetOfflineRewardValue();
    }
    return 0;
}

void MainData::AddReward(RewardType rewardType, float _multi) {
    Debug::D("MainData.GetReward({0},{1},money:{2}", static_cast<int32_t>(rewardType), _multi, money);
    switch (rewardType) {
        case RewardType::Level:
            AddMoney(GetLevelRewardValue() * _multi);
            break;
        case RewardType::MiniGame:
            AddMoney(_multi * GetMiniGameRewardValue());
            break;
        case RewardType::Offline:
            // Computed afresh here. The absence and rate are kept between calls, so the amount
            // paid equals one shown earlier through GetRewardText, before the multiplier.
            AddMoney(GetOfflineRewardValue() * _multi);
            if (UIManager* ui = UIManager::Instance()) ui->HideOfflineBonusPanel();
            break;
    }
}

void MainData::OpenOfflinePanel() {
    Debug::D("OpenOfflinePanel");
    StartRoutine(OfflineCheck());
}

engine::Routine MainData::OfflineCheck() {
    if (PlayerPrefs::HasKey(kCloseTimeKey)) {
        pastCloseTime = PlayerPrefs::GetInt(kCloseTimeKey);
    } else {
        // Zero stands for "no close recorded", which the test after the wait uses to skip the
        // reward.
        PlayerPrefs::SetInt(kCloseTimeKey, 0);
        pastCloseTime = 0;
    }
    // Taken before the wait, so the delay does not count as absence.
    nowTime = UnixSeconds();
    co_await engine::WaitSeconds{kOfflineCheckDelay};
    ips = GetCurrentIPS();
    if (ips != 0 && pastCloseTime != 0) {
        timeToReward = nowTime - pastCloseTime;
        // Strictly more than the minimum: 120 seconds opens no panel, 121 does.
        if (timeToReward > kOfflinePanelMinSeconds) {
            if (GameManager* game = GameManager::Instance()) game->OnEvent_OpenOfflineBonusPanel();
        }
    }
}

double MainData::GetOfflineRewardValue() {
    Debug::D("GetOfflineRewardValue");
    pastCloseTime = 0;
    PlayerPrefs::SetInt(kCloseTimeKey, 0);
    // Caps the absence: seven hours (25200 s) count as 18000. With 3 per second and a factor of
    // 0.5 that pays 3 * 18000 * 0.5 = 27000. Capping again on a later call changes nothing.
    timeToReward = std::min(timeToReward, kOfflineRewardMaxSeconds);
    reward = ips * timeToReward * offlineIncomeMul;
    return reward;
}

std::map<std::string, int32_t> MainData::GetStandartParameters() {
    MainData* data = Instance();
    return {{"Level Number", data ? data->LevelNumber() : 1}};
}

// Values already loaded into the members stay, so the next AddMoney or IncreaceLevel writes them
// to the store again.
void MainData::ClearGamePP() {
    engine::Log::Info("Game PP Cleared");
    for (std::string_view key :
         {"CloseTime", "currentLevel", "money", "lastExitTime", "level", "freeSpinsCount", "currentGiftId"}) {
        PlayerPrefs::DeleteKey(key);
    }
}

// Lists the designer-set values. Money, counter and upgrade levels are left out because Initialize
// loads them from the cache.
void MainData::Reflect(engine::Fields& f) {
    f("clearPlayerPrefsOnStart", clearPlayerPrefsOnStart);
    f("startWithMoney", startWithMoney);
    f("baseMiniGameReward", baseMiniGameReward);
    f("nextMiniGameRewardPercent", nextMiniGameRewardPercent);
    f("interStartDelay", interStartDelay);
    f("interIntervalDelay", interIntervalDelay);
    f("afterRewardDelay", afterRewardDelay);
    f("offlineIncomeMul", offlineIncomeMul);
    f("idleIncomePerSecond", idleIncomePerSecond);
    f("maxNetUpgradeLevel", maxNetUpgradeLevel);
    f("maxEarningUpgradeLevel", maxEarningUpgradeLevel);
    f("maxSpeedUpgradeLevel", maxSpeedUpgradeLevel);
}

}  // namespace sniper
