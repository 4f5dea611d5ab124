#pragma once
// SpriteRenderer: a sprite drawn in the world as a quad (coins, sparkles, markers). The sprite's
// pivot sits at the object's position and its pixels-per-unit gives the size; the quad is seen
// from both sides, alpha-blended, and may turn to face the camera.

#include <array>
#include <memory>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    /// Starts with the shared sprite material (DefaultMaterial).
    SpriteRenderer();

    AssetRef<Sprite> sprite;
    /// Multiplied into the sprite's pixels.
    Color color = Color::White;
    /// Mirror the picture across the pivot, left to right / top to bottom.
    bool flipX = false;
    bool flipY = false;
    /// Turn the quad to lie in the camera's screen plane.
    bool billboard = false;

    /// Unlit and alpha-blended in the transparent queue, shared by every sprite renderer.
    static std::shared_ptr<Material> DefaultMaterial();

    /// The sprite's corners in the object's plane (world units before the object's scale), in
    /// the order bottom-left, top-left, top-right, bottom-right of the picture; flips mirror
    /// them across the pivot. All zero without a sprite.
    std::array<Vec2, 4> LocalCorners() const;
    /// The corners in the world as drawn through `camera`.
    std::array<Vec3, 4> WorldCorners(const Camera& camera) const;

    Bounds GetBounds() const override;
    /// The quad baked in world space with the sprite's texture.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;
    void Reflect(Fields& fields) override;
};

}  // namespace engine
