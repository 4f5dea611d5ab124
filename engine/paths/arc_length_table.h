#pragma once
// ArcLengthTable: a centripetal Catmull-Rom curve through a list of points, sampled once into a
// table of cumulative arc lengths so that a position at an arc distance costs a grid lookup, a
// short search, a few steps on a cubic and one curve evaluation.

#include <vector>

#include "engine/math/types.h"

namespace engine {

class ArcLengthTable {
public:
    /// Samples taken along each segment between two control points.
    static constexpr int kSamplesPerSegment = 32;

    /// Rebuilds the table for `points` (at least two, all finite).
    void Build(const std::vector<Vec3>& points, bool closed);
    void Clear();

    bool Empty() const { return segments_.empty(); }
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    /// `distance` must be within [0, Length()].
    Vec3 PositionAt(float distance) const;
    /// Unit direction of travel, or zero where the curve stands still (repeated points).
    Vec3 TangentAt(float distance) const;

private:
    // One span between two control points, as cubic coefficients in the span's own parameter
    // u in [0, 1]: p(u) = a + b u + c u² + d u³.
    struct Segment {
        Vec3 a, b, c, d;
        Vec3 Position(float u) const { return a + u * (b + u * (c + u * d)); }
        Vec3 Velocity(float u) const { return b + u * (2.0f * c + u * 3.0f * d); }
    };
    // The segment and its parameter at an arc distance.
    void Locate(float distance, int& segment, float& u) const;
    // The sample interval that holds the distance.
    int FindInterval(float distance) const;

    std::vector<Segment> segments_;
    // Arc length up to each sample: segments × kSamplesPerSegment + 1 entries, from 0.
    std::vector<float> cumulative_;
    // Per sample interval, the rate of arc length at its start and end per unit of the interval:
    // with the lengths they make the arc a cubic of the interval's parameter, which inverts far
    // closer than a straight line where the curve speeds up or slows down within a span.
    std::vector<Vec2> slopes_;
    // An even grid over the arc: entry b is the sample interval at distance b × Length() / count,
    // so that a lookup searches only the few intervals between two entries.
    std::vector<int> grid_;
    float gridScale_ = 0;  // grid cells per unit of distance
};

}  // namespace engine
