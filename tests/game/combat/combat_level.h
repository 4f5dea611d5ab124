/*
 * Gives combat tests a complete playable level without loading any asset. The constructor puts the
 * managers straight into the scene, builds the level as a detached tree, wires its components to
 * each other, and then attaches the tree and runs one frame. Tests drive it through the helpers at
 * the end, which aim, fire and step frames until something happens, and they read the results
 * through raw pointers kept as members. Those pointers own nothing: once attached, the level
 * belongs to the scene, and destroying it leaves the level pointers dangling.
 */
#pragma once
// A small sniper level built in code: the managers a level needs (game manager, timed actions,
// time manager, camera rig, main data, player progress) and a level root with its controller, a
// rifle with its camera points and bullet template, a scope camera looking down +Z at a robot
// whose core is a weak point in front of its body, a second robot off to the side, the aiming
// input and cameras, and the HUD on a screen canvas.
//
//   scope camera (0, 1, 0) --> core: 1 m box at z 19 (weak point)   body: 6 x 2 x 1 box at z 21
//   second robot at (10, 1, 30), its core in front of it

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/weak_point.h"
#include "game/combat/base_camera.h"
#include "game/combat/bullet.h"
#include "game/combat/camera_controller.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle.h"
#include "game/combat/rifle_level.h"
#include "game/combat/time_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_data.h"
#include "game/foundation/coroutine_actions.h"
#include "game/persistence/player_data_controller.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {

// Written into the time manager by BuildManagers, so a test can compare the clock's scale with a
// known number.
inline constexpr float kSlowScale = 0.25f;
// Robot puts the core one metre in front of the robot, so z 20 gives 19. The constant is not used
// to place it: if the robot's position in BuildLevel moves, change this value too.
inline constexpr float kCoreZ = 19.0f;
inline constexpr float kBodyZ = 21.0f;
// Same height as the first robot, so a look straight down +Z passes through the middle of its
// core.
inline const engine::Vec3 kScopePosition{0, 1, 0};

class CombatLevelTest : public ::testing::Test {
protected:
    // The order matters: the managers are in the scene before the level, and the level is fully
    // wired before it is attached. The closing frame lets the attached components start before a
    // test body runs.
    CombatLevelTest() {
        BuildManagers();
        BuildLevel();
        world.Scene().Attach(std::move(levelRoot_));
        world.Frames(1);
    }

    // ---- building ----

    engine::SceneObject& Object(const std::string& name, engine::SceneObject* parent,
                                engine::Vec3 position = {}) {
        engine::SceneObject* object = nullptr;
        if (parent) {
            object = &parent->AdoptChild(engine::SceneObject::Create(name));
        } else {
            // A null parent makes the object the new level root, held by the fixture until the
            // constructor attaches it. A second such call before that would destroy the tree built
            // so far, and one made later would create an object that is not in the scene.
            levelRoot_ = engine::SceneObject::Create(name);
            object = levelRoot_.get();
        }
        // The position is relative to the parent, so a child at {0, 0, -1} of a robot at z 20 ends
        // up at z 19.
        object->GetTransform().SetLocalPosition(position);
        return *object;
    }

