/*
 * Connects the parts of a level by events: OnCreate subscribes to the UI, the enemies, the
 * buildings and the rifle, and the handlers drive the other parts in answer. A shot runs from
 * OnEvent_ScopeEnabled through the delayed Zoom to OnEvent_StartShot, which fixes the aim, and
 * OnEvent_Shot, which fires and leaves the scope; OfferNewShot then brings the scope button back
 * once the shot has had its result. Win and Lose both pass through EndLevel, whose _levelEnded
 * flag keeps later events from ending the level again, and leave the payment and the panels to
 * delayed actions.
 */
#include "game/combat/rifle_level.h"

#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/services/publisher_sdk.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/combat/base_camera.h"
#include "game/combat/building_manager.h"
#include "game/combat/camera_controller.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle.h"
#include "game/combat/threat_warning.h"
#include "game/effects/effects_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_data.h"
#include "game/foundation/coroutine_actions.h"
#include "game/persistence/player_data_controller.h"
#include "game/ui/lose_reason.h"
#include "game/ui/ui_manager.h"

namespace sniper {

namespace {

void SetFieldOfView(BaseCamera& rig, float degrees) {
    if (engine::Camera* camera = rig.Camera()) camera->fieldOfView = degrees;
}

engine::Vec3 ScreenCentre(const engine::Camera& camera) {
    return camera.ViewportToWorld({0.5f, 0.5f, RifleLevel::kScreenCentreDepth});
}

// The depth test is needed because a point behind the camera can still project to x and y between
// 0 and 1. With a near plane at 0.3, (0.5, 0.5, -5) is rejected by z and (1.2, 0.5, 30) by x,
// while (1, 0, 30) on the very edge counts as seen.
bool InView(const engine::Camera& camera, engine::Vec3 point) {
    const engine::Vec3 viewport = camera.WorldToViewport(point);
    return viewport.z > camera.nearClip && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 &&
           viewport.y <= 1;
}

}  // namespace

void RifleLevel::OnCreate() {
    _gameManager = GameManager::Instance();
    if (GameManager* game = _gameManager.Get())
        game->GameStarted.Add(*this, [this] { OnEvent_GameStarted(); });
    if (GameplayUI* ui = _gameplayUI.Get()) {
        ui->ScopeEnabled.Add(*this, [this] { OnEvent_ScopeEnabled(); });
        ui->Shot.Add(*this, [this] { OnEvent_Shot(); });
        ui->StartShot.Add(*this, [this] { OnEvent_StartShot(); });
    }
    if (Actor::ActorManager* enemies = _enemyManager.Get()) {
        enemies->AllEnemiesKilled.Add(*this, [this] { OnEvent_AllEnemiesKilled(); });
        enemies->PlayerKilled.Add(*this, [this] { OnEvent_PlayerKilled(); });
        enemies->EnemyReceivedDamage.Add(*this, [this] { OfferNewShot(); });
        enemies->NonKillableActorHit.Add(*this, [this] { OnEvent_NonKillableActorHit(); });
    }
    if (BuildingManager* buildings = _buildingManager.Get()) {
        buildings->AllBuildingsDestroyed.Add(*this, [this] { OnEvent_AllBuildingsDestroyed(); });
    }
    // A miss brings the scope button back here, a hit through EnemyReceivedDamage above;
    // OnEvent_Shot hides the button, so each outcome needs its own way to return it.
    if (Rifle* rifle = _rifle.Get()) rifle->BulletDestroyedWithoutHit.Add(*this, [this] { OfferNewShot(); });

    if (Actor::ActorManager* enemies = _enemyManager.Get()) {
        for (const engine::Ref<Actor::Actor>& enemy : enemies->Enemies()) {
            if (!enemy) continue;
            if (_showArrowHelp) {
                enemy->ShowArrowHelp();
            } else {
                enemy->HideArrowHelp();
            }
            // Only the enemies listed at this moment are subscribed: one added later would neither
            // raise a warning nor set _lastKillPoint.
            enemy->ThreatStarted.Add(*this,
                                     [this](const std::string& warning) { OnEvent_ThreatStarted(warning); });
            enemy->Died.Add(*this, [this](Actor::Actor& dead) { OnEvent_EnemyDied(dead); });
        }
    }

    ResetView();

    const MainData* data = MainData::Instance();
    // Missions are reported from 1: currentLevel 0 is sent as 1, and so is a level without main
    // data.
    engine::PublisherSdk::Get().MissionStarted((data ? data->currentLevel : 0) + 1);
}

void RifleLevel::ResetView() {
    // The camera rig outlives levels: a level lost or left while zoomed would otherwise start the
    // next attempt at the old level's scope pose.
    if (BaseCamera* rig = BaseCamera::Instance()) {
        SetFieldOfView(*rig, kDefaultFieldOfView);
        if (engine::Transform* view = _rifle ? _rifle->BaseCameraPoint() : nullptr)
            rig->SetTarget(view, true);
    }
    if (PlayerInput* input = _playerInput.Get()) input->Disable();
    if (CameraController* cameras = _cameraController.Get()) cameras->SetDefaultState();
    if (GameplayUI* ui = _gameplayUI.Get(); ui && ui->_scope) ui->_scope->Owner().SetActive(false);
}

// Mirrors OnCreate, because the handlers capture this and a part that outlives the level would
// call into a dead object. Each Ref is tested again, since a part may have been destroyed first. A
// subscription added in OnCreate needs its Remove here.
void RifleLevel::OnDestroyed() {
    if (GameManager* game = _gameManager.Get()) game->GameStarted.Remove(*this);
    if (GameplayUI* ui = _gameplayUI.Get()) {
        ui->ScopeEnabled.Remove(*this);
        ui->Shot.Remove(*this);
        ui->StartShot.Remove(*this);
    }
    if (Actor::ActorManager* enemies = _enemyManager.Get()) {
        enemies->AllEnemiesKilled.Remove(*this);
        enemies->PlayerKilled.Remove(*this);
        enemies->EnemyReceivedDamage.Remove(*this);
        enemies->NonKillableActorHit.Remove(*this);
        for (const engine::Ref<Actor::Actor>& enemy : enemies->Enemies()) {
            if (!enemy) continue;
            enemy->ThreatStarted.Remove(*this);
            enemy->Died.Remove(*this);
        }
    }
    if (BuildingManager* buildings = _buildingManager.Get()) buildings->AllBuildingsDestroyed.Remove(*this);
    if (Rifle* rifle = _rifle.Get()) rifle->BulletDestroyedWithoutHit.Remove(*this);
}

void RifleLevel::OnEvent_GameStarted() {
    if (GameplayUI* ui = _gameplayUI.Get()) {
        ui->ShowScopeButton();
        ui->SetLevelGoal(_levelGoal);
    }
    if (Actor::ActorManager* enemies = _enemyManager.Get()) enemies->StartMoving();
}

void RifleLevel::OnEvent_ScopeEnabled() {
    if (BaseCamera* rig = BaseCamera::Instance()) {
        rig->ChangeSmooth(kScopeGlideSpeed, kScopeGlideSpeed);
        rig->SetTarget(_rifle ? _rifle->ScopeCameraPoint() : nullptr, false);
    }
    // The zoom waits 0.1 s of game time so that the glide runs first; the Ref turns it into
    // nothing if the level is destroyed meanwhile.
    engine::Ref<RifleLevel> self(this);
    CoroutineActions::ExecuteAction(kZoomDelay, [self] {
        if (RifleLevel* level = self.Get()) level->Zoom();
    });
}

// Ends the glide: the speeds go from 0.3 to 100 before the new target is set, so the rig follows
// that target at the fast rate. Input is enabled only here, after ResetView or the last shot
// disabled it, so aiming begins with the zoom and not during the glide.
void RifleLevel::Zoom() {
    if (BaseCamera* rig = BaseCamera::Instance()) {
        rig->ChangeSmooth(kZoomedSpeed, kZoomedSpeed);
        SetFieldOfView(*rig, kScopeFieldOfView);
        rig->SetTarget(_rifle ? _rifle->AfterScopeCameraPoint() : nullptr, true);
    }
    if (PlayerInput* input = _playerInput.Get()) input->Enable();
    Actor::Actor* first = _enemyManager ? _enemyManager->GetFirstEnemy() : nullptr;
    if (CameraController* cameras = _cameraController.Get(); cameras && first) {
        cameras->SetScopeState(first->GetTransform().Position());
    }
}

// Runs on the press, before OnEvent_Shot resets the view, and casts through the scope camera. The
// marker is therefore already in place when the shot is released, and moving the camera back to
// the base point does not shift the aim.
void RifleLevel::OnEvent_StartShot() {
    Rifle* rifle = _rifle.Get();
    engine::Camera* scope = _cameraController ? _cameraController->ScopeCamera() : nullptr;
    if (rifle && scope) rifle->CalculateBulletTarget(*scope);
}

void RifleLevel::OnEvent_Shot() {
    if (BaseCamera* rig = BaseCamera::Instance()) {
        SetFieldOfView(*rig, kDefaultFieldOfView);
        rig->SetTarget(_rifle ? _rifle->BaseCameraPoint() : nullptr, true);
    }
    if (Rifle* rifle = _rifle.Get()) rifle->Shoot();
    if (CameraController* cameras = _cameraController.Get()) cameras->SetDefaultState();
    if (GameplayUI* ui = _gameplayUI.Get()) ui->HideScopeButton();
    if (PlayerInput* input = _playerInput.Get()) input->Disable();
}

void RifleLevel::OfferNewShot() {
    if (GameplayUI* ui = _gameplayUI.Get()) ui->ShowScopeButton();
}

void RifleLevel::OnEvent_AllEnemiesKilled() {
    if (!_levelEnded) Win();
}

void RifleLevel::OnEvent_PlayerKilled() {
    if (!_levelEnded) Lose(_playerKilledText);
}

void RifleLevel::OnEvent_AllBuildingsDestroyed() {
    if (!_levelEnded) Lose(_buildingsLostText);
}

void RifleLevel::OnEvent_ThreatStarted(const std::string& warning) {
    if (ThreatWarning* line = _threatWarning.Get(); line && !_levelEnded) line->Show(warning);
}

void RifleLevel::OnEvent_NonKillableActorHit() {
    // The bullet already wrote its good hit text; the player must see that this one was a mistake.
    if (GameplayUI* ui = _gameplayUI.Get()) ui->ShowTextHit(_bystanderHitText, false);
    OfferNewShot();
}

// Keeps the position as a value and not a reference to the actor, so it stays usable after the
// enemy's object is gone. The centre pivot is preferred; without one the actor's own position
// serves.
void RifleLevel::OnEvent_EnemyDied(const Actor::Actor& enemy) {
    const engine::Transform* pivot = enemy.CentrePivot();
    _lastKillPoint = (pivot ? *pivot : enemy.GetTransform()).Position();
}

// Falls back in steps. With no main camera the view cannot be tested, so the last kill is taken as
// it is, or the zero point before any kill. With a camera, a kill outside the view gives way to a
// point 10 units ahead in the middle of the screen.
engine::Vec3 RifleLevel::EarningPoint() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return _lastKillPoint.value_or(engine::Vec3{0.0f});
    if (_lastKillPoint && InView(*camera, *_lastKillPoint)) return *_lastKillPoint;
    return ScreenCentre(*camera);
}

