#pragma once
// Where spline paths draw their outline for developers. A debug view installs a sink in its world;
// without one the paths draw nothing and cost nothing.

#include <functional>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

/// One straight piece of a path's outline in world space, shown for a frame.
using PathLineSink = std::function<void(Vec3 from, Vec3 to, Color color)>;

/// Installs (or, with an empty function, removes) the running world's sink.
void SetPathLineSink(PathLineSink sink);
/// The running world's sink; empty when none is installed.
const PathLineSink& CurrentPathLineSink();

}  // namespace engine