    static engine::BoxCollider& Box(engine::SceneObject& object, engine::Vec3 size) {
        auto& box = object.Add<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // Both anchors sit on the same point, given as a fraction of the parent, so the size delta
    // alone decides how large the element is.
    engine::UiRect& Element(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 size) {
        engine::SceneObject& object = parent.AdoptChild(engine::SceneObject::Create(name));
        auto& rect = object.Add<engine::UiRect>();
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        return rect;
    }

    // Starts from an element of zero size delta and spreads its anchors to opposite corners, which
    // makes it fill the parent.
    engine::UiRect& Stretched(engine::SceneObject& parent, const std::string& name) {
        engine::UiRect& rect = Element(parent, name, {0, 0}, {0, 0});
        rect.SetAnchors({0, 0}, {1, 1});
        return rect;
    }

    // These objects are created in the scene itself and not under the level root, so they outlive
    // a level that a test destroys. The win that is still paid after the level is gone depends on
    // this.
    void BuildManagers() {
        engine::Scene& scene = world.Scene();
        gameManager = &scene.CreateObject("GameManager").Add<GameManager>();
        scene.CreateObject("CoroutineActions").Add<CoroutineActions>();
        time = &scene.CreateObject("TimeManager").Add<TimeManager>();
        time->_slowTimeScale = kSlowScale;
        mainData = &scene.CreateObject("MainData").Add<MainData>();
        playerData = &scene.CreateObject("PlayerDataController").Add<Leveling::PlayerDataController>();
        engine::SceneObject& rigObject = scene.CreateObject("CameraRig");
        rigCamera = &rigObject.Add<engine::Camera>();
        rig = &rigObject.Add<BaseCamera>();
        rig->useOffsetStart = false;
    }

    // Builds everything under the detached root. The level controller is added first but gets its
    // references last, when the input, cameras, HUD, actors and rifle they point to exist.
    void BuildLevel() {
        level = &Object("Level", nullptr);
        rifleLevel = &level->Add<RifleLevel>();
        // The two delays differ, so a test can tell which one an outcome waited for.
        rifleLevel->_delayBeforeWin = 1;
        rifleLevel->_delayBeforeLose = 2;
        // The odd capitals make the HUD's formatting visible: the goal is expected on screen as
        // "Destroy The Robot".
        rifleLevel->_levelGoal = "destroy the ROBOT";

        engine::SceneObject& rifleObject = Object("Rifle", level, {0, 0.8f, 0});
        rifle = &rifleObject.Add<Rifle>();
        rifleAnimator = &rifleObject.Add<engine::Animator>();
        rifleAnimator->controller = engine::AssetRef<engine::AnimationController>(TriggerController("Shoot"));
        // The points are offsets from the rifle at (0, 0.8, 0). In the world the base point is at
        // (0, 1.3, -2), the scope point at (0, 1, -0.5), the after-scope point at (0, 1, 0), which
        // equals kScopePosition, and the spawn point at (0, 1, 0.5).
        rifle->_baseCameraPoint = &Object("BaseCameraPoint", &rifleObject, {0, 0.5f, -2}).GetTransform();
        rifle->_scopeCameraPoint = &Object("ScopeCameraPoint", &rifleObject, {0, 0.2f, -0.5f}).GetTransform();
        rifle->_afterScopeCameraPoint =
            &Object("AfterScopeCameraPoint", &rifleObject, {0, 0.2f, 0}).GetTransform();
        rifle->_bulletSpawnPoint = &Object("SpawnPoint", &rifleObject, {0, 0.2f, 0.5f}).GetTransform();
        // The same transform goes into the bullet data and is kept in a member, so a test can look
        // at which object the marker hangs from after a shot is aimed.
        marker = &Object("Target", level).GetTransform();
        rifle->_bulletData.Target = marker;
        rifle->_bulletData.Speed = 40;
        rifle->_bulletData.DestroyDelayAfterHit = 1;
        rifle->_bulletData.Time = 1;
        rifle->_bulletTemplate = engine::AssetRef<engine::Template>(BulletTemplate());

        engine::SceneObject& scopeObject = Object("ScopeCamera", level, kScopePosition);
        scopeCamera = &scopeObject.Add<engine::Camera>();
        // Starts disabled, which leaves the rig's camera as the enabled one until the scope is
        // used.
        scopeCamera->SetEnabled(false);
        playerInput = &Object("PlayerInput", level).Add<PlayerInput>();
        cameras = &Object("Cameras", level).Add<CameraController>();
        cameras->_playerInput = playerInput;
        cameras->_mainCamera = rigCamera;
        cameras->_scopeCamera = scopeCamera;

        std::tie(enemy, core) = Robot("Robot", {0, 1, 20});
        // The body is one metre behind the robot's position, at z 21. Its front face is at 20.5
        // and the core's at 18.5, so a shot along +Z meets the weak point first.
        Box(Object("Body", &enemy->Owner(), {0, 0, kBodyZ - 20}), {6, 2, 1});
        std::tie(secondEnemy, secondCore) = Robot("SecondRobot", {10, 1, 30});
        actors = &Object("Actors", level).Add<Actor::ActorManager>();
        std::tie(bystander, bystanderCore) = Robot("Bystander", {-12, 1, 26});
        // The order counts: the scope is expected to open at the first living enemy in this list.
        // The bystander is kept out of it, in the list of actors that must not be killed.
        actors->_enemies = {enemy, secondEnemy};
        actors->_nonKillableActors = {bystander};

        BuildHud();

        rifleLevel->_playerInput = playerInput;
        rifleLevel->_cameraController = cameras;
        rifleLevel->_gameplayUI = hud;
        rifleLevel->_enemyManager = actors;
        rifleLevel->_rifle = rifle;
    }

    /// An actor of 3 health with a 1 m core (3 points) one metre in front of its position.
    std::pair<Actor::Actor*, Actor::WeakPoint*> Robot(const std::string& name, engine::Vec3 position) {
        engine::SceneObject& robot = Object(name, level, position);
        auto* actor = &robot.Add<Actor::Actor>();
        actor->_maxHealth = 3;
        engine::SceneObject& coreObject = Object(name + "Core", &robot, {0, 0, -1});
        Box(coreObject, {1, 1, 1});
        auto* weakPoint = &coreObject.Add<Actor::WeakPoint>();
        // Tests see one bullet take one point, from 3 to 2, so a robot survives a single shot and
        // a kill needs a hit worth the remaining points.
        weakPoint->_maxHP = 3;
        actor->_weakPoints = {weakPoint};
        // The pivot is the robot itself and not its core, so a kill is located at the robot's
        // position, for example z 20 and not z 19.
        actor->_centrePivot = &robot.GetTransform();
        return {actor, weakPoint};
    }

    // Builds the HUD tree with the scope and shoot buttons as separate elements. The shoot button
    // is a child of the scope, so it is shown and hidden together with it.
    void BuildHud() {
        engine::SceneObject& canvasObject = Object("Canvas", level);
        canvasObject.Add<engine::Canvas>();
        hud = &canvasObject.Add<GameplayUI>();
        engine::SceneObject& panel = Stretched(canvasObject, "MainPanel").Owner();
        hud->_mainPanel = &panel;

        engine::SceneObject& scopeButton = Element(panel, "ScopeButton", {0.5f, 0.25f}, {300, 150}).Owner();
        scopeButton.Add<engine::Image>();
        hud->_scopeButton = &scopeButton.Add<engine::Button>();

        engine::SceneObject& scope = Stretched(panel, "Scope").Owner();
        scopeImage = &scope.Add<engine::Image>();
        // The picture covers the whole panel and would otherwise catch pointer input meant for
        // what lies beneath it.
        scopeImage->raycastTarget = false;
        // Four different channel values, so a channel that is changed or swapped shows up in a
        // comparison.
        scopeImage->color = {0.2f, 0.4f, 0.6f, 0.8f};
        hud->_scope = &scope.Add<engine::Animator>();
        // The state in the scope's controller and the HUD's shoot reference share this one clip,
        // so the state's name and the 0.5 s length agree for both.
        shootClip = std::make_shared<engine::AnimationClip>("ScopeShot", 0.5f);
        hud->_scope->controller =
            engine::AssetRef<engine::AnimationController>(StatesController({shootClip}));
        hud->_shoot = engine::AssetRef<engine::AnimationClip>(shootClip);
        // Hidden until the player opens the scope; tests take its disappearance after a shot as
        // the sign that the view has returned.
        scope.SetActive(false);

        engine::SceneObject& shootButton = Element(scope, "ShootButton", {0.5f, 0.1f}, {300, 150}).Owner();
        shootImage = &shootButton.Add<engine::Image>();
        hud->_shootButton = &shootButton.Add<engine::Button>();
        hud->_imagesForScope = {scopeImage, shootImage};

        engine::SceneObject& goalBackground =
            Element(panel, "LevelGoalBackground", {0.5f, 0.9f}, {800, 200}).Owner();
        hud->_levelGoalBackground = &goalBackground.Add<engine::Image>();
        hud->_levelGoal =
            &Element(goalBackground, "LevelGoal", {0.5f, 0.5f}, {800, 200}).Owner().Add<engine::Text>();
        hud->_levelIndex =
            &Element(panel, "LevelIndex", {0.1f, 0.9f}, {100, 100}).Owner().Add<engine::Text>();
        engine::SceneObject& textHit = Element(panel, "TextHit", {0.5f, 0.6f}, {400, 100}).Owner();
        hud->_textHit = &textHit.Add<engine::Text>();
        hitTextAnimator = &textHit.Add<engine::Animator>();
        hitTextAnimator->controller =
            engine::AssetRef<engine::AnimationController>(TriggerController("Show"));
    }

    /// "Idle" (the default), then one state per clip named like it.
    static std::shared_ptr<engine::AnimationController> StatesController(
        const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
        auto controller = std::make_shared<engine::AnimationController>();
        // Idle has no clip and is added first, so an animator has somewhere to rest before a
        // trigger is set.
        controller->AddState({.name = "Idle"});
        for (const auto& clip : clips) {
            controller->AddState(
                {.name = clip->Name(), .clip = engine::AssetRef<engine::AnimationClip>(clip)});
        }
        return controller;
    }

    /// "Idle", and a state named like the trigger that any state enters when it is set.
    static std::shared_ptr<engine::AnimationController> TriggerController(const std::string& trigger) {
        auto controller = StatesController({std::make_shared<engine::AnimationClip>(trigger, 1.0f)});
        controller->AddParameter({.name = trigger, .type = engine::AnimatorParameterType::Trigger});
        engine::AnimatorTransition transition;
        transition.from = std::string(engine::AnimatorTransition::kAnyState);
        transition.to = trigger;
        transition.conditions = {{.parameter = trigger, .mode = engine::ConditionMode::If}};
        // Lets a trigger set during the one-second clip enter the state again; otherwise a second
        // shot or hit text in that time would not restart it.
        transition.canTransitionToSelf = true;
        controller->AddTransition(transition);
        return controller;
    }

    /// A kinematic body with a small trigger ball, a visible model and a camera mount.
    static std::shared_ptr<engine::Template> BulletTemplate() {
        auto root = engine::SceneObject::Create("Bullet");
        auto& body = root->Add<engine::RigidBody>();
        // Kinematic and without gravity, the body is not pushed by the physics simulation, so the
        // bullet's own code decides its path.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& ball = root->Add<engine::SphereCollider>();
        ball.SetRadius(0.05f);
        // As a trigger the ball reports what it touches without shoving it, so a hit does not move
        // the robots.
        ball.SetTrigger(true);
        auto& bullet = root->Add<Bullet>();
        bullet._lifeTime = 2;
        bullet._model = &root->AdoptChild(engine::SceneObject::Create("Model"));
        engine::SceneObject& mount = root->AdoptChild(engine::SceneObject::Create("CameraMount"));
        // The mount sits 0.3 m above and 1 m behind the bullet and is its child, so it travels
        // along.
        mount.GetTransform().SetLocalPosition({0, 0.3f, -1});
        bullet._cameraAnimator = &mount.Add<engine::Animator>();
        // Ownership of the whole tree passes to the template. The objects themselves stay where
        // they are in memory, so the pointers stored in the bullet remain valid.
        return std::make_shared<engine::Template>(std::move(root));
    }

    // ---- driving ----

    /// Points the scope camera at a world point.
    void AimAt(engine::Vec3 point) { scopeCamera->GetTransform().LookAt(point); }

    /// What the level controller does at the shoot click and after the shot animation, without
    /// the HUD: mark the target, then release.
    void Fire() {
        rifle->CalculateBulletTarget(*scopeCamera);
        rifle->Shoot();
    }

    // Returns null while no bullet exists, which includes the time between Shoot and the creation
    // of the bullet.
    Bullet* FindBullet() { return world.Scene().FindFirst<Bullet>(); }

    /// Runs frames until the condition holds (at most `maxFrames`); false when it never did.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // check after the loop catches a change made by the last frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            world.Frames(1);
        }
        return condition();
    }

    /// Fires and runs until the bullet exists; returns it.
    Bullet* FireAndLaunch() {
        Fire();
        // An ASSERT cannot be used in a function that returns a value, so a failure here is
        // recorded and the caller still receives null.
        EXPECT_TRUE(RunUntil([this] { return FindBullet() != nullptr; }, 60)) << "no bullet was created";
        return FindBullet();
    }

    engine::Clock& Clock() { return world.Clock(); }
    float TimeScale() { return world.Clock().timeScale; }

    GameTestWorld world;
    // Owns the level until the constructor moves it into the scene; empty from then on.
    std::unique_ptr<engine::SceneObject> levelRoot_;

    GameManager* gameManager = nullptr;
    TimeManager* time = nullptr;
    MainData* mainData = nullptr;
    Leveling::PlayerDataController* playerData = nullptr;
    BaseCamera* rig = nullptr;
    engine::Camera* rigCamera = nullptr;

    engine::SceneObject* level = nullptr;
    RifleLevel* rifleLevel = nullptr;
    PlayerInput* playerInput = nullptr;
    CameraController* cameras = nullptr;
    Actor::ActorManager* actors = nullptr;
    Actor::Actor* secondEnemy = nullptr;
    Actor::WeakPoint* secondCore = nullptr;
    /// A non-killable actor off to the left, away from the other shots.
    Actor::Actor* bystander = nullptr;
    Actor::WeakPoint* bystanderCore = nullptr;
    Rifle* rifle = nullptr;
    engine::Animator* rifleAnimator = nullptr;
    engine::Transform* marker = nullptr;
    engine::Camera* scopeCamera = nullptr;
    Actor::Actor* enemy = nullptr;
    Actor::WeakPoint* core = nullptr;

    GameplayUI* hud = nullptr;
    engine::Image* scopeImage = nullptr;
    engine::Image* shootImage = nullptr;
    engine::Animator* hitTextAnimator = nullptr;
    std::shared_ptr<engine::AnimationClip> shootClip;
};

}  // namespace sniper::testing