void RifleLevel::EndLevel() {
    _levelEnded = true;
    if (GameplayUI* ui = _gameplayUI.Get()) ui->HideMainUI();
    if (ThreatWarning* line = _threatWarning.Get()) line->Hide();
}

// The delayed steps below do not depend on the level: they run even if it was unloaded.

void RifleLevel::Win() {
    EndLevel();
    // The earned number waits for the next frame: the last death may reach this level only after
    // the win it caused.
    engine::Ref<RifleLevel> self(this);
    CoroutineActions::ExecuteAction(0, [self] {
        if (const RifleLevel* level = self.Get()) level->ShowEarnedNumber();
    });
    // The money is paid here; the number from ShowEarnedNumber is only a display of the same
    // kWinMoney. Nothing of the level is captured except the delay, which is read now, so
    // unloading the level does not cancel the payment.
    CoroutineActions::ExecuteAction(_delayBeforeWin, [] {
        if (auto* player = Leveling::PlayerDataController::Instance()) player->AddMoney(kWinMoney);
        engine::PublisherSdk::Get().MissionCompleted();
        if (UIManager* ui = UIManager::Instance()) ui->ShowLevelRewardPanel(kNoThanksDelay);
    });
}

void RifleLevel::ShowEarnedNumber() const {
    if (EffectsManager* effects = EffectsManager::Instance())
        effects->CreateEarningEffect(EarningPoint(), kWinMoney);
}

