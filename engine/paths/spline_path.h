#pragma once
// SplinePath: a smooth curve through designer-set control points, in the path object's local
// space. The curve is a centripetal Catmull-Rom spline (no cusps or self-loops where points are
// spaced unevenly) through every point; an open path starts at the first point and ends at the
// last, a closed one also joins the last point back to the first. Distances are world units
// along the arc, measured on the curve as the object's transform places it.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/component_registry.h"
#include "engine/math/types.h"
#include "engine/paths/arc_length_table.h"
#include "engine/paths/path_debug_lines.h"

namespace engine {

class SplinePath : public Behaviour {
public:
    /// Content field "points": [[x,y,z], ...], at least two, all finite.
    std::vector<Vec3> points;
    /// Content field "closed".
    bool closed = false;

    /// World units along the whole arc (0 for an invalid path).
    float Length() const;
    /// World position at an arc distance, clamped to [0, Length()] on an open path and taken
    /// round the loop on a closed one. An invalid path gives the object's position.
    Vec3 PositionAt(float distance) const;
    /// Unit world direction of travel there; the object's forward where the curve has none (an
    /// invalid path, or one whose points all coincide).
    Vec3 TangentAt(float distance) const;
    /// At least two points, all finite.
    bool IsValid() const;

    /// Code that edits `points` in place without changing their count calls this; the arc table
    /// is rebuilt at the next query. A new count, `closed` or a moved object are noticed alone.
    void MarkPointsChanged() { tableDirty_ = true; }

    /// The outline as straight pieces, a few per span, in world space.
    void DrawOutline(const PathLineSink& line, Color color) const;

    void Reflect(Fields& fields) override;
    /// Too few points and points that are not finite, for the content loaders.
    void CheckFields(FieldProblems& problems) const;
    /// Draws the outline while the world has a debug line sink.
    void OnAfterFrame() override;

private:
    const ArcLengthTable& Table() const;

    mutable ArcLengthTable table_;
    mutable bool tableDirty_ = true;
    mutable bool tableValid_ = false;
    mutable Mat4 tableMatrix_{0.0f};
    mutable size_t tablePointCount_ = 0;
    mutable bool tableClosed_ = false;
};

}  // namespace engine
