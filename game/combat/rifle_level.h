#pragma once
// RifleLevel: the controller of one sniper level, at the root of its level template. It starts
// the enemies when the game starts, runs the scope sequence and the shot, offers a new shot after
// each resolved one, and ends the level once: won when every enemy is dead, lost when an enemy
// kills the player or every protected building falls.

#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/flow/level.h"

namespace sniper {

namespace Actor {
class Actor;
class ActorManager;
}  // namespace Actor
class BuildingManager;
class CameraController;
class GameManager;
class GameplayUI;
class PlayerInput;
class Rifle;
class ThreatWarning;

class RifleLevel : public Level {
public:
    /// Camera rig speeds while gliding to the scope point.
    static constexpr float kScopeGlideSpeed = 0.3f;
    /// Seconds of game time between the start of the glide and the zoom.
    static constexpr float kZoomDelay = 0.1f;
    /// Camera rig speeds once zoomed: the rig sticks to the aiming point.
    static constexpr float kZoomedSpeed = 100;
    /// Field of view while zoomed and after the shot, degrees.
    static constexpr float kScopeFieldOfView = 15;
    static constexpr float kDefaultFieldOfView = 60;
    /// Money paid for a won level.
    static constexpr int kWinMoney = 50;
    /// Metres in front of the main camera of the earned number's place when no kill is in view.
    static constexpr float kScreenCentreDepth = 10;
    /// Seconds before the reward panel offers its decline option.
    static constexpr float kNoThanksDelay = 3;

    engine::Ref<PlayerInput> _playerInput;
    engine::Ref<CameraController> _cameraController;
    engine::Ref<GameplayUI> _gameplayUI;
    engine::Ref<Actor::ActorManager> _enemyManager;
    /// Protected buildings (optional: absent in levels without buildings).
    engine::Ref<BuildingManager> _buildingManager;
    engine::Ref<Rifle> _rifle;
    /// Seconds of game time between the win and the reward panel.
    float _delayBeforeWin = 0;
    /// Seconds of game time between the loss and the game-over panel.
    float _delayBeforeLose = 0;
    /// The goal text shown in the HUD.
    std::string _levelGoal;
    /// Show the weak-point indicators of every enemy.
    bool _showArrowHelp = false;
    /// The HUD line that warns of an enemy's attack (optional).
    engine::Ref<ThreatWarning> _threatWarning;
    /// What the lose panel says when the last protected building fell, and when an enemy reached
    /// the player.
    std::string _buildingsLostText = "The towers fell";
    std::string _playerKilledText = "The robot reached you";
    /// The hit text of a shot into a bystander.
    std::string _bystanderHitText = "Civilian hit!";

    Rifle* CurrentRifle() const { return _rifle.Get(); }
    /// True once the level was won or lost.
    bool IsLevelEnded() const { return _levelEnded; }
    /// Why the level was lost: empty while it was not, else the lose panel's line.
    const std::string& LossReason() const { return _lossReason; }
    /// Where the last listed enemy to die was at its death; empty before the first death.
    const std::optional<engine::Vec3>& LastKillPoint() const { return _lastKillPoint; }
    /// The world point the win's earned number (shown a frame after the win) goes over: the last
    /// kill when the main camera sees it, else the middle of the screen.
    engine::Vec3 EarningPoint() const;

    /// Subscribes to the level's parts, sets the arrow help, puts the view at the rifle's base
    /// camera point (normal field of view, aiming off, scope overlay hidden) and reports the
    /// mission start. It replaces the base level's camera move.
    void OnCreate() override;
    void OnDestroyed() override;
    void Reflect(engine::Fields& f) override;

private:
    void ResetView();
    void OnEvent_GameStarted();
    void OnEvent_ScopeEnabled();
    void Zoom();
    void OnEvent_StartShot();
    void OnEvent_Shot();
    void OnEvent_AllEnemiesKilled();
    void OnEvent_PlayerKilled();
    void OnEvent_AllBuildingsDestroyed();
    void OnEvent_ThreatStarted(const std::string& warning);
    void OnEvent_NonKillableActorHit();
    void OnEvent_EnemyDied(const Actor::Actor& enemy);
    void OfferNewShot();
    void EndLevel();
    void Win();
    void ShowEarnedNumber() const;
    void Lose(const std::string& reason);

    bool _levelEnded = false;
    std::string _lossReason;
    std::optional<engine::Vec3> _lastKillPoint;
    engine::Ref<GameManager> _gameManager;
};

}  // namespace sniper
