#pragma once
// Where flat world drawings (sprites, world text) are placed: their object's pose, or, turned
// to the viewer, the object's position and scale with the camera's rotation so that the drawing
// lies in the screen plane.

#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {

class Camera;
class Transform;

/// From the drawing's plane (x right, y up, z = 0) to the world: the object's own matrix, or
/// with `billboard` its position and scale turned by the camera's rotation.
Mat4 FlatDrawingToWorld(const Transform& transform, const Camera& camera, bool billboard);

/// The world box around a drawing whose plane corners are `min` … `max` (z = 0): placed by the
/// object when fixed, and big enough for any turn when it faces the viewer.
Bounds FlatDrawingBounds(const Transform& transform, Vec2 min, Vec2 max, bool billboard);

}  // namespace engine
