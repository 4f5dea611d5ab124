/*
 * Exposes the waypoint's action list under its data field name.
 */
#include "game/actors/way_point.h"

#include "engine/core/fields.h"

namespace sniper::Actor {

void WayPoint::Reflect(engine::Fields& f) {
    f("_actions", _actions);
}

}  // namespace sniper::Actor