void RifleLevel::Lose(const std::string& reason) {
    EndLevel();
    _lossReason = reason;
    // Captures a copy of the text: the argument refers to a field of the level, which may be gone
    // when the delay ends.
    CoroutineActions::ExecuteAction(_delayBeforeLose, [reason] {
        engine::PublisherSdk::Get().MissionFailed();
        if (UIManager* ui = UIManager::Instance()) ui->ShowGameOverPanel();
        LoseReason::ShowInScene(reason);
    });
}

void RifleLevel::Reflect(engine::Fields& f) {
    Level::Reflect(f);
    f("_playerInput", _playerInput);
    f("_cameraController", _cameraController);
    f("_gameplayUI", _gameplayUI);
    f("_enemyManager", _enemyManager);
    f("_buildingManager", _buildingManager);
    f("_rifle", _rifle);
    f("_delayBeforeWin", _delayBeforeWin);
    f("_delayBeforeLose", _delayBeforeLose);
    f("_levelGoal", _levelGoal);
    f("_showArrowHelp", _showArrowHelp);
    f("_threatWarning", _threatWarning);
    f("_buildingsLostText", _buildingsLostText);
    f("_playerKilledText", _playerKilledText);
    f("_bystanderHitText", _bystanderHitText);
}

}  // namespace sniper
