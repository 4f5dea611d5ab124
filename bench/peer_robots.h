#pragma once
// The fixed "robots" scene that compares our frame cost with a general-purpose engine running the
// same scene: kinematic capsule robots walking square loops on a ground box among 100 static
// buildings, two glowing weak points each, one ray per physics step. Built in code with the
// runtime's ordinary parts.

#include <cstdint>
#include <memory>

#include "engine/loop/world.h"

namespace sniper::bench {

struct PeerRobotsChecks {
    int robotsMoved = 0;
    double positionChecksum = 0;
    int64_t colourFlips = 0;
    int64_t raysCast = 0;
    int64_t raysHitRobot = 0;
};

class PeerRobotsScene {
public:
    explicit PeerRobotsScene(int robots, uint64_t seed = 1);
    ~PeerRobotsScene();

    engine::World& World() { return *world_; }
    /// One frame of exactly 1/60 s of game time.
    void Frame() { world_->RunFrame(1.0 / 60.0); }
    PeerRobotsChecks Checks() const;

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace sniper::bench
