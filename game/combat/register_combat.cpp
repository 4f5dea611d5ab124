/*
 * Fills a component registry with the combat component types and gives names to the values of
 * three enums used alongside them. Everything happens in one function that works on the registry
 * its caller passes in, so the caller decides when the types become available. The enum names take
 * another path: they go through a free function template chosen by enum type and not through that
 * registry.
 */
#include "game/combat/register_combat.h"

#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "game/combat/base_camera.h"
#include "game/combat/base_follower.h"
#include "game/combat/building.h"
#include "game/combat/building_manager.h"
#include "game/combat/bullet.h"
#include "game/combat/camera_controller.h"
#include "game/combat/camera_follow.h"
#include "game/combat/camera_inside_hider.h"
#include "game/combat/camera_shot.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/level_balance.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle.h"
#include "game/combat/rifle_level.h"
#include "game/combat/threat_warning.h"
#include "game/combat/time_manager.h"
#include "game/combat/towers_counter.h"

namespace sniper {

void RegisterCombatComponents(engine::ComponentRegistry& registry) {
    // The name is a separate string literal and does not follow the class: renaming a class in C++
    // leaves its registered name as it was, and changing the string changes the name under which
    // the type is registered.
    registry.Add<TimeManager>("TimeManager");
    registry.Add<GameplayUI>("GameplayUI");
    registry.Add<Rifle>("Rifle");
    registry.Add<Bullet>("Bullet");
    registry.Add<RifleLevel>("RifleLevel");
    registry.Add<LevelBalance>("LevelBalance");
    registry.Add<BaseFollower>("BaseFollower");
    registry.Add<BaseCamera>("BaseCamera");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraShot>("CameraShot");
    registry.Add<CameraInsideHider>("CameraInsideHider");
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<CameraController>("CameraController");
    registry.Add<Building>("Building");
    registry.Add<BuildingManager>("BuildingManager");
    registry.Add<ThreatWarning>("ThreatWarning");
    registry.Add<TowersCounter>("TowersCounter");
    // Each entry pairs a name with one enumerator, spelled alike. An enumerator added to one of
    // these enums needs its own entry here to be given a name by this function.
    engine::RegisterEnumNames<CalculationMode>({{"RigidMount", CalculationMode::RigidMount},
                                                {"Lerp", CalculationMode::Lerp},
                                                {"MoveTowards", CalculationMode::MoveTowards},
                                                {"Slerp", CalculationMode::Slerp}});
    engine::RegisterEnumNames<FollowMode>({{"Default", FollowMode::Default},
                                           {"LookAt", FollowMode::LookAt},
                                           {"RotateAround", FollowMode::RotateAround},
                                           {"Free", FollowMode::Free}});
    engine::RegisterEnumNames<UpdateType>({{"EveryFrame", UpdateType::EveryFrame},
                                           {"AfterFrame", UpdateType::AfterFrame},
                                           {"PhysicsStep", UpdateType::PhysicsStep}});
}

}  // namespace sniper
