/*
 * Goes through the actions of an actor's waypoints in path order and reports at the waypoint, so a
 * designer finds the place to mend. An action without a target is reported whatever its type; a
 * Shoot action that has one goes on to CheckShootTarget, which looks for a building on or above
 * the target. An actor without a movement object has no waypoints to read and yields no report
 * here.
 */
#include "game/checks/way_point_actions_check.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "game/actors/actor.h"
#include "game/actors/actor_movement.h"
#include "game/actors/way_point.h"
#include "game/checks/actor_kind.h"
#include "game/checks/level_report.h"
#include "game/combat/building.h"

namespace sniper::checks {

namespace {

const char* NameOf(WayPointAction::ActionType type) {
    switch (type) {
        case WayPointAction::ActionType::Look:
            return "Look";
        case WayPointAction::ActionType::Aim:
            return "Aim";
        case WayPointAction::ActionType::Shoot:
            return "Shoot";
    }
    // Reached by a value outside the enumerators, which still needs a printable name.
    return "unknown";
}

// Three outcomes: a target carrying the Building itself is accepted, one below a building is
// reported for any kind of actor, and one with no building at all is reported only when the kind
// attacks buildings.
void CheckShootTarget(const engine::Transform& target, bool attacksBuildings, const std::string& action,
                      const engine::SceneObject& at, LevelReport& report) {
    const engine::SceneObject& object = target.Owner();
    if (object.Get<Building>()) return;
    // The robots and the helicopter look for the building on the target's own object.
    if (const Building* building = object.GetInParent<Building>()) {
        report.Add(at,
                   fmt::format("{} aims at {}, a part of the building {} and not the building itself: the "
                               "attack does not bring it down",
                               action, report.Quoted(object), report.Quoted(building->Owner())));
    } else if (attacksBuildings) {
        report.Add(at, fmt::format("{} aims at {}, which is not a building: the attack destroys nothing",
                                   action, report.Quoted(object)));
    }
}

}  // namespace

void CheckWayPointActions(const Actor::Actor& actor, const ActorKind& kind, LevelReport& report) {
    const Actor::ActorMovement* movement = actor._movement.Get();
    if (!movement) return;
    for (const engine::Ref<Actor::WayPoint>& ref : movement->_wayPoints) {
        const Actor::WayPoint* wayPoint = ref.Get();
        if (!wayPoint) continue;  // the walk reports where the path breaks
        const auto& actions = wayPoint->Actions();
        for (size_t i = 0; i < actions.size(); ++i) {
            const WayPointAction& action = actions[i];
            // Numbered from 1 and counted over all actions of the waypoint, so a Shoot after one
            // Look reads "the Shoot action (action 2)".
            const std::string name = fmt::format("the {} action (action {})", NameOf(action.Type()), i + 1);
            if (const engine::Transform* target = action.Target()) {
                // Look and Aim need no more than a target to turn to; what the target is matters
                // for Shoot alone.
                if (action.Type() == WayPointAction::ActionType::Shoot)
                    CheckShootTarget(*target, kind.attacksBuildings, name, wayPoint->Owner(), report);
                continue;
            }
            // A Shoot without a target still takes place but hits nothing, whereas the other types
            // are passed over, so the consequence is worded by type.
            const char* effect = action.Type() == WayPointAction::ActionType::Shoot
                                     ? "the attack hits nothing"
                                     : "it is skipped";
            report.Add(wayPoint->Owner(), fmt::format("{} has no target: {}", name, effect));
        }
    }
}

}  // namespace sniper::checks
