#pragma once
// Camera: draws the scene from its object's pose (position and rotation; scale is ignored) into
// the screen or a render texture, and converts between world, viewport and screen points.
// Screen points are pixels with the origin at the bottom-left and y up; viewport points are
// 0 … 1 over the same area. View space is the camera's own space: +X right, +Y up, +Z forward.

#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/render/render_texture.h"

namespace engine {

class World;

/// What the camera does to its target before drawing.
enum class CameraClear : int32_t {
    SolidColor = 0,  // colour and depth
    DepthOnly = 1,   // keep the picture below, clear depth
    Nothing = 2,
};

class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees (perspective), 1 … 179 is used.
    float fieldOfView = 60.0f;
    /// Distances in world units along the forward axis.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Draw order: lower depths draw first, so the highest depth ends on top.
    float depth = 0.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::SolidColor;
    /// Bit i set: objects on layer i are drawn. -1 draws every layer.
    int32_t cullingMask = -1;
    /// Where the camera draws; null draws to the screen.
    AssetRef<RenderTexture> targetTexture;
    bool orthographic = false;
    /// Half the viewport height in world units (orthographic).
    float orthographicSize = 5.0f;

    /// Size of what the camera draws into: the target texture, else the world's screen.
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width / height of the pixel area (1 for an empty one).
    float Aspect() const;
    bool DrawsLayer(int layer) const;

    /// World to view space (the inverse of the object's unscaled pose).
    Mat4 ViewMatrix() const;
    /// View to clip space, x and y in -1 … 1 with +Y up and depth -1 … 1 from near to far, the
    /// left-handed view space kept (+Z into the screen).
    Mat4 ProjectionMatrix() const;

    /// The ray through a screen pixel: it starts on the near plane, its direction is unit length.
    Ray ScreenRay(Vec2 pixel) const;
    Ray ViewportRay(Vec2 viewport) const;
    /// Screen pixel (x, y) of a world point and its distance in front of the camera along the
    /// forward axis as z (negative behind the camera; such points are still projected, mirrored).
    Vec3 WorldToScreen(Vec3 world) const;
    /// Like WorldToScreen with x and y in 0 … 1 across the pixel area.
    Vec3 WorldToViewport(Vec3 world) const;
    /// The world point at screen pixel (x, y) and distance z along the forward axis.
    Vec3 ScreenToWorld(Vec3 pixelAndDepth) const;
    Vec3 ViewportToWorld(Vec3 viewportAndDepth) const;

    /// The first active and enabled camera whose object is tagged "MainCamera", else the first
    /// active and enabled camera; "first" is the order of activation. Null when there is none.
    static Camera* Main();
    /// The active and enabled cameras sorted by depth (equal depths keep activation order).
    static std::vector<Camera*> AllByDepth();
    static std::vector<Camera*> AllByDepth(World& world);

    void Reflect(Fields& fields) override;
    /// Cameras list themselves in the world's render lists while active and enabled; a class
    /// that overrides these must call them.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Vec2 PixelSize() const;
    /// Half extents of the view at distance 1 (perspective) or of the view (orthographic).
    Vec2 HalfExtent() const;
    float Near() const;
};

}  // namespace engine
