#pragma once
// A level with a ground box and a carrier 5 m up: where the actors that drop in (falling robots,
// terrorists) start and land. Records the waypoints they reach and the warnings they raise.

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "game/actors/actor.h"
#include "game/actors/actor_movement.h"
#include "game/actors/ground.h"
#include "game/actors/way_point.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {

class DropInFixture : public ActorFixture {
protected:
    static constexpr float kJumpForce = 120;
    static constexpr float kDelay = 1;
    static constexpr engine::Vec3 kCarrier{0, 5, 0};

    DropInFixture() {
        level = &Object("Level").Add<Level>();
        Level::SetInstance(level);
        Object("LevelManager").Add<LevelManager>().currentLevel = level;
        ground = &Object("Ground", {0, -0.5f, 0}).Add<engine::BoxCollider>();
        ground->SetSize({100, 1, 100});
        ground->Owner().Add<Actor::Ground>();
        carrier = &Object("Carrier", kCarrier).GetTransform();
    }

    /// Records what `actor` reaches and warns of from now on.
    void Follow(Actor::Actor& actor) {
        actor._movement->OnWayPointReached.Add(
            this, [this](Actor::WayPoint& point) { reached.push_back(point.Owner().Name()); });
        actor.ThreatStarted.Add(this, [this](const std::string& warning) { warnings.push_back(warning); });
    }

    Level* level = nullptr;
    engine::BoxCollider* ground = nullptr;
    engine::Transform* carrier = nullptr;
    std::vector<std::string> reached;
    std::vector<std::string> warnings;
};

}  // namespace sniper::testing
