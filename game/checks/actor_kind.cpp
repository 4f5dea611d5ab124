/*
 * Sorts an actor into the record the other checks work from, by trying its class against one actor
 * class after another. The record decides how the path walk moves the actor and what counts as its
 * way of ending the level, and its words go straight into the messages.
 */
#include "game/checks/actor_kind.h"

#include "game/actors/actor.h"
#include "game/actors/citizen.h"
#include "game/actors/falling_robot_enemy.h"
#include "game/actors/giant_robot_enemy.h"
#include "game/actors/helicopter_enemy.h"
#include "game/actors/plane_enemy.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/tank_enemy.h"
#include "game/actors/terrorist.h"
#include "game/actors/transport_plane.h"

namespace sniper::checks {

// The first cast that succeeds wins, so a class derived from another one tested here has to be
// tested before it.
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
    if (dynamic_cast<const Actor::TankEnemy*>(&actor))
        return {Path::WholePath, End::AtPathEnd, true, "drives", "drive", "a tank"};
    // The last value sets `dropped`, which makes the path walk put the actor on its first waypoint
    // before it goes on.
    if (dynamic_cast<const Actor::FallingRobotEnemy*>(&actor))
        return {Path::Loop, End::Roams, false, "walks", "walk", "a falling robot", true};
    if (dynamic_cast<const Actor::Terrorist*>(&actor))
        return {Path::Loop, End::Roams, false, "runs", "run", "a terrorist", true};
    // A citizen runs its path without actions, once or over and over; it only ever flees.
    if (dynamic_cast<const Actor::Citizen*>(&actor))
        return {Path::Loop, End::Roams, false, "runs", "run", "a citizen"};
    if (dynamic_cast<const Actor::TransportPlane*>(&actor))
        return {Path::FirstWayPoint, End::Never, false, "flies", "fly", "a transport plane"};
    // The member defaults apply here: first waypoint only and End::Never, so an enemy of an
    // unlisted class is reported as never ending the level.
    return {};
}

}  // namespace sniper::checks
