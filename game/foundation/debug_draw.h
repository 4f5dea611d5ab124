#pragma once
// DebugDraw: lines that only developers see for a while (drawn by whatever the app installs as
// the sink, e.g. an overlay of the window renderer). Without a sink the lines go nowhere.

#include <functional>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace sniper {

class DebugDraw {
public:
    struct Segment {
        engine::Vec3 from;
        engine::Vec3 to;
        engine::Color color;
        /// How long the line stays visible, seconds of real time.
        float seconds = 0;
    };
    using Sink = std::function<void(const Segment&)>;

    /// Installs (or, with an empty function, removes) the running world's sink.
    static void SetSink(Sink sink);
    static void Line(engine::Vec3 from, engine::Vec3 to, engine::Color color, float seconds);
    /// Whether anything shows the lines now (drawers may skip their work otherwise).
    static bool HasSink();

private:
    struct State {
        Sink sink;
    };
};

}  // namespace sniper
