/*
 * Moves an actor along its path in small steps and calls the visitor at each stop, in place of the
 * game's movement over time. WalkPath chooses between the spline walk and the waypoint walk; the
 * latter turns, travels and then, for a whole path, carries out the waypoint's actions. A visitor
 * that returns false ends the walk at once; otherwise it runs until the path is done or something
 * holds the actor up, and the WalkEnd tells which. The actor's transforms are really changed and
 * stay where the walk left them.
 */
#include "game/checks/path_walk.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/actors/actor.h"
#include "game/actors/actor_movement.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/way_point.h"
#include "game/checks/actor_kind.h"
#include "game/checks/level_report.h"
#include "game/checks/spline_walk.h"
#include "game/combat/building.h"

namespace sniper::checks {

namespace {

/// Metres moved between two samples: half a second of a giant robot's walk.
constexpr float kSampleSpacing = 1;

// Tells the caller what to do next: on the way to a waypoint only Turned calls for a new sample,
// since AlreadyFacing changed nothing, and NeverEnds makes the walk stuck.
enum class TurnResult { AlreadyFacing, Turned, NeverEnds };

// The movement's turns end within 0.1° of the goal; without speed they never get there.
TurnResult Turn(engine::Transform& turned, engine::Vec3 origin, engine::Vec3 target, float speed) {
    const engine::Quat goal = engine::LookRotation(target - origin);
    // This is tested before the speed, so an actor that cannot turn is not stuck as long as it
    // already faces its goal.
    if (engine::Angle(turned.Rotation(), goal) < 0.1f) return TurnResult::AlreadyFacing;
    if (speed <= 0) return TurnResult::NeverEnds;
    // The turn is made in one jump; the directions in between are not sampled.
    turned.SetRotation(goal);
    return TurnResult::Turned;
}

WalkEnd Stuck(std::string why) {
    return {WalkEnd::Kind::Stuck, std::move(why)};
}

const WalkEnd kStopped{WalkEnd::Kind::Stopped, {}};

WalkEnd WalkWayPoints(Actor::Actor& actor, const ActorKind& kind, const LevelReport& report,
                      const WalkVisitor& visit) {
    std::set<const Building*> fallen;
    // The first sample is taken where the actor is placed, before any reason to be stuck, so even
    // an actor that cannot move is looked at once.
    if (!visit(fallen)) return kStopped;
    Actor::ActorMovement* movement = actor._movement.Get();
    if (!movement) return Stuck(fmt::format("it has no movement, so it never {}", kind.moves));
    const bool loop = kind.path == ActorKind::Path::Loop;
    const bool wholePath = kind.path == ActorKind::Path::WholePath || loop;
    engine::Transform& body = movement->GetTransform();
    const auto& path = movement->_wayPoints;
    if (path.empty()) return Stuck("it has no waypoints, so it stands still");
    // When the first waypoint is missing, the jump is skipped and the loop below reports it.
    if (kind.dropped && path[0]) {
        body.SetPosition(path[0]->GetTransform().Position());
        if (!visit(fallen)) return kStopped;
    }

    // A loop comes back to its first waypoint after the last.
    const size_t walks = loop && path.size() > 1 ? path.size() + 1 : path.size();
    for (size_t walk = 0; walk < walks; ++walk) {
        // With three waypoints a loop makes four walks, to indexes 0, 1, 2 and 0 again, so the way
        // back is sampled too.
        const size_t i = walk % path.size();
        const Actor::WayPoint* wayPoint = path[i].Get();
        if (!wayPoint) {
            // Waypoints are counted from 1 in the message. The one before is not null here,
            // because the walk has already been to it.
            return Stuck(fmt::format(
                "waypoint {} of its path is missing, so it stops {}", i + 1,
                i == 0 ? std::string("where it stands") : "at " + report.Quoted(path[i - 1]->Owner())));
        }
        const std::string at = report.Quoted(wayPoint->Owner());
        const engine::Vec3 start = body.Position();
        const engine::Vec3 destination = wayPoint->GetTransform().Position();
        switch (Turn(body, start, destination, movement->_rotationSpeed)) {
            case TurnResult::NeverEnds:
                return Stuck(fmt::format("its turn speed is {:g}, so it never turns towards {}",
                                         movement->_rotationSpeed, at));
            case TurnResult::Turned:
                if (!visit(fallen)) return kStopped;
                break;
            case TurnResult::AlreadyFacing:
                break;
        }
        const float distance = engine::Distance(start, destination);
        // An actor this close counts as having arrived, so it needs no movement speed and is not
        // moved.
        if (distance > 0.1f) {
            if (movement->_movementSpeed <= 0) {
                return Stuck(fmt::format("its movement speed is {:g}, so it never {} to {}",
                                         movement->_movementSpeed, kind.moves, at));
            }
            // Rounding up keeps the samples at most kSampleSpacing apart: 2.5 m gives 3 steps of
            // about 0.83 m.
            const int steps = std::max(1, static_cast<int>(std::ceil(distance / kSampleSpacing)));
            for (int step = 1; step <= steps; ++step) {
                // Each position is worked out from the fixed start, so rounding errors do not add
                // up, and the last step has a fraction of exactly 1.
                body.SetPosition(engine::Lerp(start, destination, static_cast<float>(step) / steps));
                if (!visit(fallen)) return kStopped;
            }
        }
        // A kind that goes to its first waypoint only leaves here on the first round, before any
        // action.
        if (!wholePath)
            return {WalkEnd::Kind::Stays, fmt::format("it {} to {} and stays there", kind.moves, at)};
        if (loop) continue;

        // Actions run in list order, and one without a target is skipped without a sample. Each
        // other action is followed by a sample, as it may have turned the body or the tower or
        // brought down a building.
        for (const WayPointAction& action : wayPoint->Actions()) {
            const engine::Transform* target = action.Target();
            if (!target) continue;
            switch (action.Type()) {
                case WayPointAction::ActionType::Look:
                    if (Turn(body, body.Position(), target->Position(), movement->_rotationSpeed) ==
                        TurnResult::NeverEnds) {
                        return Stuck(
                            fmt::format("its turn speed is {:g}, so its Look action at {} never ends",
                                        movement->_rotationSpeed, at));
                    }
                    break;
                case WayPointAction::ActionType::Aim:
                    // The tower turns from the body's position; without a tower an aim ends at once.
                    if (engine::Transform* tower = movement->Tower();
                        tower && Turn(*tower, body.Position(), target->Position(),
                                      movement->_towerRotationSpeed) == TurnResult::NeverEnds) {
                        return Stuck(
                            fmt::format("its tower's turn speed is {:g}, so its Aim action at {} never ends",
                                        movement->_towerRotationSpeed, at));
                    }
                    break;
                case WayPointAction::ActionType::Shoot:
                    // The building counts as fallen from the next sample until the end of the
                    // walk. A target that is no building changes nothing.
                    if (const Building* building = target->Owner().Get<Building>()) fallen.insert(building);
                    break;
            }
            if (!visit(fallen)) return kStopped;
        }
    }
    if (loop) return {WalkEnd::Kind::Stays, fmt::format("it {} its path over and over", kind.moves)};
    // Only a WholePath walk gets here, once the actions of its last waypoint are done.
    return {};
}

}  // namespace

WalkEnd WalkPath(Actor::Actor& actor, const ActorKind& kind, const LevelReport& report,
                 const WalkVisitor& visit) {
    if (kind.path == ActorKind::Path::Spline) {
        auto* rocket = dynamic_cast<Actor::RocketEnemy*>(&actor);
        // The mover handed on is null when the actor is no rocket or its reference is empty.
        return WalkSpline(rocket ? rocket->_pathMover.Get() : nullptr, kind, report, visit);
    }
    return WalkWayPoints(actor, kind, report, visit);
}

}  // namespace sniper::checks
