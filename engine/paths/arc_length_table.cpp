#include "engine/paths/arc_length_table.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this a knot interval or a span counts as zero: the points coincide.
constexpr float kTiny = 1e-6f;

// Gauss-Legendre nodes and weights on [0, 1].
constexpr float kGaussNodes[3] = {0.1127016654f, 0.5f, 0.8872983346f};
constexpr float kGaussWeights[3] = {5.0f / 18.0f, 8.0f / 18.0f, 5.0f / 18.0f};

/// The point of index `i` of the curve's control polygon; an open curve gets a mirrored point
/// past each end so its first and last spans have a tangent to start from.
Vec3 ControlPoint(const std::vector<Vec3>& points, bool closed, int i) {
    const int n = static_cast<int>(points.size());
    if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * points[0] - points[1];
    if (i >= n) return 2.0f * points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)];
    return points[static_cast<size_t>(i)];
}

}  // namespace

void ArcLengthTable::Clear() {
    segments_.clear();
    cumulative_.clear();
    slopes_.clear();
    grid_.clear();
    gridScale_ = 0;
}

void ArcLengthTable::Build(const std::vector<Vec3>& points, bool closed) {
    Clear();
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    const int count = closed ? n : n - 1;
    segments_.reserve(static_cast<size_t>(count));
    cumulative_.reserve(static_cast<size_t>(count * kSamplesPerSegment + 1));
    slopes_.reserve(static_cast<size_t>(count * kSamplesPerSegment));
    cumulative_.push_back(0.0f);
    for (int s = 0; s < count; ++s) {
        const Vec3 p0 = ControlPoint(points, closed, s - 1);
        const Vec3 p1 = ControlPoint(points, closed, s);
        const Vec3 p2 = ControlPoint(points, closed, s + 1);
        const Vec3 p3 = ControlPoint(points, closed, s + 2);
        Segment segment{p1, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
        // Centripetal knots: each interval is the square root of the distance between points.
        float dt1 = std::sqrt(glm::length(p2 - p1));
        if (dt1 > kTiny) {
            float dt0 = std::sqrt(glm::length(p1 - p0));
            float dt2 = std::sqrt(glm::length(p3 - p2));
            if (dt0 < kTiny) dt0 = dt1;
            if (dt2 < kTiny) dt2 = dt1;
            // Tangents of the non-uniform curve at p1 and p2, scaled to the span's [0, 1].
            Vec3 m1 = (p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1;
            Vec3 m2 = (p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2;
            m1 *= dt1;
            m2 *= dt1;
            segment.b = m1;
            segment.c = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
            segment.d = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        }
        segments_.push_back(segment);
        constexpr float du = 1.0f / kSamplesPerSegment;
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            const float u0 = static_cast<float>(k) * du;
            // Three-point Gauss-Legendre on the speed: on an interval this short it is as close
            // as a float holds.
            float length = 0;
            for (int g = 0; g < 3; ++g)
                length += kGaussWeights[g] * glm::length(segment.Velocity(u0 + du * kGaussNodes[g]));
            cumulative_.push_back(cumulative_.back() + length * du);
            slopes_.emplace_back(glm::length(segment.Velocity(u0)) * du,
                                 glm::length(segment.Velocity(u0 + du)) * du);
        }
    }
    const int intervals = static_cast<int>(slopes_.size());
    const float length = Length();
    gridScale_ = length > 0 ? static_cast<float>(intervals) / length : 0.0f;
    grid_.resize(static_cast<size_t>(intervals) + 1);
    int index = 0;
    for (int b = 0; b <= intervals; ++b) {
        const float at = static_cast<float>(b) / static_cast<float>(intervals) * length;
        while (index + 1 < intervals && cumulative_[static_cast<size_t>(index) + 1] <= at)
            ++index;
        grid_[static_cast<size_t>(b)] = index;
    }
}

int ArcLengthTable::FindInterval(float distance) const {
    const int cells = static_cast<int>(grid_.size()) - 1;
    const int cell = std::clamp(static_cast<int>(distance * gridScale_), 0, cells - 1);
    // The last interval starting at or before the distance, among those the cell spans: a
    // search without branches to mispredict, as lookups land anywhere along the path.
    const float* base = cumulative_.data() + grid_[static_cast<size_t>(cell)];
    int count = grid_[static_cast<size_t>(cell) + 1] - grid_[static_cast<size_t>(cell)] + 1;
    while (count > 1) {
        const int half = count / 2;
        base = base[half] <= distance ? base + half : base;
        count -= half;
    }
    return static_cast<int>(base - cumulative_.data());
}

void ArcLengthTable::Locate(float distance, int& segment, float& u) const {
    const int index = FindInterval(distance);
    const float start = cumulative_[static_cast<size_t>(index)];
    const float span = cumulative_[static_cast<size_t>(index) + 1] - start;
    const float target = distance - start;
    float t = 0;
    if (span > 0) {
        // The arc over the interval as the cubic with its length and end rates, solved by Newton
        // from the straight-line guess.
        const Vec2 slope = slopes_[static_cast<size_t>(index)];
        t = std::clamp(target / span, 0.0f, 1.0f);
        for (int step = 0; step < 2; ++step) {
            const float t2 = t * t;
            const float t3 = t2 * t;
            const float arc = (t3 - 2 * t2 + t) * slope.x + (-2 * t3 + 3 * t2) * span + (t3 - t2) * slope.y;
            const float rate =
                (3 * t2 - 4 * t + 1) * slope.x + (6 * t - 6 * t2) * span + (3 * t2 - 2 * t) * slope.y;
            if (rate <= kTiny) break;
            t = std::clamp(t - (arc - target) / rate, 0.0f, 1.0f);
        }
    }
    segment = index / kSamplesPerSegment;
    u = (static_cast<float>(index % kSamplesPerSegment) + t) / kSamplesPerSegment;
}

Vec3 ArcLengthTable::PositionAt(float distance) const {
    int segment = 0;
    float u = 0;
    Locate(distance, segment, u);
    return segments_[static_cast<size_t>(segment)].Position(u);
}

Vec3 ArcLengthTable::TangentAt(float distance) const {
    int segment = 0;
    float u = 0;
    Locate(distance, segment, u);
    const Segment& s = segments_[static_cast<size_t>(segment)];
    Vec3 direction = s.Velocity(u);
    if (glm::length(direction) <= kTiny) {
        // The curve stands still here (a cusp at a repeated point): the sample chord around it.
        const float step = 1.0f / kSamplesPerSegment;
        direction = s.Position(std::min(u + step, 1.0f)) - s.Position(std::max(u - step, 0.0f));
    }
    const float length = glm::length(direction);
    return length > kTiny ? direction / length : Vec3(0.0f);
}

}  // namespace engine
