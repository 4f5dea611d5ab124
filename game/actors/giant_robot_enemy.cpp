/*
 * Reaching a waypoint starts a routine that warns the player, waits for the waypoint's actions and
 * then either walks on or kills the player. The subclass supplies the two varying steps, Attack
 * and WalkOn. Whether the path has a next waypoint decides both the warning and the ending.
 */
#include "game/actors/giant_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/actors/actor_movement.h"
#include "game/actors/health_bar_3d.h"
#include "game/actors/way_point.h"

namespace sniper::Actor {

void GiantRobotEnemy::OnFirstFrame() {
    UpdateHealthBar();
}

void GiantRobotEnemy::UpdateHealthBar() {
    if (HealthBar3D* bar = _healthBar.Get()) bar->UpdateVisualHP(Health());
}

void GiantRobotEnemy::OnWeakPointDamageReceived(int damage) {
    Actor::OnWeakPointDamageReceived(damage);
    // Health is read after the base handler has run. A hit of zero damage, or one after which no
    // health is left, sets no trigger, but the bar is still redrawn.
    if (damage > 0 && Health() > 0) SetTrigger("TakeDamage");
    UpdateHealthBar();
}

void GiantRobotEnemy::OnWayPointReached(WayPoint& wayPoint) {
    Actor::OnWayPointReached(wayPoint);
    StartRoutine(ActionSequence(&wayPoint));
}

void GiantRobotEnemy::StartMoving() {
    Actor::StartMoving();
    SetBool("Walk", true);
}

void GiantRobotEnemy::StopMovement() {
    Actor::StopMovement();
    SetBool("Walk", false);
}

void GiantRobotEnemy::Die() {
    Actor::Die();
    SetTrigger("Die");
    // A row of empty blocks over the wreck tells nothing.
    if (HealthBar3D* bar = _healthBar.Get()) bar->Owner().SetActive(false);
}

void GiantRobotEnemy::WarnOfThreat(const WayPoint& wayPoint) {
    const ActorMovement* movement = _movement.Get();
    // The last waypoint takes precedence: even with a shoot action it raises the approach warning
    // alone. Elsewhere the first shoot action raises the attack warning and ends the search, so
    // one waypoint gives at most one warning.
    if (movement && !movement->HasNextWayPoint()) {
        ThreatStarted.Raise(_approachWarning);
        return;
    }
    for (const WayPointAction& action : wayPoint.Actions()) {
        if (action.Type() == WayPointAction::ActionType::Shoot) {
            ThreatStarted.Raise(_attackWarning);
            return;
        }
    }
}

engine::Routine GiantRobotEnemy::ActionSequence(engine::Ref<WayPoint> wayPoint) {
    // Warned before the turn and aim, so that a player sees the attack coming while there is
    // still time to answer it.
    if (const WayPoint* point = wayPoint.Get()) WarnOfThreat(*point);
    // Suspends until the actions are done, and Attack is awaited as part of them. The movement is
    // looked up only afterwards, because game time has passed.
    co_await RunWayPointActions(wayPoint, [this](engine::Ref<engine::Transform> target) { return Attack(target); });
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) {
        WalkOn();
    } else {
        KillPlayer();
    }
}

void GiantRobotEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_healthBar", _healthBar);
    f("_attackWarning", _attackWarning);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
