#include "app/autoplay/threat_estimate.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "game/actors/actor.h"
#include "game/actors/actor_movement.h"
#include "game/actors/giant_robot_enemy.h"
#include "game/actors/helicopter_enemy.h"
#include "game/actors/plane_enemy.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/way_point.h"

namespace sniper::autoplay {

namespace {

/// A rough hold at a waypoint action (a turn, an aim, an attack).
constexpr float kSecondsPerAction = 1.5f;

float AlongSpline(const Actor::RocketEnemy& rocket) {
    const engine::SplineMover* mover = rocket._pathMover.Get();
    const engine::SplinePath* path = mover ? mover->path.Get() : nullptr;
    if (!path || !path->IsValid() || mover->speed <= 0) return kNeverEnds;
    return std::max(0.0f, path->Length() - mover->Distance()) / mover->speed;
}

float AlongWaypoints(const Actor::Actor& enemy, bool wholePath) {
    const Actor::ActorMovement* movement = enemy._movement.Get();
    if (!movement || movement->_movementSpeed <= 0 || movement->_wayPoints.empty()) return kNeverEnds;
    const int count = static_cast<int>(movement->_wayPoints.size());
    // The waypoint it walks to (or stands at) now; before the start, the first.
    const int next = std::clamp(movement->WayPointIndex(), 0, count - 1);
    const int last = wholePath ? count - 1 : 0;
    if (next > last) return kNeverEnds;
    float metres = 0;
    int actions = 0;
    engine::Vec3 from = enemy.GetTransform().Position();
    for (int i = next; i <= last; ++i) {
        const Actor::WayPoint* point = movement->_wayPoints[static_cast<size_t>(i)].Get();
        if (!point) return kNeverEnds;
        metres += engine::Distance(from, point->GetTransform().Position());
        actions += static_cast<int>(point->Actions().size());
        from = point->GetTransform().Position();
    }
    return metres / movement->_movementSpeed + kSecondsPerAction * static_cast<float>(actions);
}

}  // namespace

float SecondsUntilItEndsTheLevel(const Actor::Actor& enemy) {
    if (const auto* rocket = dynamic_cast<const Actor::RocketEnemy*>(&enemy)) return AlongSpline(*rocket);
    // Robots and helicopters work through their whole path; a plane crashes on its way to its
    // first waypoint; the others never end the level themselves.
    if (dynamic_cast<const Actor::GiantRobotEnemy*>(&enemy) ||
        dynamic_cast<const Actor::HelicopterEnemy*>(&enemy))
        return AlongWaypoints(enemy, true);
    if (dynamic_cast<const Actor::PlaneEnemy*>(&enemy)) return AlongWaypoints(enemy, false);
    return kNeverEnds;
}

}  // namespace sniper::autoplay
