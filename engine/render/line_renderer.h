#pragma once
// LineRenderer: a strip of quads through a list of points, turned to face the viewer (beams,
// aiming lines).

#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/geometry/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    /// The points, in world space or in the object's space (see useWorldSpace).
    std::vector<Vec3> positions;
    /// World units across the strip.
    float width = 0.1f;
    bool useWorldSpace = true;
    /// Vertex tint at the first and the last point.
    Color startColor = Color::White;
    Color endColor = Color::White;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Sets point `index`, growing the list when it is past the end.
    void SetPosition(int index, Vec3 position);
    /// The points in world space.
    std::vector<Vec3> WorldPositions() const;
    /// The strip in world space, facing `viewerPosition`: four vertices per segment, u running
    /// 0 … 1 along the line and v across it. Fewer than two points give an empty mesh.
    void BakeMesh(Mesh& out, Vec3 viewerPosition) const;

    Bounds GetBounds() const override;
    /// The strip baked facing the camera, unlit and seen from both sides.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;
    void Reflect(Fields& fields) override;
};

}  // namespace engine
