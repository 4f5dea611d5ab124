/*
 * Places the mover's object at evenly spaced distances along its path by calling the path
 * directly, so no time is simulated and the size of the speed plays no part. The visitor sees the
 * actor first where the level put it, then at the start of the path, then at each step. Missing
 * parts and speeds that lead nowhere end the walk as Stuck, each only after the samples the actor
 * does reach have been visited.
 */
#include "game/checks/spline_walk.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "game/checks/actor_kind.h"
#include "game/checks/level_report.h"

namespace sniper::checks {

namespace {

/// Metres of arc between two samples.
constexpr float kSampleSpacing = 1;

}  // namespace

WalkEnd WalkSpline(engine::SplineMover* mover, const ActorKind& kind, const LevelReport& report,
                   const WalkVisitor& visit) {
    // Stays empty: no building is counted as fallen during a spline walk.
    const std::set<const Building*> fallen;
    // Comes before the mover is tested, so even an actor that cannot move is looked at once.
    if (!visit(fallen)) return {WalkEnd::Kind::Stopped, {}};
    const auto stuck = [&](std::string why) { return WalkEnd{WalkEnd::Kind::Stuck, std::move(why)}; };
    if (!mover) return stuck(fmt::format("it has no path mover, so it never {}", kind.moves));
    const engine::SplinePath* path = mover->path.Get();
    if (!path) return stuck(fmt::format("its path mover has no path, so it never {}", kind.moves));
    const std::string named = report.Quoted(path->Owner());
    if (!path->IsValid()) {
        return stuck(
            fmt::format("its path {} has fewer than 2 points or a point that is not a number, so it never {}",
                        named, kind.moves));
    }
    // The mover puts its object onto the start of the path at launch whatever its speed.
    engine::Transform& carried = mover->Owner().GetTransform();
    const auto place = [&](float distance) {
        // Without faceTangent only the position is set, and the object keeps the rotation it had.
        if (mover->faceTangent) {
            carried.SetPose(path->PositionAt(distance), engine::LookRotation(path->TangentAt(distance)));
        } else {
            carried.SetPosition(path->PositionAt(distance));
        }
    };
    place(0);
    if (!visit(fallen)) return {WalkEnd::Kind::Stopped, {}};
    // Backwards, an open path holds it at its start; a closed one takes it round the other way,
    // through the same poses.
    if (mover->speed == 0 || (mover->speed < 0 && !path->closed)) {
        // By now the start of the path has been visited, which is where such a mover leaves its
        // object.
        return stuck(fmt::format("its path mover's speed is {:g}, so it never {} along {}", mover->speed,
                                 kind.moves, named));
    }
    const float length = path->Length();
    // Rounding up keeps the spacing at one metre or less and puts the last sample on the end: a
    // length of 2.5 gives 3 steps, at about 0.83, 1.67 and 2.5. The minimum of 1 avoids dividing
    // by zero on a path of no length.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleSpacing)));
    for (int step = 1; step <= steps; ++step) {
        place(length * static_cast<float>(step) / steps);
        if (!visit(fallen)) return {WalkEnd::Kind::Stopped, {}};
    }
    // One lap is enough, as later laps repeat the same poses.
    if (path->closed)
        return {WalkEnd::Kind::Stays, fmt::format("it circles its closed path {} for ever", named)};
    return {WalkEnd::Kind::Stays,
            fmt::format("it {} to the end of its path {} and stays there", kind.moves, named)};
}

}  // namespace sniper::checks
