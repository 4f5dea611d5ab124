/*
 * Places flat drawings in the world and boxes them in. Both functions must be given the same
 * billboard flag for one drawing, or the box may miss what is drawn.
 */
#include "engine/render/billboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

Mat4 FlatDrawingToWorld(const Transform& transform, const Camera& camera, bool billboard) {
    if (!billboard) return transform.LocalToWorld();
    return TRS(transform.Position(), camera.GetTransform().Rotation(), transform.LossyScale());
}

Bounds FlatDrawingBounds(const Transform& transform, Vec2 min, Vec2 max, bool billboard) {
    if (!billboard) {
        const Vec2 center = (min + max) * 0.5f;
        const Vec2 extents = glm::abs(max - min) * 0.5f;
        return TransformBounds(Bounds{Vec3(center, 0.0f), Vec3(extents, 0.0f)}, transform.LocalToWorld());
    }
    // The camera may turn the plane any way around the object's position.
    const Vec3 scale = glm::abs(transform.LossyScale());
    // The corner farthest from the object's position sets the radius: min (-1, -1) and max (3, 4)
    // at scale 1 give 5, so the box reaches 5 units each way.
    float radius = 0.0f;
    for (Vec2 corner : {min, max, Vec2(min.x, max.y), Vec2(max.x, min.y)})
        radius = std::max(radius, glm::length(corner * Vec2(scale.x, scale.y)));
    return Bounds{transform.Position(), Vec3(radius)};
}

}  // namespace engine
