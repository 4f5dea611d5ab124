#pragma once
// MainData: the one holder of the game's run state — game state, main money, the zero-based level
// counter, the upgrade levels, the vibration setting, reward and ad-pacing tuning and the offline
// income check. Stored values are loaded through CacheUtil on first use and written back on
// every change; the money-changed event is raised once per frame after a change.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/loop/routine.h"
#include "game/flow/level_limits.h"
#include "game/foundation/debug_log.h"
#include "game/ui/level_counter.h"

namespace sniper {

class MainData : public engine::Behaviour, public LevelCounter {
public:
    static constexpr std::string_view kDebugName = "MainData";
    using Debug = DebugLog<MainData>;

    enum class GameState : int32_t {
        TapToStartWindow = 0,
        PlayingAnimation = 1,
        PlayingGame = 2,
        LevelComplete = 3,
        LevelFail = 4,
        RewardRecieved = 5,
        HoldInput = 6,
    };
    enum class RewardType : int32_t { Level = 0, MiniGame = 1, Offline = 2 };

    /// The highest value of the level counter: the last level a player can reach. A stored counter
    /// outside 0..kLastLevelCounter is reported, kept aside and reset to 0 at set-up.
    static constexpr int32_t kLastLevelCounter = kMaxLevelNumber - 1;

    // ---- designer-set ----
    /// Erase the stored progress at set-up (a developer switch).
    bool clearPlayerPrefsOnStart = false;
    /// First-run money: 8000 when on, 200 when off.
    bool startWithMoney = false;
    /// Mini-game reward at counter 0.
    float baseMiniGameReward = 600;
    /// Growth of the mini-game reward per level (0.1 = +10 % per level).
    float nextMiniGameRewardPercent = 0.1f;
    /// Seconds of game time before the first interstitial request.
    float interStartDelay = 0;
    /// Seconds of game time between interstitial requests.
    float interIntervalDelay = 0;
    /// Seconds of game time that interstitial requests pause after a rewarded ad.
    float afterRewardDelay = 0;
    /// Factor of the offline reward.
    float offlineIncomeMul = 0;
    /// Income per second that the offline reward pays for; 0 switches the offline reward off.
    double idleIncomePerSecond = 0;
    int32_t maxNetUpgradeLevel = 0;
    int32_t maxEarningUpgradeLevel = 0;
    int32_t maxSpeedUpgradeLevel = 0;

    // ---- run state ----
    /// Main money balance (stored as "money").
    double money = 200;
    /// Money changed since the last frame; starts set, so the first frame raises the event.
    bool isMoneyChanged = true;
    engine::Event<> OnMoneyChangeEvent;
    /// Zero-based level counter (stored as "currentLevel"), 0..kLastLevelCounter; the player sees
    /// LevelNumber().
    int32_t currentLevel = 0;
    /// Unix seconds of the last close, 0 when none (stored as "CloseTime").
    int32_t pastCloseTime = 0;
    /// Unix seconds of the last offline check.
    int32_t nowTime = 0;
    /// Seconds of absence that the offline reward pays for (at most 18000).
    int32_t timeToReward = 0;
    /// Income per second used by the offline reward.
    double ips = 0;
    /// Last computed offline reward.
    double reward = 0;
    /// Vibration setting; loaded and stored by the game manager.
    bool isVibration = true;
    GameState gameState = GameState::TapToStartWindow;
    int32_t netUpgradeLevel = 0;
    int32_t earningUpgradeLevel = 0;
    int32_t speedUpgradeLevel = 0;

    /// The instance; the first access looks it up and loads the stored values. Null when the
    /// scene has none.
    static MainData* Instance();
    static bool IsInitialized();

    bool IsPlaying() const {
        return gameState == GameState::PlayingAnimation || gameState == GameState::PlayingGame;
    }
    double netEffect() const { return netUpgradeLevel * 0.5 + 0.5; }
    double moveEffect() const { return speedUpgradeLevel * 0.1 + 1.6; }
    double earningEffect() const { return (earningUpgradeLevel + 1.0) * 30.0; }
    /// The level number shown to the player: counter + 1, within 1..kMaxLevelNumber.
    int32_t LevelNumber() const override;
    int32_t CurrentLevel() const override { return currentLevel; }

    /// Adds to the main money (negative to spend) and stores it at once. A change that would make
    /// the money NaN or infinite is refused with an error.
    void AddMoney(double value);
    void AddEarnings();
    float GetEarningsValue() const;
    /// Advances the level counter by one and stores it; at kLastLevelCounter the player stays on
    /// the last level.
    void IncreaceLevel() override;
    /// Pays the level reward; the multiplied one only once a rewarded ad reports success.
    void TryAddLevelReward(bool isX3);
    void TryAddMinigameReward(bool isX3);
    double GetLevelRewardValue() const override { return 50; }
    double GetMiniGameRewardValue() const;
    /// Offline reward for the recorded absence; consumes the stored close time.
    double GetOfflineRewardValue();
    /// The amount of the given kind of reward (a number despite the name).
    double GetRewardText(RewardType rewardType);
    /// Starts the offline-income check.
    void OpenOfflinePanel();
    void CalculateIdleIncome() {}
    /// Income per second (idleIncomePerSecond).
    double GetCurrentIPS() const { return idleIncomePerSecond; }

    /// "Level Number" = counter + 1.
    static std::map<std::string, int32_t> GetStandartParameters();
    /// Deletes the stored progress keys from the store (the cache keeps what it read).
    static void ClearGamePP();
    /// A developer's money cheat.
    void CheatMoney() { AddMoney(100000); }

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    static MainData* Init();
    void Initialize();
    /// Reads the stored counter; one that no level can be built from is kept aside and reset.
    void LoadLevelCounter();
    void AddReward(RewardType rewardType, float _multi);
    engine::Routine OfflineCheck();
};

}  // namespace sniper
