#pragma once
// Canvas: the root of a UI tree. It decides where its tree is drawn (over the screen, on a
// plane in front of a camera, or in the world) and how canvas units map to pixels: a canvas
// scaled with the screen keeps the layout of a 1080 x 1920 reference screen on every screen.
//
// A canvas in a screen mode places its own object (position, rotation, scale) so that the
// object's world space is the screen's pixel space (overlay) or the camera plane (camera mode);
// a world canvas keeps the pose its object was given. Placement happens on demand, when a
// layout or a hit test needs it, so the render mode may change at any time.

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class Camera;
class World;

enum class CanvasRenderMode : int32_t {
    ScreenOverlay = 0,  // drawn over everything, canvas space = screen pixels x scale
    ScreenCamera = 1,   // on a plane `planeDistance` in front of `worldCamera`, filling its view
    WorldSpace = 2,     // a flat object in the world, placed by its Transform
};

enum class CanvasScaleMode : int32_t {
    ConstantPixelSize = 0,    // constantScaleFactor pixels per canvas unit
    ScaleWithScreenSize = 1,  // the reference resolution fills the screen (see matchWidthOrHeight)
    // Pixels per unit = the screen's short side / the reference's short side: a control keeps its
    // size under the thumb upright and sideways (1920 x 1080 pixels get a 1920 x 1080 canvas from
    // the 1080 x 1920 reference).
    ScaleWithShortSide = 2,
};

class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    /// ScreenCamera: the camera the canvas is drawn through (without one it draws as an overlay).
    /// World: the camera whose screen is hit-tested (the main camera when unset).
    Ref<Camera> worldCamera;
    /// ScreenCamera: world units from the camera to the canvas plane.
    float planeDistance = 100.0f;
    /// Canvases with a higher order are drawn later, on top; equal orders go by scene order.
    int32_t sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Canvas units of the reference screen.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// ScaleWithScreenSize: 0 scales by the width ratio, 1 by the height ratio, between them a
    /// logarithmic blend.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit with ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    /// The mode actually used: ScreenCamera without a camera is an overlay.
    CanvasRenderMode EffectiveMode() const;
    /// Pixels per canvas unit in the screen modes (1 for a world canvas).
    float ScaleFactor() const;
    /// Pixels the canvas covers in the screen modes: the screen, or the camera's target.
    Vec2 PixelSize() const;
    /// Size of the canvas's own rectangle in canvas units.
    Vec2 CanvasSize() const;
    /// True when no ancestor carries a Canvas; a nested canvas is laid out and drawn as part of
    /// its root canvas.
    bool IsRootCanvas() const;
    /// The camera that maps this canvas to screen pixels (null for an overlay).
    Camera* ProjectionCamera() const;

    /// Screen pixel of a world point on this canvas, or nullopt when no camera sees it.
    std::optional<Vec2> WorldToScreen(Vec3 world) const;
    /// World point of the canvas plane under a screen pixel, or nullopt when there is none.
    std::optional<Vec3> ScreenToCanvasPlane(Vec2 pixel) const;

    /// Moves the canvas object to where its mode puts it (screen modes); writes only changes.
    void UpdatePlacement() const;

    /// Active and enabled root canvases of `world` in draw order: world and camera canvases
    /// before overlays, then by sortingOrder, then by scene order. The last one is on top.
    static std::vector<Canvas*> RootCanvasesInDrawOrder(World& world);

    void OnCreate() override;
    /// Canvases list themselves in their world while active and enabled; a class that overrides
    /// these must call them.
    void OnActivate() override;
    void OnDeactivate() override;
    void Reflect(Fields& fields) override;
};

}  // namespace engine
