/*
 * Gives the giant robot its beam attack. Attack fires the animation trigger, destroys a targeted
 * building, then waits for LaserSweep to finish before it blinks and pauses, so a shot takes the
 * beam time plus kBlinkWait. LaserSweep owns the beam's on and off switching in a normal shot, and
 * Die switches it off when the sweep is cut short.
 */
#include "game/actors/laser_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "game/actors/actor_movement.h"
#include "game/actors/laser.h"
#include "game/combat/building.h"

namespace sniper::Actor {

void LaserRobotEnemy::Die() {
    GiantRobotEnemy::Die();
    // The sweep stopped with the robot's routines; a dead robot does not keep its beam on.
    if (Laser* laser = _laser.Get()) laser->DisableLaserBeam();
}

void LaserRobotEnemy::WalkOn() {
    if (ActorMovement* movement = _movement.Get()) movement->MoveToNextWaypoint();
}

engine::Routine LaserRobotEnemy::Attack(engine::Ref<engine::Transform> target) {
    SetTrigger("Shoot");
    if (Building* building = target ? target->Owner().Get<Building>() : nullptr) {
        Laser* laser = _laser.Get();
        // The building gets the beam's position as the source of the blow, or the robot's own when
        // no laser is set. This happens before the sweep starts.
        building->Destroy(laser ? laser->GetTransform().Position() : GetTransform().Position());
    }
    co_await LaserSweep();
    SetTrigger("Blink");
    co_await engine::WaitSeconds{kBlinkWait};
}

engine::Routine LaserRobotEnemy::LaserSweep() {
    engine::Ref<Laser> laser = _laser;
    if (!laser) co_return;
    engine::Ref<engine::Transform> emitter = &laser->GetTransform();
    const engine::Vec3 angles = emitter->LocalEulerAngles();
    // The emitter's present angle is the middle of the sweep. With a y angle of 30 and an offset
    // of 20 it runs from 10 to 50, passing 20 after a quarter of a second.
    const engine::Vec3 start = angles - engine::Vec3(0, _laserOffsetY, 0);
    const engine::Vec3 end = angles + engine::Vec3(0, _laserOffsetY, 0);
    const engine::Clock& clock = engine::World::Current().GetClock();
    float elapsed = 0;
    laser->EnableLaserBeam();
    while (elapsed < _laserDuration) {
        engine::Transform* transform = emitter.Get();
        // The emitter can vanish while the routine waits for a frame, so it is looked up again on
        // each pass.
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
    GiantRobotEnemy::Reflect(f);
    f("_laser", _laser);
    f("_laserOffsetY", _laserOffsetY);
    f("_laserDuration", _laserDuration);
}

}  // namespace sniper::Actor
