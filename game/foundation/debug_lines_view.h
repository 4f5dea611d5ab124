#pragma once
// DebugLinesView: shows developers the lines of DebugDraw and of the spline paths. While it is
// enabled it is the world's sink for both, keeps each segment until it expires and draws it as a
// thin unlit line. The lines come from a pool of LineRenderer children that is reused from frame
// to frame, so a steady picture costs no new objects.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

namespace sniper {

class DebugLinesView : public engine::Behaviour {
public:
    /// More segments than this at once are dropped (a caller drawing long-lived lines every frame
    /// would otherwise grow the pool without end).
    static constexpr size_t kMaxSegments = 4096;

    /// World units across a line: readable from the sniper post, still thin up close.
    float width = 0.15f;

    /// Segments waiting for the next picture or on screen.
    size_t SegmentCount() const { return segments_.size(); }

    void OnActivate() override;
    void OnDeactivate() override;
    /// After the frame's game code has drawn its lines, and before the cameras render.
    void OnAfterFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Segment {
        engine::Vec3 from;
        engine::Vec3 to;
        engine::Color color;
        /// Real time after which the segment goes, once it has been on screen.
        double expiresAt = 0;
        bool shown = false;
    };

    void Add(engine::Vec3 from, engine::Vec3 to, engine::Color color, float seconds);
    engine::LineRenderer* PooledLine(size_t index);
    /// Hides the pooled lines from `index` on.
    void HideFrom(size_t index);

    std::vector<Segment> segments_;
    std::vector<engine::Ref<engine::LineRenderer>> pool_;
    std::shared_ptr<engine::Material> material_;
    bool warnedFull_ = false;
};

}  // namespace sniper
