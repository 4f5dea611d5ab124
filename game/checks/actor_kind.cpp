#include "game/checks/actor_kind.h"

#include "game/actors/actor.h"
#include "game/actors/giant_robot_enemy.h"
#include "game/actors/helicopter_enemy.h"
#include "game/actors/plane_enemy.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/transport_plane.h"

namespace sniper::checks {

ActorKind KindOf(const Actor::Actor& actor) {
    using Path = ActorKind::Path;
    using End = ActorKind::End;
    if (dynamic_cast<const Actor::GiantRobotEnemy*>(&actor))
        return {Path::WholePath, End::AtPathEnd, true, "walks", "walk", "a giant robot"};
    if (dynamic_cast<const Actor::HelicopterEnemy*>(&actor))
        return {Path::WholePath, End::AtPathEnd, true, "flies", "fly", "a helicopter"};
    if (dynamic_cast<const Actor::PlaneEnemy*>(&actor))
        return {Path::FirstWayPoint, End::InDeathVolume, false, "flies", "fly", "a plane"};
    if (dynamic_cast<const Actor::RocketEnemy*>(&actor))
        return {Path::Spline, End::InDeathVolume, false, "flies", "fly", "a rocket"};
    if (dynamic_cast<const Actor::TransportPlane*>(&actor))
        return {Path::FirstWayPoint, End::Never, false, "flies", "fly", "a transport plane"};
    return {};
}

}  // namespace sniper::checks
