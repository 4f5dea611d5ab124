#pragma once
// GameManager: the one flow controller. It starts the game (frame rate, vibration setting,
// publisher SDK, tap-to-start screen, first level), moves the game state on the player's clicks
// and on game events, and raises GameStarted when a level is started from the tap-to-start
// screen. Each handler is a short fixed sequence of calls into the main data, the level manager,
// the UI manager, the menu camera and the timed actions; the order of the calls matters.

#include <functional>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/math/types.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class GameManager : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "GameManager";
    using Debug = DebugLog<GameManager>;

    /// Turns a polled value into a change callback. The cached value starts at T's default, so a
    /// value that stays at the default never calls back.
    template <class T>
    class OnChangeBool {
    public:
        std::function<T()> Value;
        T cachedValue{};
        std::function<void(T)> onChangeEvent;

        /// Evaluates Value; on a change evaluates it again, caches that and calls back with it.
        void Poll() {
            if (!Value) return;
            if (Value() == cachedValue) return;
            cachedValue = Value();
            if (onChangeEvent) onChangeEvent(cachedValue);
        }
    };

    /// Class-wide size factors published for other components.
    struct SizeFactors {
        float GuySize = 1;
        float RollerSize = 1;
    };

    /// Game-clock time (seconds of game time) before which a restart click is ignored.
    double onClick_RestartDelay = 0;
    /// Raised when a level is started from the tap-to-start screen.
    engine::Event<> GameStarted;
    OnChangeBool<bool> isBigChange;
    OnChangeBool<bool> isWithoutUIChange;

    // ---- designer-set ----
    /// Switch for the large-size factors.
    bool isBig = false;
    /// GuySize while isBig is on.
    float guySize = 1.5f;
    /// RollerSize while isBig is on.
    float rollerSize = 0.66f;
    /// Switch for hiding the whole UI.
    bool isWithoutUI = false;

    /// The instance; the first access finds it and runs its set-up. Null when the scene has none.
    static GameManager* Instance();
    static bool IsInitialized();
    static float GuySize() { return Sizes().GuySize; }
    static float RollerSize() { return Sizes().RollerSize; }

    // ---- buttons ----
    void OnClick_TapToStart();
    /// Takes the level reward (multiplied through a rewarded ad when isX2) and builds the next
    /// level behind a fresh tap-to-start screen; nothing waits for the ad.
    void OnClick_LevelTakeReward(bool isX2);
    void OnClick_LevelComplete(bool isX3);
    /// Restarts the current level; clicks within 1 s of game time of the last accepted one are
    /// dropped.
    void OnClick_Restart();
    void OnClick_Respawn();
    void OnClick_ChangeVibrationState();

    // ---- events ----
    /// Loses the game after 2 s of game time.
    void OnEvent_PlayerDied();
    void OnEvent_GameLose();
    void OnEvent_LevelCompleted();
    void OnEvent_LevelAnimationEnd();
    void OnEvent_AllStageEnemiesKilled();
    void OnEvent_StartNextLevel();
    void OnEvent_LevelRewardRecieved();
    void OnEvent_OpenOfflineBonusPanel();
    /// Earnings of one worker at a world position.
    void OnEvent_AddEarnings(engine::Vec3 workerPos);
    void OnEvent_UpgradeBuyed();
    void OnEvent_EnemyDied();
    void OnEvent_ObstacleDied();

    void RestartCurrentLevel();
    void StartNextLevel();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    static GameManager* Init();
    static SizeFactors& Sizes();
    void Initialize();
    void ShowTapToStart();
    void StartGame();
    void GoToNextStage();
};

}  // namespace sniper
