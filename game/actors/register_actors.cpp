/*
 * Ties component types to string keys in the given registry, so that data naming a key can be
 * resolved to a C++ type. Types of the nested Actor namespace get a dotted "Actor." key, while
 * those directly in sniper get their bare name. The function also fills two tables that are not
 * reached through `registry`: the animation events and the enum names. It has to run before
 * content that uses any of these names is loaded.
 */
#include "game/actors/register_actors.h"

#include "engine/animation/animation_events.h"
#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/actor_movement.h"
#include "game/actors/arrow_pointer.h"
#include "game/actors/camera_shake.h"
#include "game/actors/citizen.h"
#include "game/actors/death_trigger.h"
#include "game/actors/falling_robot_enemy.h"
#include "game/actors/ground.h"
#include "game/actors/health_bar.h"
#include "game/actors/health_bar_3d.h"
#include "game/actors/health_block.h"
#include "game/actors/helicopter_enemy.h"
#include "game/actors/laser.h"
#include "game/actors/laser_robot_enemy.h"
#include "game/actors/path_drawer.h"
#include "game/actors/plane_enemy.h"
#include "game/actors/punch_robot_enemy.h"
#include "game/actors/ragdoll_controller.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/rotator.h"
#include "game/actors/tank_enemy.h"
#include "game/actors/terrorist.h"
#include "game/actors/transport_plane.h"
#include "game/actors/way_point.h"
#include "game/actors/way_point_action.h"
#include "game/actors/weak_point.h"

namespace sniper {

void RegisterActorComponents(engine::ComponentRegistry& registry) {
    registry.Add<ArrowPointer>("ArrowPointer");
    registry.Add<CameraShake>("CameraShake");
    // The class shares its name with the namespace around it, hence the doubled key.
    registry.Add<Actor::Actor>("Actor.Actor");
    registry.Add<Actor::ActorManager>("Actor.ActorManager");
    registry.Add<Actor::HealthBar>("Actor.HealthBar");
    registry.Add<Actor::DeathTrigger>("Actor.DeathTrigger");
    registry.Add<Actor::ActorMovement>("Actor.ActorMovement");
    registry.Add<Actor::WayPoint>("Actor.WayPoint");
    registry.Add<Actor::WeakPoint>("Actor.WeakPoint");
    registry.Add<Actor::PathDrawer>("Actor.PathDrawer");
    // Each enemy kind needs its own entry even where kinds share a base; GiantRobotEnemy, the base
    // of the punch robot, has none in this function.
    registry.Add<Actor::LaserRobotEnemy>("Actor.LaserRobotEnemy");
    registry.Add<Actor::PunchRobotEnemy>("Actor.PunchRobotEnemy");
    registry.Add<Actor::HelicopterEnemy>("Actor.HelicopterEnemy");
    registry.Add<Actor::PlaneEnemy>("Actor.PlaneEnemy");
    registry.Add<Actor::TransportPlane>("Actor.TransportPlane");
    registry.Add<Actor::RocketEnemy>("Actor.RocketEnemy");
    registry.Add<Actor::TankEnemy>("Actor.TankEnemy");
    registry.Add<Actor::FallingRobotEnemy>("Actor.FallingRobotEnemy");
    registry.Add<Actor::Ground>("Actor.Ground");
    registry.Add<Actor::RagdollController>("Actor.RagdollController");
    // RemoveParachute is public in Terrorist, which lets its address be taken for the event below.
    registry.Add<Actor::Terrorist>("Actor.Terrorist");
    // The landing clip leaves the parachute behind at the moment the feet touch.
    engine::AnimationEvents::Register<Actor::Terrorist>("RemoveParachute",
                                                        &Actor::Terrorist::RemoveParachute);
    registry.Add<Actor::Citizen>("Actor.Citizen");
    registry.Add<Rotator>("Rotator");
    registry.Add<Laser>("Laser");
    registry.Add<HealthBar3D>("HealthBar3D");
    registry.Add<HealthBlock>("HealthBlock");
    using Action = WayPointAction::ActionType;
    // Each name is paired with its enumerator explicitly, so the order of this list does not
    // matter: "Aim" means 1 because WayPointAction says so. A new action type needs a pair here as
    // well before it can be found by name.
    engine::RegisterEnumNames<Action>(
        {{"Look", Action::Look}, {"Aim", Action::Aim}, {"Shoot", Action::Shoot}});
}

}  // namespace sniper
