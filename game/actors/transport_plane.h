#pragma once
// TransportPlane: flies its waypoint path and opens, then closes, its cargo door on two timers
// counted from the start of its flight.

#include <string_view>

#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace sniper::Actor {

class TransportPlane : public Actor {
public:
    static constexpr std::string_view OpenTrigger = "Open";
    static constexpr std::string_view CloseTrigger = "Close";

    // ---- designer-set ----
    /// Game seconds from the start of the flight to opening the door.
    float _delayBeforeOpen = 0;
    /// Game seconds from opening the door to closing it.
    float _delayBeforeClose = 0;

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;

private:
    engine::Routine DoorRoutine();
};

}  // namespace sniper::Actor
