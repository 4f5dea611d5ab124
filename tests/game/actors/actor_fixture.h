#pragma once
// Shared set-up of the actor and combat tests: a headless game world with physics, builders for
// actors, weak points and waypoints made in code, and a recorder of animation triggers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/actor.h"
#include "game/actors/actor_movement.h"
#include "game/actors/health_bar_3d.h"
#include "game/actors/health_block.h"
#include "game/actors/way_point.h"
#include "game/actors/weak_point.h"
#include "game/combat/building.h"
#include "game/foundation/coroutine_actions.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {

/// Sets a designer reference field by its data name, as a content file would.
inline void SetRefField(engine::Component& component, std::string_view name, engine::Object* value) {
    struct Setter : engine::Fields {
        std::string_view wanted;
        engine::Object* value;
        bool done = false;
        void Field(std::string_view fieldName, engine::FieldRef field) override {
            if (fieldName != wanted || field.kind != engine::FieldKind::ObjectRef) return;
            done = field.info->refSet(field.ptr, value);
        }
    } setter;
    setter.wanted = name;
    setter.value = value;
    component.Reflect(setter);
    ASSERT_TRUE(setter.done) << "no reference field " << name;
}

/// Every trigger of the robots' controllers leads to a state of the same name, so the animator's
/// entered states tell which triggers were set and when.
class TriggerLog {
public:
    struct Entry {
        std::string state;
        double gameTime;
    };

    /// The triggers of the robots' controllers.
    static std::vector<std::string> RobotTriggers() {
        return {"Shoot", "Blink", "TakeDamage", "Die", "Punch"};
    }

    /// Gives `animator` a controller with the bool "Walk" and the given triggers.
    void Attach(engine::Animator& animator, const std::vector<std::string>& triggerNames = RobotTriggers()) {
        auto controller = std::make_shared<engine::AnimationController>();
        engine::AnimatorParameter walk;
        walk.name = "Walk";
        walk.type = engine::AnimatorParameterType::Bool;
        controller->AddParameter(walk);
        engine::AnimatorState idle;
        idle.name = "Idle";
        controller->AddState(idle);
        for (const std::string& trigger : triggerNames) {
            engine::AnimatorParameter parameter;
            parameter.name = trigger;
            parameter.type = engine::AnimatorParameterType::Trigger;
            controller->AddParameter(parameter);
            engine::AnimatorState state;
            state.name = trigger;
            controller->AddState(state);
            engine::AnimatorTransition transition;
            transition.from = std::string(engine::AnimatorTransition::kAnyState);
            transition.to = trigger;
            transition.conditions.push_back({trigger, engine::ConditionMode::If, 0});
            transition.canTransitionToSelf = true;
            controller->AddTransition(transition);
        }
        animator.controller = engine::AssetRef<engine::AnimationController>(controller);
        animator.OnStateEntered.Add(this, [this](const std::string& state) {
            if (state != "Idle") entries.push_back({state, engine::World::Current().GetClock().gameTime});
        });
    }

    int Count(std::string_view state) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.state == state ? 1 : 0;
        return n;
    }
    /// Game time of the first entry of the state; -1 when there is none.
    double TimeOf(std::string_view state) const {
        for (const auto& e : entries) {
            if (e.state == state) return e.gameTime;
        }
        return -1;
    }
    std::vector<std::string> States() const {
        std::vector<std::string> states;
        for (const auto& e : entries)
            states.push_back(e.state);
        return states;
    }

    std::vector<Entry> entries;
};

/// A block template: a root with a HealthBlock and its full and empty looks as children.
inline engine::AssetRef<engine::Template> HealthBlockTemplate() {
    auto root = engine::SceneObject::Create("Block");
    engine::SceneObject& full = root->AdoptChild(engine::SceneObject::Create("Full"));
    engine::SceneObject& empty = root->AdoptChild(engine::SceneObject::Create("Empty"));
    auto& block = root->Add<HealthBlock>();
    block._activateImage = &full;
    block._deactivateImage = &empty;
    return engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(std::move(root)));
}

