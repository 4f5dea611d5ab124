/*
 * Answers distance queries on a curve through control points from a world-space arc table that is
 * built only when asked for. The queries go through Table(), which compares the point count,
 * closed flag and matrix with those of the last build and rebuilds on a difference. They then wrap
 * or clamp the distance, because the table accepts only its own range. Reflect sets the dirty
 * flag, since loading can change points and keep their count.
 */
#include "engine/paths/spline_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

constexpr int kOutlineStepsPerSpan = 8;
constexpr Color kOutlineColor{0, 1, 1, 1};

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool HasNaN(Vec3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// The "points" list as the loaders see it, except that elements they add start as NaN: a point
// whose value cannot be read then leaves the path invalid instead of putting a corner at the
// origin.
const FieldTypeInfo& PointListInfo() {
    // Copies the ordinary list description and replaces only its resize. It is static because
    // Reflect passes out its address.
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i = detail::ListInfo<std::vector<Vec3>>();
        i.listResize = [](void* list, size_t size) {
            static_cast<std::vector<Vec3>*>(list)->resize(size,
                                                          Vec3(std::numeric_limits<float>::quiet_NaN()));
        };
        return i;
    }();
    return info;
}

}  // namespace

void SplinePath::Reflect(Fields& fields) {
    fields.Field("points", FieldRef{FieldKind::List, &points, &PointListInfo()});
    fields("closed", closed);
    tableDirty_ = true;  // every loader and copier reaches the fields through here
}

void SplinePath::CheckFields(FieldProblems& problems) const {
    if (points.size() < 2) {
        problems.push_back({"/points", fmt::format("a path needs at least 2 points, got {}", points.size())});
    }
    for (size_t i = 0; i < points.size(); ++i) {
        // NaN marks a point the reader could not read, and has reported already.
        if (!IsFinite(points[i]) && !HasNaN(points[i])) {
            problems.push_back({fmt::format("/points/{}", i), "expected a point of finite numbers"});
        }
    }
}

// Const queries can rewrite table_ here, so a reference from an earlier call shows the new curve
// after a rebuild.
const ArcLengthTable& SplinePath::Table() const {
    const Mat4& matrix = GetTransform().LocalToWorld();
    if (tableDirty_ || points.size() != tablePointCount_ || closed != tableClosed_ ||
        matrix != tableMatrix_) {
        tableDirty_ = false;
        // The compared values are stored for invalid points too, so a broken path is judged once
        // and not at every query.
        tablePointCount_ = points.size();
        tableClosed_ = closed;
        tableMatrix_ = matrix;
        tableValid_ = points.size() >= 2 && std::all_of(points.begin(), points.end(), IsFinite);
        if (tableValid_) {
            // Built in world space, so that distances are world units under any scale.
            std::vector<Vec3> world(points.size());
            std::transform(points.begin(), points.end(), world.begin(),
                           [&matrix](Vec3 p) { return Vec3(matrix * Vec4(p, 1.0f)); });
            table_.Build(world, closed);
        } else {
            table_.Clear();
        }
    }
    return table_;
}

bool SplinePath::IsValid() const {
    Table();
    return tableValid_;
}

float SplinePath::Length() const {
    return Table().Length();
}

Vec3 SplinePath::PositionAt(float distance) const {
    const ArcLengthTable& table = Table();
    if (table.Empty()) return GetTransform().Position();
    const float length = table.Length();
    // Takes the distance round the loop: with length 20, 45 becomes 5, while -5 stays -5 after
    // fmod and is lifted to 15. Points that all coincide give length 0, where fmod would return
    // NaN.
    if (closed && length > 0) {
        distance = std::fmod(distance, length);
        if (distance < 0) distance += length;
    }
    return table.PositionAt(std::clamp(distance, 0.0f, length));
}

Vec3 SplinePath::TangentAt(float distance) const {
    const ArcLengthTable& table = Table();
    Vec3 tangent(0.0f);
    if (!table.Empty()) {
        const float length = table.Length();
        if (closed && length > 0) {
            distance = std::fmod(distance, length);
            if (distance < 0) distance += length;
        }
        tangent = table.TangentAt(std::clamp(distance, 0.0f, length));
    }
    // Zero stands for both an empty table and a curve that stands still, so one test covers both.
    return tangent == Vec3(0.0f) ? GetTransform().Forward() : tangent;
}

void SplinePath::DrawOutline(const PathLineSink& line, Color color) const {
    const ArcLengthTable& table = Table();
    if (table.Empty() || !line) return;
    // A loop has one more span, from the last point to the first: 4 points give 4 spans and 32
    // pieces closed, 3 spans and 24 pieces open.
    const int spans = static_cast<int>(closed ? points.size() : points.size() - 1);
    const int steps = spans * kOutlineStepsPerSpan;
    const float length = table.Length();
    Vec3 previous = table.PositionAt(0);
    for (int i = 1; i <= steps; ++i) {
        // Pieces are spaced evenly over the whole arc, not per span, so their ends need not fall
        // on control points.
        const Vec3 next = table.PositionAt(length * static_cast<float>(i) / static_cast<float>(steps));
        line(previous, next, color);
        previous = next;
    }
}

void SplinePath::OnAfterFrame() {
    if (const PathLineSink& sink = CurrentPathLineSink()) DrawOutline(sink, kOutlineColor);
}

}  // namespace engine
