/*
 * Keeps one outline sink in the running world's statics, so worlds do not share a sink.
 */
#include "engine/paths/path_debug_lines.h"

#include <utility>

#include "engine/loop/world.h"

namespace engine {

namespace {
struct PathLines {
    PathLineSink sink;
};
}  // namespace

void SetPathLineSink(PathLineSink sink) {
    World::Current().Statics<PathLines>().sink = std::move(sink);
}

const PathLineSink& CurrentPathLineSink() {
    return World::Current().Statics<PathLines>().sink;
}

}  // namespace engine
