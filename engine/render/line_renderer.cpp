/*
 * Draws a polyline as a ribbon that is rebuilt to face the viewer. PrepareDraw passes the camera
 * position to BakeMesh, which makes one quad per segment from the world-space points. The same
 * points give the bounds, which do not depend on a camera.
 */
#include "engine/render/line_renderer.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0) return;
    // Writing past the end fills the gap with the new position: index 4 on a line of two points
    // sets points 2, 3 and 4 alike.
    if (static_cast<size_t>(index) >= positions.size())
        positions.resize(static_cast<size_t>(index) + 1, position);
    positions[static_cast<size_t>(index)] = position;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> world;
    world.reserve(positions.size());
    const Transform& t = GetTransform();
    for (const Vec3& p : positions)
        world.push_back(t.TransformPoint(p));
    return world;
}

void LineRenderer::BakeMesh(Mesh& out, Vec3 viewerPosition) const {
    out.ClearGeometry();
    std::vector<Vec3> points = WorldPositions();
    if (points.size() >= 2) {
        // The full length is needed before the first quad, since u is the fraction of it already
        // travelled.
        float total = 0.0f;
        for (size_t i = 1; i < points.size(); ++i)
            total += Distance(points[i - 1], points[i]);
        float travelled = 0.0f;
        const float half = width * 0.5f;
        for (size_t i = 1; i < points.size(); ++i) {
            Vec3 a = points[i - 1], b = points[i];
            Vec3 along = b - a;
            float length = Magnitude(along);
            Vec3 toViewer = viewerPosition - (a + b) * 0.5f;
            // Perpendicular to both the segment and the view direction, so the ribbon's width lies
            // across the line of sight.
            Vec3 side = glm::cross(along, toViewer);
            if (SqrMagnitude(side) < 1e-12f) {
                // Looking straight down the segment (or a zero-length one): any perpendicular.
                side = glm::cross(length > 0.0f ? along : axis::Forward, axis::Up);
                // A vertical segment is parallel to Up as well, which leaves the fixed Right axis.
                if (SqrMagnitude(side) < 1e-12f) side = axis::Right;
            }
            side = Normalized(side) * half;
            // Segments of length 3 and 1 run from u 0 to 0.75 and from 0.75 to 1. If all points
            // coincide, u goes from 0 to 1 in every quad instead of dividing by zero.
            float u0 = total > 0.0f ? travelled / total : 0.0f;
            travelled += length;
            float u1 = total > 0.0f ? travelled / total : 1.0f;
            auto base = static_cast<uint32_t>(out.vertices.size());
            // Quads share no vertices, because each segment has its own side vector.
            out.vertices.insert(out.vertices.end(), {a - side, a + side, b + side, b - side});
            out.uvs.insert(out.uvs.end(), {{u0, 0.0f}, {u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}});
            Color c0 = Color::LerpUnclamped(startColor, endColor, u0);
            Color c1 = Color::LerpUnclamped(startColor, endColor, u1);
            out.colors.insert(out.colors.end(), {c0, c0, c1, c1});
            // Clockwise as seen from the viewer: (b - a) x (c - a) must point at it.
            Vec3 normal = glm::cross(out.vertices[base + 1] - out.vertices[base],
                                     out.vertices[base + 2] - out.vertices[base]);
            if (Dot(normal, toViewer) >= 0.0f) {
                out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                // A negative width swaps the two edges and lands here, where the reversed order
                // turns the face back to the viewer.
                out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
        }
    }
    out.RecalculateNormals();
    out.RecalculateBounds();
}

bool LineRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    BakeMesh(scratch, camera.GetTransform().Position());
    // The draw only points at `scratch`, so that mesh must stay alive and unchanged until the draw
    // has been carried out.
    draw.bakedMesh = &scratch;
    draw.cullBackFaces = false;
    draw.lit = false;
    return true;
}

Bounds LineRenderer::GetBounds() const {
    std::vector<Vec3> points = WorldPositions();
    if (points.empty()) return Renderer::GetBounds();
    // Starts at the first point, so the origin is not drawn into the box.
    Bounds bounds{points.front(), Vec3(0.0f)};
    for (const Vec3& p : points)
        bounds.Encapsulate(p);
    // The ribbon can turn any way with the viewer, so every axis grows by half the width: 0.2 for
    // a width of 0.4. The absolute value keeps a negative width from shrinking the box.
    bounds.extents += Vec3(std::fabs(width) * 0.5f);
    return bounds;
}

void LineRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("positions", positions);
    f("width", width);
    f("useWorldSpace", useWorldSpace);
    f("startColor", startColor);
    f("endColor", endColor);
}

}  // namespace engine
