/*
 * Keeps the sink in the current world's statics, so each world has its own, and hands it every
 * line within the call.
 */
#include "game/foundation/debug_draw.h"

#include <utility>

#include "engine/loop/world.h"

namespace sniper {

void DebugDraw::SetSink(Sink sink) {
    engine::World::Current().Statics<State>().sink = std::move(sink);
}

bool DebugDraw::HasSink() {
    return static_cast<bool>(engine::World::Current().Statics<State>().sink);
}

void DebugDraw::Line(engine::Vec3 from, engine::Vec3 to, engine::Color color, float seconds) {
    auto& sink = engine::World::Current().Statics<State>().sink;
    // Calling an empty std::function would throw, hence the test.
    if (sink) sink(Segment{from, to, color, seconds});
}

}  // namespace sniper
