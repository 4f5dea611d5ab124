/*
 * Starts the door timing beside the base movement, so the flight does not wait for it.
 */
#include "game/actors/transport_plane.h"

#include "engine/core/fields.h"

namespace sniper::Actor {

void TransportPlane::StartMoving() {
    Actor::StartMoving();
    StartRoutine(DoorRoutine());
}

engine::Routine TransportPlane::DoorRoutine() {
    co_await engine::WaitSeconds{_delayBeforeOpen};
    SetTrigger(OpenTrigger);
    // Counted from the opening: delays of 4 and 6 close the door at 10 seconds.
    co_await engine::WaitSeconds{_delayBeforeClose};
    SetTrigger(CloseTrigger);
}

void TransportPlane::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_delayBeforeOpen", _delayBeforeOpen);
    f("_delayBeforeClose", _delayBeforeClose);
}

}  // namespace sniper::Actor
