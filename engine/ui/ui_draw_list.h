#pragma once
// The UI as a list of draw commands for a render backend, in draw order. Masks are stencil
// brackets: BeginMask draws the mask's shape into the stencil (value maskDepth + 1), the
// commands inside test against their maskDepth, and EndMask takes the shape out again. Items
// that lie wholly outside a mask around them, or that no camera sees, are left out.

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

class Canvas;
class Graphic;
class World;

enum class UiDrawKind { Graphic, BeginMask, EndMask };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Graphic;
    /// What to draw (an Image, RawImage or Text by its dynamic type). For a mask: its shape's
    /// graphic, or null when the shape is the plain rectangle.
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    /// Corners: bottom-left, top-left, top-right, bottom-right. World corners serve camera and
    /// world canvases; screen corners are pixels, y up.
    std::array<Vec3, 4> worldCorners{};
    std::array<Vec2, 4> screenCorners{};
    /// The graphic's colour as drawn (tint and canvas-group alpha included).
    Color color = Color::White;
    /// The canvas-group alpha alone (texts multiply their runs' colours by it).
    float alpha = 1.0f;
    /// Number of masks around the item: the stencil value it is drawn against.
    int maskDepth = 0;
    /// BeginMask: whether the shape is drawn visibly too.
    bool showMaskGraphic = true;
};

/// The draw commands of every active and enabled root canvas of `world`.
std::vector<UiDrawCommand> BuildUiDrawList(World& world);

}  // namespace engine
