/*
 * Hands an action's target and type to the field visitor.
 */
#include "game/actors/way_point_action.h"

#include "engine/core/fields.h"

namespace sniper {

void WayPointAction::Reflect(engine::Fields& f) {
    f("_target", _target);
    f("_type", _type);
}

}  // namespace sniper