/// Which blocks show their full look, in order.
inline std::vector<bool> Shown(const HealthBar3D& bar) {
    std::vector<bool> shown;
    for (const auto& block : bar.Blocks()) {
        EXPECT_NE(block->_activateImage->ActiveSelf(), block->_deactivateImage->ActiveSelf());
        shown.push_back(block->IsActivated());
    }
    return shown;
}

class ActorFixture : public ::testing::Test {
protected:
    ActorFixture() {
        if (!tw.World().FindModule<engine::PhysicsWorld>()) tw.World().AddModule<engine::PhysicsWorld>();
        tw.Scene().CreateObject("CoroutineActions").Add<CoroutineActions>();
        // Frame time is 0 before the first frame; let game code see a normal frame.
        tw.Frames(1);
    }

    engine::Scene& Scene() { return tw.Scene(); }
    const engine::Clock& Clock() { return tw.Clock(); }
    double Now() { return tw.Clock().gameTime; }

    /// An object built inactive, so that its components see their fields at creation; call
    /// Activate once it is complete.
    engine::SceneObject& Inactive(const std::string& name, engine::Vec3 position = {},
                                  engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        return object;
    }
    engine::SceneObject& Object(const std::string& name, engine::Vec3 position = {},
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    Actor::WayPoint& WayPointAt(const std::string& name, engine::Vec3 position,
                                std::vector<WayPointAction> actions = {}) {
        auto& point = Object(name, position).Add<Actor::WayPoint>();
        point._actions = std::move(actions);
        return point;
    }

    static WayPointAction Action(WayPointAction::ActionType type, engine::Transform* target) {
        WayPointAction action;
        action._type = type;
        action._target = target;
        return action;
    }

    /// A weak point under `actorObject` with `hp` points and no glow.
    static Actor::WeakPoint& AddWeakPoint(engine::SceneObject& actorObject, int hp, const std::string& name) {
        engine::SceneObject& object = actorObject.GetScene()->CreateObject(name, &actorObject);
        auto& point = object.Add<Actor::WeakPoint>();
        point._maxHP = hp;
        point._useTransfusionColor = false;
        return point;
    }

    /// Fills the common actor fields: a movement with the given path and speeds, weak points.
    template <class T>
    static T& SetUpActor(engine::SceneObject& object, int maxHealth, std::vector<Actor::WayPoint*> path,
                         std::vector<int> weakPointHP = {1}) {
        auto& movement = object.Add<Actor::ActorMovement>();
        movement._movementSpeed = 10;
        movement._rotationSpeed = 360;
        movement._towerRotationSpeed = 360;
        for (Actor::WayPoint* point : path)
            movement._wayPoints.emplace_back(point);
        auto& actor = object.Add<T>();
        actor._movement = &movement;
        actor._maxHealth = maxHealth;
        for (size_t i = 0; i < weakPointHP.size(); ++i) {
            actor._weakPoints.emplace_back(&AddWeakPoint(object, weakPointHP[i], "Weak" + std::to_string(i)));
        }
        return actor;
    }

    /// Runs frames until `done` holds or `seconds` of game time have passed; true when it held.
    template <class Done>
    bool RunUntil(Done done, double seconds = 30) {
        double until = Now() + seconds;
        while (!done()) {
            if (Now() > until) return false;
            tw.Frames(1);
        }
        return true;
    }

    /// A bursting building with one free part at its centre and no collider, so that the part
    /// flies straight away from the attack's source; SourceDirection() tells from where.
    Building& TargetBuilding(const std::string& name, engine::Vec3 position) {
        engine::SceneObject& object = Inactive(name, position);
        auto& part = object.Add<engine::RigidBody>();
        part.SetKinematic(true);
        part.SetUseGravity(false);
        auto& building = object.Add<Building>();
        building._minMaxForce = {1, 1};
        object.SetActive(true);
        building.Destroyed.Add(this, [this](Building&) { destroyedAt.push_back(Now()); });
        return building;
    }
    /// Unit direction in which the building's part was thrown (after a physics step).
    static engine::Vec3 SourceDirection(const Building& building) {
        return engine::Normalized(building.BuildingParts().front()->Velocity());
    }

    GameTestWorld tw;
    /// Game times at which TargetBuilding buildings were destroyed.
    std::vector<double> destroyedAt;
};

}  // namespace sniper::testing
