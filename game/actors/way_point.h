#pragma once
// WayPoint: a marker placed in the level; its position is a destination of an actor's path and
// its actions are what the enemy does on arrival.

#include <vector>

#include "engine/core/behaviour.h"
#include "game/actors/way_point_action.h"

namespace sniper::Actor {

class WayPoint : public engine::Behaviour {
public:
    /// Performed in order by the enemy kinds on arrival.
    std::vector<WayPointAction> _actions;

    const std::vector<WayPointAction>& Actions() const { return _actions; }

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper::Actor
