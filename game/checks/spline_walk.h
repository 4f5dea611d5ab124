#pragma once
// The walk of an actor that a SplineMover flies along a spline (the rocket): from where it is
// placed onto the start of the path at launch, then along the arc as the mover takes it, to the
// end of an open path or once round a closed one.

#include "game/checks/path_walk.h"

namespace engine {
class SplineMover;
}

namespace sniper::checks {

/// Moves the mover's object (in a copy of the level); `mover` may be missing.
WalkEnd WalkSpline(engine::SplineMover* mover, const ActorKind& kind, const LevelReport& report,
                   const WalkVisitor& visit);

}  // namespace sniper::checks
