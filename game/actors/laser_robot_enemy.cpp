#include "game/actors/laser_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "game/actors/actor_movement.h"
#include "game/actors/health_bar_3d.h"
#include "game/actors/laser.h"
#include "game/actors/way_point.h"
#include "game/combat/building.h"

namespace sniper::Actor {

void LaserRobotEnemy::OnFirstFrame() {
    UpdateHealthBar();
}

void LaserRobotEnemy::UpdateHealthBar() {
    if (HealthBar3D* bar = _healthBar.Get()) bar->UpdateVisualHP(Health());
}

void LaserRobotEnemy::OnWeakPointDamageReceived(int damage) {
    Actor::OnWeakPointDamageReceived(damage);
    if (damage > 0 && Health() > 0) SetTrigger("TakeDamage");
    UpdateHealthBar();
}

void LaserRobotEnemy::OnWayPointReached(WayPoint& wayPoint) {
    Actor::OnWayPointReached(wayPoint);
    StartRoutine(ActionSequence(&wayPoint));
}

void LaserRobotEnemy::StartMoving() {
    Actor::StartMoving();
    SetBool("Walk", true);
}

void LaserRobotEnemy::StopMovement() {
    Actor::StopMovement();
    SetBool("Walk", false);
}

void LaserRobotEnemy::Die() {
    Actor::Die();
    // The sweep stopped with the robot's routines; a dead robot does not keep its beam on.
    if (Laser* laser = _laser.Get()) laser->DisableLaserBeam();
    SetTrigger("Die");
}

engine::Routine LaserRobotEnemy::ActionSequence(engine::Ref<WayPoint> wayPoint) {
    for (size_t i = 0;; ++i) {
        WayPoint* point = wayPoint.Get();
        if (!point || i >= point->Actions().size()) break;
        const WayPointAction action = point->Actions()[i];
        engine::Transform* target = action.Target();
        ActorMovement* movement = _movement.Get();
        switch (action.Type()) {
            case WayPointAction::ActionType::Look:
                if (movement && target) co_await movement->LookAt(*target);
                break;
            case WayPointAction::ActionType::Aim:
                if (movement && target) co_await movement->AimAt(*target);
                break;
            case WayPointAction::ActionType::Shoot: {
                SetTrigger("Shoot");
                if (Building* building = target ? target->Owner().Get<Building>() : nullptr) {
                    Laser* laser = _laser.Get();
                    building->Destroy(laser ? laser->GetTransform().Position() : GetTransform().Position());
                }
                co_await LaserSweep();
                SetTrigger("Blink");
                co_await engine::WaitSeconds{kBlinkWait};
                break;
            }
        }
    }
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) {
        movement->MoveToNextWaypoint();
    } else {
        KillPlayer();
    }
}

engine::Routine LaserRobotEnemy::LaserSweep() {
    engine::Ref<Laser> laser = _laser;
    if (!laser) co_return;
    engine::Ref<engine::Transform> emitter = &laser->GetTransform();
    const engine::Vec3 angles = emitter->LocalEulerAngles();
    const engine::Vec3 start = angles - engine::Vec3(0, _laserOffsetY, 0);
    const engine::Vec3 end = angles + engine::Vec3(0, _laserOffsetY, 0);
    const engine::Clock& clock = engine::World::Current().GetClock();
    float elapsed = 0;
    laser->EnableLaserBeam();
    while (elapsed < _laserDuration) {
        engine::Transform* transform = emitter.Get();
        if (!transform) co_return;
        // The sweep fraction is the elapsed time itself: the sweep takes one second and the beam
        // then holds at the end angle.
        transform->SetLocalEulerAngles(start + (end - start) * engine::Clamp01(elapsed));
        elapsed += clock.frameTime;
        co_await engine::WaitFrame{};
    }
    if (Laser* beam = laser.Get()) beam->DisableLaserBeam();
}

void LaserRobotEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_laser", _laser);
    f("_laserOffsetY", _laserOffsetY);
    f("_laserDuration", _laserDuration);
    f("_healthBar", _healthBar);
}

}  // namespace sniper::Actor
